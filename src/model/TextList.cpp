#include "TextList.h"

namespace {

struct TextEntry
{
    int number;
    const char* text;
};

// English texts of the numbers the document itself shows; the language lists
// take over from this table.
constexpr TextEntry kTexts[] = {
    {1, "Loops"},
    {2, "Next"},
    {186, "Always loop"},
};

} // namespace

QString GetText(int number)
{
    for (const TextEntry& entry : kTexts)
        if (entry.number == number)
            return QString::fromLatin1(entry.text);
    return QString();
}

#include "MemoryWords.h"

#include "MemoryGrowth.h"
#include "MemoryRoom.h"
#include "TextList.h"

#include <new>

namespace MemoryTelling {

namespace {

MemoryWords& Words()
{
    static MemoryWords words;
    return words;
}

// An action as a box names it: its menu or button text without the dots
// that say a dialog follows.
QString ActionName(QString text)
{
    for (const QString& dots : {QStringLiteral("..."), QStringLiteral("\u2026")})
        if (text.endsWith(dots))
            text.chop(dots.size());
    return text.trimmed();
}

} // namespace

void Install(const MemoryWords& words)
{
    Words() = words;
}

void Tell(const QString& title, const QString& text)
{
    if (!Words().box)
        return;
    const MemoryRoom::CWord word;
    try {
        Words().box(title, text);
    } catch (const std::bad_alloc&) {
    }
}

QString WithLowNotice(const QString& text)
{
    if (!MemoryRoom::TakeLowNotice() || Words().lowText == 0)
        return text;
    return text + QStringLiteral("\n\n") + GetText(Words().lowText);
}

void Refused(const QString& action)
{
    // What found no room has the reserve's now, for the box and what follows.
    MemoryRoom::GiveBackReserve();
    try {
        const QString name = ActionName(action);
        Tell(name, WithLowNotice(GetText(kTextNoMemory).arg(name)));
    } catch (const std::bad_alloc&) {
    }
}

void TellLowIfDue()
{
    if (!Words().box || !MemoryRoom::TakeLowNotice())
        return;
    try {
        Tell(Words().title, GetText(Words().lowText));
    } catch (const std::bad_alloc&) {
    }
}

void InputRefused(Input input)
{
    if (MemoryRoom::IsLowNoticeDue()) {
        TellLowIfDue();
        return;
    }
    try {
        Tell(Words().title, GetText(input == Input::kKey ? Words().keyText : Words().clickText));
    } catch (const std::bad_alloc&) {
    }
}

} // namespace MemoryTelling

#include "TextList.h"

#include "TextLines.h"

#include <QFile>
#include <QTextStream>

// Outside any namespace, as Qt's resource macros require. The name is the one
// cmake/TextLists.cmake gives the compiled-in lists.
static void InitTextResourceData()
{
    Q_INIT_RESOURCE(orvane_texts);
}

namespace {

constexpr int kLanguageCount = 12;

// List files by language index; the display names live in kLanguageNamesFile.
constexpr const char* kListFiles[kLanguageCount] = {
    "english.trad",     // 0
    "french.trad",      // 1
    "german.trad",      // 2
    "dutch.trad",       // 3
    "spanish.trad",     // 4
    "italian.trad",     // 5
    "brazilian.trad",   // 6
    "czech.trad",       // 7
    "simpchinese.trad", // 8
    "tradchinese.trad", // 9
    "korean.trad",      // 10
    "japanese.trad",    // 11
};
constexpr const char* kLanguageNamesFile = "languages.trad";


struct TextLists
{
    int language = 0;
    QString folder = QStringLiteral(":/Orvane/Resources/");
    QStringList lists[kLanguageCount];
    QStringList languageNames;
    // GetText reads English on its own once, for callers (and tests) that
    // run before any language is chosen.
    bool englishAsked = false;
};

TextLists& Lists()
{
    static TextLists lists;
    return lists;
}

void ReadList(int index)
{
    TextLists& t = Lists();
    InitTextResources();
    ReadTextFile(t.folder + QLatin1String(kListFiles[index]), t.lists[index]);
}

} // namespace

void InitTextResources()
{
    static const bool done = (InitTextResourceData(), true);
    Q_UNUSED(done);
}

QString GetText(int id)
{
    TextLists& t = Lists();
    QStringList& english = t.lists[0];
    if (!t.englishAsked) {
        t.englishAsked = true;
        if (english.isEmpty())
            ReadList(0);
    }
    const bool translated = t.language >= 1 && t.language < kLanguageCount;
    const QStringList& current = translated ? t.lists[t.language] : english;

    QString text;
    if (id >= 0 && id < current.size())
        text = current.at(id);
    // Untranslated entries and numbers past a shorter translation read English.
    if (text.isEmpty() && t.language != 0 && id >= 0 && id < english.size())
        text = english.at(id);
    return text;
}

int GetLanguage()
{
    return Lists().language;
}

void SetLanguage(int index)
{
    TextLists& t = Lists();
    t.language = index;
    if (index >= 1 && index < kLanguageCount && t.lists[index].isEmpty())
        ReadList(index);
    if (t.lists[0].isEmpty())
        ReadList(0);
    t.englishAsked = true;
}

int LanguageOfLocale(const QLocale& locale)
{
    switch (locale.language()) {
    case QLocale::Chinese:
        return 8;
    case QLocale::Dutch:
        return 3;
    case QLocale::French:
        return 1;
    case QLocale::German:
        return 2;
    case QLocale::Italian:
        return 5;
    case QLocale::Japanese:
        return 11;
    case QLocale::Korean:
        return 10;
    case QLocale::Spanish:
        return 4;
    default:
        return 0;
    }
}

QString GetLanguageName(int index)
{
    TextLists& t = Lists();
    if (t.languageNames.isEmpty()) {
        InitTextResources();
        ReadTextFile(t.folder + QLatin1String(kLanguageNamesFile), t.languageNames);
    }
    if (index < 0 || index >= t.languageNames.size())
        return QString();
    return t.languageNames.at(index);
}

void SetTextFolder(const QString& folder)
{
    InitTextResources();
    Lists().folder = folder;
}

void ReadTextFile(const QString& path, QStringList& list)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return;
    QTextStream stream(&file);
    stream.setCodec("UTF-8");
    stream.setAutoDetectUnicode(true);
    const QString text = stream.readAll();
    file.close();
    if (text.isEmpty())
        return;

    // Lines are separated, not ended: a line end after the last entry means
    // one more, empty entry (a translation whose last text falls back).
    list.append(TextLines(text));
}

void ResetTextLists()
{
    Lists() = TextLists();
}

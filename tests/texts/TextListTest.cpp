/*
 * Tests the process-wide text lists: looking up a text by number in the chosen language with
 * English as the fallback, reading list files, the names of the languages, the list files shipped
 * as resources, and the tool that builds list files from source tables. Each fixture test resets
 * the lists before and after it runs. UseFolder writes list files into a temporary folder and
 * points the lists at that folder. ListBytes builds the shipped byte format, and the tests use it
 * both to write input files and as the expected output of the tool.
 */
#include "TextList.h"
#include "TestWaits.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Qt resource folder of the shipped lists; the file names below are appended to it as they stand.
const QString kResources = QStringLiteral(":/Orvane/Resources/");

// Indexed by the language number the tests pass to SetLanguage: 0 is English, and 3 reads
// dutch.trad in LookupFallsBackToEnglish. The loops from 1 to 11 therefore visit every
// translation.
const char* const kListFiles[] = {
    "english.trad", "french.trad", "german.trad", "dutch.trad", "spanish.trad", "italian.trad",
    "brazilian.trad", "czech.trad", "simpchinese.trad", "tradchinese.trad", "korean.trad", "japanese.trad",
};

// Bytes of a list file as the program ships them: UTF-16 LE, BOM, CR LF between lines.
QByteArray ListBytes(const QStringList& entries)
{
    // The byte order mark FF FE, which marks the file as little-endian, comes before any text.
    QByteArray bytes("\xFF\xFE", 2);
    // CR LF goes only between entries, never after the last one. An empty last entry therefore
    // shows as a final CR LF, as the "a", "" case of ReadTextFileKeepsEntriesAsTheyStand expects.
    const QString text = entries.join(QStringLiteral("\r\n"));
    // QString iterates UTF-16 code units, so a character outside the BMP is written as its two
    // surrogates. Each unit is written low byte first: é (U+00E9) becomes E9 00.
    for (const QChar c : text) {
        bytes.append(char(c.unicode() & 0xFF));
        bytes.append(char(c.unicode() >> 8));
    }
    return bytes;
}

QByteArray ReadBytes(const QString& path)
{
    QFile file(path);
    // A file that cannot be opened reads as no bytes, which then fails the size checks on the
    // shipped lists.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool WriteBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    // True only when every byte was written, so a short write fails the caller's ASSERT.
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Every test starts from a process that has read nothing yet and leaves it
// so, since the lists are process-wide.
class TextListTest : public ::testing::Test
{
protected:
    // The lists are read once and kept for the whole process, so each test must start with none
    // loaded.
    void SetUp() override { ResetTextLists(); }
    void TearDown() override { ResetTextLists(); }

    // A text folder of our own; lists absent from `lists` have no file.
    void UseFolder(const QList<QPair<QString, QStringList>>& lists)
    {
        ASSERT_TRUE(m_dir.isValid());
        for (const auto& list : lists)
            ASSERT_TRUE(WriteBytes(m_dir.filePath(list.first), ListBytes(list.second)));
        SetTextFolder(m_dir.path() + QLatin1Char('/'));
    }

    // Each test gets its own temporary folder, which is removed along with the fixture.
    QTemporaryDir m_dir;
};

// Dutch has entries 0 to 2, so entry 3 comes from English. Entry 4 is past English's four entries
// and reads empty, as do negative numbers.
TEST_F(TextListTest, LookupFallsBackToEnglish)
{
    UseFolder({{"english.trad", {"Name", "", "Next", "Hold time"}},
               {"dutch.trad", {"Naam", "", "Volgende"}}});
    SetLanguage(3);
    EXPECT_EQ(GetLanguage(), 3);
    struct Case { int id; QString text; };
    const Case cases[] = {
        {0, "Naam"},       // translated
        {2, "Volgende"},
        {3, "Hold time"},  // past the end of the shorter translation
        {1, ""},           // empty in both lists
        {4, ""},           // past the end of English too
        {-1, ""},
        {-1000, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetText(c.id), c.text) << c.id;

    // English itself has nothing to fall back to.
    SetLanguage(0);
    // Entry 1 is empty in English itself, so there is nothing for it to fall back to.
    EXPECT_EQ(GetText(1), "");
    EXPECT_EQ(GetText(0), "Name");
}

TEST_F(TextListTest, EmptyTranslatedEntryReadsEnglish)
{
    UseFolder({{"english.trad", {"Name", "Loops"}}, {"dutch.trad", {"Naam", ""}}});
    SetLanguage(3);
    EXPECT_EQ(GetText(1), "Loops");
}

// Translation i holds the single entry "lang<i>", so any out-of-range index that read a
// translation would return one of those instead of "Name". GetLanguage still returns the index
// exactly as it was set.
TEST_F(TextListTest, LanguagesOutsideTheTranslationsReadOnlyEnglish)
{
    // Every translation file exists, so reading one for 12 or -1 would show.
    QList<QPair<QString, QStringList>> lists{{"english.trad", {"Name"}}};
    for (int i = 1; i < 12; ++i)
        lists.append({kListFiles[i], {QStringLiteral("lang%1").arg(i)}});
    UseFolder(lists);
    for (int index : {12, -1, 1000}) {
        SetLanguage(index);
        EXPECT_EQ(GetLanguage(), index);
        EXPECT_EQ(GetText(0), "Name") << index;
    }
    SetLanguage(11);
    EXPECT_EQ(GetText(0), "lang11");
}

// After French has been read, its file is overwritten. Going back to French still gives "Nom",
// which shows the list is not read again.
TEST_F(TextListTest, ListsAreReadOnceAndMissingOnesStayEmpty)
{
    UseFolder({{"english.trad", {"Name", "Loops"}}, {"french.trad", {"Nom"}}});
    SetLanguage(1);
    ASSERT_EQ(GetText(0), "Nom");
    ASSERT_TRUE(WriteBytes(m_dir.filePath("french.trad"), ListBytes({"Changed"})));
    SetLanguage(2);   // no German file: English throughout
    EXPECT_EQ(GetText(0), "Name");
    SetLanguage(1);
    EXPECT_EQ(GetText(0), "Nom");
}

// Without English, translated entries still show. An empty translated entry has nothing to fall
// back to, and English itself reads empty.
TEST_F(TextListTest, MissingEnglishLeavesOnlyTranslatedTexts)
{
    UseFolder({{"french.trad", {"Nom", ""}}});
    SetLanguage(1);
    EXPECT_EQ(GetText(0), "Nom");
    EXPECT_EQ(GetText(1), "");
    SetLanguage(0);
    EXPECT_EQ(GetText(0), "");
}

// No folder is set here, so the texts come from the shipped English list, and language 0 applies
// before SetLanguage is called.
TEST_F(TextListTest, TextsBeforeAnyLanguageAreEnglish)
{
    EXPECT_EQ(GetLanguage(), 0);
    EXPECT_EQ(GetText(1), "Loops");
    EXPECT_EQ(GetText(186), "Always loop");
}

TEST_F(TextListTest, LanguageNames)
{
    const char* const names[] = {
        "English", "Français", "Deutsch", "Nederlands", "Español", "Italian",
        "Brasileiro", "Čeština", "简体中文", "繁体中文", "한국 언어", "日本語",
    };
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(GetLanguageName(i), QString::fromUtf8(names[i])) << i;
    for (int index : {12, 13, -1, -1000})
        EXPECT_EQ(GetLanguageName(index), "") << index;
}

TEST_F(TextListTest, ReadTextFileKeepsEntriesAsTheyStand)
{
    struct Case { const char* name; QByteArray bytes; QStringList lines; };
    const Case cases[] = {
        {"utf16 le", ListBytes({"a", " b\t", "", "c "}), {"a", " b\t", "", "c "}},
        {"line end after the last line is one more empty entry", ListBytes({"a", ""}), {"a", ""}},
        {"only a byte order mark", QByteArray("\xFF\xFE", 2), {}},
        {"utf16 be", QByteArray("\xFE\xFF\x00\x61\x00\x0D\x00\x0A\x00\xE9", 10), {"a", "é"}},
        {"utf8 without bom, lone LF", QByteArray("Fran\xC3\xA7" "ais\nx"), {"Français", "x"}},
        {"non-BMP character", ListBytes({QString::fromUtf8("\xF0\x9F\x92\xA1"), "z"}), {QString::fromUtf8("\xF0\x9F\x92\xA1"), "z"}},
    };
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const Case& c : cases) {
        const QString path = dir.filePath("list.trad");
        ASSERT_TRUE(WriteBytes(path, c.bytes));
        // The list starts with "kept", so the check shows that ReadTextFile appends its entries
        // and leaves existing ones alone. The missing file below leaves the list unchanged.
        QStringList list{"kept"};
        ReadTextFile(path, list);
        EXPECT_EQ(list, QStringList{"kept"} + c.lines) << c.name;
    }

    QStringList list{"kept"};
    ReadTextFile(dir.filePath("missing.trad"), list);
    EXPECT_EQ(list, QStringList{"kept"});
}

// The shipped lists.

TEST_F(TextListTest, CompiledListFilesHaveTheListFormat)
{
    // Checks each shipped list: at least a byte order mark and one code unit, an even size, a
    // little-endian mark, no line end after the last entry, and CR and LF only as a CR LF pair.
    for (const char* name : kListFiles) {
        const QByteArray bytes = ReadBytes(kResources + name);
        ASSERT_GE(bytes.size(), 4) << name;
        ASSERT_EQ(bytes.size() % 2, 0) << name;
        EXPECT_EQ(bytes.left(2), QByteArray("\xFF\xFE", 2)) << name;
        EXPECT_FALSE(bytes.endsWith(QByteArray("\x0D\x00\x0A\x00", 4))) << name << ": line end after the last entry";
        // Every line end is CR LF.
        const QString text = QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData() + 2),
                                                (bytes.size() - 2) / 2);
        for (int i = 0; i < text.size(); ++i) {
            if (text.at(i) == QLatin1Char('\n')) {
                ASSERT_TRUE(i > 0 && text.at(i - 1) == QLatin1Char('\r')) << name << " at " << i;
            }
            if (text.at(i) == QLatin1Char('\r')) {
                ASSERT_TRUE(i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n')) << name << " at " << i;
            }
        }
    }
}

// The %1, %2, ... of a text, in order of number.
QStringList Placeholders(const QString& text)
{
    // Only %1 to %9 are matched. Sorting lets a translation reorder its placeholders. Duplicates
    // are kept, so a placeholder used twice in English must appear twice in the translation too.
    static const QRegularExpression placeholder(QStringLiteral("%[1-9]"));
    QStringList found;
    for (auto match = placeholder.globalMatch(text); match.hasNext();)
        found << match.next().captured();
    found.sort();
    return found;
}

// Every text the program shows reads in the user's language: a number that
// a translation lacks, or leaves empty, would show English in its midst.
TEST_F(TextListTest, EveryEnglishTextHasATextInEveryLanguage)
{
    QStringList english;
    ReadTextFile(kResources + "english.trad", english);
    // Guards against a shipped English list that is truncated or missing before comparing every
    // entry.
    ASSERT_GE(english.size(), 448);
    for (int i = 1; i < 12; ++i) {
        QStringList list;
        ReadTextFile(kResources + kListFiles[i], list);
        for (int id = 0; id < english.size(); ++id) {
            if (english.at(id).isEmpty())
                continue;
            // value() gives an empty string past the end, so a missing entry and an empty one both
            // fail. The message tells the two apart.
            const QString text = list.value(id);
            EXPECT_FALSE(text.isEmpty()) << kListFiles[i] << ": text " << id
                                         << (id < list.size() ? " is empty" : " is missing") << " (English \""
                                         << english.at(id).toStdString() << "\")";
            // A placeholder lost in translation drops the file name or the reason it stands for.
            if (!text.isEmpty())
                EXPECT_EQ(Placeholders(text), Placeholders(english.at(id)))
                    << kListFiles[i] << ": text " << id << " \"" << text.toStdString() << "\"";
        }
        // A translation must not have entries with numbers beyond the English list.
        EXPECT_LE(list.size(), english.size()) << kListFiles[i] << ": numbers beyond the English list";
    }
    QStringList names;
    ReadTextFile(kResources + "languages.trad", names);
    // languages.trad holds one name for each of the 12 languages.
    EXPECT_EQ(names.size(), 12);
}

// The trailing spaces in entries 171 and 308 are part of the text. Number 100000 lies past the
// list and reads empty.
TEST_F(TextListTest, EnglishEntriesAsTheyStand)
{
    SetLanguage(0);
    struct Case { int id; const char* text; };
    const Case cases[] = {
        {0, "Name"}, {24, "Project loaded"}, {171, "Start with the last scene "},
        {187, "'CTRL + Exit' to force to quit"}, {308, "Available scenes "},
        {364, "Use arrows (+/-1), +/- (+/-5) or PageUp/PageDown (+/-10) to change the value"},
        {398, "Merge Dmx In / Dmx Out"}, {400, "%1 fixtures outside their universe were left out: %2"},
        {407, "Not enough memory to open the file."}, {100000, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetText(c.id), QString::fromUtf8(c.text)) << c.id;
}

TEST_F(TextListTest, OpenReportAndMergeTextsAreTranslated)
{
    SetLanguage(2);
    EXPECT_EQ(GetText(398), "Dmx In / Dmx Out zusammenführen");
    EXPECT_EQ(GetText(399), "%1 Gerät außerhalb seines Universums wurde ausgelassen: %2");
    // arg() fills %1, so the test checks the quotation marks around the placeholder in place.
    EXPECT_EQ(GetText(409).arg("Einfügen"), "Nicht genügend Speicher für „Einfügen“. Das Projekt ist unverändert: "
                                            "Geben Sie Speicher frei und versuchen Sie es erneut.");
    EXPECT_EQ(GetText(450), "Der Speicher wird knapp: Speichern Sie das Projekt jetzt.");
    SetLanguage(1);
    EXPECT_EQ(GetText(406),
              QString::fromUtf8("%1 temps trop longs pour être joués ont été raccourcis, dans\u00A0: %2"));
}

// French puts a no-break space before "?", "!", ":" and ";", so a box that
// wraps its text never starts a line with the sign.
TEST_F(TextListTest, FrenchSignsKeepTheirSpaceOnTheirLine)
{
    QStringList french;
    ReadTextFile(kResources + "french.trad", french);
    ASSERT_GE(french.size(), 448);
    // No-break spaces are replaced by '#' before this pattern is used, so the permitted no-break
    // space cannot match \s. Only an ordinary space before a sign fails.
    static const QRegularExpression spaceBeforeSign(QStringLiteral("\\s[?!:;]"));
    // Catches "?", "!" or ";" written straight after a word with no space at all. The colon is not
    // checked this way.
    static const QRegularExpression signAfterWord(QStringLiteral("\\w[?!;]"));
    for (int id = 0; id < french.size(); ++id) {
        const QString& text = french.at(id);
        const QString wrong = QString(text).replace(QChar(0x00A0), QLatin1Char('#'));
        EXPECT_FALSE(wrong.contains(spaceBeforeSign)) << "text " << id << ": \"" << text.toStdString() << "\"";
        EXPECT_FALSE(text.contains(signAfterWord)) << "text " << id << ": \"" << text.toStdString() << "\"";
    }
    // The show's and the profile's save questions, as the issue met them.
    SetLanguage(1);
    EXPECT_TRUE(GetText(80).endsWith(QString::fromUtf8("modifications\u00A0?")));
    EXPECT_EQ(GetText(410), QString::fromUtf8("Impossible d'écrire le fichier %1\u00A0: %2."));
}

TEST_F(TextListTest, EveryTranslationTranslates)
{
    // A list that repeats English everywhere is a copy, not a translation.
    QStringList english;
    ReadTextFile(kResources + "english.trad", english);
    for (int i = 1; i < 12; ++i) {
        QStringList list;
        ReadTextFile(kResources + kListFiles[i], list);
        // Counts the entries that are not empty and differ from English. A copied list stays at or
        // near zero and fails the 300 floor.
        int differing = 0;
        for (int id = 0; id < list.size() && id < english.size(); ++id)
            differing += !list.at(id).isEmpty() && list.at(id) != english.at(id);
        EXPECT_GT(differing, 300) << kListFiles[i];
    }
}

// The generator that turns source tables into list files.

struct ToolRun
{
    // Stays at -1 when the tool does not finish within kEventWaitMs or does not exit normally.
    int exitCode = -1;
    QString errors;
};

ToolRun RunTool(const QString& source, const QString& output)
{
    QProcess tool;
    // ORVANE_TEXTLISTGEN is a macro that gives the tool's path. The tool takes the source table
    // and then the output file.
    tool.start(QStringLiteral(ORVANE_TEXTLISTGEN), {source, output});
    ToolRun run;
    if (!tool.waitForFinished(kEventWaitMs))
        return run;
    // A crash counts as -1, so it can never pass as an exit code of 0.
    run.exitCode = tool.exitStatus() == QProcess::NormalExit ? tool.exitCode() : -1;
    run.errors = QString::fromLocal8Bit(tool.readAllStandardError());
    return run;
}

TEST(TextListGen, WritesTheListFormat)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString source = dir.filePath("table.txt");
    // Lines starting with "#" and blank lines are skipped. Each entry is a number, a tab and a
    // quoted text. Only the outer quotes are stripped, so inner quotes and a trailing space
    // survive. The UTF-8 ç comes out as one UTF-16 unit, and the expected bytes have no line end
    // after the last entry.
    ASSERT_TRUE(WriteBytes(source, "# comment\n"
                                   "0\t\"Name\"\n"
                                   "\n"
                                   "1\t\"Start with the last scene \"\n"
                                   "2\t\"\"\n"
                                   "3\t\"Say \"Hi\"\"\n"
                                   "4\t\"Fran\xC3\xA7" "ais\"\n"
                                   "5\t\"\"\n"));
    const QString output = dir.filePath("table.trad");
    const ToolRun run = RunTool(source, output);
    ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
    EXPECT_EQ(ReadBytes(output),
              ListBytes({"Name", "Start with the last scene ", "", "Say \"Hi\"", "Français", ""}));
}

TEST(TextListGen, RefusesMalformedTables)
{
    // line is the ":N:" expected right after the source path in the error. It is empty for
    // failures tied to no line (invalid UTF-8, no entries), where only the path must appear.
    struct Case { const char* name; QByteArray table; const char* line; };
    const Case cases[] = {
        {"no tab", "0\t\"a\"\n1 \"b\"\n", ":2:"},
        {"no quotes", "0\ta\n", ":1:"},
        {"no closing quote", "0\t\"a\n", ":1:"},
        {"one quote only", "0\t\"\n", ":1:"},
        {"text after the quote", "0\t\"a\" x\n", ":1:"},
        {"not a number", "x\t\"a\"\n", ":1:"},
        {"signed number", "0\t\"a\"\n+1\t\"b\"\n", ":2:"},
        {"gap", "0\t\"a\"\n2\t\"c\"\n", ":2:"},
        {"out of order", "1\t\"b\"\n0\t\"a\"\n", ":1:"},
        {"twice", "0\t\"a\"\n0\t\"a\"\n", ":2:"},
        {"carriage return inside", "0\t\"a\rb\"\n", ":1:"},
        {"invalid utf-8", "0\t\"\xC3(\"\n", ""},
        {"no entries", "# only a comment\n", ""},
    };
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const Case& c : cases) {
        const QString source = dir.filePath("bad.txt");
        const QString output = dir.filePath("bad.trad");
        // Removes the previous case's output so that the check that no file is written judges this
        // case alone.
        QFile::remove(output);
        ASSERT_TRUE(WriteBytes(source, c.table));
        const ToolRun run = RunTool(source, output);
        EXPECT_NE(run.exitCode, 0) << c.name;
        EXPECT_TRUE(run.errors.contains(source + c.line)) << c.name << ": " << run.errors.toStdString();
        EXPECT_FALSE(QFile::exists(output)) << c.name;
    }
    // A source file that does not exist must also make the tool fail.
    const ToolRun missing = RunTool(dir.filePath("missing.txt"), dir.filePath("x.trad"));
    EXPECT_NE(missing.exitCode, 0);
}

} // namespace

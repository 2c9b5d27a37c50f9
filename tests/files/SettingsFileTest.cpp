/*
 * Tests the settings file reader's size bound and its line splitting. A file longer than
 * kMaxSettingsFileBytes reads as existing but not whole, and keeps only the lines that end before
 * the bound. TextLines splits on \n, \r\n or \r and keeps a trailing empty piece; SettingsLines
 * drops that last piece.
 */
#include "SettingsFile.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// The bound cuts a file over it mid-line: that last line's value is not
// whole and must not be taken. A cut inside a character must not turn the
// rest of the text to 8-bit either.
TEST(SettingsFileTest, AFileOverTheBoundKeepsOnlyItsWholeLines)
{
    struct Case { const char* name; QByteArray cutLine; int cutAt; };
    const Case cases[] = {
        {"mid-value", "cut=0123456789\n", 8},
        {"inside a character", "cut=\xC3\xA9\xC3\xA9\xC3\xA9\n", 7},
    };
    for (const Case& c : cases) {
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        const QString path = dir.filePath("OVP.ini");
        QByteArray bytes = "first=\xC3\xA9\n";
        // The filler is sized so the filler line ends cutAt bytes before the bound, which then
        // falls cutAt bytes into cutLine. For the second case, 7 bytes reach past the lead byte of
        // the second two-byte sequence.
        bytes.append(QByteArray(int(kMaxSettingsFileBytes) - bytes.size() - 1 - c.cutAt, '#')).append('\n');
        ASSERT_EQ(bytes.size() + c.cutAt, kMaxSettingsFileBytes);
        bytes.append(c.cutLine).append("after=1\n");
        {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            ASSERT_EQ(file.write(bytes), bytes.size());
        }
        const SettingsFileText read = ReadSettingsFile(path);
        EXPECT_TRUE(read.exists) << c.name;
        EXPECT_FALSE(read.whole) << c.name;
        const QStringList lines = SettingsLines(read.text);
        ASSERT_EQ(lines.size(), 2) << c.name;
        // The first line's two-byte sequence must still decode as UTF-8 after the cut.
        EXPECT_EQ(lines[0], QString::fromUtf8("first=\xC3\xA9")) << c.name;
        EXPECT_TRUE(lines[1].startsWith('#')) << c.name;
    }
}

TEST(SettingsFileTest, LinesEndByAnyLineEnd)
{
    struct Case { const char* text; QStringList pieces; QStringList lines; };
    const Case cases[] = {
        {"", {""}, {}},
        {"a", {"a"}, {"a"}},
        {"a\nb\r\nc\rd", {"a", "b", "c", "d"}, {"a", "b", "c", "d"}},
        {"a\r\n", {"a", ""}, {"a"}},
        {"a\n\n", {"a", "", ""}, {"a", ""}},
        {"\r\r\n", {"", "", ""}, {"", ""}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TextLines(c.text), c.pieces) << c.text;
        EXPECT_EQ(SettingsLines(c.text), c.lines) << c.text;
    }
}

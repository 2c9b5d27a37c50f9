/*
 * Tests the settings record's key=value file end to end. A first run writes the defaults in a
 * fixed key order, and writing, reading and writing again gives the same bytes. Reading copes with
 * damaged, oversized, odd-line-ended or out-of-range text by keeping defaults or clamping, and a
 * failed write reports the system's reason and leaves the old file alone. The fixture writes text
 * as OVP.ini in a fresh temporary folder, builds an AppSettings on that folder and reads it with a
 * chosen locale. The key-name table and the current language are global, so both are reset around
 * every test.
 */
#include "AppSettings.h"
#include "KeyNames.h"
#include "TextList.h"

#include <QDir>
#include <QFile>
#include <QFileDevice>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>
#include <csignal>
#include <sys/resource.h>

namespace {

// A locale without a translation, so the system choice is English.
const QLocale kPortuguese(QLocale::Portuguese, QLocale::Portugal);
// A locale that has a translation; the cases below expect it to map to language index 2, which
// tells a system fallback apart from the Portuguese one's 0.
const QLocale kGerman(QLocale::German, QLocale::Germany);

// Each test gets its own temporary folder, so files written by one test never reach another.
class AppSettingsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Shortcut texts are resolved through the key-name table (FindKeyCode), so it must be
        // filled before any LiveShortCuts line is read.
        InitKeyNames();
        // The language is global state set by Read; clearing it keeps a language from an earlier
        // test from being mistaken for one read now.
        ResetTextLists();
        // If the temporary folder could not be made, every path below would point nowhere, so the
        // test stops here.
        ASSERT_TRUE(m_dir.isValid());
    }
    // Clears the global language again so a value set here does not carry into tests in other
    // files.
    void TearDown() override { ResetTextLists(); }

    // The same path the record builds for itself, as the first test checks through m_path.
    QString Path() const { return m_dir.path() + "/OVP.ini"; }

    // Replaces the whole file, so text left by an earlier case of the same loop cannot mix into
    // the next one.
    void WriteFile(const QByteArray& bytes)
    {
        QFile f(Path());
        // An ASSERT inside a void helper leaves only the helper; the calling test goes on and then
        // fails on what it reads.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }

    QByteArray ReadFile() const
    {
        QFile f(Path());
        // A missing or unreadable file gives empty bytes, so comparisons fail instead of the
        // helper failing.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // The file's key=value lines in their order.
    QList<QPair<QString, QString>> Lines() const
    {
        // Splits on '\n' only, which suits files the record wrote itself: they have no '\r', as
        // the first test checks.
        QList<QPair<QString, QString>> lines;
        for (const QByteArray& line : ReadFile().split('\n')) {
            // Skips the empty piece after the final newline, so the count is the number of keys
            // (26 for a default file).
            if (line.isEmpty())
                continue;
            const int eq = line.indexOf('=');
            // Only the first '=' splits key from value, so a value holding '=' stays whole.
            lines.append({QString::fromUtf8(line.left(eq)), QString::fromUtf8(line.mid(eq + 1))});
        }
        return lines;
    }

    QString Value(const QString& key) const
    {
        // The first line with the key wins; the record writes each key once.
        for (const auto& line : Lines())
            if (line.first == key)
                return line.second;
        // A marker no written value takes, so a missing key is told apart from a key with an empty
        // value.
        return "<missing>";
    }

    // Reads text as the whole file into a fresh record.
    AppSettings ReadText(const QByteArray& text, const QLocale& locale = kPortuguese)
    {
        // Each call builds a new record, so any key the text lacks keeps its default rather than a
        // value from an earlier case.
        WriteFile(text);
        AppSettings s(m_dir.path());
        // The locale is used only when the file gives no acceptable language.
        s.Read(locale);
        return s;
    }

    // Removed with everything in it when the fixture is destroyed.
    QTemporaryDir m_dir;
};

// A record in which every field differs from its default, including texts
// holding the list separators.
void FillRich(AppSettings& s)
{
    // Each value here differs from the default the first test expects, so a field the writer or
    // reader skipped would show as a difference.
    s.m_autoWhite = true;
    s.m_stayOnTop = true;
    s.m_saTriggers = true;
    s.m_reopenLastShow = false;
    s.m_liveBoardOnTop = false;
    s.m_liveBoardAtStart = true;
    s.m_liveBoardLocked = true;
    s.m_view2DColors = true;
    s.m_playSteps = true;
    s.m_ownDeviceInterface = true;
    s.m_ownArtNetInterface = false;
    s.m_ownRemoteInterface = true;
    s.m_deviceInterface = "192.168.1.5";
    s.m_artNetInterface = "2.0.0.1";
    s.m_remoteInterface = "10.0.0.2";
    s.m_liveColor = false;
    s.m_liveBar = true;
    s.m_liveDimmer = false;
    s.m_liveSpeed = false;
    s.m_buttonInfos = false;
    s.m_liveButtonSize = 2;
    s.m_universeCount = 17;
    s.m_lastLiveScene = 12;
    s.m_panTiltPrecision = 3;
    s.m_view2DRefresh = 4;
    s.m_themeColor = QColor(160, 160, 175);
    s.m_liveStartMode = 2;
    s.m_remoteStartMode = 1;
    // The path carries '=' and '|', which shows that the last item of a list runs to the line end
    // and is not split again.
    s.m_lastShowPath = QString::fromUtf8("/home/me/Shows/Fête=d'été|2.ovp");
    // The password is the last item of LiveBoard, so its '|' and '=' survive the same way.
    s.m_liveBoardPassword = "pa|ss=word";
    s.m_adHoc = false;
    s.m_adHocName = "stage";
    s.m_adHocKey = "0123456789";
    s.m_routerName = "venue net";
    // Holds ';' and '=' but no '|', so it stays one item of NetworkConfig.
    s.m_routerKey = "k3y;=";
    s.m_routerSecurity = 2;
    s.m_wepKeyIndex = 3;
    s.m_dhcp = false;
    s.m_address = "10.1.2.3";
    s.m_mask = "255.255.0.0";
    s.m_gateway = "10.1.0.1";
    s.m_recordPeriod = 500;
    s.m_recordIntoFade = false;
    s.m_recordOnChange = true;
    s.m_recordStopAfterTime = true;
    s.m_recordStopTime = 600;
    s.m_recordStopAfterSteps = true;
    s.m_recordStopSteps = 1000;
    s.m_sceneImage = true;
    s.m_sceneImagePath = "/img/scenes.png";
    s.m_sceneImageMode = 1;
    s.m_programImage = true;
    s.m_programImagePath = "/img/programs.jpg";
    s.m_programImageMode = 2;
    // Triggers are set from the same texts the file carries; the lists keep one slot per trigger
    // by index, ';' between triggers and '|' inside one.
    s.LiveTrigger[kLiveTriggerBlackout].ParseShortCut("B");
    s.LiveTrigger[kLiveTriggerBlackout].ParseMidi("1|0|60|0|0");
    s.LiveTrigger[kLiveTriggerFullWhite].ParseShortCut("F12");
    s.LiveTrigger[kLiveTriggerFullWhite].ParseDmx("1|0|9|200|127|255");
    s.LiveTrigger[kLiveTriggerNext].ParseShortCut("Space");
    s.LiveTrigger[kLiveTriggerDimmer].ParseMidi("2|3|7|0|127");
    s.LiveTrigger[kLiveTriggerDimmer].ParseDmx("2|1|0|127|10|20");
    s.LiveTrigger[kLiveTriggerSpeed].ParseShortCut("9");
    s.LiveTrigger[kLiveTriggerSpeed].ParseMidi("3|15|5|1|127");
    // Every slot has a different colour, so items written out of order would show; each is written
    // as red + 256 x green + 65536 x blue.
    for (int i = 0; i < kStoredColorCount; ++i)
        s.m_storedColors[size_t(i)] = QColor(i, 2 * i, 255 - i);
    for (int i = 0; i < kStoredPositionCount; ++i)
        s.m_storedPositions[size_t(i)] = QPoint(1000 * i, 65535 - i);
    // Seven scene columns and six program columns, the counts the reader asks for.
    s.SceneColumnsVisible = {false, true, false, true, true, false, true};
    s.ProgramColumnsVisible = {true, false, false, true, false, true};
    for (int i = 0; i < kSummerYearCount; ++i) {
        s.m_summerStart[size_t(i)] = QDate(2030 + i, 3, 1 + i);
        s.m_summerEnd[size_t(i)] = QDate(2030 + i, 11, 1 + i);
    }
    // A cleared date is written as empty text beside its partner, as in ";04.11.2033".
    s.m_summerStart[3] = QDate();   // an empty date travels as an empty text
    s.m_summerEnd[5] = QDate();
}

TEST_F(AppSettingsTest, FirstRunWritesTheDefaultsInKeyOrder)
{
    AppSettings s(m_dir.path());
    EXPECT_EQ(s.m_path, m_dir.path() + "/OVP.ini");
    // There is no file yet, so the language comes from the locale; Portuguese has no translation
    // and gives 0.
    s.Read(kPortuguese);   // no file yet
    EXPECT_EQ(GetLanguage(), 0);
    ASSERT_TRUE(s.Write());

    // The default preset colour is white: 255 + 256 x 255 + 65536 x 255 = 16777215. There are 16
    // colour presets and 10 position presets, each at the middle 32767.
    QString colors = "16777215", positions = "32767;32767";
    for (int i = 1; i < 16; ++i)
        colors += "|16777215";
    for (int i = 1; i < 10; ++i)
        positions += "|32767;32767";
    const QList<QPair<QString, QString>> expected = {
        {"ThemeColor", "16773360"},
        {"Language", "0"},
        {"NbUniverses", "4"},
        {"WChanAuto", "0"},
        {"StayOnTop", "0"},
        {"PlaySteps", "0"},
        {"SaTriggers", "0"},
        {"SelectNI", "0||0||0|"},
        {"LastShow", "1|"},
        {"PTPrecision", "8"},
        {"2DView", "0|2"},
        {"NetworkConfig", "1|ssid|4719203856|ssid|qmr|1|1|1|192.168.0.2|255.255.255.0|192.168.0.1"},
        {"RecordConfig", "40|1|0|0|60|0|100"},
        {"LiveBoard", "1|0|0|"},
        {"LiveOptions", "1|1|1|1|1|0"},
        {"LiveStart", "0|-1"},
        {"SPSStart", "0"},
        {"LiveShortCuts", "|||||"},
        {"LiveMidiTriggers", ";;;;;"},
        {"LiveDmxTriggers", ";;;;;"},
        {"LiveBack", "0||0|0||0"},
        {"SceColumns", "1|1|1|1|1|1|1"},
        {"PrgColumns", "1|1|1|1|1|1"},
        {"ClrPresets", colors},
        {"PosPresets", positions},
    };
    const auto lines = Lines();
    // 25 listed keys plus SummerDates, which is checked by rule below because its dates are
    // computed.
    ASSERT_EQ(lines.size(), 26);
    for (int i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(lines[i].first, expected[i].first) << "line " << i;
        EXPECT_EQ(lines[i].second, expected[i].second) << expected[i].first.toStdString();
    }
    EXPECT_EQ(lines[25].first, "SummerDates");
    const QStringList years = lines[25].second.split('|');
    ASSERT_EQ(years.size(), 16);
    EXPECT_EQ(years.first(), "28.03.2010;31.10.2010");
    EXPECT_EQ(years.last(), "30.03.2025;26.10.2025");
    // Every pair is a last Sunday of March and of October of its year.
    for (int i = 0; i < 16; ++i) {
        const QStringList pair = years[i].split(';');
        ASSERT_EQ(pair.size(), 2);
        for (int half = 0; half < 2; ++half) {
            const QDate d = QDate::fromString(pair[half], "dd.MM.yyyy");
            EXPECT_EQ(d.year(), 2010 + i);
            EXPECT_EQ(d.month(), half == 0 ? 3 : 10);
            EXPECT_EQ(d.dayOfWeek(), 7);
            // A Sunday after the 24th can only be in the month's last week, since March and
            // October both have 31 days.
            EXPECT_GT(d.day(), 24);
        }
    }
    // The file ends with a newline and uses '\n' line ends only.
    EXPECT_TRUE(ReadFile().endsWith('\n'));
    EXPECT_FALSE(ReadFile().contains('\r'));

    // The new record's triggers and fields are in their none and default state.
    for (const CTrigger& t : s.LiveTrigger) {
        EXPECT_EQ(t.m_keyCode, -1);
        EXPECT_EQ(t.m_midi.m_kind, 0);
        EXPECT_EQ(t.m_dmx.m_kind, 0);
    }
    // 240 + 256 x 240 + 65536 x 255 = 16773360, the ThemeColor written above; the alpha is checked
    // too, since a colour made from one integer must come out opaque.
    EXPECT_EQ(s.m_themeColor, QColor(240, 240, 255));
    EXPECT_EQ(s.m_themeColor.alpha(), 255);
}

TEST_F(AppSettingsTest, ReadThenWriteKeepsEveryValue)
{
    AppSettings rich(m_dir.path());
    FillRich(rich);
    // The language is global and is written under the Language key.
    SetLanguage(7);
    ASSERT_TRUE(rich.Write());
    // Kept for the byte-for-byte comparison after the read and the second write.
    const QByteArray first = ReadFile();

    // The exact forms: lists joined with | and ;, flags 1/0, colours as one integer.
    struct Case { const char* key; QString value; };
    const Case cases[] = {
        {"ThemeColor", "11509920"},   // 160 + 256 x 160 + 65536 x 175
        {"Language", "7"},
        {"NbUniverses", "17"},
        {"SelectNI", "1|192.168.1.5|0|2.0.0.1|1|10.0.0.2"},
        {"LastShow", QString::fromUtf8("0|/home/me/Shows/Fête=d'été|2.ovp")},
        {"2DView", "1|4"},
        {"NetworkConfig", "0|stage|0123456789|venue net|k3y;=|2|3|0|10.1.2.3|255.255.0.0|10.1.0.1"},
        {"RecordConfig", "500|0|1|1|600|1|1000"},
        {"LiveBoard", "0|1|1|pa|ss=word"},
        {"LiveOptions", "0|1|0|0|0|2"},
        {"LiveStart", "2|12"},
        {"SPSStart", "1"},
        {"LiveShortCuts", "B|F12|Space|||9"},
        {"LiveMidiTriggers", "1|0|60|0|0;;;;2|3|7|0|127;3|15|5|1|127"},
        {"LiveDmxTriggers", ";1|0|9|200|127|255;;;2|1|0|127|10|20;"},
        {"LiveBack", "1|/img/scenes.png|1|1|/img/programs.jpg|2"},
        {"SceColumns", "0|1|0|1|1|0|1"},
        {"PrgColumns", "1|0|0|1|0|1"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Value(c.key), c.value) << c.key;
    // Slot 0 is (0,0,255): 255 x 65536 = 16711680; slot 1 is 1 + 512 + 254 x 65536 = 16646657.
    EXPECT_TRUE(Value("ClrPresets").startsWith("16711680|16646657|16581634|"));   // (0,0,255) (1,2,254) (2,4,253)
    EXPECT_TRUE(Value("PosPresets").startsWith("0;65535|1000;65534|"));
    EXPECT_TRUE(Value("SummerDates").startsWith("01.03.2030;01.11.2030|02.03.2031;02.11.2031|"
                                                "03.03.2032;03.11.2032|;04.11.2033|"));
    EXPECT_TRUE(Value("SummerDates").contains("|06.03.2035;|"));

    // Clears the 7 set above, so the 7 expected below must come from the file.
    ResetTextLists();
    AppSettings again(m_dir.path());
    again.Read(kPortuguese);
    EXPECT_EQ(GetLanguage(), 7);
    EXPECT_EQ(again.m_lastShowPath, rich.m_lastShowPath);
    EXPECT_EQ(again.m_liveBoardPassword, rich.m_liveBoardPassword);
    // The key text is resolved again on reading, so the code is compared with a fresh lookup.
    EXPECT_EQ(again.LiveTrigger[kLiveTriggerFullWhite].m_keyCode, FindKeyCode("F12"));
    // The display text is derived when the trigger is parsed, so it shows the parse ran.
    EXPECT_EQ(again.LiveTrigger[kLiveTriggerFullWhite].m_dmx.m_text, "C10-200");
    EXPECT_EQ(again.LiveTrigger[kLiveTriggerDimmer].m_midi.m_text, "C7");
    EXPECT_FALSE(again.m_summerStart[3].isValid());
    EXPECT_FALSE(again.m_summerEnd[5].isValid());
    ASSERT_TRUE(again.Write());
    // The same bytes show that each value survives read and write, order and form included.
    EXPECT_EQ(ReadFile(), first);
}

TEST_F(AppSettingsTest, KeysAreMatchedExactlyAndTheValueRunsToTheLineEnd)
{
    {
        // "ThemeColor " with a space and the lower-case key both miss the exact key, so the colour
        // stays at its default while the next line still counts.
        const AppSettings s = ReadText("ThemeColor =255\nthemecolor=255\nNbUniverses=9\n");
        EXPECT_EQ(s.m_themeColor, QColor(240, 240, 255));
        EXPECT_EQ(s.m_universeCount, 9);
    }
    {
        // The value starts after the first '=' only, so the '=' inside the path stays.
        const AppSettings s = ReadText("LastShow=1|C:/a=b/show.ovp\n");
        EXPECT_EQ(s.m_lastShowPath, "C:/a=b/show.ovp");
    }
    {
        // Lines without a key are skipped; the last of two lines wins.
        const AppSettings s = ReadText("=5\nNbUniverses\nNbUniverses=7\nPTPrecision=2\nNbUniverses=12\n");
        EXPECT_EQ(s.m_universeCount, 12);
        EXPECT_EQ(s.m_panTiltPrecision, 2);
    }
    {
        // Windows line ends are line ends, not part of the value.
        const AppSettings s = ReadText("LastShow=1|/x/y.ovp\r\nStayOnTop=1\r\nLiveBoard=1|0|1|pw\r\n");
        EXPECT_EQ(s.m_lastShowPath, "/x/y.ovp");
        EXPECT_TRUE(s.m_stayOnTop);
        EXPECT_EQ(s.m_liveBoardPassword, "pw");
    }
    {
        // A file from an 8-bit encoding keeps its accented path.
        const AppSettings s = ReadText("LastShow=1|/shows/f\xEAte.ovp\n");
        EXPECT_EQ(s.m_lastShowPath, QString::fromUtf8("/shows/fête.ovp"));
    }
}

TEST_F(AppSettingsTest, ValuesAreConvertedByKind)
{
    struct Case
    {
        const char* text;
        std::function<void(const AppSettings&)> check;
    };
    const Case cases[] = {
        {"WChanAuto=1\nStayOnTop=2\nPlaySteps=yes\nSaTriggers=01\n",
         [](const AppSettings& s) {
             EXPECT_TRUE(s.m_autoWhite);
             EXPECT_FALSE(s.m_stayOnTop);
             EXPECT_FALSE(s.m_playSteps);
             EXPECT_TRUE(s.m_saTriggers);
         }},
        {"ThemeColor=-1\n",
         [](const AppSettings& s) { EXPECT_EQ(s.m_themeColor, QColor(255, 255, 255, 255)); }},
        {"ThemeColor=197121\n",   // 1 + 2 x 256 + 3 x 65536
         [](const AppSettings& s) { EXPECT_EQ(s.m_themeColor, QColor(1, 2, 3)); }},
        {"2DView=1|9\n",
         [](const AppSettings& s) {
             EXPECT_TRUE(s.m_view2DColors);
             EXPECT_EQ(s.m_view2DRefresh, 4);
         }},
        {"2DView=0|0\n", [](const AppSettings& s) { EXPECT_EQ(s.m_view2DRefresh, 0); }},
        {"NetworkConfig=0|a|b|c|d|2|3|0|1.1.1.1|255.0.0.0\n",   // ten items
         [](const AppSettings& s) {
             EXPECT_TRUE(s.m_adHoc);
             EXPECT_EQ(s.m_adHocName, "ssid");
             EXPECT_EQ(s.m_routerSecurity, 1);
             EXPECT_EQ(s.m_gateway, "192.168.0.1");
         }},
        {"NetworkConfig=1|a|b|c|d|258|4|1|x|y|z\n",   // a security past "WPA" is no choice
         [](const AppSettings& s) {
             EXPECT_EQ(s.m_routerSecurity, 1);
             EXPECT_EQ(s.m_wepKeyIndex, 4);
             EXPECT_EQ(s.m_gateway, "z");
         }},
        {"ClrPresets=255|65280\n",
         [](const AppSettings& s) {
             EXPECT_EQ(s.m_storedColors[0], QColor(255, 0, 0));
             EXPECT_EQ(s.m_storedColors[1], QColor(0, 255, 0));
             EXPECT_EQ(s.m_storedColors[2], QColor(Qt::white));
         }},
        {"PosPresets=1;2|;5|7|3;4|5;6|6;7|7;8|8;9|9;10|10;11|11;12|12;13\n",   // twelve items
         [](const AppSettings& s) {
             EXPECT_EQ(s.m_storedPositions[0], QPoint(1, 2));
             EXPECT_EQ(s.m_storedPositions[1], QPoint(32767, 32767));   // starts with ;
             EXPECT_EQ(s.m_storedPositions[2], QPoint(32767, 32767));   // no ;
             EXPECT_EQ(s.m_storedPositions[3], QPoint(3, 4));
             EXPECT_EQ(s.m_storedPositions[9], QPoint(10, 11));
         }},
        {"SummerDates=29.03.2010;|x|;01.01.2012\n",
         [](const AppSettings& s) {
             EXPECT_EQ(s.m_summerStart[0], QDate(2010, 3, 29));
             EXPECT_FALSE(s.m_summerEnd[0].isValid());
             EXPECT_EQ(s.m_summerStart[1], QDate(2011, 3, 27));   // no ";": unchanged
             EXPECT_EQ(s.m_summerEnd[1], QDate(2011, 10, 30));
             EXPECT_FALSE(s.m_summerStart[2].isValid());          // the written form of an empty start
             EXPECT_EQ(s.m_summerEnd[2], QDate(2012, 1, 1));
             EXPECT_EQ(s.m_summerEnd[3], QDate(2013, 10, 27));
         }},
        {"LiveStart=1|-7\nSPSStart=2\nPTPrecision=10\nLiveOptions=0|0|0|0|0|1\n",
         [](const AppSettings& s) {
             EXPECT_EQ(s.m_liveStartMode, 1);
             EXPECT_EQ(s.m_lastLiveScene, -1);   // below -1 means none too
             EXPECT_EQ(s.m_remoteStartMode, 2);
             EXPECT_EQ(s.m_panTiltPrecision, 10);
             EXPECT_FALSE(s.m_liveColor);
             EXPECT_FALSE(s.m_buttonInfos);
             EXPECT_EQ(s.m_liveButtonSize, 1);
         }},
        {"SceColumns=0|1|0|1|0|1\nPrgColumns=0|0|0|0|0|0\n",   // six scene columns: ignored
         [](const AppSettings& s) {
             for (bool shown : s.SceneColumnsVisible)
                 EXPECT_TRUE(shown);
             for (bool shown : s.ProgramColumnsVisible)
                 EXPECT_FALSE(shown);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        c.check(ReadText(c.text));
    }
}

TEST_F(AppSettingsTest, UniverseCountIsBoundedToTheBuffersTheProgramCanHold)
{
    struct Case { const char* value; int count; };
    // Counts are clamped to 1..64; text that is no number, an empty value, or a number too large
    // for an int keeps the default 4.
    const Case cases[] = {
        {"1", 1}, {"64", 64}, {"65", 64}, {"100000", 64}, {"0", 1}, {"-3", 1},
        {"abc", 4}, {"", 4}, {"99999999999", 4},
    };
    for (const Case& c : cases) {
        const AppSettings s = ReadText(QByteArray("NbUniverses=") + c.value + "\n");
        EXPECT_EQ(s.m_universeCount, c.count) << c.value;
    }
}

// Every number the file carries is held to its field's range where it is
// read: quantities to their nearest bound, choices kept when out of range.
TEST_F(AppSettingsTest, NumbersAreBoundedWhereTheyAreRead)
{
    // Quantities are clamped to their nearest bound (precision 1..10, refresh 0..4, period
    // 40..60000, stop time 0..600, stop steps 0..1000, pan and tilt 0..65535); out-of-range
    // choices keep their defaults.
    struct Case { const char* line; std::function<int(const AppSettings&)> field; int expected; };
    const auto precision = [](const AppSettings& s) { return s.m_panTiltPrecision; };
    const auto refresh = [](const AppSettings& s) { return s.m_view2DRefresh; };
    const auto period = [](const AppSettings& s) { return s.m_recordPeriod; };
    const auto stopTime = [](const AppSettings& s) { return s.m_recordStopTime; };
    const auto stopSteps = [](const AppSettings& s) { return s.m_recordStopSteps; };
    const auto pan = [](const AppSettings& s) { return s.m_storedPositions[0].x(); };
    const auto tilt = [](const AppSettings& s) { return s.m_storedPositions[0].y(); };
    const Case cases[] = {
        {"PTPrecision=-2147483648", precision, 1},
        {"PTPrecision=2147483647", precision, 10},
        {"PTPrecision=0", precision, 1},
        {"PTPrecision=7", precision, 7},
        {"2DView=0|-5", refresh, 0},
        {"2DView=0|2147483647", refresh, 4},
        {"RecordConfig=-1|1|0|0|-1|0|-1", period, 40},
        {"RecordConfig=2147483647|1|0|0|60|0|100", period, 60000},
        {"RecordConfig=40|1|0|0|-1|0|100", stopTime, 0},
        {"RecordConfig=40|1|0|0|601|0|100", stopTime, 600},
        {"RecordConfig=40|1|0|0|60|0|-1", stopSteps, 0},
        {"RecordConfig=40|1|0|0|60|0|1001", stopSteps, 1000},
        {"PosPresets=2147483647;-2147483648", pan, 65535},
        {"PosPresets=2147483647;-2147483648", tilt, 0},
        {"PosPresets=65535;0", pan, 65535},
        {"LiveOptions=1|1|1|1|1|3", [](const AppSettings& s) { return s.m_liveButtonSize; }, 0},
        {"LiveOptions=1|1|1|1|1|-1", [](const AppSettings& s) { return s.m_liveButtonSize; }, 0},
        {"LiveOptions=1|1|1|1|1|2", [](const AppSettings& s) { return s.m_liveButtonSize; }, 2},
        {"LiveStart=3|-2147483648", [](const AppSettings& s) { return s.m_liveStartMode; }, 0},
        {"LiveStart=3|-2147483648", [](const AppSettings& s) { return s.m_lastLiveScene; }, -1},
        {"SPSStart=-1", [](const AppSettings& s) { return s.m_remoteStartMode; }, 0},
        {"SPSStart=3", [](const AppSettings& s) { return s.m_remoteStartMode; }, 0},
        {"LiveBack=1|a|9|1|b|-9", [](const AppSettings& s) { return s.m_sceneImageMode; }, 0},
        {"LiveBack=1|a|2|1|b|-9", [](const AppSettings& s) { return s.m_sceneImageMode; }, 2},
        {"LiveBack=1|a|9|1|b|-9", [](const AppSettings& s) { return s.m_programImageMode; }, 0},
        {"NetworkConfig=1|a|b|c|d|-1|0|1|x|y|z", [](const AppSettings& s) { return int(s.m_routerSecurity); }, 1},
        {"NetworkConfig=1|a|b|c|d|2|0|1|x|y|z", [](const AppSettings& s) { return int(s.m_wepKeyIndex); }, 1},
        {"NetworkConfig=1|a|b|c|d|2|5|1|x|y|z", [](const AppSettings& s) { return int(s.m_wepKeyIndex); }, 1},
        {"NetworkConfig=1|a|b|c|d|0|3|1|x|y|z", [](const AppSettings& s) { return int(s.m_wepKeyIndex); }, 3},
    };
    for (const Case& c : cases) {
        // A fresh record per case, so each line is measured against defaults alone.
        const AppSettings s = ReadText(QByteArray(c.line) + "\n");
        EXPECT_EQ(c.field(s), c.expected) << c.line;
    }
}

// Line ends of every kind are read, and a file over the size bound is kept
// beside as it was before the next write may replace it.
TEST_F(AppSettingsTest, EveryLineEndIsReadAndAFileTooLargeIsKept)
{
    // '\n', "\r\n", a lone '\r', and a last line with no line end at all.
    for (const char* text : {"StayOnTop=1\nNbUniverses=9\n", "StayOnTop=1\r\nNbUniverses=9\r\n",
                             "StayOnTop=1\rNbUniverses=9\r", "StayOnTop=1\rNbUniverses=9"}) {
        const AppSettings s = ReadText(text);
        // Printed in hex because '\r' does not show in a failure message.
        EXPECT_TRUE(s.m_stayOnTop) << QByteArray(text).toHex().constData();
        EXPECT_EQ(s.m_universeCount, 9) << QByteArray(text).toHex().constData();
    }
    {
        static const char kNul[] = "LastShow=1|/a\0b.dv2\nStayOnTop=1\n";
        // The size excludes the closing NUL of the literal, so only the NUL inside the path is
        // read.
        const AppSettings s = ReadText(QByteArray(kNul, int(sizeof kNul) - 1));
        // The path keeps its embedded NUL: the length 8 includes it.
        EXPECT_EQ(s.m_lastShowPath, QString::fromLatin1("/a\0b.dv2", 8));
        EXPECT_TRUE(s.m_stayOnTop);
        // A NUL in a small file does not count as damage, so no backup is made.
        EXPECT_FALSE(QFile::exists(Path() + ".bak"));
    }
    QByteArray big = "StayOnTop=1\n";
    // Four MiB of spaces on one line push the file past what the reader takes in.
    big.append(QByteArray(4 * 1024 * 1024, ' '));   // past the bound of what is read
    const AppSettings s = ReadText(big);
    // The line before the cut-off still applies even though the file is too large.
    EXPECT_TRUE(s.m_stayOnTop) << "what was read counts";
    QFile backup(Path() + ".bak");
    ASSERT_TRUE(backup.open(QIODevice::ReadOnly));
    // The backup holds the original bytes exactly, so nothing is lost when the next write replaces
    // the file.
    EXPECT_EQ(backup.readAll(), big);
    EXPECT_TRUE(s.Write());
    // The write replaces the oversized file with a normal one starting with the first key.
    EXPECT_TRUE(ReadFile().startsWith("ThemeColor="));
}

TEST_F(AppSettingsTest, LiveShortCutsWithoutAKnownKeyResetTheWholeTrigger)
{
    const QByteArray triggers = "LiveMidiTriggers=1|0|60|0|0;2|0|7|0|127;;;;\n"
                                "LiveDmxTriggers=1|0|9|200|127|255;;;;;\n";
    {
        // In the written order the MIDI and DMX parts come after the keys and survive.
        const AppSettings s = ReadText("LiveShortCuts=A|f1|||Space|F13\n" + triggers);
        EXPECT_EQ(s.LiveTrigger[0].m_keyText, "A");
        EXPECT_EQ(s.LiveTrigger[0].m_keyCode, FindKeyCode("A"));
        EXPECT_EQ(s.LiveTrigger[1].m_keyCode, -1);
        EXPECT_EQ(s.LiveTrigger[1].m_keyText, "");
        EXPECT_EQ(s.LiveTrigger[1].m_midi.m_text, "C7");
        EXPECT_EQ(s.LiveTrigger[0].m_midi.m_text, "N60");
        EXPECT_EQ(s.LiveTrigger[0].m_dmx.m_text, "C10-200");
    }
    {
        // Here the trigger lines come first, so the reset caused by the unknown key erases what
        // they set for trigger 1.
        const AppSettings s = ReadText(triggers + "LiveShortCuts=A|f1|||Space|F13\n");
        EXPECT_EQ(s.LiveTrigger[0].m_midi.m_kind, 1);   // known key: only the key is set
        EXPECT_EQ(s.LiveTrigger[0].m_dmx.m_kind, 1);
        EXPECT_EQ(s.LiveTrigger[1].m_midi.m_kind, 0);   // unknown key erases the rest
        EXPECT_EQ(s.LiveTrigger[1].m_midi.m_text, "");
        ASSERT_TRUE(s.Write());
        // Unknown keys are not written back: "f1" and "F13" leave their slots empty.
        EXPECT_EQ(Value("LiveShortCuts"), "A||||Space|");
        // Only trigger 0's MIDI part survives; trigger 1's was erased by the reset.
        EXPECT_EQ(Value("LiveMidiTriggers"), "1|0|60|0|0;;;;;");
    }
}

TEST_F(AppSettingsTest, LanguageComesFromTheFileOrElseTheSystem)
{
    struct Case { QByteArray text; QLocale locale; int language; };
    // Indexes 0..11 are accepted; 12, -1 and text fall back to the locale (German gives 2,
    // Portuguese 0), and an empty file does the same.
    const Case cases[] = {
        {"Language=5\n", kGerman, 5},
        {"Language=11\n", kGerman, 11},
        {"Language=12\n", kGerman, 2},
        {"Language=-1\n", kGerman, 2},
        {"Language=x\n", kPortuguese, 0},
        {"Language=6\nLanguage=12\n", kGerman, 6},   // a refused line keeps the accepted one
        {"", QLocale(QLocale::Czech), 0},
    };
    for (const Case& c : cases) {
        // Each case starts from cleared lists and a language of 9, so a case that set nothing
        // would show as 9.
        ResetTextLists();
        SetLanguage(9);
        ReadText(c.text, c.locale);
        EXPECT_EQ(GetLanguage(), c.language) << c.text.constData();
    }
}

TEST_F(AppSettingsTest, SystemLanguageMapsToTheTranslations)
{
    struct Case { QLocale::Language language; QLocale::Country country; int index; };
    // Regional variants map to their language's translation; Portuguese, Czech, English and the C
    // locale have none of their own and give 0.
    const Case cases[] = {
        {QLocale::Chinese, QLocale::China, 8},   {QLocale::Chinese, QLocale::Taiwan, 8},
        {QLocale::Dutch, QLocale::Netherlands, 3}, {QLocale::French, QLocale::Canada, 1},
        {QLocale::German, QLocale::Austria, 2},  {QLocale::Italian, QLocale::Italy, 5},
        {QLocale::Japanese, QLocale::Japan, 11}, {QLocale::Korean, QLocale::SouthKorea, 10},
        {QLocale::Spanish, QLocale::Mexico, 4},  {QLocale::Portuguese, QLocale::Brazil, 0},
        {QLocale::Czech, QLocale::CzechRepublic, 0}, {QLocale::English, QLocale::UnitedStates, 0},
        {QLocale::C, QLocale::AnyCountry, 0},
    };
    for (const Case& c : cases) {
        // 9 is no index in the table's results, so a mapping that did nothing would show.
        SetLanguage(9);
        SelectSystemLanguage(QLocale(c.language, c.country));
        EXPECT_EQ(GetLanguage(), c.index) << QLocale(c.language, c.country).name().toStdString();
    }
}

TEST_F(AppSettingsTest, DamagedFilesKeepEveryReadableValue)
{
    {
        // Truncated inside the last line: the lines before it count.
        const AppSettings s = ReadText("NbUniverses=8\nStayOnTop=1\nSceColumns=0|0|0");
        EXPECT_EQ(s.m_universeCount, 8);
        EXPECT_TRUE(s.m_stayOnTop);
        for (bool shown : s.SceneColumnsVisible)
            EXPECT_TRUE(shown);
    }
    {
        // Not a text file at all, with a settings line in the middle.
        QByteArray junk;
        // A fixed pattern of every byte value, so the run is the same each time.
        for (int i = 0; i < 4096; ++i)
            junk.append(char((i * 37 + 11) & 0xff));
        // The inserted line is bounded by newlines, so it reads as a line of its own amid the
        // binary bytes.
        junk.insert(1000, "\nNbUniverses=6\n");
        const AppSettings s = ReadText(junk);
        EXPECT_EQ(s.m_universeCount, 6);
        EXPECT_EQ(s.m_panTiltPrecision, 8);
        EXPECT_EQ(s.m_lastShowPath, "");
    }
    {
        // Garbled numbers keep what they would have replaced.
        const AppSettings s = ReadText("PTPrecision=high\nThemeColor=blue\nRecordConfig=x|0|1|1|y|1|z\n"
                                       "ClrPresets=red|255\nPosPresets=a;b|1;2\nSummerDates=1.2;3.4\n");
        EXPECT_EQ(s.m_panTiltPrecision, 8);
        EXPECT_EQ(s.m_themeColor, QColor(240, 240, 255));
        EXPECT_EQ(s.m_recordPeriod, 40);
        EXPECT_FALSE(s.m_recordIntoFade);
        EXPECT_TRUE(s.m_recordOnChange);
        EXPECT_EQ(s.m_recordStopTime, 60);
        EXPECT_EQ(s.m_recordStopSteps, 100);
        EXPECT_EQ(s.m_storedColors[0], QColor(Qt::white));
        EXPECT_EQ(s.m_storedColors[1], QColor(255, 0, 0));
        EXPECT_EQ(s.m_storedPositions[0], QPoint(32767, 32767));
        EXPECT_EQ(s.m_storedPositions[1], QPoint(1, 2));
        EXPECT_EQ(s.m_summerStart[0], QDate(2010, 3, 28));
        EXPECT_EQ(s.m_summerEnd[0], QDate(2010, 10, 31));
    }
    {
        // A path that is no file: defaults and the system language.
        SetLanguage(9);
        AppSettings s(m_dir.path() + "/folder");
        ASSERT_TRUE(QDir(m_dir.path()).mkpath("folder/OVP.ini"));
        s.Read(kGerman);
        EXPECT_EQ(GetLanguage(), 2);
        EXPECT_EQ(s.m_universeCount, 4);
    }
}

// However long the file, every line counts, the one across the first MiB too.
TEST_F(AppSettingsTest, LongFilesAreReadToTheirEnd)
{
    QByteArray text;
    // Filled to 40 bytes short of 1 MiB, so the LastShow line of over 200 bytes crosses the 1 MiB
    // mark.
    while (text.size() < (1 << 20) - 40)
        text += "a line of notes without a key\n";
    const QString path = "/shows/" + QString(200, 'p') + ".dv2";
    text += "LastShow=1|" + path.toUtf8() + "\n";
    // Confirms the line really crosses the mark, so the test cannot pass by that line falling
    // short of it.
    ASSERT_GT(text.size(), 1 << 20);
    // A line wholly past the mark must count too.
    text += "NbUniverses=9\n";
    const AppSettings s = ReadText(text);
    EXPECT_EQ(s.m_lastShowPath, path);
    EXPECT_EQ(s.m_universeCount, 9);
}

TEST_F(AppSettingsTest, AFailedWriteReportsItAndLeavesTheOldFile)
{
    // The record's folder does not exist, so the file cannot even be created.
    AppSettings missing(m_dir.path() + "/no/such/folder");
    QString reason;
    EXPECT_FALSE(missing.Write(&reason));
    EXPECT_EQ(reason, QStringLiteral("No such file or directory"));
    // The failure leaves no file behind.
    EXPECT_FALSE(QFile::exists(m_dir.path() + "/no/such/folder/OVP.ini"));

    // A disk that fills up during the write, which stops root as well.
    WriteFile("NbUniverses=9\n");
    AppSettings s(m_dir.path());
    // A value that differs from the file's 9, so a partial write would show in the bytes read
    // back.
    s.m_universeCount = 20;
    rlimit old {};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    rlimit small = old;
    // 200 bytes is far less than a full settings file, so the write runs out part way.
    small.rlim_cur = 200;
    // With the signal ignored, going past the limit fails the write with an error instead of
    // ending the process.
    const auto oldHandler = signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const bool written = s.Write(&reason);
    // The limit and the handler are restored before any check, so a failed expectation cannot
    // leave them in place for later tests.
    setrlimit(RLIMIT_FSIZE, &old);
    signal(SIGXFSZ, oldHandler);
    EXPECT_FALSE(written);
    EXPECT_EQ(reason, QStringLiteral("File too large"));
    EXPECT_EQ(ReadFile(), "NbUniverses=9\n");
    // Only the old file remains: the write made no other file in the folder, or removed any it
    // made.
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files), QStringList{"OVP.ini"});   // no temporary left
}

} // namespace

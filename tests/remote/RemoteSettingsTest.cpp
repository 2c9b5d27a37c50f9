/*
 * Checks RemoteSettings and its text file of key=value lines. The tests cover the exact bytes it
 * writes and reading them back. They cover separators in names surviving, older and malformed
 * files, every kind of line end, and NUL bytes. They also cover oversized files being copied aside
 * and a save cut off at each of its steps. The fixture's Loaded writes given bytes as Nimbra.ini
 * in a temporary folder and loads them into fresh settings, while Written saves and returns what
 * the file then holds. The store tests at the end need no file: they check how empty values merge
 * and how the list-style flags pick own or default looks.
 */
#include "FileBytes.h"
#include "RemoteSettings.h"
#include "SettingsFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

using nimbra::RemoteItemInfo;
using nimbra::RemoteSettings;

namespace {

// Each test gets its own QTemporaryDir, removed with the fixture, so no test reads another's file.
class RemoteSettingsFile : public ::testing::Test
{
protected:
    // Save's result is ignored: the bytes are whatever the file holds afterwards. A failed open is
    // recorded as a test failure, and an empty array comes back.
    QByteArray Written(const RemoteSettings& settings)
    {
        settings.Save();
        QFile file(settings.Path());
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return file.readAll();
    }

    // Truncate keeps a longer earlier content from outliving the new one. Closing before Load
    // flushes every byte to disk.
    RemoteSettings Loaded(const QByteArray& content)
    {
        QFile file(m_dir.filePath("Nimbra.ini"));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(content);
        file.close();
        RemoteSettings settings(m_dir.path());
        settings.Load();
        return settings;
    }

    QTemporaryDir m_dir;
};

TEST_F(RemoteSettingsFile, LivesBesideTheProgramUnlessTold)
{
    EXPECT_TRUE(RemoteSettings().Path().endsWith("/Nimbra.ini"));
    // With a folder the path is exactly that folder's Nimbra.ini.
    EXPECT_EQ(RemoteSettings(m_dir.path()).Path(), m_dir.filePath("Nimbra.ini"));
}

TEST_F(RemoteSettingsFile, WritesTheKeysInOrderWithTablesOnlyWhenFilled)
{
    RemoteSettings settings(m_dir.path());
    // With the defaults, the lock is off and the password empty. All four menu flags and all three
    // list flags are on, and there is no Scenes or Programs line while those tables are empty.
    EXPECT_EQ(Written(settings), "PwdState=0\nPwdValue=\nMenuVisible=1|1|1|1\nSceneParams=1|1|1\n");

    settings.PwdState = true;
    settings.PwdValue = "secret";
    settings.MenuVisible = {{true, false, true, false}};
    settings.SceneParams = {{false, true, true}};
    settings.StoreSceneInfo(3, "N", QString(), QColor());
    settings.StoreSceneInfo(5, QString(), "I", QColor(255, 0, 0));
    settings.StoreProgramInfo(2, QString(), QString(), QColor(0, 0, 255));
    // Each entry is id;name;icon;colour, and entries are joined by '|'. An invalid colour is
    // written as -1. Red (255,0,0) gives 255, and blue (0,0,255) gives 16711680, which is
    // 255·65536. So the number is red + green·256 + blue·65536.
    EXPECT_EQ(Written(settings), "PwdState=1\nPwdValue=secret\nMenuVisible=1|0|1|0\nSceneParams=0|1|1\n"
                                 "Scenes=3;N;;-1|5;;I;255\nPrograms=2;;;16711680\n");
}

TEST_F(RemoteSettingsFile, ReadsBackWhatItWrote)
{
    RemoteSettings settings(m_dir.path());
    settings.PwdState = true;
    // A value holding '=' and a space checks that the value survives the key=value split whole.
    settings.PwdValue = "pa=ss word";
    settings.MenuVisible = {{false, true, false, true}};
    settings.SceneParams = {{true, false, true}};
    settings.StoreSceneInfo(7, "Opening", ":/Nimbra/Images/Icons/Music/Jazz.png", QColor(10, 20, 30));
    settings.StoreProgramInfo(1, "Chase", QString(), QColor());
    settings.Save();

    RemoteSettings read(m_dir.path());
    read.Load();
    EXPECT_TRUE(read.PwdState);
    EXPECT_EQ(read.PwdValue, "pa=ss word");
    EXPECT_EQ(read.MenuVisible, settings.MenuVisible);
    EXPECT_EQ(read.SceneParams, settings.SceneParams);
    ASSERT_EQ(read.Scenes().size(), 1);
    EXPECT_EQ(read.Scenes()[0].id, 7);
    EXPECT_EQ(read.Scenes()[0].name, "Opening");
    EXPECT_EQ(read.Scenes()[0].icon, ":/Nimbra/Images/Icons/Music/Jazz.png");
    EXPECT_EQ(read.Scenes()[0].color, QColor(10, 20, 30));
    ASSERT_EQ(read.Programs().size(), 1);
    EXPECT_EQ(read.Programs()[0].name, "Chase");
    // A colour written as -1 reads back invalid, not as black.
    EXPECT_FALSE(read.Programs()[0].color.isValid());
}

// Separators in a name used to split its entry on reading and drop it with
// its neighbours; they are now escaped and survive.
TEST_F(RemoteSettingsFile, SeparatorsInNamesNeverCorruptTheFile)
{
    // These names mix ';', '|' and backslashes, including one that ends in a backslash and ones
    // made only of separators. The icon repeats each name. The plain entry stored after them shows
    // that no name swallowed its neighbour.
    const QString names[] = {"Act;1", "Red|Blue", "a;b|c", "back\\slash", "ends\\", "\\;", "|", ";", "\\\\|"};
    RemoteSettings settings(m_dir.path());
    int id = 0;
    for (const QString& name : names)
        settings.StoreSceneInfo(++id, name, name + ".png", QColor(1, 2, 3));
    settings.StoreSceneInfo(++id, "after", QString(), QColor());
    settings.Save();

    RemoteSettings read(m_dir.path());
    read.Load();
    // id ends at ten, the nine names plus "after", so every entry was read back.
    ASSERT_EQ(read.Scenes().size(), id);
    for (int i = 0; i < id - 1; ++i) {
        EXPECT_EQ(read.Scenes()[i].id, i + 1);
        EXPECT_EQ(read.Scenes()[i].name, names[i]) << names[i].toStdString();
        EXPECT_EQ(read.Scenes()[i].icon, names[i] + ".png") << names[i].toStdString();
        EXPECT_EQ(read.Scenes()[i].color, QColor(1, 2, 3));
    }
    EXPECT_EQ(read.Scenes().back().name, "after");
}

TEST_F(RemoteSettingsFile, ReadsFilesOfOlderVersionsAsBefore)
{
    // Unescaped backslashes stay; an entry that a raw separator split into
    // five fields is dropped alone, as it always was.
    const RemoteSettings s = Loaded("Scenes=1;C:\\show\\a;;-1|2;x;y;z|3;Act;1;;-1|4;ok;;65280\n"
                                    "Programs=9;caf\xc3\xa9;;0\n");
    // Entry 2's colour field "z" is no number, so it reads back with no colour. Entry 3 is dropped
    // because "Act;1" splits it into five fields. That leaves ids 1, 2 and 4. The value 65280 is
    // 255·256, which is green, and program colour 0 is black, unlike -1.
    ASSERT_EQ(s.Scenes().size(), 3);
    EXPECT_EQ(s.Scenes()[0].name, "C:\\show\\a");
    EXPECT_EQ(s.Scenes()[1].id, 2);
    EXPECT_FALSE(s.Scenes()[1].color.isValid()) << "a colour that is no number is no colour";
    EXPECT_EQ(s.Scenes()[2].id, 4);
    EXPECT_EQ(s.Scenes()[2].color, QColor(0, 255, 0));
    ASSERT_EQ(s.Programs().size(), 1);
    EXPECT_EQ(s.Programs()[0].name, QString::fromUtf8("caf\xc3\xa9"));
    EXPECT_EQ(s.Programs()[0].color, QColor(0, 0, 0));

    // A file from an 8-bit encoding keeps its accented names.
    EXPECT_EQ(Loaded("Scenes=1;caf\xe9;;-1\n").Scenes()[0].name, QString::fromUtf8("caf\xc3\xa9"));
    // Windows line ends.
    EXPECT_EQ(Loaded("PwdValue=x\r\nScenes=1;A;;-1\r\n").Scenes()[0].name, "A");
}

TEST_F(RemoteSettingsFile, SkipsWhatItCannotRead)
{
    // Each case gives the file's bytes, the expected lock, menu flags, list flags and scene count,
    // and a text that is printed on failure.
    struct Case { QByteArray content; bool lock; std::array<bool, 4> menu; std::array<bool, 3> params; int scenes; const char* what; };
    const std::array<bool, 4> all4{{true, true, true, true}};
    const std::array<bool, 3> all3{{true, true, true}};
    // In these cases, three menu flags or two list flags leave all the defaults in place, while a
    // list flag other than 1 reads as off. Entries with three or five fields are dropped. Two
    // Scenes lines that both use id 1 give two entries, so reading adds the lines and does not
    // merge ids.
    const Case cases[] = {
        {"MenuVisible=0|0|0\n", false, all4, all3, 0, "three menu flags leave the four"},
        {"MenuVisible=0|1|0|1\n", false, {{false, true, false, true}}, all3, 0, "four menu flags"},
        {"SceneParams=0|0\n", false, all4, all3, 0, "two list flags leave the three"},
        {"SceneParams=0|x|1\n", false, all4, {{false, false, true}}, 0, "a flag that is not 1 is off"},
        {"PwdValue=p\nPwdState=yes\n", false, all4, all3, 0, "a lock state that is no number"},
        {"PwdValue=p\nPwdState=1\n", true, all4, all3, 0, "lock on"},
        {"=1\nPwdState\nScenes=1;a;b\nScenes=2;a;b;-1;x\n", false, all4, all3, 0, "malformed lines and entries"},
        {"Scenes=1;a;;-1\nScenes=1;b;;-1\nUnknown=3\npwdstate=1\n", false, all4, all3, 2, "tables add up"},
    };
    for (const Case& c : cases) {
        const RemoteSettings s = Loaded(c.content);
        EXPECT_EQ(s.PwdState, c.lock) << c.what;
        EXPECT_EQ(s.MenuVisible, c.menu) << c.what;
        EXPECT_EQ(s.SceneParams, c.params) << c.what;
        EXPECT_EQ(s.Scenes().size(), c.scenes) << c.what;
    }
}

TEST_F(RemoteSettingsFile, MissingOrUnwritableFileKeepsTheDefaults)
{
    // The folder does not exist. Load then leaves the default lock and also empties the scene
    // table stored just before.
    RemoteSettings settings(m_dir.filePath("nowhere"));
    settings.StoreSceneInfo(1, "x", QString(), QColor());
    settings.Load();
    EXPECT_FALSE(settings.PwdState);
    EXPECT_TRUE(settings.Scenes().isEmpty());
    QString reason;
    EXPECT_FALSE(settings.Save(&reason));   // the folder does not exist: nothing is written, and why is said
    EXPECT_EQ(reason, QStringLiteral("No such file or directory"));
    EXPECT_FALSE(QFile::exists(settings.Path()));
}

// A lock without a password opened to an empty password field: it is refused.
TEST_F(RemoteSettingsFile, ALockNeedsAPassword)
{
    // A lock read with an empty password comes back as off.
    EXPECT_FALSE(Loaded("PwdState=1\nPwdValue=\n").PwdState);

    RemoteSettings settings(m_dir.path());
    settings.PwdState = true;
    // TakePassword with empty text fails and turns the lock off. With the lock off, typed text is
    // refused too. Only with the lock on does non-empty text succeed and become PwdValue.
    EXPECT_FALSE(settings.TakePassword(QString()));
    EXPECT_FALSE(settings.PwdState);
    EXPECT_FALSE(settings.TakePassword("typed"));   // the lock stays as the user left it
    settings.PwdState = true;
    EXPECT_TRUE(settings.TakePassword("typed"));
    EXPECT_EQ(settings.PwdValue, "typed");

    settings.PwdValue.clear();
    // PwdState is still true here, but the password is empty, so Save writes the lock as 0.
    EXPECT_TRUE(Written(settings).startsWith("PwdState=0\nPwdValue=\n"));
}

// Stores for one id merge. An empty name or icon, or an invalid colour, keeps what an earlier call
// set, so three partial calls build one full entry. Programs go into their own table.
TEST(RemoteSettingsStore, KeepsWhatAnEmptyValueDoesNotReplace)
{
    RemoteSettings settings;
    settings.StoreSceneInfo(4, QString(), "icon", QColor());
    settings.StoreSceneInfo(4, "Name", QString(), QColor());
    settings.StoreSceneInfo(4, QString(), QString(), QColor(9, 9, 9));
    settings.StoreProgramInfo(4, "Program", QString(), QColor());
    ASSERT_EQ(settings.Scenes().size(), 1);
    EXPECT_EQ(settings.Scenes()[0].name, "Name");
    EXPECT_EQ(settings.Scenes()[0].icon, "icon");
    EXPECT_EQ(settings.Scenes()[0].color, QColor(9, 9, 9));
    ASSERT_EQ(settings.Programs().size(), 1);
    EXPECT_EQ(settings.Programs()[0].name, "Program");
}

TEST(RemoteSettingsStore, LookUpFollowsTheListStyleFlags)
{
    RemoteSettings settings;
    settings.StoreSceneInfo(2, "Own", "own.png", QColor(1, 1, 1));
    settings.StoreSceneInfo(3, QString(), QString(), QColor());
    struct Case { int id; std::array<bool, 3> flags; const char* name; const char* icon; bool ownColor; };
    // Traced from the cases: the first flag decides whether the own name replaces the default.
    // When the second and third flags are both off, the icon and colour stay default. Scene 3
    // stored empty, and id 9, which was never stored, keep all the defaults.
    const Case cases[] = {
        {2, {{true, true, true}}, "Own", "own.png", true},
        {2, {{false, true, true}}, "Default", "own.png", true},
        {2, {{true, false, false}}, "Own", "def.png", false},
        {3, {{true, true, true}}, "Default", "def.png", false},
        {9, {{true, true, true}}, "Default", "def.png", false},
    };
    for (const Case& c : cases) {
        settings.SceneParams = c.flags;
        QString name = "Default";
        QString icon = "def.png";
        QColor color(120, 120, 120);
        // The caller's values serve as the defaults: only an own value that its flag allows
        // overwrites them.
        settings.GetSceneInfo(c.id, name, icon, color);
        EXPECT_EQ(name, c.name) << c.id;
        EXPECT_EQ(icon, c.icon) << c.id;
        EXPECT_EQ(color, c.ownColor ? QColor(1, 1, 1) : QColor(120, 120, 120)) << c.id;
        // Programs have their own table.
        QString programName = "Default";
        // No program is stored, so the program lookup leaves the name as passed.
        settings.GetProgramInfo(c.id, programName, icon, color);
        EXPECT_EQ(programName, "Default");
    }
}

} // namespace

namespace {


} // namespace

// Line ends of every kind, a NUL byte in a name, 8-bit text: all read whole.
TEST_F(RemoteSettingsFile, ReadsEveryLineEndAndNulBytes)
{
    // LF, CRLF, a bare CR, and a mix with no final line end must each give the lock on and one
    // scene named Bar.
    struct Case { QByteArray content; const char* what; };
    const Case cases[] = {
        {"PwdValue=p\nPwdState=1\nScenes=3;Bar;;-1\n", "LF"},
        {"PwdValue=p\r\nPwdState=1\r\nScenes=3;Bar;;-1\r\n", "CRLF"},
        {"PwdValue=p\rPwdState=1\rScenes=3;Bar;;-1\r", "CR alone"},
        {"PwdValue=p\rPwdState=1\r\nScenes=3;Bar;;-1", "mixed, no end on the last line"},
    };
    for (const Case& c : cases) {
        const RemoteSettings s = Loaded(c.content);
        EXPECT_TRUE(s.PwdState) << c.what;
        ASSERT_EQ(s.Scenes().size(), 1) << c.what;
        EXPECT_EQ(s.Scenes()[0].name, "Bar") << c.what;
    }
    // The first name holds an embedded NUL and the second holds 8-bit bytes. sizeof minus one
    // drops only the literal's terminating NUL, so the embedded one stays in the file.
    static const char kNul[] = "Scenes=1;A\0B;;-1|2;\xe9t\xe9;;-1\nPwdValue=p\nPwdState=1\n";
    const RemoteSettings nul = Loaded(QByteArray(kNul, int(sizeof kNul) - 1));
    ASSERT_EQ(nul.Scenes().size(), 2);
    EXPECT_EQ(nul.Scenes()[0].name, QString::fromLatin1("A\0B", 3));
    EXPECT_EQ(nul.Scenes()[1].name, QString::fromLatin1("\xe9t\xe9"));
    EXPECT_TRUE(nul.PwdState) << "the lines after the NUL are read";
    // A file read whole gets no backup path.
    EXPECT_TRUE(SettingsBackup(nul.Path()).isEmpty()) << "read whole: nothing to keep";
}

// A file over the size bound is not read whole: it is kept beside as it was
// before the next save may replace it, and the window says so once.
TEST_F(RemoteSettingsFile, FileOverTheBoundIsKeptBesideBeforeItIsReplaced)
{
    // Valid lines followed by kMaxSettingsFileBytes filler bytes put the file over the bound,
    // whatever the bound is.
    QByteArray big = "PwdValue=p\nPwdState=1\nScenes=1;A;;-1\n";
    big.append(QByteArray(int(kMaxSettingsFileBytes), '#'));
    const RemoteSettings s = Loaded(big);
    const QString backup = SettingsBackup(s.Path());
    ASSERT_FALSE(backup.isEmpty());
    // The first copy is named Nimbra.ini.bak and holds the original bytes. The later Save rewrites
    // Nimbra.ini from the lines that were read, with the lock on and password p, and leaves the
    // copy as it was.
    EXPECT_EQ(QFileInfo(backup).fileName(), "Nimbra.ini.bak");
    EXPECT_EQ(FileBytes(backup), big);
    s.Save();
    EXPECT_EQ(FileBytes(backup), big) << "the copy outlives the save";
    EXPECT_TRUE(FileBytes(s.Path()).startsWith("PwdState=1\nPwdValue=p\n"));

    // A second such file never replaces the first copy.
    const RemoteSettings again = Loaded(big);
    // With Nimbra.ini.bak taken, the next oversized load takes Nimbra.ini.1.bak.
    EXPECT_EQ(QFileInfo(SettingsBackup(again.Path())).fileName(), "Nimbra.ini.1.bak");
}

TEST_F(RemoteSettingsFile, FileThatCannotBeKeptIsNeverReplaced)
{
    QByteArray big = "PwdValue=p\n";
    big.append(QByteArray(int(kMaxSettingsFileBytes), '#'));
    // Creates Nimbra.ini.bak and Nimbra.ini.1.bak through Nimbra.ini.99.bak, a hundred names in
    // all.
    for (int n = 0; n < 100; ++n) {   // every name a copy could take is taken
        QFile taken(m_dir.filePath(n == 0 ? QStringLiteral("Nimbra.ini.bak") : QStringLiteral("Nimbra.ini.%1.bak").arg(n)));
        ASSERT_TRUE(taken.open(QIODevice::WriteOnly));
    }
    RemoteSettings s = Loaded(big);
    EXPECT_TRUE(SettingsBackup(s.Path()).isEmpty());
    // With no backup name free, the path is marked as refused, and Save leaves the oversized file
    // byte for byte.
    EXPECT_TRUE(SettingsWriteRefused(s.Path()));
    s.Save();
    EXPECT_EQ(FileBytes(s.Path()), big);
}

// The save stopped at each of its steps, as a kill or a power cut would
// stop it: the file on disk is the old one whole, or the new one whole.
TEST_F(RemoteSettingsFile, KillAtAnyStepOfTheSaveLeavesAWholeFile)
{
    const QByteArray old = "PwdState=0\nPwdValue=\nMenuVisible=1|1|1|1\nSceneParams=1|1|1\nScenes=7;Old;;-1\n";
    RemoteSettings settings = Loaded(old);
    settings.StoreSceneInfo(8, QStringLiteral("New"), QString(), QColor());
    // A full save in the parent gives the expected new bytes. Each round then puts the old bytes
    // back before the child saves.
    const QByteArray fresh = Written(settings);
    // For steps 0 to 3, a forked child saves with a hook that calls _exit(0) when the save reports
    // reaching that step. An exit status of 1 means the save finished without the hook firing,
    // which the parent counts as a failure.
    for (int step = 0; step <= 3; ++step) {
        QFile reset(settings.Path());
        ASSERT_TRUE(reset.open(QIODevice::WriteOnly | QIODevice::Truncate));
        reset.write(old);
        reset.close();
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            SetSettingsWriteHook([step](int at) {
                if (at == step)
                    _exit(0);   // killed here: no destructor runs, nothing is cleaned up
            });
            settings.Save();
            _exit(1);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "step " << step;
        // Stopped at steps 0 to 2, the file is still the old one; stopped at step 3, it is the new
        // one. So the old file is replaced only between those two reports. Reading it again gives
        // one scene or two accordingly.
        EXPECT_EQ(FileBytes(settings.Path()), step < 3 ? old : fresh) << "killed at step " << step;
        const RemoteSettings reread = Loaded(FileBytes(settings.Path()));
        EXPECT_EQ(reread.Scenes().size(), step < 3 ? 1 : 2) << "killed at step " << step;
    }
}

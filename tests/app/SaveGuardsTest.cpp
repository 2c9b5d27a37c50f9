// What a save may never do behind the user's back, tried as the user meets
// it: Ctrl+S on a show under another extension must not replace another
// show without a question; a show whose name is as long as the system
// allows must save; and settings that cannot be written at exit (the
// program's folder read-only or full) must be told, not lost unseen.
#include "FileBytes.h"
#include "OutputTestSupport.h"
#include "OwnMounts.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QTest>

using namespace output_test;

namespace {

// Set in the inner run of SettingsAtExit: the folder that holds its mounts.
constexpr char kInside[] = "ORVANE_SETTINGS_MOUNTS";

// Answers the save and yes/no questions as the test says, and notes what
// was asked and over which window the warnings came.
class AnsweringDialogs : public QuietDialogs
{
public:
    SaveAnswer AskSave(QWidget*, const QString&, const QString&) override { return saveAnswer; }
    bool AskYesNo(QWidget*, const QString& title, const QString& text) override
    {
        questions << title + QLatin1Char('|') + text;
        return yes;
    }
    void Warning(QWidget* parent, const QString& title, const QString& text) override
    {
        warningParents << parent;
        QuietDialogs::Warning(parent, title, text);
    }

    SaveAnswer saveAnswer = kSaveAnswerDiscard;
    bool yes = false;
    QStringList questions;
    QList<QWidget*> warningParents;
};

class SaveGuards : public WindowTest
{
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        m_answers = std::make_shared<AnsweringDialogs>();
        m_environment.m_dialogs = m_answers;
        m_dialogs = m_answers;
    }

    // Started with the show on the command line, shown and active, so its
    // keys reach the menus.
    Orvane* Open(const QString& path)
    {
        Orvane* window = Start(path);
        window->show();
        QApplication::setActiveWindow(window);
        return window;
    }

    // Closes the window as the user does, with Ctrl+W, and lets its
    // deferred deletion run.
    void CloseWithKeys()
    {
        QTest::keyClick(m_window.data(), Qt::Key_W, Qt::ControlModifier);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // A show of its own: the scene names tell it apart.
    static void WriteShow(const QString& path, const QString& sceneName)
    {
        CProject show;
        show.InitUniverses(kDefaultUniverseCount);
        show.NewScene(0, sceneName);
        ASSERT_TRUE(show.Save(path)) << path.toStdString();
    }


    // The scene names of the show a new main window opens from path.
    QStringList ScenesReopened(const QString& path)
    {
        delete m_window.data();
        Orvane* window = Open(path);
        EXPECT_EQ(window->CurrentFile(), QFileInfo(path).canonicalFilePath());
        QStringList names;
        for (const CScene* scene : window->Project().m_scenes)
            names << scene->m_name;
        return names;
    }

    std::shared_ptr<AnsweringDialogs> m_answers;
};

// Names up to the longest the file system allows (255 bytes, however many
// characters) open, save with Ctrl+S, and open again in a new window.
TEST_F(SaveGuards, ShowsNamedAsLongAsTheSystemAllowsSaveAndReopen)
{
    const QString e = QString::fromUtf8("\xc3\xa9");   // two bytes
    struct Case
    {
        QString opened;
        QString written;
    };
    const Case cases[] = {
        {QString(245, 'g') + ".dv2", QString(245, 'g') + ".dv2"},   // 249 bytes
        {QString(251, 'g') + ".dv2", QString(251, 'g') + ".dv2"},   // 255 bytes
        {QString(251, 's') + ".ovs", QString(251, 's') + ".dv2"},   // 255 bytes, the extension swapped
        {e.repeated(125) + "x.dv2", e.repeated(125) + "x.dv2"},      // 255 bytes in 130 characters
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.written.size());
        ASSERT_LE(QFile::encodeName(c.opened).size(), 255);
        const QString opened = Path(c.opened);
        WriteShow(opened, QStringLiteral("Long"));
        Orvane* window = Open(opened);
        window->Project().NewScene(1, QStringLiteral("Longer"));
        window->SetModified();
        QTest::keyClick(window, Qt::Key_S, Qt::ControlModifier);
        EXPECT_TRUE(m_dialogs->warnings.isEmpty()) << m_dialogs->warnings.join('\n').toStdString();
        EXPECT_FALSE(window->IsModified());
        EXPECT_EQ(ScenesReopened(Path(c.written)), (QStringList{"Long", "Longer"}));
        delete m_window.data();
        // Nothing but the shows is left in the folder.
        for (const QString& name : QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden))
            EXPECT_TRUE(name == c.opened || name == c.written || name == "OVP.ini") << name.toStdString();
        QFile::remove(opened);
        QFile::remove(Path(c.written));
    }
}

// Runs the case below where its folders can be read-only and full.
TEST(SettingsAtExit, ReadOnlyAndFullProgramFolders)
{
    if (!qEnvironmentVariableIsEmpty(kInside))
        GTEST_SKIP() << "already inside";
    QTemporaryDir base;
    ASSERT_TRUE(base.isValid());
    {
        // The settings of an earlier run, as the program wrote them.
        AppSettings earlier(base.path());
        earlier.m_universeCount = 9;
        earlier.m_lastShowPath = QStringLiteral("Earlier.dv2");
        ASSERT_TRUE(earlier.Write());
    }
    ExpectPassedInside(RunWithUnwritableFolders(base.path(), QStringLiteral("OVP.ini"),
                                                QStringLiteral("SettingsAtExitInside.*"), QLatin1String(kInside)));
}

class SettingsAtExitInside : public SaveGuards
{
};

// The settings file cannot be written at exit: the user is told once, while
// the window stands, which file and why, and so is standard error; the
// earlier file stays byte for byte and nothing is left beside it.
TEST_F(SettingsAtExitInside, TheUserIsToldAndTheEarlierFileStays)
{
    const QString base = qEnvironmentVariable(kInside);
    if (base.isEmpty())
        GTEST_SKIP() << "runs inside SettingsAtExit.ReadOnlyAndFullProgramFolders";
    for (const UnwritableFolder& c : kUnwritableFolders) {
        SCOPED_TRACE(c.name);
        const QString folder = QDir(base).filePath(QLatin1String(c.name));
        const QString file = QDir(folder).filePath(QStringLiteral("OVP.ini"));
        const QByteArray earlier = FileBytes(file);
        m_environment.m_programDir = folder;
        Orvane* window = Open(QString());
        EXPECT_EQ(window->Project().m_universeCount, 9) << "the earlier settings were read";
        m_dialogs->warnings.clear();
        m_answers->warningParents.clear();

        CapturedStderr standardError;
        CloseWithKeys();
        const QByteArray printed = standardError.Text();
        ASSERT_TRUE(m_window.isNull());

        const QString told = QStringLiteral("The settings file %1 could not be written: %2. This session's settings "
                                            "are not saved.")
                                 .arg(file, QLatin1String(c.reason));
        EXPECT_EQ(m_dialogs->warnings, QStringList{told});
        EXPECT_EQ(m_answers->warningParents, QList<QWidget*>{window}) << "over the window";
        EXPECT_TRUE(printed.contains(told.toLocal8Bit() + '\n')) << printed.toStdString();
        EXPECT_EQ(FileBytes(file), earlier);
        EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name), QStringList{"OVP.ini"} + c.files);
    }
}

// Ctrl+S on a show under another extension writes it under ".dv2": where
// that name is another show's, the user is asked as Save as asks, and only
// Yes replaces it. A free name, or the opened file itself, asks nothing.
TEST_F(SaveGuards, CtrlSAsksBeforeTheNewExtensionReplacesAnotherShow)
{
    struct Case
    {
        const char* what;
        QString opened;    // the show the user opened
        QString beside;    // a show already there under the ".dv2" name; empty: none
        bool link;         // beside is a link to the opened show, not a show of its own
        bool yes;          // the answer to the question
        QString written;   // where the save lands; empty: nowhere
    };
    const Case cases[] = {
        {"another show under the new name, No", "Gala.2024", "Gala.dv2", false, false, ""},
        {"another show under the new name, Yes", "Gala.2024", "Gala.dv2", false, true, "Gala.dv2"},
        {"the new name free", "Solo.ovs", "", false, false, "Solo.dv2"},
        {"the opened file already a .dv2", "Tour.DV2", "", false, false, "Tour.DV2"},
        {"the new name a link to the opened show", "Club.2023", "Club.dv2", true, false, "Club.dv2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString opened = Path(c.opened);
        const QString beside = c.beside.isEmpty() ? QString() : Path(c.beside);
        WriteShow(opened, QStringLiteral("Opened"));
        if (c.link)
            ASSERT_TRUE(QFile::link(opened, beside));
        else if (!beside.isEmpty())
            WriteShow(beside, QStringLiteral("Another"));
        const QByteArray openedBytes = FileBytes(opened);
        const QByteArray besideBytes = FileBytes(beside);

        Orvane* window = Open(opened);
        window->Project().NewScene(1, QStringLiteral("Added"));
        window->SetModified();
        m_answers->questions.clear();
        m_answers->yes = c.yes;
        QTest::keyClick(window, Qt::Key_S, Qt::ControlModifier);

        const bool asked = !beside.isEmpty() && !c.link;
        if (asked) {
            EXPECT_EQ(m_answers->questions,
                      QStringList{QStringLiteral("Save project|%1 already exists, do you want to replace it?")
                                      .arg(QDir::toNativeSeparators(beside))});
        } else {
            EXPECT_TRUE(m_answers->questions.isEmpty()) << m_answers->questions.join('\n').toStdString();
        }
        EXPECT_TRUE(m_dialogs->warnings.isEmpty()) << m_dialogs->warnings.join('\n').toStdString();
        if (c.written.isEmpty()) {
            EXPECT_EQ(FileBytes(opened), openedBytes);
            EXPECT_EQ(FileBytes(beside), besideBytes);
            EXPECT_EQ(window->CurrentFile(), QFileInfo(opened).canonicalFilePath());
            EXPECT_EQ(window->windowTitle(), QStringLiteral("Quillon 512 - ") + c.opened);
            EXPECT_TRUE(window->IsModified());
            // Closing asks to save; the same No keeps the window and both files.
            m_answers->questions.clear();
            m_answers->saveAnswer = CShellDialogs::kSaveAnswerSave;
            CloseWithKeys();
            ASSERT_FALSE(m_window.isNull()) << "a save that did not happen keeps the window";
            EXPECT_EQ(m_answers->questions.size(), 1);
            EXPECT_EQ(FileBytes(beside), besideBytes);
            EXPECT_EQ(ScenesReopened(beside), QStringList{"Another"});
        } else {
            const QString written = Path(c.written);
            const QFileInfo landed(QFileInfo(written).canonicalFilePath());
            EXPECT_EQ(window->windowTitle(), QStringLiteral("Quillon 512 - ") + landed.fileName());
            EXPECT_FALSE(window->IsModified());
            if (c.link) {
                EXPECT_TRUE(QFileInfo(beside).isSymLink()) << "the link still names the opened show";
            } else if (written != opened) {
                EXPECT_EQ(FileBytes(opened), openedBytes) << "the opened file stays";
            }
            EXPECT_EQ(ScenesReopened(written), (QStringList{"Opened", "Added"}));
        }
        delete m_window.data();
    }
}

} // namespace

/*
 * Drives the Orvane main window through its file life in a temporary program folder: start-up with
 * stored settings, untitled placeholder names, New, Save, Save as, Open, forwarded paths and
 * closing. OrvaneTest::Start builds every window with an environment that turns off MIDI and the
 * start-up splash, points network searches at a loopback address where nothing answers, and routes
 * every dialog to one shared FakeDialogs. Tests set FakeDialogs' answer fields before a command
 * and read its recording lists after it. SetUp resets the untitled counter so each test's first
 * placeholder is project1.dv2; TearDown deletes any window still alive and restores the working
 * directory that start-up changes.
 */
#include "AppSettings.h"
#include "FakeLinkClock.h"
#include "FileBytes.h"
#include "OVSplashScreen.h"
#include "Orvane.h"
#include "Project.h"
#include "Scene.h"
#include "SettingsFile.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <utility>

namespace {

// Answers every question the window asks, as the test set it up, and notes
// what was asked.
class FakeDialogs : public CShellDialogs
{
public:
    // Records title and text joined by a bar so one string can be compared whole, then returns
    // whatever answer the test preset.
    SaveAnswer AskSave(QWidget*, const QString& title, const QString& text) override
    {
        asked << title + QLatin1Char('|') + text;
        return saveAnswer;
    }
    // Records the folder and filter the window proposes as "folder|filter"; the Save as test
    // splits this back apart to list what the dialog would show. An empty openAnswer plays a
    // cancelled dialog.
    QString GetOpenFileName(QWidget*, const QString&, const QString& dir, const QString& filter) override
    {
        openDirs << dir + QLatin1Char('|') + filter;
        return openAnswer;
    }
    // Same for the save dialog, e.g. "Projects/project1.dv2|Projects (*.dv2)" for an untitled
    // show; an empty saveAsAnswer plays a cancel.
    QString GetSaveFileName(QWidget*, const QString&, const QString& dir, const QString& filter) override
    {
        proposed << dir + QLatin1Char('|') + filter;
        return saveAsAnswer;
    }
    // Overwrite questions arrive here, with text ending "already exists, do you want to replace
    // it?" in the Save as tests; yesNoAnswer decides whether the file is replaced.
    bool AskYesNo(QWidget*, const QString& title, const QString& text) override
    {
        questions << title + QLatin1Char('|') + text;
        return yesNoAnswer;
    }
    // Only the text is kept, since the tests compare messages and never titles.
    void Warning(QWidget*, const QString&, const QString& text) override { warnings << text; }
    // Notes the length and the splash text showing at that moment, or an empty string when there
    // is no window or no splash, so a test can check that a failed open held its reason on the
    // splash.
    void Wait(int ms) override
    {
        waits << ms;
        splashDuringWaits << (g_mainWindow && g_mainWindow->SplashScreen() ? g_mainWindow->SplashScreen()->Message()
                                                                            : QString());
    }
    // A hold is a wait during which the event loop may serve other work; duringHold stands in for
    // that work.
    void Hold(int ms) override
    {
        // Recorded like a wait first, so holds also appear in waits and splashDuringWaits.
        Wait(ms);
        // Once: what it does may hold again.
        if (auto hook = std::exchange(duringHold, nullptr))
            hook();
    }

    // Cancel by default; tests set Discard or Save before the commands where they want the show
    // dropped or written.
    SaveAnswer saveAnswer = kSaveAnswerCancel;
    QString openAnswer;
    QString saveAsAnswer;
    QStringList asked;
    // An overwrite question is answered No unless a test sets this.
    bool yesNoAnswer = false;
    QStringList questions;             // the yes/no questions
    // One "folder|filter" entry per open dialog, oldest first; the Save as test reads only the
    // last.
    QStringList openDirs;
    QStringList proposed;
    QStringList warnings;
    // Milliseconds passed to Wait and Hold in call order, one entry per call, matched index by
    // index with splashDuringWaits.
    QList<int> waits;
    QStringList splashDuringWaits;     // the splash text each wait held
    std::function<void()> duringHold;  // what the event loop serves during the next hold
};

// Each test gets a fresh temporary folder as the program folder, and the window it starts is held
// through a QPointer so its deletion on close can be seen.
class OrvaneTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        // Start-up makes the program folder the current directory, so the previous one is kept
        // here for TearDown.
        m_oldDir = QDir::currentPath();
        m_dialogs = std::make_shared<FakeDialogs>();
        // The counter is shared by all windows; resetting it makes the first untitled show
        // project1.dv2 whatever earlier tests did.
        Orvane::ResetUntitledCounter();
    }

    void TearDown() override
    {
        // The QPointer is null once a closed window has deleted itself, and deleting null does
        // nothing, so this covers tests that close, delete or never start a window.
        delete m_window.data();
        QDir::setCurrent(m_oldDir);
    }

    Orvane* Start(const QString& path = QString())
    {
        // Looping tests reuse the window while m_window is set instead of calling Start again for
        // each case.
        OrvaneEnvironment environment;
        environment.m_programDir = m_dir.path();
        environment.m_dialogs = m_dialogs;
        // MIDI stays closed and no splash appears at start-up; a failed load still opens one, as
        // the failed-open test shows.
        environment.m_startMidi = false;
        environment.m_showSplash = false;
        // Searches and polls go to loopback, where nothing answers.
        environment.m_wifiSearchDestination = QHostAddress(QStringLiteral("127.0.0.9"));
        // Port 0 lets the system pick a free port, so the tests do not depend on a fixed port
        // being available.
        environment.m_wifiLocalPort = 0;
        environment.m_artPollDestination = QHostAddress(QStringLiteral("127.0.0.9"));
        environment.m_artNetPort = 0;
        environment.m_localAddress = QStringLiteral("127.0.0.1");
        // The fake clock belongs to the fixture and outlives the window, which TearDown deletes
        // first.
        environment.m_linkClock = &m_clock;
        // The constructor runs all of start-up before returning, including opening path when one
        // is given.
        m_window = new Orvane(path, environment);
        return m_window;
    }

    // Every file a test touches lives in the temporary folder, e.g. Path("a.dv2") is
    // "<folder>/a.dv2".
    QString Path(const QString& name) const { return QDir(m_dir.path()).filePath(name); }

    // The window's action with this text, as the user finds it in a menu.
    QAction* Action(const QString& text) const
    {
        // Exact text match, first match wins; a test that triggers the result assumes the entry
        // exists.
        for (QAction* action : m_window->findChildren<QAction*>())
            if (action->text() == text)
                return action;
        return nullptr;
    }

    // A real show file with one scene, written by the document itself.
    QString WriteShow(const QString& name, const QString& sceneName = QStringLiteral("Intro"))
    {
        CProject show;
        // Universes are sized before the scene is added, as a loadable show needs buffers for
        // them.
        show.InitUniverses(kDefaultUniverseCount);
        show.NewScene(0, sceneName);
        EXPECT_TRUE(show.Save(Path(name)));
        // The canonical path is returned because the window reports an opened file in that form,
        // so tests compare CurrentFile with it directly.
        return QFileInfo(Path(name)).canonicalFilePath();
    }


    // Closes the window as the user does and lets its deferred deletion run.
    bool CloseWindow()
    {
        // close() returns false when the window refuses, e.g. when the save question is cancelled.
        const bool closed = m_window->close();
        // The window deletes itself on close through a posted deferred delete; sending it now lets
        // m_window turn null before the test looks.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return closed;
    }

    QTemporaryDir m_dir;
    CFakeLinkClock m_clock;
    QString m_oldDir;
    std::shared_ptr<FakeDialogs> m_dialogs;
    QPointer<Orvane> m_window;
};

// Start-up publishes the window, its project and its settings through g_mainWindow, g_project and
// g_settings, and the project names the window as its host.
TEST_F(OrvaneTest, StartUpSetsTheProcessPointersAndStartsTheTick)
{
    Orvane* window = Start();
    EXPECT_EQ(g_mainWindow, window);
    EXPECT_EQ(g_project, &window->Project());
    EXPECT_EQ(g_settings, &window->Settings());
    EXPECT_EQ(window->Project().GetHost(), static_cast<CProjectHost*>(window));
    EXPECT_TRUE(window->testAttribute(Qt::WA_DeleteOnClose));
    EXPECT_EQ(window->objectName(), QStringLiteral("OrvaneClass"));
    ASSERT_NE(window->TickTimer(), nullptr);
    EXPECT_TRUE(window->TickTimer()->isActive());
    EXPECT_EQ(window->TickTimer()->interval(), 25);
    // Compared as canonical paths, since the temporary folder may be reached through a link.
    EXPECT_EQ(QDir::currentPath(), QDir(m_dir.path()).canonicalPath());
    EXPECT_EQ(window->SplashScreen(), nullptr) << "the splash closes at the end of start-up";
    // The settings' universe count sized the buffers.
    EXPECT_EQ(window->Project().m_universeCount, window->Settings().m_universeCount);
}

TEST_F(OrvaneTest, StartUpTakesTheStoredSettings)
{
    {
        AppSettings settings(m_dir.path());
        settings.m_universeCount = 8;
        settings.m_stayOnTop = true;
        ASSERT_TRUE(settings.Write());
    }
    Orvane* window = Start();
    EXPECT_EQ(window->Project().m_universeCount, 8);
    EXPECT_TRUE(window->windowFlags() & Qt::WindowStaysOnTopHint);
}

// A settings file over the size bound is kept beside, and the user is told
// where, once.
TEST_F(OrvaneTest, StartUpTellsWhereASettingsFileNotReadWholeIsKept)
{
    {
        QFile file(Path("OVP.ini"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // One byte past kMaxSettingsFileBytes is enough to cross the bound.
        file.write(QByteArray(int(kMaxSettingsFileBytes) + 1, '#'));
    }
    Start();
    // The kept copy is the same name with ".bak" added, both shown with the platform's separators.
    EXPECT_EQ(m_dialogs->warnings,
              QStringList{QStringLiteral("The settings file %1 could not be read whole; it is kept as %2.")
                              .arg(QDir::toNativeSeparators(Path("OVP.ini")),
                                   QDir::toNativeSeparators(Path("OVP.ini.bak")))});
}

TEST_F(OrvaneTest, UntitledShowsTakeTheNextPlaceholderName)
{
    Orvane* window = Start();
    EXPECT_TRUE(window->IsUntitled());
    EXPECT_EQ(window->CurrentFile(), QStringLiteral("project1.dv2"));
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Quillon 512 - project1.dv2"));

    // New on an unmodified show asks nothing and takes the next number: project2, then project3.
    window->New();
    EXPECT_EQ(window->CurrentFile(), QStringLiteral("project2.dv2"));
    window->New();
    EXPECT_EQ(window->CurrentFile(), QStringLiteral("project3.dv2"));
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Quillon 512 - project3.dv2"));
    EXPECT_TRUE(m_dialogs->asked.isEmpty()) << "an unmodified show is dropped without a question";
}

TEST_F(OrvaneTest, NewEmptiesTheShowOnlyWhenTheSaveQuestionAgrees)
{
    Orvane* window = Start(WriteShow("a.dv2"));
    ASSERT_EQ(window->Project().m_scenes.size(), 1);
    // Marked modified so New must ask before dropping it.
    window->SetModified();

    m_dialogs->saveAnswer = CShellDialogs::kSaveAnswerCancel;
    window->New();
    EXPECT_EQ(window->Project().m_scenes.size(), 1);
    EXPECT_TRUE(window->IsModified());
    ASSERT_EQ(m_dialogs->asked.size(), 1);
    EXPECT_EQ(m_dialogs->asked[0], QStringLiteral("Quillon 512|The project has been modified. "
                                                  "Do you want to save your changes?"));

    // The placeholder restarts at project1 because opening a.dv2 at start-up took no number.
    m_dialogs->saveAnswer = CShellDialogs::kSaveAnswerDiscard;
    window->New();
    EXPECT_TRUE(window->Project().m_scenes.isEmpty());
    EXPECT_EQ(window->CurrentFile(), QStringLiteral("project1.dv2"));
    EXPECT_FALSE(window->IsModified());
}

TEST_F(OrvaneTest, SaveWritesADv2BesideAFileOfAnotherSuffix)
{
    struct Case { const char* name; const char* written; };
    // A name not ending in .dv2 in any letter case gets ".dv2" in its place ("show.ovs" to
    // "show.dv2") or added ("plain"); a trailing dot gets no second one ("dotted." to
    // "dotted.dv2"); "kept.DV2" is written as is.
    for (const Case& c : {Case{"show.ovs", "show.dv2"}, Case{"old.DV1", "old.dv2"},
                          Case{"plain", "plain.dv2"}, Case{"dotted.", "dotted.dv2"},
                          Case{"kept.DV2", "kept.DV2"}}) {
        SCOPED_TRACE(c.name);
        const QString original = Path(QString::fromLatin1(c.name));
        {
            QFile file(original);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write("old bytes");
        }
        // The first case starts the window; later cases reuse it.
        Orvane* window = m_window ? m_window.data() : Start();
        window->SetCurrentFile(original);
        window->SetModified();

        EXPECT_TRUE(window->Save());
        const QString written = Path(QString::fromLatin1(c.written));
        EXPECT_TRUE(QFileInfo(written).isFile());
        EXPECT_EQ(window->CurrentFile(), QFileInfo(written).canonicalFilePath());
        EXPECT_EQ(window->windowTitle(), QStringLiteral("Quillon 512 - ") + QString::fromLatin1(c.written));
        EXPECT_FALSE(window->IsModified());
        // Writing beside leaves the original's "old bytes" untouched.
        if (written != original) {
            EXPECT_EQ(FileBytes(original), QByteArray("old bytes")) << "the old file stays";
        }
    }
}

TEST_F(OrvaneTest, SaveOfAnUntitledShowAsksForAName)
{
    Orvane* window = Start();
    window->SetModified();

    // An empty answer is a cancelled dialog: nothing saved, still untitled and modified.
    m_dialogs->saveAsAnswer.clear();
    EXPECT_FALSE(window->Save()) << "a cancelled dialog saves nothing";
    ASSERT_EQ(m_dialogs->proposed.size(), 1);
    EXPECT_EQ(m_dialogs->proposed[0], QStringLiteral("Projects/project1.dv2|Projects (*.dv2)"));
    EXPECT_TRUE(window->IsModified());
    EXPECT_TRUE(window->IsUntitled());

    m_dialogs->saveAsAnswer = Path("named.dv2");
    EXPECT_TRUE(window->Save());
    EXPECT_EQ(window->CurrentFile(), QFileInfo(Path("named.dv2")).canonicalFilePath());
    EXPECT_FALSE(window->IsUntitled());
    EXPECT_FALSE(window->IsModified());
}

// A name typed without ".dv2" still lands where File > Open lists it, and a
// later Save writes that same file, not a second copy.
TEST_F(OrvaneTest, SaveAsGivesATypedNameTheProjectExtensionSoOpenListsIt)
{
    // What the open dialog lists: the files its filter's patterns match.
    const auto listed = [this] {
        // The patterns are the text inside the parentheses split at spaces, e.g. "Projects (*.dv1
        // *.dv2 *.ovs)" gives three patterns, and the folder is listed with them as the dialog
        // would.
        const QStringList open = m_dialogs->openDirs.last().split(QLatin1Char('|'));
        QStringList patterns = open.value(1).section(QLatin1Char('('), 1).section(QLatin1Char(')'), 0, 0)
                                   .split(QLatin1Char(' '));
        return QDir(open.value(0)).entryList(patterns, QDir::Files, QDir::Name);
    };
    // With a Projects folder present the dialogs start there, unlike the open test below, which
    // has none.
    ASSERT_TRUE(QDir(m_dir.path()).mkpath(QStringLiteral("Projects")));
    struct Case { QString typed, written; };
    // "Tour.v1" keeps its own dot part and gains ".dv2", giving "Tour.v1.dv2".
    for (const Case& c : {Case{"Mine", "Mine.dv2"}, Case{"Yours.dv2", "Yours.dv2"}, Case{"Tour.v1", "Tour.v1.dv2"}}) {
        SCOPED_TRACE(c.typed.toStdString());
        Orvane* window = m_window ? m_window.data() : Start();
        window->Project().NewScene(0, QStringLiteral("Intro"));
        m_dialogs->saveAsAnswer = Path(QStringLiteral("Projects/") + c.typed);
        Action(QStringLiteral("Save as"))->trigger();
        EXPECT_EQ(window->CurrentFile(), QFileInfo(Path(QStringLiteral("Projects/") + c.written)).canonicalFilePath());
        EXPECT_EQ(window->windowTitle(), QStringLiteral("Quillon 512 - ") + c.written);

        window->SetModified();
        Action(QStringLiteral("Save"))->trigger();
        EXPECT_FALSE(window->IsModified());

        m_dialogs->openAnswer.clear();
        Action(QStringLiteral("Open"))->trigger();
        EXPECT_TRUE(listed().contains(c.written)) << listed().join(QLatin1Char(',')).toStdString();
        // The later Save wrote the same file, so no doubled extension appears.
        EXPECT_FALSE(QFileInfo::exists(Path(QStringLiteral("Projects/") + c.typed + QStringLiteral(".dv2.dv2"))));
    }
    // Exactly three files: each case left one show and no copies.
    EXPECT_EQ(QDir(Path(QStringLiteral("Projects"))).entryList(QDir::Files, QDir::Name),
              (QStringList{"Mine.dv2", "Tour.v1.dv2", "Yours.dv2"}));
}

// The dialog asks before it replaces the name it returns; "Tour.v1" then
// becomes "Tour.v1.dv2", another file, which is replaced only when the user
// says so. The patch's text file the same.
TEST_F(OrvaneTest, SaveAsAsksBeforeTheAddedExtensionReplacesAnotherFile)
{
    const auto write = [](const QString& path, const QByteArray& bytes) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    };
    struct Case { const char* command; QString typed, target; };
    for (const Case& c : {Case{"Save as", Path("Tour.v1"), Path("Tour.v1.dv2")},
                          Case{"Save the Patch in a text document", Path("Rig.v1"), Path("Rig.v1.txt")}}) {
        SCOPED_TRACE(c.command);
        Orvane* window = m_window ? m_window.data() : Start();
        window->Project().NewScene(0, QStringLiteral("Intro"));
        window->SetModified();
        // The target exists before the command, so adding the extension would overwrite it.
        write(c.target, "another show");
        m_dialogs->questions.clear();
        m_dialogs->saveAsAnswer = c.typed;

        // Answering No leaves the target's bytes, creates nothing under the typed name, and keeps
        // the show modified.
        m_dialogs->yesNoAnswer = false;
        Action(c.command)->trigger();
        ASSERT_EQ(m_dialogs->questions.size(), 1);
        EXPECT_TRUE(m_dialogs->questions[0].endsWith(
            QStringLiteral("|%1 already exists, do you want to replace it?").arg(QDir::toNativeSeparators(c.target))))
            << m_dialogs->questions[0].toStdString();
        EXPECT_EQ(FileBytes(c.target), QByteArray("another show"));
        EXPECT_FALSE(QFileInfo::exists(c.typed));
        EXPECT_TRUE(window->IsModified());

        // Yes asks again and replaces the target; the typed name is still never created.
        m_dialogs->yesNoAnswer = true;
        Action(c.command)->trigger();
        EXPECT_EQ(m_dialogs->questions.size(), 2);
        EXPECT_NE(FileBytes(c.target), QByteArray("another show"));
        EXPECT_FALSE(QFileInfo::exists(c.typed));
    }
    // The patch export in the second case leaves the current file at the first case's show.
    EXPECT_EQ(m_window->CurrentFile(), QFileInfo(Path("Tour.v1.dv2")).canonicalFilePath());

    // A name the dialog itself asked about, or a new one, asks nothing more.
    m_dialogs->questions.clear();
    // "Tour.v1.dv2" already carries the extension, so only the dialog's own question would cover
    // it; "Fresh.v2.dv2" does not exist yet.
    for (const QString& typed : {Path("Tour.v1.dv2"), Path("Fresh.v2")}) {
        m_dialogs->saveAsAnswer = typed;
        Action(QStringLiteral("Save as"))->trigger();
    }
    EXPECT_TRUE(m_dialogs->questions.isEmpty());
    EXPECT_EQ(m_window->CurrentFile(), QFileInfo(Path("Fresh.v2.dv2")).canonicalFilePath());
}

// The save question's Save is only as good as the save itself: a cancelled
// Save as or a write that fails keeps the show and abandons the command.
TEST_F(OrvaneTest, SaveQuestionKeepsTheShowWhenTheSaveDoesNotHappen)
{
    Orvane* window = Start();
    window->Project().NewScene(0, QStringLiteral("Unsaved"));
    window->SetModified();
    m_dialogs->saveAnswer = CShellDialogs::kSaveAnswerSave;

    // MaybeSave returns false, and New, asking the same question, also keeps the scene.
    m_dialogs->saveAsAnswer.clear();                          // Save as cancelled
    EXPECT_FALSE(window->MaybeSave());
    window->New();
    EXPECT_EQ(window->Project().m_scenes.size(), 1);
    EXPECT_TRUE(window->IsModified());

    // A failed write reports a warning, keeps the placeholder name and the modified flag, and
    // makes close refuse.
    m_dialogs->saveAsAnswer = Path("no/such/folder/x.dv2");   // cannot be written
    EXPECT_FALSE(window->MaybeSave());
    EXPECT_TRUE(window->IsModified());
    EXPECT_EQ(window->CurrentFile(), QStringLiteral("project1.dv2"));
    EXPECT_FALSE(m_dialogs->warnings.isEmpty()) << "the failed save is reported";
    EXPECT_FALSE(CloseWindow());
    EXPECT_FALSE(m_window.isNull());

    m_dialogs->saveAsAnswer = Path("saved.dv2");
    EXPECT_TRUE(window->MaybeSave());
    EXPECT_FALSE(window->IsModified());
}

TEST_F(OrvaneTest, FailedOpenKeepsTheShowItsFileAndItsState)
{
    const QString good = WriteShow("good.dv2");
    const QString broken = Path("broken.dv2");
    {
        QFile file(broken);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("<not a show");
    }
    Orvane* window = Start(good);
    window->SetModified();
    // Cleared so only the failed open's waits are counted.
    m_dialogs->waits.clear();
    m_dialogs->splashDuringWaits.clear();

    EXPECT_FALSE(window->OpenProject(broken));
    EXPECT_EQ(window->CurrentFile(), good);
    EXPECT_EQ(window->Project().m_scenes.size(), 1);
    EXPECT_TRUE(window->IsModified());
    EXPECT_FALSE(window->IsLoading());
    // One 4000 ms wait: the reason stays on the splash that long.
    EXPECT_EQ(m_dialogs->waits, QList<int>{4000}) << "the reason is held on the splash, through the seam";
    ASSERT_EQ(m_dialogs->splashDuringWaits.size(), 1);
    EXPECT_FALSE(m_dialogs->splashDuringWaits[0].isEmpty());
    EXPECT_EQ(window->SplashScreen(), nullptr) << "a splash opened for the load is closed after it";

    // The next Save writes the open show where it came from, never over the unreadable file.
    EXPECT_TRUE(window->Save());
    EXPECT_EQ(FileBytes(broken), QByteArray("<not a show"));
    EXPECT_EQ(window->CurrentFile(), good);
}

TEST_F(OrvaneTest, StartUpOpensTheCommandLineBeforeTheLastShow)
{
    const QString first = WriteShow("first.dv2", QStringLiteral("First"));
    const QString last = WriteShow("last.dv2", QStringLiteral("Last"));
    {
        AppSettings settings(m_dir.path());
        settings.m_reopenLastShow = true;
        settings.m_lastShowPath = last;
        ASSERT_TRUE(settings.Write());
    }
    struct Case { QString argument; QString shown; };
    // The argument wins over the last show; an empty one reopens the last show; a missing file
    // falls back to a fresh placeholder, not the last show.
    for (const Case& c : {Case{first, first}, Case{QString(), last},
                          Case{Path("missing.dv2"), QStringLiteral("project1.dv2")}}) {
        SCOPED_TRACE(c.argument.toStdString());
        // Each case starts a new window, so the counter must start again for project1.dv2.
        Orvane::ResetUntitledCounter();
        Orvane* window = Start(c.argument);
        EXPECT_EQ(window->CurrentFile(), c.shown);
        EXPECT_FALSE(window->IsModified());
        delete window;
        // Every end wrote the settings: keep the last show for the next case.
        AppSettings settings(m_dir.path());
        settings.Read();
        // Without this the second case would reopen first.dv2, which the first case's exit stored.
        settings.m_lastShowPath = last;
        ASSERT_TRUE(settings.Write());
    }
}

TEST_F(OrvaneTest, CancelInTheSaveQuestionKeepsTheWindow)
{
    Orvane* window = Start();
    window->show();
    window->SetModified();

    // Cancel keeps the window visible with its tick running; Discard then lets it close and delete
    // itself.
    m_dialogs->saveAnswer = CShellDialogs::kSaveAnswerCancel;
    EXPECT_FALSE(CloseWindow());
    ASSERT_FALSE(m_window.isNull());
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(window->TickTimer()->isActive());

    m_dialogs->saveAnswer = CShellDialogs::kSaveAnswerDiscard;
    EXPECT_TRUE(CloseWindow());
    EXPECT_TRUE(m_window.isNull()) << "the window is deleted when closed";
}

TEST_F(OrvaneTest, NormalExitWritesTheSettingsWithTheCurrentShow)
{
    const QString show = WriteShow("show.dv2");
    Start(show);
    // No settings file before the exit, so what is read below was written by it.
    ASSERT_FALSE(QFileInfo::exists(Path("OVP.ini")));
    EXPECT_TRUE(CloseWindow());
    ASSERT_TRUE(m_window.isNull());
    // Destroying the window clears the global pointer.
    EXPECT_EQ(g_mainWindow, nullptr);

    ASSERT_TRUE(QFileInfo(Path("OVP.ini")).isFile());
    AppSettings settings(m_dir.path());
    settings.Read();
    EXPECT_EQ(settings.m_lastShowPath, show);
}

TEST_F(OrvaneTest, UntitledExitLeavesThePlaceholderAsLastShow)
{
    Start();
    EXPECT_TRUE(CloseWindow());
    AppSettings settings(m_dir.path());
    settings.Read();
    // The placeholder name is stored as it stands, not an empty path.
    EXPECT_EQ(settings.m_lastShowPath, QStringLiteral("project1.dv2"));
}

TEST_F(OrvaneTest, ForwardedPathOpensOnlyAnExistingFileTheUserMayDropTo)
{
    const QString show = WriteShow("forwarded.dv2");
    Orvane* window = Start();

    // An empty path, a missing file and a folder are ignored without any question.
    window->handleMessage(QString());
    window->handleMessage(Path("nothing.dv2"));
    window->handleMessage(m_dir.path());                   // a folder is no show
    EXPECT_EQ(window->CurrentFile(), QStringLiteral("project1.dv2"));
    EXPECT_TRUE(m_dialogs->asked.isEmpty());

    window->SetModified();
    // Cancel keeps the modified untitled show; Discard lets the forwarded show replace it.
    m_dialogs->saveAnswer = CShellDialogs::kSaveAnswerCancel;
    window->handleMessage(show);
    EXPECT_EQ(window->CurrentFile(), QStringLiteral("project1.dv2"));

    m_dialogs->saveAnswer = CShellDialogs::kSaveAnswerDiscard;
    window->handleMessage(show);
    EXPECT_EQ(window->CurrentFile(), show);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Quillon 512 - forwarded.dv2"));
    EXPECT_EQ(window->Project().m_scenes.size(), 1);
}

// The event loop runs while the splash holds a reason: a second start that
// forwards a show then must not open it inside the failed open.
TEST_F(OrvaneTest, AShowForwardedWhileTheSplashHoldsOpensWhenTheHoldEnds)
{
    const QString good = WriteShow("good.dv2");
    const QString forwarded = WriteShow("forwarded.dv2", QStringLiteral("Finale"));
    const QString broken = Path("broken.dv2");
    {
        QFile file(broken);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("<not a show");
    }
    Orvane* window = Start(good);
    m_dialogs->saveAnswer = CShellDialogs::kSaveAnswerDiscard;
    QString fileDuringHold;
    // Runs inside the hold of the failed open below, as a second start forwarding a show would.
    m_dialogs->duringHold = [&] {
        window->handleMessage(forwarded);
        fileDuringHold = window->CurrentFile();
    };

    EXPECT_FALSE(window->OpenProject(broken));
    // During the hold the good show is still current: the forwarded one was not opened inside the
    // failed open.
    EXPECT_EQ(fileDuringHold, good);
    EXPECT_EQ(window->CurrentFile(), good);
    // Serving events lets the postponed open run.
    QCoreApplication::processEvents();
    EXPECT_EQ(window->CurrentFile(), forwarded);
    ASSERT_EQ(window->Project().m_scenes.size(), 1);
    EXPECT_EQ(window->Project().m_scenes[0]->m_name, QStringLiteral("Finale"));
}

TEST_F(OrvaneTest, OpenOfTheShownFileNeitherAsksNorReloads)
{
    const QString show = WriteShow("shown.dv2");
    Orvane* window = Start(show);
    window->Project().NewScene(1, QStringLiteral("Added"));
    window->SetModified();

    // "./shown.dv2" resolves to the shown file, so nothing is asked and the added scene stays.
    m_dialogs->openAnswer = Path("./shown.dv2");
    window->Open();
    // No "Projects" folder here: the dialog opens in the program's folder.
    EXPECT_EQ(m_dialogs->openDirs, QStringList{QDir(m_dir.path()).path() + "|Projects (*.dv1 *.dv2 *.ovs)"});
    EXPECT_TRUE(m_dialogs->asked.isEmpty());
    EXPECT_EQ(window->Project().m_scenes.size(), 2);
    EXPECT_TRUE(window->IsModified());

    // An empty answer changes nothing.
    m_dialogs->openAnswer.clear();                         // nothing chosen
    window->Open();
    EXPECT_EQ(window->Project().m_scenes.size(), 2);
}

TEST_F(OrvaneTest, SetCurrentFileOfAMissingFileMarksTheShowModified)
{
    Orvane* window = Start();
    // No file exists at this path, so the show counts as modified and unsaved yet no longer
    // untitled.
    window->SetCurrentFile(QStringLiteral("some/folder/new.dv2"));
    EXPECT_EQ(window->CurrentFile(), QStringLiteral("some/folder/new.dv2"));
    EXPECT_TRUE(window->IsModified());
    EXPECT_FALSE(window->IsUntitled());
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Quillon 512 - new.dv2")) << "only the file name";
}

} // namespace

TEST_F(OrvaneTest, DocumentEditsMarkTheShowModified)
{
    Orvane* window = Start();
    ASSERT_FALSE(window->IsModified());
    // The document reports its edits through the host interface only.
    CProjectHost& host = *window;
    // Calling through the base reference checks that the host call reaches the window's own flag.
    host.SetModified();
    EXPECT_TRUE(window->IsModified());
}

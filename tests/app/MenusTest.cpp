// The main window's menus, tool bar and view commands as a user finds them:
// every entry in its place with its text, none that does nothing, the clock
// and the icons of the tool bar, the manuals, the stand-alone window in place
// of the centre, and the keys passed to the editors.
#include "OutputTestSupport.h"

#include "ScenesTableWnd.h"
#include "ScenesWnd.h"
#include "StepsTableWnd.h"
#include "StepsWnd.h"
#include "TextList.h"
#include "TimeWidget.h"

#include <QAction>
#include <QFile>
#include <QFileInfo>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QSplitter>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

using namespace output_test;

namespace {

// Receivers of a signal, which QObject keeps to itself.
struct SignalPeek : QObject
{
    // Reaches QObject's protected receivers() through a member pointer taken in a derived class,
    // so the count of connections to a signal can be read on any QObject; the signal must be given
    // in the SIGNAL() form.
    static int Receivers(const QObject* object, const char* signal)
    {
        return (object->*(&SignalPeek::receivers))(signal);
    }
};

// A menu as "text" per action, "-" per separator.
QStringList Entries(const QMenu* menu)
{
    QStringList entries;
    for (const QAction* action : menu->actions())
        entries << (action->isSeparator() ? QStringLiteral("-") : action->text());
    return entries;
}

// Returns the submenu of the first top-level entry whose text matches, or nullptr when no entry
// matches.
QMenu* MenuTitled(QMainWindow* window, const QString& title)
{
    for (QAction* action : window->menuBar()->actions())
        if (action->text() == title)
            return action->menu();
    return nullptr;
}

// Remembers the folder the open dialog was given.
class FolderDialogs : public QuietDialogs
{
public:
    // Records the start folder and returns an empty name, so no file is chosen and nothing gets
    // opened.
    QString GetOpenFileName(QWidget*, const QString&, const QString& dir, const QString&) override
    {
        openFolders << dir;
        return {};
    }
    // Folders in the order the open dialog was asked for them.
    QStringList openFolders;
};

class MenusTest : public WindowTest {};

TEST_F(MenusTest, MenuTreeHoldsEveryEntryInItsPlace)
{
    Orvane* window = Start();
    QStringList titles;
    for (QAction* action : window->menuBar()->actions())
        titles << action->text();
    EXPECT_EQ(titles, (QStringList{"File", "Tools", "Help"}));

    // Separators show as "-"; the empty string in the Tools list is an entry that has no text.
    EXPECT_EQ(Entries(MenuTitled(window, "File")),
              (QStringList{"New", "Open", "Save", "Save as", "-", "Print...", "Print Preview",
                           "Save the Patch in a text document", "-", "Update software", "Close"}));
    EXPECT_EQ(Entries(MenuTitled(window, "Tools")),
              (QStringList{"DMX Levels", "Live Board", "Stand alone mode", "-", "Options", "-",
                           "Start Smartphones server", "Show IP Address", "", "-", "Hide Presets"}));
    // The ten Help entries after the separator are texts 173 to 182, so help[3] is text 173, the
    // first manual.
    QStringList help = {"About", "Shortcuts", "-"};
    for (int n = 173; n <= 182; ++n)
        help << GetText(n);
    EXPECT_EQ(Entries(MenuTitled(window, "Help")), help);
    EXPECT_EQ(help[3], QStringLiteral("How to install software and drivers"));

    struct Shortcut { const char* text; QKeySequence keys; };
    // Close has no standard key sequence, so its shortcut is spelt out; the streamed text names
    // the row that failed.
    for (const Shortcut& c : {Shortcut{"New", QKeySequence(QKeySequence::New)},
                              {"Open", QKeySequence(QKeySequence::Open)},
                              {"Save", QKeySequence(QKeySequence::Save)},
                              {"Print...", QKeySequence(QKeySequence::Print)},
                              {"Close", QKeySequence(QStringLiteral("Ctrl+W"))}})
        EXPECT_EQ(Action(c.text)->shortcut(), c.keys) << c.text;
    EXPECT_EQ(Action("Print Preview")->toolTip(), "Print Preview");
    EXPECT_EQ(Action("Stand alone mode")->isCheckable(), true);
}

TEST_F(MenusTest, EveryActionIsConnectedOrDisabled)
{
    Orvane* window = Start();
    QStringList disabled;
    // Only plain actions owned by the window itself are checked; separators, submenu entries and
    // actions parented elsewhere are skipped.
    for (QAction* action : window->findChildren<QAction*>()) {
        if (action->isSeparator() || action->menu() || action->parent() != window)
            continue;
        // An enabled action must have at least one receiver of triggered(bool), or it would do
        // nothing when clicked.
        const bool connected = SignalPeek::Receivers(action, SIGNAL(triggered(bool))) > 0;
        if (!action->isEnabled())
            disabled << action->text();
        else
            EXPECT_TRUE(connected) << "a dead end: " << action->text().toStdString();
    }
    // The three indicators only show a state.
    disabled.sort();
    // Sorting makes the check independent of child order; exactly three actions may be disabled,
    // and all three have empty text.
    EXPECT_EQ(disabled, (QStringList{"", "", ""}));
}

TEST_F(MenusTest, ToolBarIsFixedWithItsIconsAndAClockThatNeverRelaysItOut)
{
    Orvane* window = Start();
    window->resize(1000, 600);
    // The window is shown so the tool bar lays itself out and the clock gets real geometry.
    window->show();
    auto* toolBar = window->findChild<QToolBar*>(QStringLiteral("Toolbar"));
    ASSERT_TRUE(toolBar);
    EXPECT_FALSE(toolBar->isFloatable());
    EXPECT_FALSE(toolBar->isMovable());
    EXPECT_EQ(toolBar->iconSize(), QSize(32, 32));
    EXPECT_EQ(toolBar->toolButtonStyle(), Qt::ToolButtonIconOnly);

    QStringList buttons;
    for (QAction* action : toolBar->actions()) {
        if (action->isSeparator()) {
            buttons << "-";
        } else if (QWidget* widget = toolBar->widgetForAction(action);
                   widget && !qobject_cast<QToolButton*>(widget)) {
            buttons << (qobject_cast<CTimeWidget*>(widget) ? "clock" : "widget");
        } else {
            buttons << action->text();
            // actualSize never exceeds the size asked for, so getting 32x32 back means the icon
            // has an image at least that large.
            EXPECT_EQ(action->icon().actualSize(QSize(32, 32)), QSize(32, 32)) << action->text().toStdString();
            EXPECT_FALSE(action->icon().pixmap(32, 32).toImage().isNull());
        }
    }
    EXPECT_EQ(buttons, (QStringList{"New", "Open", "Save", "-", "DMX Levels", "Live Board", "Stand alone mode", "-",
                                    "clock", "widget", "", "", "", "widget"}));

    auto* clock = toolBar->findChild<CTimeWidget*>(QStringLiteral("playClock"));
    ASSERT_TRUE(clock);
    EXPECT_EQ(CTimeWidget::Text(clock->Time()), "00:00:00");
    // Equal minimum and maximum sizes pin the clock at 160x40, so no time text can grow or shrink
    // it.
    EXPECT_EQ(clock->minimumSize(), QSize(160, 40));
    EXPECT_EQ(clock->maximumSize(), QSize(160, 40));
    const QRect placed = clock->geometry();
    // Only the last time should remain: 4500000 ms is 75 minutes, shown as "75:00:00", so the
    // first field keeps counting minutes past 59.
    for (int ms : {25, 1250, 61020, 4500000})
        window->ShowPlayTime(ms);
    // Flushes pending layout requests before the geometry is compared.
    QCoreApplication::processEvents();
    EXPECT_EQ(CTimeWidget::Text(clock->Time()), "75:00:00");
    EXPECT_EQ(clock->geometry(), placed) << "a new time moves nothing";
}

TEST_F(MenusTest, ShowPresetsHidesAndShowsTheLowerArea)
{
    Orvane* window = Start();
    window->resize(1000, 800);
    window->show();
    QAction* action = Action("Hide Presets");
    ASSERT_TRUE(action);
    auto* splitter = window->findChild<QSplitter*>(QStringLiteral("mainSplitter"));
    // The first trigger hides the lower pane and renames the action; value(1) gives 0 rather than
    // failing if the pane is missing.
    action->trigger();
    EXPECT_EQ(action->text(), "Show Presets");
    EXPECT_EQ(splitter->sizes().value(1), 0);
    action->trigger();
    EXPECT_EQ(action->text(), "Hide Presets");
    EXPECT_GT(splitter->sizes().value(1), 0);
}

TEST_F(MenusTest, ManualsOpenInTheirLanguageFallBackToEnglishOrSaySoWhenMissing)
{
    Orvane* window = Start();
    const QString english = Path("Manuals/En/How to start a new Project.pdf");
    QAction* manual2 = Action("How to start a new Project");
    ASSERT_TRUE(manual2);

    // With no manual file present, nothing is opened and exactly one information message is shown.
    manual2->trigger();
    EXPECT_TRUE(m_dialogs->opened.isEmpty());
    EXPECT_EQ(m_dialogs->informations, (QStringList{"Info: There is no manual..."}));

    // An empty English manual is enough for the file to be found.
    ASSERT_TRUE(QDir().mkpath(Path("Manuals/En")));
    QFile file(english);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    // French first, then its English copy when the French one is missing.
    SetLanguage(1);
    // Read while French is active, only to name the French manual if the check fails.
    const QString frenchName = GetText(174);
    manual2->trigger();
    // The language is set back before checking, so later texts and actions are in English again.
    SetLanguage(0);
    EXPECT_EQ(m_dialogs->opened, (QStringList{english})) << frenchName.toStdString();
    EXPECT_EQ(GetLanguage(), 0);
    m_dialogs->opened.clear();
    manual2->trigger();
    EXPECT_EQ(m_dialogs->opened, (QStringList{english}));
    // Once the file exists, neither opening it again nor the French fallback adds another message.
    EXPECT_EQ(m_dialogs->informations.size(), 1);
    Q_UNUSED(window)
}

TEST_F(MenusTest, OpenDialogStartsInTheProjectsFolderWithNoNameTyped)
{
    // The dialogs must be installed before Start so the window uses this recorder.
    auto dialogs = std::make_shared<FolderDialogs>();
    m_environment.m_dialogs = dialogs;
    Orvane* window = Start();
    // Before the Projects folder exists, the dialog starts in the test folder; after it is made,
    // the dialog starts in Projects.
    window->Open();
    ASSERT_TRUE(QDir().mkpath(Path("Projects")));
    window->Open();
    EXPECT_EQ(dialogs->openFolders, (QStringList{QDir(m_dir.path()).path(), Path("Projects")}));
}

TEST_F(MenusTest, StandAloneTakesTheCentreAndGivesItBackAsItWas)
{
    // Scene "Fade" of two steps, then "Three" of three.
    ASSERT_TRUE(WriteDimmerShow(Path("show.dv2"), Orvane::kRoutingInterfaces, {},
                                [](PlaybackHarness& play, const QList<CFixture*>& dimmers) {
                                    // Added after "Fade", so "Three" is scene 1 and has three
                                    // steps at levels 10, 20 and 30.
                                    CScene* scene = play.AddScene(QStringLiteral("Three"));
                                    for (int level : {10, 20, 30})
                                        play.Set(play.AddStep(scene, 0, 1000), dimmers[1], 0, level);
                                }));
    Orvane* window = Start(Path("show.dv2"));
    window->resize(1000, 700);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    QAction* standAlone = Action("Stand alone mode");
    QAction* newAct = Action("New");
    QAction* openAct = Action("Open");
    QWidget* centre = window->centralWidget();
    auto* scenes = window->findChild<CScenesWnd*>();
    QTableWidget* sceneTable = scenes->Table();
    // Clicking row 1 makes "Three" the current scene, which fills the steps table.
    QTest::mouseClick(sceneTable->viewport(), Qt::LeftButton, {},
                      sceneTable->visualRect(sceneTable->model()->index(1, 0)).center());
    CStepsWnd* steps = nullptr;
    // Picks a steps window that is not the program one; if several match, the last one found wins.
    for (CStepsWnd* candidate : window->findChildren<CStepsWnd*>())
        if (!candidate->IsProgram())
            steps = candidate;
    ASSERT_NE(steps, nullptr);
    QTableWidget* stepTable = steps->Table();
    ASSERT_EQ(stepTable->rowCount(), 3);
    // Selects the third step (row 2), whose selection must come back after stand-alone mode.
    QTest::mouseClick(stepTable->viewport(), Qt::LeftButton, {},
                      stepTable->visualRect(stepTable->model()->index(2, 0)).center());
    auto selectedSteps = [&] {
        QList<int> rows;
        for (const QModelIndex& index : stepTable->selectionModel()->selectedRows())
            rows << index.row();
        return rows;
    };
    ASSERT_EQ(selectedSteps(), QList<int>{2});
    CProject& project = window->Project();
    ASSERT_EQ(project.m_currentItem, project.m_scenes[1]);
    // Kept so the test can check that the same tab widget, not a rebuilt one, returns.
    auto* scenesTab = window->findChild<QTabWidget*>(QStringLiteral("scenesTab"));

    standAlone->trigger();
    EXPECT_TRUE(window->IsStandAloneOpen());
    EXPECT_TRUE(standAlone->isChecked());
    EXPECT_EQ(window->centralWidget()->objectName(), "standAloneWnd");
    EXPECT_FALSE(centre->isVisible());
    EXPECT_FALSE(newAct->isEnabled());
    EXPECT_FALSE(openAct->isEnabled());
    // Keys, ticks and editing switches reach the page's time, not the
    // hidden windows' keys.
    QTest::keyClick(window, Qt::Key_F1);
    QTest::keyClick(window, Qt::Key_Delete, Qt::ControlModifier);
    // A tick and a refresh while the page is in front must not rebuild or change the hidden
    // tables.
    window->RunTick(25);
    window->RefreshViews();
    EXPECT_EQ(stepTable->rowCount(), 3);

    standAlone->trigger();
    // The stand-alone page is deleted later, so deferred deletes are run before checking that it
    // is gone.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(window->IsStandAloneOpen());
    EXPECT_FALSE(standAlone->isChecked());
    EXPECT_TRUE(newAct->isEnabled());
    EXPECT_TRUE(openAct->isEnabled());
    EXPECT_EQ(window->findChild<QWidget*>(QStringLiteral("standAloneWnd")), nullptr);
    EXPECT_EQ(window->centralWidget(), centre) << "the same windows come back";
    EXPECT_TRUE(centre->isVisible());
    EXPECT_EQ(window->findChild<QTabWidget*>(QStringLiteral("scenesTab")), scenesTab);
    EXPECT_EQ(scenesTab->tabText(0), "Scenes");
    EXPECT_EQ(project.m_currentItem, project.m_scenes[1]);
    EXPECT_EQ(sceneTable->currentRow(), 1);
    EXPECT_EQ(selectedSteps(), QList<int>{2});
    QTest::keyClick(window, Qt::Key_F1);
    // The window closes with the page in front and the central windows aside.
    standAlone->trigger();
    ASSERT_TRUE(window->IsStandAloneOpen());
}

// A second start forwards a show while the stand-alone page or the live
// board is in front: like File > Open, it waits for them to close, and the
// lists then show the new show, not the old one.
TEST_F(MenusTest, AShowForwardedBehindTheStandAlonePageOrLiveBoardOpensWhenTheyClose)
{
    ASSERT_TRUE(WriteDimmerShow(Path("first.dv2"), Orvane::kRoutingInterfaces));
    ASSERT_TRUE(WriteDimmerShow(Path("second.dv2"), Orvane::kRoutingInterfaces, {},
                                [](PlaybackHarness& play, const QList<CFixture*>&) {
                                    play.AddScene(QStringLiteral("Encore"));
                                }));
    // Canonical paths are compared with CurrentFile in both directions.
    const QString first = QFileInfo(Path("first.dv2")).canonicalFilePath();
    const QString second = QFileInfo(Path("second.dv2")).canonicalFilePath();
    Orvane* window = Start(first);
    window->resize(1000, 700);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    QTableWidget* sceneTable = window->findChild<CScenesWnd*>()->Table();
    const auto shownScenes = [&] {
        QStringList names;
        for (int row = 0; row < sceneTable->rowCount(); ++row)
            names << (sceneTable->item(row, 0) ? sceneTable->item(row, 0)->text() : QString());
        return names;
    };
    ASSERT_EQ(shownScenes(), QStringList{"Fade"});

    // First pass: "first" is shown and "second" forwarded; second pass: "second" is shown and
    // "first" forwarded, so the lists end as Fade, Encore and then Fade.
    for (const char* command : {"Stand alone mode", "Live Board"}) {
        SCOPED_TRACE(command);
        const QString shown = window->CurrentFile();
        const QString forwarded = shown == first ? second : first;
        Action(command)->trigger();
        // Stands in for a message from a second start naming a show to open.
        window->handleMessage(forwarded);
        QCoreApplication::processEvents();
        EXPECT_EQ(window->CurrentFile(), shown) << "nothing opens behind it";

        // The same command closes the page or board; deferred deletes and queued events then let
        // the waiting open run.
        Action(command)->trigger();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
        EXPECT_FALSE(window->IsStandAloneOpen());
        EXPECT_FALSE(window->IsLiveOpen());
        EXPECT_EQ(window->CurrentFile(), forwarded);
        EXPECT_EQ(shownScenes(), forwarded == second ? (QStringList{"Fade", "Encore"}) : QStringList{"Fade"});
    }
}

// Takes the keys it is told to, and notes every key offered.
class KeyTarget : public QObject
{
    Q_OBJECT

public:
    KeyTarget(QString name, QList<int> takes, QStringList* log) : m_name(std::move(name)), m_takes(std::move(takes)), m_log(log) {}

    // Invokable through the meta-object system, which the plain QObject in the test lacks; logs
    // "name key", or "name Ctrl+key", for each offer.
    Q_INVOKABLE bool HandleKey(int key, bool ctrl)
    {
        *m_log << QStringLiteral("%1 %2%3").arg(m_name).arg(ctrl ? "Ctrl+" : "").arg(key);
        // True only for the keys this target was built to take.
        return m_takes.contains(key);
    }

private:
    QString m_name;
    QList<int> m_takes;
    QStringList* m_log;
};

TEST(RouteKeyTest, KeysGoToThe2DViewThenTheStepsThenThePresets)
{
    QStringList log;
    KeyTarget view("view", {Qt::Key_F1}, &log);
    KeyTarget steps("steps", {Qt::Key_Delete}, &log);
    KeyTarget presets("presets", {Qt::Key_A}, &log);
    QObject deaf;   // an editor without a key handler

    // The view takes F1, so neither the steps nor the presets are offered it.
    EXPECT_TRUE(Orvane::RouteKey({&view, &steps, &presets}, Qt::Key_F1, true));
    EXPECT_EQ(log, (QStringList{QStringLiteral("view Ctrl+%1").arg(Qt::Key_F1)}));
    log.clear();
    // The handler-less object and the null entry are passed over; the view declines Delete, the
    // steps take it, and the presets never see it.
    EXPECT_TRUE(Orvane::RouteKey({&view, &deaf, nullptr, &steps, &presets}, Qt::Key_Delete, false));
    EXPECT_EQ(log, (QStringList{QStringLiteral("view %1").arg(Qt::Key_Delete),
                                QStringLiteral("steps %1").arg(Qt::Key_Delete)}));
    log.clear();
    // The presets panel is offered keys only while its tab is current.
    EXPECT_FALSE(Orvane::RouteKey({&view, &steps, nullptr}, Qt::Key_A, false));
    // The view and the steps each decline A, giving two log lines and a false result.
    EXPECT_EQ(log.size(), 2);
    EXPECT_TRUE(Orvane::RouteKey({&view, &steps, &presets}, Qt::Key_A, false));
}

} // namespace

#include "MenusTest.moc"

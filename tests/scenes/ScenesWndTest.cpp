/*
 * Exercises the scenes window end to end. It covers toolbar actions, cell editors, drag and drop,
 * the header's column menu and playback, and after each gesture checks both the table rows and the
 * project's scene list. The window sits over a TestShow project whose host is a LockingHost, so
 * playback start and stop lock and unlock the window and edits are counted. PlaybackHarness adds
 * scenes, steps and programs straight to the document, and wnd->Fill rebuilds the rows from it. A
 * TestEditShell answers dialogs and menus and holds the drag state, so nothing blocks.
 */
#include "ScenesWnd.h"

#include "AppSettings.h"
#include "FailingAllocations.h"
#include "PlaybackHarness.h"
#include "Project.h"
#include "Scene.h"
#include "SceneKeyDlg.h"
#include "ScenesTableWnd.h"
#include "ScenesTestSupport.h"
#include "OVTimeEdit.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDrag>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QContextMenuEvent>
#include <QTimer>
#include <QMimeData>
#include <QPushButton>
#include <QSpinBox>
#include <QToolBar>
#include <gtest/gtest.h>

#include <memory>

namespace {

// The main window's part in playback: editing locks while the show plays.
class LockingHost : public RecordingProjectHost
{
public:
    // Logs the call, then locks the window if one is attached.
    void OnPlayStarted(bool program, int ms) override
    {
        RecordingProjectHost::OnPlayStarted(program, ms);
        if (m_window)
            m_window->Lock(true);
    }
    void OnPlayStopped() override
    {
        RecordingProjectHost::OnPlayStopped();
        if (m_window)
            m_window->Lock(false);
    }
    // Counts edits instead of logging them, so a test can compare the count before and after a
    // gesture.
    void SetModified() override { ++m_modified; }

    CScenesWnd* m_window = nullptr;
    int m_modified = 0;
};

class ScenesWndTest : public ::testing::Test
{
protected:
    // The host is attached to the project before the window is built. It gets the window pointer
    // only once the window exists.
    ScenesWndTest() : harness(show)
    {
        show.project.SetHost(&host);
        wnd = std::make_unique<CScenesWnd>(nullptr, &show.project);
        host.m_window = wnd.get();
        wnd->resize(720, 300);
        wnd->show();
    }
    // Clears the host's pointer before the window is deleted, so a stop reported during teardown
    // cannot reach a deleted window.
    ~ScenesWndTest() override
    {
        host.m_window = nullptr;
        wnd.reset();
    }

    CScenesTableWnd* Table() const { return wnd->Table(); }
    QAction* Act(const QString& text) const
    {
        for (QAction* action : wnd->ToolBar()->actions())
            if (action->text() == text)
                return action;
        return nullptr;
    }
    void Press(const QString& text)
    {
        QAction* action = Act(text);
        ASSERT_TRUE(action) << text.toStdString();
        ASSERT_TRUE(action->isEnabled()) << text.toStdString();
        // Clicks the toolbar button instead of triggering the action. A disabled button would
        // ignore the click, and the assertion above turns that into a failure.
        QTest::mouseClick(wnd->ToolBar()->widgetForAction(action), Qt::LeftButton);
    }
    QString Cell(int row, int column) const
    {
        const QTableWidgetItem* item = Table()->item(row, column);
        return item ? item->text() : QStringLiteral("<none>");
    }
    QStringList Names() const
    {
        QStringList names;
        for (int row = 0; row < Table()->rowCount(); ++row)
            names << Cell(row, CScenesWnd::kColName);
        return names;
    }
    QStringList DocumentNames() const
    {
        QStringList names;
        for (const CScene* scene : show.project.m_scenes)
            names << scene->m_name;
        return names;
    }
    // Scenes made by the document, shown by a refill.
    void AddScenes(int count, int loops = 1)
    {
        // Names follow the document's size, so three scenes added to an empty show become Scene 1
        // to Scene 3.
        for (int i = 0; i < count; ++i)
            harness.AddScene(QStringLiteral("Scene %1").arg(show.project.m_scenes.size() + 1), 0, loops);
        wnd->Fill(0);
    }
    // The editor the view opened over a cell, if any.
    template <class Editor> Editor* OpenEditor(int row, int column) { return ::OpenEditor<Editor>(Table(), row, column); }
    // Fakes a drop without a drag loop. The shell is given the drag kind and source index as a
    // drag start would set them. Then enter and drop events carry the item-view mime type with no
    // payload, so the source comes only from the shell.
    void Drop(int sourceKind, int source, const QPoint& at, Qt::KeyboardModifiers modifiers = {})
    {
        EditShell().m_dragKind = sourceKind;
        EditShell().m_dragSource = source;
        QMimeData data;
        data.setData(QStringLiteral("application/x-qabstractitemmodeldatalist"), QByteArray());
        // The drag enters the table, then is let go.
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, modifiers);
        QApplication::sendEvent(Table()->viewport(), &enter);
        QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, modifiers);
        QApplication::sendEvent(Table()->viewport(), &drop);
    }

    // Built top to bottom: the shell registers first, harness needs show, and wnd, built last, is
    // deleted first in the destructor.
    TestEditShell shell;
    TestShow show;
    PlaybackHarness harness;
    LockingHost host;
    std::unique_ptr<CScenesWnd> wnd;
};

TEST_F(ScenesWndTest, AddNamesNewScenesByRowCount)
{
    Press(QStringLiteral("Add"));
    Press(QStringLiteral("Add"));
    EXPECT_EQ(Names(), QStringList({"Scene 1", "Scene 2"}));
    EXPECT_EQ(DocumentNames(), Names());
    // The new scene becomes both the current row and the project's current item.
    EXPECT_EQ(Table()->currentRow(), 1);
    EXPECT_EQ(show.project.m_currentItem, show.project.m_scenes[1]);

    ClickCell(Table(), 0, 0);
    Press(QStringLiteral("Remove"));
    EXPECT_EQ(Names(), QStringList({"Scene 2"}));
    // New names come from the row count plus one, so after Scene 1 is removed the next Add makes a
    // second Scene 2.
    Press(QStringLiteral("Add"));
    EXPECT_EQ(Names(), QStringList({"Scene 2", "Scene 2"}));
    EXPECT_EQ(DocumentNames(), Names());
    EXPECT_GT(host.m_modified, 0);
}

TEST_F(ScenesWndTest, ToolActionsFollowTheSelectionAndTheClipboard)
{
    // With no rows, every action except Add is off.
    for (const char* text : {"Remove", "Play", "Record", "Cut", "Copy", "Paste", "Merge scenes"})
        EXPECT_FALSE(Act(QString::fromLatin1(text))->isEnabled()) << text;
    EXPECT_TRUE(Act(QStringLiteral("Add"))->isEnabled());
    // The bar holds its eight pictures in this order, tool tips from the texts.
    QStringList order;
    for (QAction* action : wnd->ToolBar()->actions()) {
        order << action->text();
        EXPECT_FALSE(action->icon().pixmap(32, 32).isNull()) << action->text().toStdString();
        EXPECT_EQ(action->toolTip(), action->text());
    }
    EXPECT_EQ(order, QStringList({"Add", "Play", "Record", "Remove", "Cut", "Copy", "Paste", "Merge scenes"}));
    Press(QStringLiteral("Add"));
    for (const char* text : {"Remove", "Cut", "Copy"})
        EXPECT_TRUE(Act(QString::fromLatin1(text))->isEnabled()) << text;
    // An empty scene has nothing to play; the clipboard is still empty.
    EXPECT_FALSE(Act(QStringLiteral("Play"))->isEnabled());
    EXPECT_FALSE(Act(QStringLiteral("Paste"))->isEnabled());
    // Copy fills the clipboard, and that enables Paste.
    Press(QStringLiteral("Copy"));
    EXPECT_TRUE(Act(QStringLiteral("Paste"))->isEnabled());
}

// Merge works from the current scene: a show of scenes with none current
// (as a show just opened) offers no Merge until the user picks a row.
TEST_F(ScenesWndTest, MergeWaitsForACurrentScene)
{
    for (int i = 0; i < 2; ++i)
        harness.AddScene(QStringLiteral("Scene %1").arg(i + 1), 0, 1);
    // Scenes added straight to the document and filled with -1 leave no current item, as a show
    // just opened does.
    wnd->Fill(-1);
    ASSERT_EQ(Table()->rowCount(), 2);
    ASSERT_EQ(show.project.m_currentItem, nullptr);
    EXPECT_FALSE(Act(QStringLiteral("Merge scenes"))->isEnabled());
    // Screenshots are saved only when this variable names a folder. Otherwise the test checks only
    // the action.
    const QString shots = qEnvironmentVariable("ORVANE_SCENES_SHOTS");
    if (!shots.isEmpty()) {
        wnd->resize(720, 420);   // the whole tool bar in the picture
        // Lets the resize take effect before the grab.
        QCoreApplication::processEvents();
    }
    if (!shots.isEmpty())
        wnd->grab().save(QDir(shots).filePath(QStringLiteral("scenes-none-current.png")));
    ClickCell(Table(), 1, 0);
    ASSERT_EQ(show.project.m_currentItem, show.project.m_scenes[1]);
    EXPECT_TRUE(Act(QStringLiteral("Merge scenes"))->isEnabled());
    if (!shots.isEmpty())
        wnd->grab().save(QDir(shots).filePath(QStringLiteral("scenes-current.png")));
}

TEST_F(ScenesWndTest, CopyPasteNamesCopiesAndCutPasteGivesThePlainNameBack)
{
    Press(QStringLiteral("Add"));
    show.project.m_scenes[0]->m_sceneFade = 1200;
    const int modifiedBeforeCopy = host.m_modified;
    Press(QStringLiteral("Copy"));
    EXPECT_EQ(host.m_modified, modifiedBeforeCopy);   // copying is no edit
    Press(QStringLiteral("Paste"));
    Press(QStringLiteral("Paste"));
    // Each pasted copy gets _copy_N with N counting up, and keeps the copied fade: 1200 ms shows
    // as 00m 01s 200.
    EXPECT_EQ(Names(), QStringList({"Scene 1", "Scene 1_copy_1", "Scene 1_copy_2"}));
    EXPECT_EQ(DocumentNames(), Names());
    EXPECT_EQ(Cell(2, CScenesWnd::kColFade), QStringLiteral("00m 01s 200"));
    // The last pasted row becomes current.
    EXPECT_EQ(Table()->currentRow(), 2);

    ClickCell(Table(), 0, 0);
    Press(QStringLiteral("Cut"));
    EXPECT_EQ(Names(), QStringList({"Scene 1_copy_1", "Scene 1_copy_2"}));
    // The cut scene pasted back gets its plain name, since no other scene still has it.
    Press(QStringLiteral("Paste"));
    EXPECT_EQ(Names(), QStringList({"Scene 1_copy_1", "Scene 1_copy_2", "Scene 1"}));
    // The clipboard keeps its scene, the list got a copy of it.
    ASSERT_TRUE(show.project.m_itemClipboard);
    EXPECT_NE(show.project.m_scenes[2], show.project.m_itemClipboard);
    // Pasting again from the same clipboard gives _copy_3, the next number after _copy_1 and
    // _copy_2.
    Press(QStringLiteral("Paste"));
    EXPECT_EQ(Names().last(), QStringLiteral("Scene 1_copy_3"));
}

// Paste and Copy short of memory, wherever a step or record of the copy
// finds none: the list, its rows, the current scene and the clipboard stay
// as they were and the user is told under the action's name; with memory
// each completes.
TEST_F(ScenesWndTest, PasteAndCopyShortOfMemoryLeaveListAndClipboardAsTheyWere)
{
    // Each scene gets two steps, so each copy has more than one point where its storage grows.
    AddScenes(2);
    for (CScene* scene : show.project.m_scenes)
        for (int hold : {500, 700})
            harness.AddStep(scene, 0, hold);
    ClickCell(Table(), 0, 0);
    Press(QStringLiteral("Copy"));
    const CScene* clip = show.project.m_itemClipboard;
    ClickCell(Table(), 1, 0);
    const QStringList names = Names();
    CScene* current = show.project.m_currentItem;
    int told = 0;
    // Each growth point is failed in turn. Every refusal must leave the names, the current scene
    // and the current row unchanged, and log one more no-memory message naming Paste.
    int refusals = FailingAllocations::EveryFailure(
        nullptr, [&] { Press(QStringLiteral("Paste")); },
        [&] {
            EXPECT_EQ(Names(), names);
            EXPECT_EQ(DocumentNames(), names);
            EXPECT_EQ(show.project.m_currentItem, current);
            EXPECT_EQ(Table()->currentRow(), 1);
            EXPECT_EQ(host.Calls().count(QStringLiteral("TellNoMemory Paste")), ++told);
        },
        1, FailingAllocations::Walk::kGrowthPoints);
    EXPECT_EQ(refusals, 2) << "a step of each copy";
    // Once allocations succeed, the paste completes and its copy holds both steps.
    EXPECT_EQ(Names(), QStringList({"Scene 1", "Scene 2", "Scene 1_copy_1"}));
    EXPECT_EQ(show.project.m_scenes[2]->m_steps.size(), 2);

    told = 0;
    // Copy now runs on the pasted row, which became current. While it fails, the old clipboard
    // stays; afterwards the clipboard holds a new scene named Scene 1_copy_1.
    refusals = FailingAllocations::EveryFailure(
        nullptr, [&] { Press(QStringLiteral("Copy")); },
        [&] {
            EXPECT_EQ(show.project.m_itemClipboard, clip);
            EXPECT_EQ(host.Calls().count(QStringLiteral("TellNoMemory Copy")), ++told);
        },
        1, FailingAllocations::Walk::kGrowthPoints);
    EXPECT_EQ(refusals, 2);
    EXPECT_NE(show.project.m_itemClipboard, clip);
    EXPECT_EQ(show.project.m_itemClipboard->m_name, QStringLiteral("Scene 1_copy_1"));
}

TEST_F(ScenesWndTest, DeletingAJumpTargetClearsTheJumpAndSelectsTheRowAbove)
{
    AddScenes(3);
    // Scene 3 jumps to Scene 2, picked in its jump list.
    auto* jumps = OpenEditor<QComboBox>(2, CScenesWnd::kColJump);
    ASSERT_TRUE(jumps);
    // Four entries: an empty one, Next, then the other two scenes, so index 3 is Scene 2.
    ASSERT_EQ(jumps->count(), 4);
    EXPECT_EQ(jumps->itemText(3), QStringLiteral("Scene 2"));
    PickInList(jumps, 3);
    CScene* third = show.project.m_scenes[2];
    EXPECT_EQ(third->m_jumpTarget, show.project.m_scenes[1]);
    EXPECT_EQ(Cell(2, CScenesWnd::kColJump), QStringLiteral("Scene 2"));

    ClickCell(Table(), 1, 0);
    Press(QStringLiteral("Remove"));
    EXPECT_EQ(Names(), QStringList({"Scene 1", "Scene 3"}));
    // Removing the target clears the jump held by Scene 3, and its cell empties.
    EXPECT_EQ(third->m_jumpTarget, nullptr);
    EXPECT_EQ(Cell(1, CScenesWnd::kColJump), QString());
    // The row above the removed one becomes current, and so does its scene.
    EXPECT_EQ(Table()->currentRow(), 0);
    EXPECT_EQ(show.project.m_currentItem, show.project.m_scenes[0]);

    // Removing the first row leaves the new first row current.
    Press(QStringLiteral("Remove"));
    EXPECT_EQ(Names(), QStringList({"Scene 3"}));
    EXPECT_EQ(Table()->currentRow(), 0);
}

TEST_F(ScenesWndTest, RemovingRowsLeavesEveryLiveBoxOnItsOwnScene)
{
    AddScenes(4);
    ClickCell(Table(), 1, 0);
    Press(QStringLiteral("Remove"));
    ClickCell(Table(), 0, 0);
    Press(QStringLiteral("Remove"));
    ASSERT_EQ(Names(), QStringList({"Scene 3", "Scene 4"}));
    // Unticking the last row's box reaches Scene 4, not a stale index.
    auto* box = qobject_cast<QCheckBox*>(Table()->cellWidget(1, CScenesWnd::kColLive));
    ASSERT_TRUE(box);
    ASSERT_TRUE(box->isChecked());
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2));
    // The box was ticked, so one click stores live 0 on Scene 4, now at index 1, while Scene 3
    // keeps 1.
    EXPECT_EQ(show.project.m_scenes[1]->m_live, 0);
    EXPECT_EQ(show.project.m_scenes[0]->m_live, 1);
}

TEST_F(ScenesWndTest, AlwaysLoopRowOpensNoJumpEditorUntilItGetsALoopCount)
{
    AddScenes(2, 0);
    EXPECT_EQ(Cell(0, CScenesWnd::kColLoops), QStringLiteral("Always loop"));
    // Loop count 0 shows as Always loop, and such a row opens no jump editor.
    EXPECT_EQ(OpenEditor<QComboBox>(0, CScenesWnd::kColJump), nullptr);

    auto* loops = OpenEditor<QComboBox>(0, CScenesWnd::kColLoops);
    ASSERT_TRUE(loops);
    // 256 entries: Always loop at index 0, then 1 to 255 loops, so the picked index is the loop
    // count, as 3 gives 3.
    ASSERT_EQ(loops->count(), 256);
    EXPECT_EQ(loops->itemText(0), QStringLiteral("Always loop"));
    EXPECT_EQ(loops->itemText(1), QStringLiteral("1 Loops"));
    EXPECT_EQ(loops->itemText(255), QStringLiteral("255 Loops"));
    EXPECT_EQ(loops->currentIndex(), 0);
    PickInList(loops, 3);
    EXPECT_EQ(show.project.m_scenes[0]->m_loopCount, 3);
    EXPECT_EQ(Cell(0, CScenesWnd::kColLoops), QStringLiteral("3 Loops"));

    auto* jumps = OpenEditor<QComboBox>(0, CScenesWnd::kColJump);
    ASSERT_TRUE(jumps);
    // The list never holds the edited scene itself.
    EXPECT_EQ(jumps->count(), 3);
    EXPECT_EQ(jumps->itemText(0), QString());
    EXPECT_EQ(jumps->itemText(1), QStringLiteral("Next"));
    EXPECT_EQ(jumps->itemText(2), QStringLiteral("Scene 2"));
    PickInList(jumps, 1);
    // Next is stored as auto jump 1.
    EXPECT_EQ(show.project.m_scenes[0]->m_autoJump, 1);
    EXPECT_EQ(Cell(0, CScenesWnd::kColJump), QStringLiteral("Next"));

    // Back to endless: the jump goes with it.
    loops = OpenEditor<QComboBox>(0, CScenesWnd::kColLoops);
    ASSERT_TRUE(loops);
    EXPECT_EQ(loops->currentIndex(), 3);
    // Index 0 goes back to loop count 0, which also clears the auto jump and empties the jump
    // cell.
    PickInList(loops, 0);
    EXPECT_EQ(show.project.m_scenes[0]->m_loopCount, 0);
    EXPECT_EQ(show.project.m_scenes[0]->m_autoJump, 0);
    EXPECT_EQ(Cell(0, CScenesWnd::kColJump), QString());
}

TEST_F(ScenesWndTest, FadeEditorStoresEveryChangeAtOnceAndTheCellOnCommit)
{
    AddScenes(1);
    auto* edit = OpenEditor<COVTimeEdit>(0, CScenesWnd::kColFade);
    ASSERT_TRUE(edit);
    // The time edit holds three spin boxes. Typing 7 into the middle one stores 7000, so that box
    // sets whole seconds.
    const QList<QSpinBox*> boxes = edit->findChildren<QSpinBox*>();
    ASSERT_EQ(boxes.size(), 3);
    boxes[1]->setFocus();
    boxes[1]->selectAll();
    QTest::keyClicks(boxes[1], QStringLiteral("7"));
    // The scene changes with each keystroke, before the editor commits.
    EXPECT_EQ(show.project.m_scenes[0]->m_sceneFade, 7000);
    QTest::keyClick(boxes[1], Qt::Key_Return);
    // The cell text is rewritten only when the editor commits, which the event loop finishes.
    QCoreApplication::processEvents();
    EXPECT_EQ(Cell(0, CScenesWnd::kColFade), QStringLiteral("00m 07s 000"));
}

TEST_F(ScenesWndTest, RenamingTheNameCellRenamesTheScene)
{
    AddScenes(1);
    auto* edit = OpenEditor<QLineEdit>(0, CScenesWnd::kColName);
    ASSERT_TRUE(edit);
    edit->selectAll();
    QTest::keyClicks(edit, QStringLiteral("Finale"));
    QTest::keyClick(edit, Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_EQ(show.project.m_scenes[0]->m_name, QStringLiteral("Finale"));
}

TEST_F(ScenesWndTest, KeyCellRunsTheKeyDialogAndTakesTheKeyFromOtherScenes)
{
    AddScenes(2);
    // Plays the user inside the modal run: it presses F5, clicks OK and returns the dialog's
    // result as exec would.
    const auto pressF5AndOk = [](QDialog* dialog) {
        QTest::keyClick(dialog, Qt::Key_F5);
        auto* buttons = dialog->findChild<QDialogButtonBox*>();
        QTest::mouseClick(buttons->button(QDialogButtonBox::Ok), Qt::LeftButton);
        return dialog->result();
    };
    shell.m_onExec = pressF5AndOk;
    DoubleClickCell(Table(), 0, CScenesWnd::kColKey);
    EXPECT_EQ(shell.m_execs, 1);
    EXPECT_NE(shell.m_openKeyDlg, nullptr);           // MIDI learn could reach it
    EXPECT_EQ(EditShell().m_keyDlg, nullptr);         // and no longer can
    EXPECT_EQ(Cell(0, CScenesWnd::kColKey), QStringLiteral("F5"));
    EXPECT_EQ(show.project.m_scenes[0]->m_trigger.m_keyCode, int(Qt::Key_F5));

    // Giving row 1 the same F5 takes the key from Scene 1, whose key code becomes -1 and whose
    // cell empties.
    DoubleClickCell(Table(), 1, CScenesWnd::kColKey);
    EXPECT_EQ(Cell(1, CScenesWnd::kColKey), QStringLiteral("F5"));
    EXPECT_EQ(Cell(0, CScenesWnd::kColKey), QString());
    EXPECT_EQ(show.project.m_scenes[0]->m_trigger.m_keyCode, -1);

    // Cancel changes nothing; other columns open no dialog.
    shell.m_onExec = nullptr;
    DoubleClickCell(Table(), 1, CScenesWnd::kColKey);
    EXPECT_EQ(Cell(1, CScenesWnd::kColKey), QStringLiteral("F5"));
    DoubleClickCell(Table(), 1, CScenesWnd::kColDuration);
    // Three runs in all: two accepted and one cancelled. The double click on Duration adds none.
    EXPECT_EQ(shell.m_execs, 3);
}

TEST_F(ScenesWndTest, DroppedSceneLandsAfterTheRowUnderThePointerOrAtTheTop)
{
    AddScenes(3);
    CScenesTableWnd* table = Table();
    const QRect first = table->visualRect(table->model()->index(0, 0));
    struct Case { const char* what; int source; QPoint at; Qt::KeyboardModifiers keys; QStringList names; };
    // The cases run in turn on the same list, each starting from the order the previous one left.
    // For example, the Ctrl drop of Scene 1 onto row 0 inserts a copy right after that row.
    const Case cases[] = {
        {"onto the row above the source: nothing moves", 2, CellCentre(table, 1, 0), {},
         {"Scene 1", "Scene 2", "Scene 3"}},
        {"onto the first row's lower half", 2, first.center() + QPoint(0, 4), {},
         {"Scene 1", "Scene 3", "Scene 2"}},
        {"onto the first row's upper half: to the top", 2, first.topLeft() + QPoint(5, 2), {},
         {"Scene 2", "Scene 1", "Scene 3"}},
        {"below the last row", 0, QPoint(5, table->viewport()->height() - 4), {},
         {"Scene 1", "Scene 3", "Scene 2"}},
        {"with Ctrl a copy", 0, CellCentre(table, 0, 0), Qt::ControlModifier,
         {"Scene 1", "Scene 1_copy_1", "Scene 3", "Scene 2"}},
    };
    for (const Case& c : cases) {
        Drop(kDragScene, c.source, c.at, c.keys);
        EXPECT_EQ(Names(), c.names) << c.what;
        EXPECT_EQ(DocumentNames(), c.names) << c.what;
        // Every drop resets the shell's drag state, whether or not anything moved.
        EXPECT_EQ(EditShell().m_dragKind, kDragNone) << c.what;
        EXPECT_EQ(EditShell().m_dragSource, -1) << c.what;
    }
    // Every live box names its own row's scene after the moves.
    for (int row = 0; row < table->rowCount(); ++row)
        EXPECT_EQ(table->cellWidget(row, CScenesWnd::kColLive)->property("liveindex").toInt(), row);
}

TEST_F(ScenesWndTest, ADropOfNothingOursIsRefused)
{
    AddScenes(2);
    // A drag kind of none and a source of -1 both leave the list unchanged.
    Drop(kDragNone, 0, CellCentre(Table(), 1, 0));
    EXPECT_EQ(Names(), QStringList({"Scene 1", "Scene 2"}));
    Drop(kDragScene, -1, CellCentre(Table(), 1, 0));
    EXPECT_EQ(Names(), QStringList({"Scene 1", "Scene 2"}));
}

TEST_F(ScenesWndTest, ADroppedProgramBecomesASceneWithoutMasks)
{
    harness.AddScene(QStringLiteral("Scene 1"));
    harness.AddScene(QStringLiteral("Scene 2"))->m_trigger.ParseShortCut(QStringLiteral("A"));
    CScene* program = harness.AddProgram(QStringLiteral("Walk-in"));
    harness.AddStep(program, 0, 500);
    // Sets an activation at (0, 3) on the program, which must be gone once it becomes a scene.
    program->SetActivated(0, 3, true);
    program->m_trigger.ParseShortCut(QStringLiteral("A"));
    wnd->Fill(0);
    // Scene 2 holds key A before the drop, and the program holds it too.
    EXPECT_EQ(Cell(1, CScenesWnd::kColKey), QStringLiteral("A"));
    const QRect first = Table()->visualRect(Table()->model()->index(0, 0));
    // Dropped on the upper half of the first row, the program goes to the top. The programs list
    // is then empty and the item no longer reports being a program.
    Drop(kDragProgram, 0, first.topLeft() + QPoint(5, 2));
    EXPECT_EQ(Names(), QStringList({"Walk-in", "Scene 1", "Scene 2"}));
    EXPECT_TRUE(show.project.m_programs.isEmpty());
    EXPECT_FALSE(program->IsProgram());
    EXPECT_FALSE(program->IsActivated(0, 3));
    // The key now starts the dropped scene only; Scene 2's cell shows it gone.
    EXPECT_EQ(Cell(0, CScenesWnd::kColKey), QStringLiteral("A"));
    EXPECT_EQ(Cell(2, CScenesWnd::kColKey), QString());
    EXPECT_EQ(show.project.m_scenes[2]->m_trigger.m_keyCode, -1);
}

TEST_F(ScenesWndTest, ACancelledDragLeavesNoDragKindBehind)
{
    AddScenes(2);
    QWidget* viewport = Table()->viewport();
    const QPoint from = CellCentre(Table(), 1, 0);
    QTest::mousePress(viewport, Qt::LeftButton, {}, from);
    // Escape ends a drag loop that waits for the user, with nothing dropped.
    QTimer::singleShot(50, Table(), [this] { QTest::keyClick(Table(), Qt::Key_Escape); });
    // The first move with the button held arms the drag, the next one starts it.
    for (const int dy : {2, 30}) {
        QMouseEvent move(QEvent::MouseMove, from + QPoint(0, dy), Qt::NoButton, Qt::LeftButton, {});
        QApplication::sendEvent(viewport, &move);
    }
    // A QDrag child of the table shows the drag loop ran. Escape ended it, and the shell's state
    // went back to none and -1.
    EXPECT_TRUE(Table()->findChild<QDrag*>());   // a drag ran and ended
    EXPECT_EQ(EditShell().m_dragKind, kDragNone);
    EXPECT_EQ(EditShell().m_dragSource, -1);
    EXPECT_EQ(Names(), QStringList({"Scene 1", "Scene 2"}));
    // The next drop of something that is not ours is refused.
    Drop(EditShell().m_dragKind, EditShell().m_dragSource, CellCentre(Table(), 0, 0));
    EXPECT_EQ(Names(), QStringList({"Scene 1", "Scene 2"}));
}

TEST_F(ScenesWndTest, HeaderMenuHidesColumnsDownToTheLastAndTheSettingsKeepThem)
{
    AppSettings settings;
    AppSettings* previous = g_settings;
    g_settings = &settings;
    settings.SceneColumnsVisible[CScenesWnd::kColDuration] = false;
    // The window is built again after the settings are swapped in, so it starts with Duration
    // hidden.
    wnd = std::make_unique<CScenesWnd>(nullptr, &show.project);
    wnd->show();
    EXPECT_TRUE(Table()->isColumnHidden(CScenesWnd::kColDuration));

    // A right click on the header offers the seven columns, ticked when shown.
    QHeaderView* header = Table()->horizontalHeader();
    // A context menu event on the header's viewport opens the column menu, which is found as a
    // QMenu child of the window.
    QContextMenuEvent click(QContextMenuEvent::Mouse, QPoint(10, 5), header->mapToGlobal(QPoint(10, 5)));
    QApplication::sendEvent(header->viewport(), &click);
    QMenu* menu = wnd->findChild<QMenu*>();
    ASSERT_TRUE(menu);
    const QList<QAction*> columns = menu->actions();
    ASSERT_EQ(columns.size(), 7);
    EXPECT_EQ(columns[1]->text(), QStringLiteral("Cross fade time"));
    EXPECT_EQ(columns[6]->text(), QStringLiteral("Live"));
    EXPECT_FALSE(columns[CScenesWnd::kColDuration]->isChecked());
    menu->close();

    // Triggering the seven actions in order hides columns 0 to 3, shows Duration at index 4 again
    // and hides 5 and 6. That leaves one column, and the settings record each state.
    for (QAction* action : columns)
        action->trigger();
    int shown = 0;
    for (int c = 0; c < CScenesWnd::kColumnCount; ++c)
        shown += Table()->isColumnHidden(c) ? 0 : 1;
    EXPECT_EQ(shown, 1);
    EXPECT_FALSE(Table()->isColumnHidden(CScenesWnd::kColDuration));   // it was shown again, then left last
    EXPECT_TRUE(columns[CScenesWnd::kColDuration]->isChecked());
    EXPECT_EQ(settings.SceneColumnsVisible, (std::array<bool, 7>{false, false, false, false, true, false, false}));
    columns.first()->trigger();
    EXPECT_FALSE(Table()->isColumnHidden(0));
    EXPECT_TRUE(settings.SceneColumnsVisible[0]);
    EXPECT_EQ(Table()->columnWidth(0), 97);
    g_settings = previous;
}

TEST_F(ScenesWndTest, PlayPlaysTheSelectedSceneToTheOutputsAndStopStopsIt)
{
    CProfile* dimmer = show.AddProfile({7, 25});
    CFixture* fixture = show.PatchSelected(dimmer, 0, 10, 1);
    show.project.UpdateActiveUniverses(true);
    CScene* scene = harness.AddScene(QStringLiteral("Warm"), 0, 1);
    harness.Set(harness.AddStep(scene, 0, 2000), fixture, 0, 200);
    harness.Set(scene->m_steps[0], fixture, 1, 90);
    harness.AddScene(QStringLiteral("Empty"), 0, 1);
    wnd->Fill(1);
    // Watches channels 10 and 11 of universe 0; Output(0) and Output(1) follow them in that order.
    // Two ticks show both at 0 before playing.
    harness.Watch(0, 10);
    harness.Watch(0, 11);
    harness.Run(2, 25);
    EXPECT_EQ(harness.Output(0), QList<int>({0, 0}));

    ClickCell(Table(), 0, 0);
    Press(QStringLiteral("Play"));
    // The host logs the start along with the scene's index.
    EXPECT_TRUE(host.Calls().contains(QStringLiteral("OnPlayStarted scene 0")));
    // Editing is locked while it plays; the Play button now stops.
    EXPECT_FALSE(Table()->isEnabled());
    EXPECT_FALSE(Act(QStringLiteral("Add"))->isEnabled());
    EXPECT_TRUE(Act(QStringLiteral("Play"))->isEnabled());
    // Drops the rows recorded so far, so last() reflects only the ticks run while playing.
    harness.ClearRows();
    harness.Run(3, 25);
    // After three ticks the outputs hold the step's levels, 200 and 90.
    EXPECT_EQ(harness.Output(0).last(), 200);
    EXPECT_EQ(harness.Output(1).last(), 90);

    Press(QStringLiteral("Play"));
    // Play pressed again stops playback. Two ticks let the stop finish and the host unlock the
    // window.
    harness.Run(2, 25);
    EXPECT_FALSE(show.project.m_running);
    EXPECT_TRUE(Table()->isEnabled());
    for (const char* text : {"Add", "Remove", "Cut", "Copy", "Play"})
        EXPECT_TRUE(Act(QString::fromLatin1(text))->isEnabled()) << text;
}

} // namespace

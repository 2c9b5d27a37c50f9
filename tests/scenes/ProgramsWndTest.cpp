/*
 * Drives the programs window the way a user would, through its toolbar, table cells, Live boxes,
 * header menu and synthetic drag-and-drop events. It checks what each action leaves in the shared
 * project model: program count, names, kind, current item, live-board places and durations. The
 * fixture supplies the project and the programs, program-steps and scenes windows, so copying,
 * pasting and dragging between the two tables can be checked for the change of kind. Drops depend
 * on the edit shell's drag kind and source, which Drop sets before sending any event.
 */
#include "EditorsFixture.h"

#include "ProgramsTableWnd.h"
#include "ScenesTableWnd.h"

#include <QCheckBox>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QMenu>
#include <QMimeData>

namespace {

// Adds accessors for the programs window's toolbar and table, and Drop, which imitates a drag
// arriving from either table.
class ProgramsWndTest : public EditorsFixture
{
protected:
    QToolBar* Bar() const { return programs->ToolBar(); }
    CProgramsTableWnd* Table() const { return programs->Table(); }
    // Puts the drop at the centre of the first cell of row when that row exists. A larger row,
    // such as the 99 the tests pass, falls on a point 5 px from the table's bottom-left edge
    // instead.
    void Drop(QTableWidget* table, int kind, int source, int row, Qt::KeyboardModifiers modifiers = {})
    {
        // The mime data below carries the item-model format with no bytes, so what is dragged, and
        // which item, is told only by these two shell fields.
        EditShell().m_dragKind = kind;
        EditShell().m_dragSource = source;
        QMimeData data;
        data.setData(QStringLiteral("application/x-qabstractitemmodeldatalist"), QByteArray());
        const QPoint at = row < table->rowCount() ? CellCentre(table, row, 0) : QPoint(5, table->height() - 5);
        // Sent as in a real drag, enter first and then drop, at the same point and with the same
        // modifiers; Ctrl makes the drop a copy.
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, modifiers);
        QApplication::sendEvent(table->viewport(), &enter);
        QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, modifiers);
        QApplication::sendEvent(table->viewport(), &drop);
    }
};

TEST_F(ProgramsWndTest, NewProgramsAreNumberedAndSelectingOneFillsItsSteps)
{
    EXPECT_FALSE(Act(Bar(), QStringLiteral("Remove"))->isEnabled());
    for (int i = 0; i < 3; ++i)
        Press(Bar(), QStringLiteral("Add"));
    ASSERT_EQ(show.project.m_programs.size(), 3);
    // The third Add gives Program 3.
    EXPECT_EQ(show.project.m_programs[2]->m_name, QStringLiteral("Program 3"));
    EXPECT_TRUE(show.project.m_programs[2]->IsProgram());
    EXPECT_EQ(Cell(Table(), 2, CProgramsWnd::kColName), QStringLiteral("Program 3"));
    // Each Add makes the new program current, so the last one added is current.
    EXPECT_EQ(show.project.m_currentItem, show.project.m_programs[2]);

    harness.AddStep(show.project.m_programs[0], 0, 700);
    // Read before the two clicks below: each selection must ask for at least one level refresh,
    // hence refreshes + 2.
    const int refreshes = host.m_levelRefreshes;
    ClickCell(Table(), 0, 0);
    EXPECT_EQ(show.project.m_currentItem, show.project.m_programs[0]);
    EXPECT_EQ(programSteps->Table()->rowCount(), 1);
    // Even a program without steps shows which channels it activates.
    ClickCell(Table(), 1, 0);
    EXPECT_EQ(programSteps->Table()->rowCount(), 0);
    EXPECT_GE(host.m_levelRefreshes, refreshes + 2);

    // Removes the current program in the second row: two remain and the first becomes current.
    Press(Bar(), QStringLiteral("Remove"));
    ASSERT_EQ(show.project.m_programs.size(), 2);
    EXPECT_EQ(Table()->rowCount(), 2);
    EXPECT_EQ(show.project.m_currentItem, show.project.m_programs[0]);
}

// The table mechanics the programs window shares with the scenes window, on
// the programs side: a removal leaves every Live box on its own program, a
// deletion inside the list gives the programs' live-board places anew (the
// scenes' stay), and a right click on the header opens the column menu.
TEST_F(ProgramsWndTest, RemovalsKeepTheLiveBoxesOnTheirProgramsAndTheHeaderOffersTheColumns)
{
    // The scene's own live-board place, which the program removals below must leave at 5.
    CScene* scene = harness.AddScene(QStringLiteral("Scene"), 0, 1);
    scene->m_position = 5;
    for (int i = 0; i < 4; ++i)
        Press(Bar(), QStringLiteral("Add"));
    for (int i = 0; i < 4; ++i)
        show.project.m_programs[i]->m_position = i;

    ClickCell(Table(), 1, 0);
    Press(Bar(), QStringLiteral("Remove"));
    // Removing the second program clears every remaining program's place to -1, while the scene
    // keeps its 5.
    for (const CScene* program : show.project.m_programs)
        EXPECT_EQ(program->m_position, -1) << program->m_name.toStdString();
    EXPECT_EQ(scene->m_position, 5);
    EXPECT_EQ(show.project.m_currentItem, show.project.m_programs[0]);

    ClickCell(Table(), 0, 0);
    Press(Bar(), QStringLiteral("Remove"));
    QStringList names;
    for (int row = 0; row < Table()->rowCount(); ++row)
        names << Cell(Table(), row, CProgramsWnd::kColName);
    // Removing Program 2 and then Program 1 leaves Program 3 and Program 4.
    ASSERT_EQ(names, QStringList({"Program 3", "Program 4"}));
    EXPECT_EQ(show.project.m_currentItem, show.project.m_programs[0]);
    // The row-1 box must now act on Program 4. Clicking it 8 px from the left, on its mark, sets
    // that program's m_live to 0, while the first program reads 1.
    auto* box = qobject_cast<QCheckBox*>(Table()->cellWidget(1, CProgramsWnd::kColLive));
    ASSERT_TRUE(box);
    ASSERT_TRUE(box->isChecked());
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2));
    EXPECT_EQ(show.project.m_programs[1]->m_live, 0);
    EXPECT_EQ(show.project.m_programs[0]->m_live, 1);

    QHeaderView* header = Table()->horizontalHeader();
    QContextMenuEvent click(QContextMenuEvent::Mouse, QPoint(10, 5), header->mapToGlobal(QPoint(10, 5)));
    QApplication::sendEvent(header->viewport(), &click);
    QMenu* menu = programs->findChild<QMenu*>();
    ASSERT_TRUE(menu);
    // One action per column, with Live last.
    ASSERT_EQ(menu->actions().size(), CProgramsWnd::kColumnCount);
    EXPECT_EQ(menu->actions().last()->text(), QStringLiteral("Live"));
    // Closed so the menu does not outlive the test.
    menu->close();
}

TEST_F(ProgramsWndTest, StepTimesUpdateTheProgramsDuration)
{
    CScene* program = harness.AddProgram(QStringLiteral("P"), 0, 1);
    harness.AddStep(program, 0, 1000);
    programs->Fill(0);
    ClickCell(Table(), 0, 0);
    const QString before = Cell(Table(), 0, CProgramsWnd::kColDuration);
    ClickCell(programSteps->Table(), 0, 0);
    // With the step row selected, M adds a second step, and the programs table's Duration cell
    // must follow the program's new GetDurationText.
    EXPECT_TRUE(programSteps->HandleKey(Qt::Key_M, true));
    EXPECT_EQ(program->m_steps.size(), 2);
    EXPECT_NE(Cell(Table(), 0, CProgramsWnd::kColDuration), before);
    EXPECT_EQ(Cell(Table(), 0, CProgramsWnd::kColDuration), program->GetDurationText());
}

// A program becomes a scene when pasted among the scenes: it outputs every
// channel of its steps then, so its masks go; the reverse drops the jump.
TEST_F(ProgramsWndTest, PastingAcrossTheTablesChangesTheKind)
{
    CScene* program = harness.AddProgram(QStringLiteral("P"));
    // One step setting 50 on the fixture, so IsActivated(0, 10) holds before the copy.
    harness.Set(harness.AddStep(program, 0, 1000), fixture, 0, 50);
    ASSERT_TRUE(program->IsActivated(0, 10));
    programs->Fill(0);
    ClickCell(Table(), 0, 0);
    Press(Bar(), QStringLiteral("Copy"));
    scenes->Fill(-1);
    // Pasted into the empty scenes table, the copy becomes a scene and loses the activation, while
    // the copied program keeps its own.
    Press(scenes->ToolBar(), QStringLiteral("Paste"));
    ASSERT_EQ(show.project.m_scenes.size(), 1);
    CScene* pasted = show.project.m_scenes[0];
    EXPECT_EQ(pasted->m_kind, kSceneKind);
    EXPECT_FALSE(pasted->IsActivated(0, 10));
    EXPECT_TRUE(program->IsActivated(0, 10));

    CScene* scene = SceneWithSteps(QStringLiteral("S"), {{0, 1000}});
    scene->m_autoJump = 1;
    // Row 1, after the scene pasted above into row 0.
    ClickCell(scenes->Table(), 1, 0);
    Press(scenes->ToolBar(), QStringLiteral("Copy"));
    Press(Bar(), QStringLiteral("Paste"));
    ASSERT_EQ(show.project.m_programs.size(), 2);
    EXPECT_TRUE(show.project.m_programs[1]->IsProgram());
    EXPECT_EQ(show.project.m_programs[1]->m_autoJump, 0);
    EXPECT_EQ(show.project.m_programs[1]->m_name, QStringLiteral("S"));
}

TEST_F(ProgramsWndTest, DragsMoveOrCopyProgramsAndTakeScenesIn)
{
    for (const char* name : {"P1", "P2"})
        harness.AddProgram(QString::fromLatin1(name));
    // The scene shares the name P1 with a program, so a copy of it needs a free name.
    CScene* scene = SceneWithSteps(QStringLiteral("P1"), {{0, 1000}});
    programs->Fill(0);

    // A scene dragged with Ctrl stays and comes in as a copy under a free name.
    Drop(Table(), kDragScene, 0, 99, Qt::ControlModifier);
    // Row 99 is past the end, so the copy comes last, as P1_copy_1.
    ASSERT_EQ(show.project.m_programs.size(), 3);
    EXPECT_EQ(show.project.m_programs[2]->m_name, QStringLiteral("P1_copy_1"));
    EXPECT_EQ(show.project.m_scenes.size(), 1);

    // Without Ctrl it leaves the scenes table.
    Drop(Table(), kDragScene, 0, 0);
    EXPECT_TRUE(show.project.m_scenes.isEmpty());
    EXPECT_EQ(scenes->Table()->rowCount(), 0);
    ASSERT_EQ(show.project.m_programs.size(), 4);
    // The same object is moved rather than copied, now at index 1 and a program.
    EXPECT_EQ(show.project.m_programs[1], scene);
    EXPECT_TRUE(scene->IsProgram());

    // A program dragged to the scenes table leaves the programs table.
    Drop(scenes->Table(), kDragProgram, 1, 99);
    EXPECT_EQ(show.project.m_programs.size(), 3);
    EXPECT_EQ(Table()->rowCount(), 3);
    ASSERT_EQ(show.project.m_scenes.size(), 1);
    EXPECT_FALSE(show.project.m_scenes[0]->IsProgram());
    // A finished drop resets the shell's drag kind.
    EXPECT_EQ(EditShell().m_dragKind, kDragNone);
}

} // namespace

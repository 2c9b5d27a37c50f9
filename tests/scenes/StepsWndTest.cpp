/*
 * Drives the scene and program steps windows through clicks on their table and toolbar, key
 * presses, the in-cell time editor and the Time dialog, and checks the steps, rows, totals and
 * outputs that result. Rows list each step's fade, hold and a running total, and edits there are
 * clamped. Add, Remove, Cut, Copy and Paste act on the highlighted rows and move the current step
 * with them. Paste and Add are also run with every allocation made to fail, and must leave
 * everything as it was. Dialogs are answered through the shell's exec hook rather than shown
 * modally.
 */
#include "EditorsFixture.h"

#include "FailingAllocations.h"
#include "OVTimeEdit.h"
#include "WholeTexts.h"
#include "TextList.h"
#include "TimeStepDlg.h"

#include <QSpinBox>
#include <QTemporaryDir>

namespace {

class StepsWndTest : public EditorsFixture
{
protected:
    // These accessors go through sceneSteps, so they act on the scene steps window, not the
    // program one.
    CStepsTableWnd* Table() const { return sceneSteps->Table(); }
    QToolBar* Bar() const { return sceneSteps->ToolBar(); }
    // The time editor the view opened over a step cell: minutes, seconds, ms.
    QList<QSpinBox*> OpenTimeEditor(int row, int column)
    {
        auto* edit = OpenEditor<COVTimeEdit>(Table(), row, column);
        return edit ? edit->findChildren<QSpinBox*>() : QList<QSpinBox*>();
    }
    static void Type(QSpinBox* box, const QString& text)
    {
        // Focusing the box and selecting all first makes the typed text replace the old value
        // instead of adding to it.
        box->setFocus();
        box->selectAll();
        QTest::keyClicks(box, text);
    }
    // The first row gets a plain click, which makes it current and the only one selected. Each
    // later row is Ctrl-clicked into the selection. The list must not be empty.
    void SelectRows(const QList<int>& rows)
    {
        ClickCell(Table(), rows.first(), 0);
        for (int row : rows.mid(1))
            QTest::mouseClick(Table()->viewport(), Qt::LeftButton, Qt::ControlModifier, CellCentre(Table(), row, 0));
    }
};

// The first fade is not counted: row 0 totals 2000, not 2500. Row 1 adds its fade and hold for
// 6000. Row 2 adds 61 minutes and reads 61m 06s.
TEST_F(StepsWndTest, RowsShowTheTimesAndARunningTotalThatLeavesOutTheFirstFade)
{
    SceneWithSteps(QStringLiteral("A"), {{500, 2000}, {1000, 3000}, {0, 61 * 60000}});
    ASSERT_EQ(Table()->rowCount(), 3);
    EXPECT_EQ(Cell(Table(), 0, CStepsWnd::kColFade), QStringLiteral("00m 00s 500"));
    EXPECT_EQ(Cell(Table(), 0, CStepsWnd::kColTotal), QStringLiteral("00m 02s 000"));
    EXPECT_EQ(Cell(Table(), 1, CStepsWnd::kColTotal), QStringLiteral("00m 06s 000"));
    // Past the hour the minutes go on rather than wrap.
    EXPECT_EQ(Cell(Table(), 2, CStepsWnd::kColTotal), QStringLiteral("61m 06s 000"));
    EXPECT_FALSE(Table()->item(0, CStepsWnd::kColTotal)->flags() & Qt::ItemIsEditable);
}

// A cell never stores a step of 0 ms, nor more than 43 minutes.
TEST_F(StepsWndTest, CellEditsClampToAStepThatLastsAndToFortyThreeMinutes)
{
    // Each case types minutes and seconds and commits with Return. 0:0 is raised to 40 ms. 43:01
    // is cut to 43 minutes (2580000 ms). The column not edited keeps its value, 0 fade or 1000
    // hold.
    const struct {
        int column;
        QString minutes, seconds;
        int fade, hold;
        QString shown;
    } cases[] = {
        {CStepsWnd::kColHold, QStringLiteral("0"), QStringLiteral("0"), 0, 40, QStringLiteral("00m 00s 040")},
        {CStepsWnd::kColHold, QStringLiteral("43"), QStringLiteral("1"), 0, 2580000, QStringLiteral("43m 00s 000")},
        {CStepsWnd::kColFade, QStringLiteral("43"), QStringLiteral("1"), 2580000, 1000, QStringLiteral("43m 00s 000")},
        {CStepsWnd::kColFade, QStringLiteral("2"), QStringLiteral("5"), 125000, 1000, QStringLiteral("02m 05s 000")},
    };
    for (const auto& c : cases) {
        CScene* scene = SceneWithSteps(QStringLiteral("A"), {{0, 1000}});
        const QList<QSpinBox*> boxes = OpenTimeEditor(0, c.column);
        ASSERT_EQ(boxes.size(), 3);
        Type(boxes[0], c.minutes);
        Type(boxes[1], c.seconds);
        QTest::keyClick(boxes[1], Qt::Key_Return);
        QCoreApplication::processEvents();
        EXPECT_EQ(scene->m_steps[0]->m_fade, c.fade) << c.minutes.toStdString();
        EXPECT_EQ(scene->m_steps[0]->m_hold, c.hold) << c.minutes.toStdString();
        EXPECT_EQ(Cell(Table(), 0, c.column), c.shown);
        // Removes the scene built for this case, so each case starts from one fresh scene.
        scenes->RemoveSceneRow(0, true);
    }
    EXPECT_GT(host.m_modified, 0);
}

// In each language the steps window shows its headers and times whole at
// its least width, and the Time dialog its labels and times.
TEST_F(StepsWndTest, HeadersTimesAndTheTimeDialogAreWholeInEachLanguage)
{
    // For each judged language, the window is shown at its least width and may hold no cut text
    // and no horizontal scroll bar. When ORVANE_LANGUAGE_SHOTS names a folder, screenshots are
    // saved there.
    CScene* scene = SceneWithSteps(QStringLiteral("A"), {{0, 4000}, {2000, 2000}});
    const QString shots = qEnvironmentVariable("ORVANE_LANGUAGE_SHOTS");
    for (const wholetexts::Language& language : wholetexts::JudgedLanguages()) {
        SetLanguage(language.index);
        CStepsWnd steps(false, nullptr, &show.project);
        steps.resize(steps.minimumWidth(), 250);
        steps.show();
        show.project.m_currentItem = scene;
        steps.Fill(0);
        QApplication::processEvents();
        EXPECT_EQ(wholetexts::Joined(wholetexts::CutTexts(&steps)), "") << language.name;
        EXPECT_EQ(wholetexts::Joined(wholetexts::ShownScrollBars(&steps, Qt::Horizontal)), "") << language.name;
        if (!shots.isEmpty())
            steps.grab().save(QStringLiteral("%1/steps-%2.png").arg(shots, language.name));

        // This stays non-empty if the dialog never runs, so a Time action that opens nothing fails
        // the check.
        QString dialogCuts = QStringLiteral("not opened");
        shell.m_onExec = [&](QDialog* dialog) {
            dialog->show();
            QApplication::processEvents();
            dialogCuts = wholetexts::CutTexts(dialog).join(QLatin1Char('\n'));
            if (!shots.isEmpty())
                dialog->grab().save(QStringLiteral("%1/time-%2.png").arg(shots, language.name));
            // Rejecting closes the dialog and leaves the steps unchanged for the next language.
            return int(QDialog::Rejected);
        };
        ClickCell(steps.Table(), 1, 0);
        QTest::mouseClick(steps.ToolBar()->widgetForAction(Act(steps.ToolBar(), GetText(137))), Qt::LeftButton);
        EXPECT_EQ(dialogCuts.toStdString(), "") << language.name;
    }
    // Sets language index 0 again so the language does not carry into later tests.
    SetLanguage(0);
}

// The time dialog sets every selected step; it is not held to 43 minutes.
TEST_F(StepsWndTest, TimeDialogSetsEverySelectedStepAndCancelChangesNothing)
{
    // Rows 0 and 2 are selected. The answer sets fade 0 and the given hold, then accepts or
    // rejects.
    CScene* scene = SceneWithSteps(QStringLiteral("A"), {{0, 1000}, {0, 1000}, {0, 1000}});
    SelectRows({0, 2});
    ASSERT_EQ(scene->m_selectedSteps.size(), 2);
    const auto answer = [&](int minutes, int seconds, int result) {
        shell.m_onExec = [=](QDialog* dialog) {
            auto* times = qobject_cast<CTimeStepDlg*>(dialog);
            if (!times)
                return int(QDialog::Rejected);
            times->FadeEdit()->SetTime(QTime(0, 0, 0, 0));
            times->HoldEdit()->SetTime(QTime(0, minutes, seconds, 0));
            return result;
        };
        Press(Bar(), QStringLiteral("Time"));
    };
    // A rejection leaves the hold at 1000 even though the dialog was filled in.
    answer(43, 1, QDialog::Rejected);
    EXPECT_EQ(scene->m_steps[0]->m_hold, 1000);

    answer(43, 1, QDialog::Accepted);
    // 43:01 is 43 × 60000 + 1000 = 2581000. This is past the 43-minute cap that cells apply, so
    // the dialog is not clamped. Row 1 was not selected and keeps 1000.
    EXPECT_EQ(scene->m_steps[0]->m_hold, 2581000);
    EXPECT_EQ(scene->m_steps[1]->m_hold, 1000);
    EXPECT_EQ(scene->m_steps[2]->m_hold, 2581000);
    EXPECT_EQ(Cell(Table(), 2, CStepsWnd::kColHold), QStringLiteral("43m 01s 000"));

    answer(0, 0, QDialog::Accepted);
    // 0:00 becomes 40 ms here too, the same floor as in cells.
    EXPECT_EQ(scene->m_steps[0]->m_hold, 40);
    EXPECT_EQ(scene->m_steps[2]->m_hold, 40);
    EXPECT_EQ(scene->m_steps[2]->m_fade, 0);
}

TEST_F(StepsWndTest, NewInsertsACopyOfTheCurrentStepAfterItOrADefaultStepInAnEmptyScene)
{
    // With row 2 current, Add puts a separate copy of that step, with hold 300, at index 3 and
    // makes it current. The old last step moves down to row 5.
    CScene* scene = SceneWithSteps(QStringLiteral("A"), {{0, 100}, {0, 200}, {0, 300}, {0, 400}, {0, 500}});
    ClickCell(Table(), 2, 0);
    Press(Bar(), QStringLiteral("Add"));
    ASSERT_EQ(scene->m_steps.size(), 6);
    EXPECT_EQ(Table()->rowCount(), 6);
    EXPECT_EQ(scene->m_steps[3]->m_hold, 300);
    EXPECT_EQ(Level(scene->m_steps[3]), 3);
    EXPECT_NE(scene->m_steps[3], scene->m_steps[2]);
    EXPECT_EQ(scene->m_currentStep, scene->m_steps[3]);
    EXPECT_EQ(Table()->currentRow(), 3);
    EXPECT_EQ(Cell(Table(), 5, CStepsWnd::kColHold), QStringLiteral("00m 00s 500"));

    CScene* empty = SceneWithSteps(QStringLiteral("B"), {});
    // With no steps, Remove is disabled, yet Ctrl+M still adds a default step of 1000 ms and makes
    // row 0 current.
    EXPECT_FALSE(Act(Bar(), QStringLiteral("Remove"))->isEnabled());
    EXPECT_TRUE(sceneSteps->HandleKey(Qt::Key_M, true));
    ASSERT_EQ(empty->m_steps.size(), 1);
    EXPECT_EQ(empty->m_steps[0]->m_hold, 1000);
    EXPECT_EQ(Table()->currentRow(), 0);
}

TEST_F(StepsWndTest, SelectingAStepShowsItsLevelsOnTheOutputs)
{
    // The watched output follows the clicked row, showing 2 for the second step and then 1 for the
    // first, after each tick.
    SceneWithSteps(QStringLiteral("A"), {{0, 1000}, {0, 1000}});
    ClickCell(Table(), 1, 0);
    harness.Watch(0, 10);
    harness.Tick(25);
    EXPECT_EQ(harness.Output(0).last(), 2);
    ClickCell(Table(), 0, 0);
    harness.Tick(25);
    EXPECT_EQ(harness.Output(0).last(), 1);
}

TEST_F(StepsWndTest, CtrlASelectsEveryStepSoEditsReachThemAll)
{
    // Ctrl+A selects all three steps, so a colour set on the selection writes 77 into each. A
    // plain A and Ctrl+F5 are not handled and return false.
    CScene* scene = SceneWithSteps(QStringLiteral("A"), {{0, 1000}, {0, 1000}, {0, 1000}});
    EXPECT_TRUE(sceneSteps->HandleKey(Qt::Key_A, true));
    ASSERT_EQ(scene->m_selectedSteps.size(), 3);
    show.project.SetSelectionColor(77, 0, 0, 0, false);
    for (const CStep* step : scene->m_steps)
        EXPECT_EQ(Level(step, 1), 77);
    EXPECT_FALSE(sceneSteps->HandleKey(Qt::Key_A, false));
    EXPECT_FALSE(sceneSteps->HandleKey(Qt::Key_F5, true));
}

TEST_F(StepsWndTest, DeleteRemovesTheSelectedStepsAndSelectsTheOneBefore)
{
    // Rows 3 and 2 go, leaving holds 100 and 200. Row 1 becomes current as the step before the
    // first one removed, and its total reads 100 + 200 = 300.
    CScene* scene = SceneWithSteps(QStringLiteral("A"), {{0, 100}, {0, 200}, {0, 300}, {0, 400}});
    SelectRows({3, 2});
    EXPECT_TRUE(sceneSteps->HandleKey(Qt::Key_Delete, false));
    ASSERT_EQ(scene->m_steps.size(), 2);
    EXPECT_EQ(Table()->rowCount(), 2);
    EXPECT_EQ(scene->m_steps[1]->m_hold, 200);
    EXPECT_EQ(Table()->currentRow(), 1);
    EXPECT_EQ(scene->m_currentStep, scene->m_steps[1]);
    EXPECT_EQ(Cell(Table(), 1, CStepsWnd::kColTotal), QStringLiteral("00m 00s 300"));
}

// Steps selected top down: each removal moves the later steps up, yet the
// rows that go are the ones the user picked.
TEST_F(StepsWndTest, DeletingSeveralStepsLeavesOneRowPerStepWithFreshTotals)
{
    // Removing rows 1..3 leaves holds 100 and 500. The totals are rebuilt to 600, and the file
    // saved and reopened holds the same two steps.
    CScene* scene = SceneWithSteps(QStringLiteral("A"), {{0, 100}, {0, 200}, {0, 300}, {0, 400}, {0, 500}});
    SelectRows({1, 2, 3});
    ASSERT_EQ(scene->m_selectedSteps.size(), 3);
    QTest::mouseClick(Bar()->widgetForAction(Act(Bar(), QStringLiteral("Remove"))), Qt::LeftButton);
    ASSERT_EQ(scene->m_steps.size(), 2);
    EXPECT_EQ(scene->m_steps[0]->m_hold, 100);
    EXPECT_EQ(scene->m_steps[1]->m_hold, 500);
    EXPECT_EQ(Table()->rowCount(), 2);
    EXPECT_EQ(Cell(Table(), 0, CStepsWnd::kColHold), QStringLiteral("00m 00s 100"));
    EXPECT_EQ(Cell(Table(), 1, CStepsWnd::kColHold), QStringLiteral("00m 00s 500"));
    EXPECT_EQ(Cell(Table(), 1, CStepsWnd::kColTotal), QStringLiteral("00m 00s 600"));
    EXPECT_EQ(Table()->currentRow(), 0);   // the step before the first removed
    EXPECT_EQ(scene->m_currentStep, scene->m_steps[0]);

    // The scene as saved holds what the list shows.
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("show.dv2"));
    ASSERT_TRUE(show.project.Save(path));
    CProject reopened;
    ASSERT_TRUE(reopened.Open(path));
    ASSERT_EQ(reopened.m_scenes.size(), 1);
    ASSERT_EQ(reopened.m_scenes[0]->m_steps.size(), 2);
    EXPECT_EQ(reopened.m_scenes[0]->m_steps[1]->m_hold, 500);
}

// What counts is the highlighted row: a click below the rows leaves the
// view's current row but highlights nothing, and then paste appends.
TEST_F(StepsWndTest, PasteGoesAfterTheHighlightedRowOrAtTheEndWhenNoneIs)
{
    CScene* scene = SceneWithSteps(QStringLiteral("A"), {{0, 100}, {0, 200}, {0, 300}, {0, 400}});
    // Copies step 0 (hold 100). Pasted below row 1 it lands at index 2, giving 100, 200, 100, 300,
    // 400.
    ClickCell(Table(), 0, 0);
    EXPECT_TRUE(sceneSteps->HandleKey(Qt::Key_C, true));

    ClickCell(Table(), 1, 0);
    EXPECT_TRUE(sceneSteps->HandleKey(Qt::Key_V, true));
    ASSERT_EQ(scene->m_steps.size(), 5);
    EXPECT_EQ(scene->m_steps[2]->m_hold, 100);   // after step 2
    EXPECT_EQ(Table()->currentRow(), 2);

    // The point is 15 px below row 4, still inside the viewport. The click there clears the
    // highlight, so the next paste appends at index 5. The new total is 100 + 200 + 100 + 300 +
    // 400 + 100 = 1200.
    const QPoint below(10, Table()->visualRect(Table()->model()->index(4, 0)).bottom() + 15);
    ASSERT_LT(below.y(), Table()->viewport()->height());
    QTest::mouseClick(Table()->viewport(), Qt::LeftButton, {}, below);
    ASSERT_TRUE(Table()->selectedItems().isEmpty());
    EXPECT_TRUE(sceneSteps->HandleKey(Qt::Key_V, true));
    ASSERT_EQ(scene->m_steps.size(), 6);
    EXPECT_EQ(scene->m_steps[5]->m_hold, 100);
    EXPECT_EQ(scene->m_steps[3]->m_hold, 300);
    EXPECT_EQ(Table()->rowCount(), 6);
    EXPECT_EQ(Table()->currentRow(), 5);
    EXPECT_EQ(Cell(Table(), 5, CStepsWnd::kColTotal), QStringLiteral("00m 01s 200"));
}

TEST_F(StepsWndTest, CutAndPasteMoveStepsToAnotherSceneAndPasteAgainCopiesThem)
{
    // Cutting rows 1 and 2 of A leaves it one step and the clipboard two.
    CScene* a = SceneWithSteps(QStringLiteral("A"), {{0, 100}, {0, 200}, {0, 300}});
    CScene* b = SceneWithSteps(QStringLiteral("B"), {{0, 900}});
    ClickCell(scenes->Table(), 0, 0);
    SelectRows({1, 2});
    Press(Bar(), QStringLiteral("Cut"));
    ASSERT_EQ(a->m_steps.size(), 1);
    ASSERT_EQ(show.project.m_stepClipboard.size(), 2);

    // B is selected and the view left with no current cell, so the paste appends after 900. The
    // clipboard keeps both steps, so a second paste adds new copies again.
    ClickCell(scenes->Table(), 1, 0);
    Table()->setCurrentCell(-1, -1);
    Table()->clearSelection();
    Press(Bar(), QStringLiteral("Paste"));   // no row current: at the end
    ASSERT_EQ(b->m_steps.size(), 3);
    EXPECT_EQ(b->m_steps[1]->m_hold, 200);
    EXPECT_EQ(b->m_steps[2]->m_hold, 300);
    EXPECT_EQ(Table()->currentRow(), 2);
    EXPECT_EQ(show.project.m_stepClipboard.size(), 2);
    Press(Bar(), QStringLiteral("Paste"));
    ASSERT_EQ(b->m_steps.size(), 5);
    EXPECT_EQ(b->m_steps[4]->m_hold, 300);
    EXPECT_NE(b->m_steps[4], b->m_steps[2]);
}

// Paste and Add that find no memory for a step or record: the steps, the
// rows, the highlighted row, what the outputs show and the modified flag are
// as they were, and the user is told under the action's name; with memory
// the same keys put the steps in.
TEST_F(StepsWndTest, PasteAndNewShortOfMemoryLeaveTheStepsAsTheyWere)
{
    // Copies rows 0 and 1 and snapshots the rows' text, the step list and the level at index 10,
    // where the third step plays 3.
    CScene* scene = SceneWithSteps(QStringLiteral("A"), {{0, 100}, {0, 200}, {0, 300}});
    SelectRows({0, 1});
    EXPECT_TRUE(sceneSteps->HandleKey(Qt::Key_C, true));
    ClickCell(Table(), 2, 0);
    const auto rows = [this] {
        QStringList texts;
        for (int row = 0; row < Table()->rowCount(); ++row)
            for (int column = 0; column < Table()->columnCount(); ++column)
                texts << Cell(Table(), row, column);
        return texts;
    };
    const QStringList shown = rows();
    const QList<CStep*> steps = scene->m_steps;
    const int level = show.project.m_computedLevels[0][10];
    ASSERT_EQ(level, 3) << "the third step plays";
    // Ctrl+V is Paste and Ctrl+M is Add. Each is run under failed allocations, re-clicking row 2
    // before every try.
    for (const auto& action : {std::make_pair(Qt::Key_V, "Paste"), std::make_pair(Qt::Key_M, "Add")}) {
        SCOPED_TRACE(action.second);
        const QString told = QStringLiteral("TellNoMemory ") + QLatin1String(action.second);
        const int modified = host.m_modified;
        int tellings = 0;
        const int refusals = FailingAllocations::EveryFailure(
            [&] { ClickCell(Table(), 2, 0); }, [&] { sceneSteps->HandleKey(action.first, true); },
            [&] {
                EXPECT_EQ(scene->m_steps, steps);
                EXPECT_EQ(rows(), shown);
                EXPECT_EQ(Table()->currentRow(), 2);
                EXPECT_EQ(show.project.m_computedLevels[0][10], level);
                EXPECT_EQ(host.m_modified, modified);
                // The tally rises by one per refused try, so each refusal must tell the user
                // exactly once, under the action's name.
                EXPECT_EQ(host.Calls().count(told), ++tellings);
            },
            1, FailingAllocations::Walk::kGrowthPoints);
        EXPECT_GE(refusals, 2);
        // Once no allocation fails, the action has added steps and the table matches them.
        EXPECT_GT(scene->m_steps.size(), steps.size());
        EXPECT_EQ(Table()->rowCount(), scene->m_steps.size());
        // Back to the three steps for the next action.
        while (scene->m_steps.size() > 3)
            delete scene->m_steps.takeLast();
        scene->ClearStepSelection();
        sceneSteps->Fill(2);
    }
}

// Copy leaves the modified count alone. It puts a separate copy of step 1 on the clipboard, not
// the step itself, and a paste then adds it.
TEST_F(StepsWndTest, CopyLeavesTheStepsAndTheModifiedFlag)
{
    CScene* scene = SceneWithSteps(QStringLiteral("A"), {{0, 100}, {0, 200}});
    ClickCell(Table(), 1, 0);
    const int modified = host.m_modified;
    EXPECT_TRUE(sceneSteps->HandleKey(Qt::Key_C, true));
    EXPECT_EQ(host.m_modified, modified);
    ASSERT_EQ(show.project.m_stepClipboard.size(), 1);
    EXPECT_NE(show.project.m_stepClipboard[0], scene->m_steps[1]);
    EXPECT_TRUE(sceneSteps->HandleKey(Qt::Key_V, true));
    EXPECT_EQ(scene->m_steps.size(), 3);
}

TEST_F(StepsWndTest, PlayingLocksTheStepsAndStoppingSelectsTheFirst)
{
    // While playing, the table and every toolbar action are disabled. Stopping enables them again
    // and makes row 0 current.
    SceneWithSteps(QStringLiteral("A"), {{0, 100}, {0, 200}});
    ClickCell(Table(), 1, 0);
    sceneSteps->SetPlaying();
    EXPECT_FALSE(Table()->isEnabled());
    for (QAction* action : Bar()->actions())
        EXPECT_FALSE(action->isEnabled()) << action->text().toStdString();
    sceneSteps->SetStopped();
    EXPECT_TRUE(Table()->isEnabled());
    EXPECT_EQ(Table()->currentRow(), 0);
    EXPECT_TRUE(Act(Bar(), QStringLiteral("Remove"))->isEnabled());
}

// Taking a program's last step leaves it nothing to play, so no channel
// stays activated.
TEST_F(StepsWndTest, RemovingAProgramsLastStepClearsItsActivation)
{
    // The program has one step that sets the fixture, activated at address 10. Removing that step
    // leaves no steps, deactivates the channel and asks the host for at least one level refresh.
    CScene* program = harness.AddProgram(QStringLiteral("P"));
    harness.Set(harness.AddStep(program, 0, 1000), fixture, 0, 50);
    ASSERT_TRUE(program->IsActivated(0, 10));
    programs->Fill(0);
    ClickCell(programSteps->Table(), 0, 0);
    const int refreshes = host.m_levelRefreshes;
    Press(programSteps->ToolBar(), QStringLiteral("Remove"));
    EXPECT_TRUE(program->m_steps.isEmpty());
    EXPECT_FALSE(program->IsActivated(0, 10));
    EXPECT_GT(host.m_levelRefreshes, refreshes);
}

} // namespace

// Fixture ids from the plan: Assign IDs opens the id dialog on the selected
// fixtures; a card swap renames the two fixtures involved, and the test run's
// lighting is what the outputs show until it stops.
#include "OutputTestSupport.h"

#include "AssignIdsDlg.h"
#include "AssignIdsWnd.h"
#include "ControlSeams.h"
#include "Fixture.h"
#include "FixturesView.h"
#include "FixturesWnd.h"
#include "TestShow.h"

#include <QAction>
#include <QDrag>
#include <QDropEvent>
#include <QMimeData>
#include <QTest>

using namespace output_test;

namespace {

class IdSeams : public CControlSeams
{
public:
    // Exec is routed to the test's onExec; with none set, the dialog is rejected, so any other
    // modal the window opens closes without changes.
    int Exec(QDialog* dialog) override { return onExec ? onExec(dialog) : QDialog::Rejected; }
    // The drag is finished synchronously through onDrag, so a drag that a mouse press in the grid
    // starts is over before that press returns; the allowed actions are not used.
    Qt::DropAction ExecDrag(QDrag* drag, Qt::DropActions) override
    {
        return onDrag ? onDrag(drag) : Qt::IgnoreAction;
    }
    // onExec is set before the action is triggered, and onDrag is set inside it once the dialog's
    // grid exists.
    std::function<int(QDialog*)> onExec;
    std::function<Qt::DropAction(QDrag*)> onDrag;
};

// Spot.3 on channels 1-3, Spot.7 on 4-6, Wash.5 on 7-9.
bool WriteIdShow(const QString& path)
{
    TestShow show;
    CProfile* rgb = show.AddProfile({ChannelType::Red, ChannelType::Green, ChannelType::Blue}, 0,
                                    QStringLiteral("Test/Rgb.dvp"));
    const QList<QPair<QString, int>> fixtures = {{"Spot.3", 3}, {"Spot.7", 7}, {"Wash.5", 5}};
    // Fixture i starts at channel 3*i, so the three fixtures get zero-based channels 0-2, 3-5 and
    // 6-8. Wash.5 (i = 2) therefore owns 6, 7 and 8, which are what duringRun expects.
    for (int i = 0; i < fixtures.size(); ++i) {
        CFixture* fixture = show.Patch(rgb, 0, 3 * i, fixtures[i].second);
        fixture->m_name = fixtures[i].first;
        fixture->m_position = QPoint(40 * i, 40);
    }
    return show.project.Save(path);
}

class AssignIdsTest : public WindowTest
{
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        // The seams are installed after the base setup, so every dialog the started window execs
        // goes through m_seams; TearDown removes them before the base teardown.
        SetControlSeams(m_seams);
    }
    void TearDown() override
    {
        SetControlSeams(nullptr);
        WindowTest::TearDown();
    }
    // Returns the zero-based indices of the nonzero output levels among the first 32 channels of
    // universe 0; channels past 31 are not examined.
    QList<int> Lit() const
    {
        QList<int> channels;
        for (int c = 0; c < 32; ++c)
            if (m_window->Project().m_outputLevels[0][size_t(c)])
                channels << c;
        return channels;
    }

    std::shared_ptr<IdSeams> m_seams = std::make_shared<IdSeams>();
};

} // namespace

TEST_F(AssignIdsTest, ASwapRenamesBothFixturesAndTheTestLightOutlivesTheTick)
{
    ASSERT_TRUE(WriteIdShow(Path(QStringLiteral("ids.dv2"))));
    Orvane* window = Start(Path(QStringLiteral("ids.dv2")));
    CProject& project = window->Project();
    ASSERT_EQ(project.m_patch.size(), 3);
    // After one tick, channel 20 is the only lit output. This baseline is what the test run must
    // replace and later hand back.
    project.m_computedLevels[0][20] = 99;
    Ticks(1, 25);
    ASSERT_EQ(Lit(), QList<int>({20}));

    auto* plan = window->findChild<CFixturesWnd*>();
    // The assert on the next line checks that selecting all three fixtures enables Assign IDs.
    plan->GetView()->SelectAll();
    auto* assign = plan->findChild<QAction*>(QStringLiteral("assignIdsAction"));
    ASSERT_TRUE(assign->isEnabled());

    QList<int> opened;
    QList<int> duringRun;
    QList<int> afterRun;
    m_seams->onExec = [&](QDialog* box) {
        auto* dialog = qobject_cast<CAssignIdsDlg*>(box);
        if (!dialog)
            return int(QDialog::Rejected);
        // The ids come back in the dialog's order, 3, 5, 7, not in patch order (3, 7, 5), so cell
        // 0 holds id 3 and cell 2 holds id 7.
        for (int k = 0; k < dialog->GetCount(); ++k)
            opened << dialog->GetId(k);
        // The card of id 7 onto the card of id 3.
        CAssignIdsWnd* grid = dialog->GetGrid();
        // Simulates the drop at the centre of cell 0 with enter, move and drop events sent
        // straight to the grid; the drop's action is returned only if the grid accepted it.
        m_seams->onDrag = [&](QDrag* drag) {
            const QPoint at = grid->CellRect(0).center();
            QDragEnterEvent enter(at, Qt::MoveAction, drag->mimeData(), Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(grid, &enter);
            QDragMoveEvent move(at, Qt::MoveAction, drag->mimeData(), Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(grid, &move);
            QDropEvent drop(at, Qt::MoveAction, drag->mimeData(), Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(grid, &drop);
            return drop.isAccepted() ? drop.dropAction() : Qt::IgnoreAction;
        };
        // Pressing on cell 2 (id 7) starts the drag. The seam runs that drag at once, and it lands
        // on cell 0 (id 3).
        QTest::mousePress(grid, Qt::LeftButton, Qt::NoModifier, grid->CellRect(2).center());
        // The run lights the card of slot 1 (Wash.5); the main tick goes on meanwhile.
        dialog->Play();
        // The timer step is called directly instead of being waited for.
        dialog->OnTimer();
        // Three main ticks run while the test light is on; channel 20 must not come back during
        // this time, because duringRun expects only 6, 7 and 8.
        Ticks(3, 25);
        duringRun = Lit();
        // The second Play stops the run, and the outputs are read at once with no tick in between.
        dialog->Play();
        afterRun = Lit();
        return int(QDialog::Accepted);
    };
    // trigger() returns only after onExec has finished, so all three lists are filled by then.
    assign->trigger();
    EXPECT_EQ(opened, QList<int>({3, 5, 7}));
    EXPECT_EQ(duringRun, QList<int>({6, 7, 8})) << "the test light survives the output stage";
    EXPECT_EQ(afterRun, QList<int>({20})) << "stopping gives the outputs back";

    QStringList names;
    for (const CFixture* fixture : qAsConst(project.m_patch))
        names << QStringLiteral("%1 #%2").arg(fixture->m_name).arg(fixture->m_id);
    // The patch order is unchanged. The first fixture now carries name Spot.7 and id 7, the second
    // Spot.3 and id 3, and Wash.5 is untouched.
    EXPECT_EQ(names, QStringList({"Spot.7 #7", "Spot.3 #3", "Wash.5 #5"}));
    EXPECT_TRUE(window->IsModified());

    // A new level on channel 21 appears alongside 20 after one tick.
    project.m_computedLevels[0][21] = 98;
    Ticks(1, 25);
    EXPECT_EQ(Lit(), QList<int>({20, 21})) << "the tick runs again once the dialog is closed";
}

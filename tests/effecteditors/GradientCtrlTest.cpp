// The gradient control as the user handles it: clicks select pegs, a middle
// peg drags between its neighbours, a double click adds a peg, and the ruler
// labels follow the duration.
#include "GradientCtrl.h"

#include "DeleteListItem.h"

#include <QApplication>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

namespace {

// Each test gets its own control, sized 520 × 90 and shown so that peg rectangles and mouse hits
// use real geometry. The unique_ptr deletes it with the fixture.
class GradientCtrlTest : public ::testing::Test
{
protected:
    GradientCtrlTest()
    {
        ctrl = std::make_unique<CGradientCtrl>();
        ctrl->resize(520, 90);
        ctrl->show();
    }
    QPoint Centre(int peg) const
    {
        // For a 10 px rect from L to L + 9, (L + L + 9) / 2 + 1 is L + 5, the first column of its
        // right half.
        const QRect r = ctrl->PegRect(peg);
        return QPoint((r.left() + r.right()) / 2 + 1, r.center().y());
    }
    int X(double position) const
    {
        // Pixel for a fraction of the peg band, truncated. For example, 0.25 of a 400 px band
        // starting at 20 gives 120.
        return ctrl->PegBand().left() + int(ctrl->PegBand().width() * position);
    }
    // A move with the left button held, as the user drags.
    void DragTo(const QPoint& pos)
    {
        // The event's buttons field carries LeftButton while its button is NoButton. A move with a
        // held button arrives this way, so the control handles it as a drag.
        QMouseEvent move(QEvent::MouseMove, pos, Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(ctrl.get(), &move);
    }
    void DoubleClickAt(int x)
    {
        // Double clicks on the band's vertical centre line.
        QTest::mouseDClick(ctrl.get(), Qt::LeftButton, {}, QPoint(x, ctrl->PegBand().center().y()));
    }

    std::unique_ptr<CGradientCtrl> ctrl;
};

TEST_F(GradientCtrlTest, FreshControlHoldsBlackAndWhiteWithTheFirstSelected)
{
    EXPECT_EQ(ctrl->height(), 90);
    ASSERT_EQ(ctrl->PegCount(), 2);
    EXPECT_EQ(ctrl->GetPegColor(0), (SColor{0, 0, 0, 0}));
    EXPECT_EQ(ctrl->GetPegColor(1), (SColor{255, 255, 255, 0}));
    EXPECT_EQ(ctrl->SelectedPeg(), 0);
    EXPECT_EQ(ctrl->PegRect(0).center().x(), ctrl->PegBand().left() - 1) << "10 px square centred on the left edge";
    EXPECT_EQ(ctrl->PegRect(1).right(), ctrl->PegBand().right() + 4);
    EXPECT_EQ(ctrl->GetPegColor(7), SColor{}) << "out of range reads as zero";
}

TEST_F(GradientCtrlTest, ClicksSelectEndPegsWithoutDraggingAndEmptySpaceReportsOnce)
{
    ctrl->InsertPeg(0.5, SColor{255, 0, 0, 0});
    QSignalSpy changed(ctrl.get(), &CGradientCtrl::pegChanged);
    QSignalSpy moved(ctrl.get(), &CGradientCtrl::pegMoved);

    // After the insert, peg 2 is the last one (white at 1.0). Pressing it emits pegChanged(2),
    // which the spy counts.
    QTest::mousePress(ctrl.get(), Qt::LeftButton, {}, Centre(2));
    DragTo(Centre(2) - QPoint(100, 0));
    QTest::mouseRelease(ctrl.get(), Qt::LeftButton, {}, Centre(2) - QPoint(100, 0));
    EXPECT_EQ(ctrl->SelectedPeg(), 2);
    EXPECT_DOUBLE_EQ(ctrl->PegPosition(2), 1.0) << "the last peg never moves";
    EXPECT_EQ(moved.count(), 0);

    // A point with no peg. The first click deselects and emits -1; the second finds nothing
    // selected and emits nothing. That makes two signals in all.
    const QPoint empty(ctrl->width() / 4, 5);
    QTest::mouseClick(ctrl.get(), Qt::LeftButton, {}, empty);
    QTest::mouseClick(ctrl.get(), Qt::LeftButton, {}, empty);
    ASSERT_EQ(changed.count(), 2);
    EXPECT_EQ(changed.at(0).at(0).toInt(), 2);
    EXPECT_EQ(changed.at(1).at(0).toInt(), -1);
    EXPECT_EQ(ctrl->SelectedPeg(), -1);
}

TEST_F(GradientCtrlTest, DraggedPegStopsElevenPixelsFromItsNeighbour)
{
    // The pegs are now at 0, 0.3, 0.6 and 1, and peg 1 is dragged between peg 0 and peg 2.
    ctrl->InsertPeg(0.3, SColor{255, 0, 0, 0});
    ctrl->InsertPeg(0.6, SColor{0, 255, 0, 0});
    QSignalSpy moved(ctrl.get(), &CGradientCtrl::pegMoved);
    const int neighbour = ctrl->PegRect(2).center().x() + 1;
    const int left = ctrl->PegRect(0).center().x() + 1;

    QTest::mousePress(ctrl.get(), Qt::LeftButton, {}, Centre(1));
    // Dragging far right stops 11 px short of peg 2, and dragging far left stops 11 px past peg 0.
    // Each stop is a move, so pegMoved fires twice.
    DragTo(QPoint(ctrl->width() - 5, Centre(1).y()));
    EXPECT_EQ(ctrl->PegRect(1).center().x() + 1, neighbour - 11);
    DragTo(QPoint(0, Centre(1).y()));
    EXPECT_EQ(ctrl->PegRect(1).center().x() + 1, left + 11);
    QTest::mouseRelease(ctrl.get(), Qt::LeftButton, {}, QPoint(0, Centre(1).y()));
    EXPECT_EQ(moved.count(), 2);
    EXPECT_LT(ctrl->PegPosition(1), ctrl->PegPosition(2));
    EXPECT_GT(ctrl->PegPosition(1), 0.0);
}

TEST_F(GradientCtrlTest, DoubleClickInsertsAWhiteSelectedPegInOrder)
{
    ctrl->InsertPeg(0.5, SColor{255, 0, 0, 0});
    QSignalSpy changed(ctrl.get(), &CGradientCtrl::pegChanged);
    // A quarter lies between black at 0 and red at 0.5. The new peg takes index 1 and red shifts
    // to index 2.
    DoubleClickAt(X(0.25));
    ASSERT_EQ(ctrl->PegCount(), 4);
    EXPECT_EQ(ctrl->SelectedPeg(), 1);
    EXPECT_EQ(ctrl->GetPegColor(1), (SColor{255, 255, 255, 0}));
    EXPECT_EQ(changed.last().at(0).toInt(), 1);

    // Exactly on an existing position: the new one goes after it.
    ctrl->InsertPeg(0.5, SColor{1, 2, 3, 4});
    EXPECT_EQ(ctrl->GetPegColor(3), (SColor{1, 2, 3, 4}));
    EXPECT_EQ(ctrl->GetPegColor(2), (SColor{255, 0, 0, 0}));

    // The band's left edge counts as outside it, so no peg is added.
    DoubleClickAt(ctrl->PegBand().left());
    EXPECT_EQ(ctrl->PegCount(), 5) << "the band's edge is not inside it";
}

TEST_F(GradientCtrlTest, OnlyMiddlePegsAreRemoved)
{
    ctrl->InsertPeg(0.5, SColor{255, 0, 0, 0});
    // Pegs 0 and 2 are the ends, and 3 and -1 lie outside the three pegs, so none is removed.
    for (int i : {0, 2, 3, -1})
        ctrl->RemovePeg(i);
    EXPECT_EQ(ctrl->PegCount(), 3);
    ctrl->RemoveSelPeg();   // the inserted peg is selected
    EXPECT_EQ(ctrl->PegCount(), 2);
    EXPECT_EQ(ctrl->SelectedPeg(), -1);
}

TEST_F(GradientCtrlTest, RulerScaleFollowsTheDuration)
{
    struct Case { int ms; int step; int minor; QStringList labels; };
    // Each duration picks a ruler step and a tick count. For example, 7200000 ms (two hours) steps
    // every 900000 ms, which is 15 minutes, so label 4 reads 1h and label 5 reads 1h 15m.
    const Case cases[] = {
        {10000, 1000, 5, {"0s", "1s", "2s", "3s"}},
        {600000, 60000, 6, {"0s", "1m", "2m", "3m"}},
        {3000, 200, 5, {"0s", "0.2s", "0.4s", "0.6s"}},
        {90000, 5000, 5, {"0s", "5s", "10s", "15s"}},
        {4000000, 300000, 5, {"0s", "5m", "10m", "15m"}},
        {7200000, 900000, 5, {"0s", "15m", "30m", "45m", "1h", "1h 15m"}},
    };
    for (const Case& c : cases) {
        ctrl->SetDuration(c.ms);
        EXPECT_EQ(ctrl->RulerStep(), c.step) << c.ms;
        EXPECT_EQ(ctrl->MinorTicks(), c.minor) << c.ms;
        for (int i = 0; i < c.labels.size(); ++i)
            EXPECT_EQ(ctrl->RulerLabel(i), c.labels[i]) << c.ms << " label " << i;
    }
}

TEST_F(GradientCtrlTest, ZeroDurationIsHeldAtFortyMilliseconds)
{
    // Zero is raised to kMinDurationMs, and painting the ruler at that duration still yields an
    // image.
    ctrl->SetDuration(0);
    EXPECT_EQ(ctrl->GetDuration(), CGradientCtrl::kMinDurationMs);
    const QImage shot = ctrl->grab().toImage();   // paints the ruler
    EXPECT_FALSE(shot.isNull());
}

TEST(DeleteListItemTest, RemovesInRangeAndDeletesOwnedObjects)
{
    QList<int> values{1, 2, 3};
    // Indices 5 and -1 lie outside the three items and change nothing; index 1 removes the 2.
    DeleteListItem(values, 5);
    DeleteListItem(values, -1);
    DeleteListItem(values, 1);
    EXPECT_EQ(values, QList<int>({1, 3}));

    int deleted = 0;
    struct Counted { int* n; ~Counted() { ++*n; } };
    // For a list of pointers the removed item is also deleted, so the destructor count reaches 1.
    // qDeleteAll then frees the one left.
    QList<Counted*> owned{new Counted{&deleted}, new Counted{&deleted}};
    DeleteListItem(owned, 0);
    EXPECT_EQ(deleted, 1);
    EXPECT_EQ(owned.size(), 1);
    qDeleteAll(owned);
}

} // namespace

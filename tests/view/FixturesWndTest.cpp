// The fixtures window keeps the plan in step with the show: items for its
// fixtures and matrices from the first paint, none for those deleted, live
// colours while it plays, and a background no larger than what is visible.
#include "ViewTestSupport.h"

#include "AppSettings.h"
#include "FixtureItem.h"
#include "FixturesView.h"
#include "FixturesWnd.h"
#include "MatrixItem.h"

#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

using namespace view_test;

namespace {

// An RGB fixture at (40, 40) and a one-row matrix of two at (100, 40).
struct PlanShow
{
    PlanShow()
    {
        RegisterMatrixHooks();
        CProfile* rgb = show.AddProfile({ChannelType::Red, ChannelType::Green, ChannelType::Blue});
        fixture = show.Patch(rgb, 0, 0, 1);
        fixture->m_position = QPoint(40, 40);
        matrix = show.project.AddMatrix(rgb, 1, 2, 1, nullptr);
        matrix->m_position = QPoint(100, 40);
        for (int i = 0; i < 2; ++i) {
            CFixture* member = show.Patch(rgb, 0, 10 + i * 3, 10 + i);
            member->m_matrixIndex = 1;
            matrix->AddMember(member, QRect(i * 20, 0, 20, 20));
        }
    }

    TestShow show;
    CFixture* fixture = nullptr;
    CMatrix* matrix = nullptr;
};

QColor At(QWidget& w, const QPoint& p)
{
    return w.grab().toImage().pixelColor(p);
}

} // namespace

TEST(FixturesWndTest, ShowsTheShowsFixturesFromTheFirstPaintAndLiveColoursWhilePlaying)
{
    PlanShow plan;
    AppSettings settings(QString{});
    AppSettings* previous = g_settings;
    g_settings = &settings;
    CFixturesWnd wnd(nullptr);
    CFixturesView* view = wnd.GetView();
    ASSERT_EQ(view->FixtureItemCount(), 1);
    ASSERT_EQ(view->MatrixItemCount(), 1);
    EXPECT_EQ(plan.fixture->GetItem(), view->FixtureItems().first());
    EXPECT_EQ(view->FixtureItems().first()->m_rect, QRect(40, 40, 20, 20));
    EXPECT_EQ(view->MatrixItems().first()->m_rect, QRect(100, 40, 40, 20));
    EXPECT_EQ(At(*view, QPoint(45, 45)), QColor(138, 168, 228));

    // Playing: the levels show at the next refresh period of the tick.
    wnd.OnPlayStarted();
    plan.show.project.m_computedLevels[0][0] = 255;
    plan.show.project.m_computedLevels[0][13 + 2] = 200;
    wnd.OnTick(settings.m_view2DRefresh * 40);
    EXPECT_EQ(At(*view, QPoint(45, 45)), QColor(255, 0, 0));
    EXPECT_EQ(At(*view, QPoint(125, 45)), QColor(0, 0, 200));
    wnd.OnPlayStopped();
    EXPECT_EQ(At(*view, QPoint(45, 45)), QColor(138, 168, 228));
    g_settings = previous;
}

TEST(FixturesWndTest, DeletedFixturesAndMatricesLeaveNoItem)
{
    PlanShow plan;
    CFixturesWnd wnd(nullptr);
    CFixturesView* view = wnd.GetView();
    ASSERT_EQ(view->MatrixItemCount(), 1);
    view->MatrixItems().first()->SelectAll();
    // Deleting the members deletes the emptied matrix: the next paint, before
    // any refresh, must not reach it through the plan.
    plan.show.project.DeleteFixtures(
        QList<CFixture*>(plan.matrix->m_members.begin(), plan.matrix->m_members.end()), true);
    ASSERT_TRUE(plan.show.project.m_matrices.isEmpty());
    EXPECT_EQ(At(*view, QPoint(105, 45)), QColor(Qt::white));
    EXPECT_EQ(view->MatrixItemCount(), 0);
    EXPECT_EQ(view->FixtureItemCount(), 1);

    // A matrix number that names no matrix gives its fixture no item.
    CFixture* stray = plan.show.Patch(plan.fixture->m_profile, 0, 40, 40);
    stray->m_matrixIndex = 7;
    wnd.Refresh();
    EXPECT_EQ(view->FixtureItemCount(), 1);

    plan.show.project.DeleteFixtures({plan.fixture}, true);
    wnd.OnPlayStarted();
    wnd.OnTick(1000);
    EXPECT_EQ(view->FixtureItemCount(), 0);
}

TEST(FixturesWndTest, AHugePlanKeepsOnlyItsVisiblePartAsBackground)
{
    TestShow show;
    QScrollArea scroll;
    scroll.resize(400, 300);
    auto* view = new CFixturesView(3.0f, nullptr);
    view->m_gridShown = true;
    view->SetSceneSize(10000, 10000);
    scroll.setWidget(view);
    scroll.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&scroll));
    EXPECT_EQ(view->size(), QSize(30000, 30000));
    view->repaint();
    EXPECT_LE(view->GetBackgroundSize().width(), 400);
    EXPECT_LE(view->GetBackgroundSize().height(), 300);
    EXPECT_GT(view->GetBackgroundSize().width(), 0);
    // Scrolled far away, the background is drawn for the new place.
    scroll.horizontalScrollBar()->setValue(20000);
    view->repaint();
    const QImage seen = scroll.grab().toImage();
    EXPECT_EQ(seen.pixelColor(100, 100), QColor(Qt::white));
    EXPECT_LE(view->GetBackgroundSize().width(), 400);
}

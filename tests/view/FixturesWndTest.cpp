// The fixtures window keeps the plan in step with the show: items for its
// fixtures and matrices from the first paint, none for those deleted, live
// colours while it plays, and a background no larger than what is visible.
#include "ViewTestSupport.h"

#include "AppSettings.h"
#include "FixtureItem.h"
#include "FixturesView.h"
#include "FixturesWnd.h"
#include "KeyNames.h"
#include "MatrixItem.h"

#include <QCoreApplication>
#include <QDir>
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

// A picture of a playing plan: a matrix in rainbow colours, round, octagonal
// and triangular fixtures, a selected beam, on the grid at zoom 2. Written
// only when ORVANE_PLAN_SHOT names a folder.
TEST(FixturesWndShot, WritesThePicture)
{
    const QString folder = qEnvironmentVariable("ORVANE_PLAN_SHOT");
    if (folder.isEmpty())
        GTEST_SKIP() << "ORVANE_PLAN_SHOT names no folder";
    PlanShow plan;
    CProfile* rgb = plan.fixture->m_profile;
    for (int shape = 1; shape <= 3; ++shape) {
        CProfile* p = plan.show.AddProfile({ChannelType::Red, ChannelType::Green, ChannelType::Blue});
        p->m_shapeType = shape;
        CFixture* f = plan.show.Patch(p, 0, 100 + shape * 3, 20 + shape);
        f->m_position = QPoint(40 + shape * 30, 100);
        plan.show.project.m_computedLevels[0][size_t(100 + shape * 3 + shape - 1)] = 255;
    }
    CMatrix* big = plan.show.project.AddMatrix(rgb, 2, 8, 4, nullptr);
    big->m_position = QPoint(40, 140);
    for (int i = 0; i < 32; ++i) {
        CFixture* member = plan.show.Patch(rgb, 1, i * 3, 100 + i);
        member->m_matrixIndex = 2;
        big->AddMember(member, QRect((i % 8) * 20, (i / 8) * 20, 20, 20));
        const QColor c = QColor::fromHsv((i * 360 / 32) % 360, 255, 255);
        plan.show.project.m_computedLevels[1][size_t(i * 3)] = quint8(c.red());
        plan.show.project.m_computedLevels[1][size_t(i * 3 + 1)] = quint8(c.green());
        plan.show.project.m_computedLevels[1][size_t(i * 3 + 2)] = quint8(c.blue());
    }
    plan.show.project.m_computedLevels[0][0] = 255;
    plan.show.project.m_computedLevels[0][1] = 160;
    plan.fixture->m_selectedBeams = {true};
    InitKeyNames();
    plan.show.project.m_selectedFixtures = {plan.fixture};
    for (const char* key : {"F1", "F2", "F5"})
        plan.show.project.SetGroup(QString::fromLatin1(key));
    plan.show.project.m_selectedFixtures.clear();
    CFixturesWnd wnd(nullptr);
    wnd.resize(900, 560);
    CFixturesView* view = wnd.GetView();
    view->m_gridShown = true;
    view->m_zoom = 2.0f;
    view->ApplyZoom();
    wnd.OnPlayStarted();
    wnd.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&wnd));
    wnd.OnTick(1000);
    QTest::qWait(50);
    ASSERT_TRUE(wnd.grab().save(QDir(folder).filePath(QStringLiteral("plan-shapes.png"))));
    wnd.OnPlayStopped();
    QTest::qWait(50);
    ASSERT_TRUE(wnd.grab().save(QDir(folder).filePath(QStringLiteral("plan-shapes-stopped.png"))));
}

namespace {

// The fixtures window shown and playing, with the regions its plan repaints.
class PlayingPlan : public QObject
{
public:
    PlayingPlan()
    {
        wnd.resize(400, 300);
        wnd.show();
        exposed = QTest::qWaitForWindowExposed(&wnd);
        view = wnd.GetView();
        view->installEventFilter(this);
        wnd.OnPlayStarted();
    }
    ~PlayingPlan() override { view->removeEventFilter(this); }

    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            painted |= static_cast<QPaintEvent*>(event)->region();
        return false;
    }
    // A tick of elapsedMs and the repaint it asks for: painted holds that alone.
    void Tick(int elapsedMs)
    {
        painted = QRegion();
        wnd.OnTick(elapsedMs);
        // The repaint asked for is a posted event: the next turn paints.
        QCoreApplication::processEvents();
    }

    CFixturesWnd wnd{nullptr};
    CFixturesView* view = nullptr;
    bool exposed = false;
    QRegion painted;
};

} // namespace

TEST(FixturesWndTest, TheTickRepaintsOnlyTheFixturesWhoseLevelsChanged)
{
    PlanShow plan;
    PlayingPlan playing;
    ASSERT_TRUE(playing.exposed);
    const int period = 2 * 40;
    playing.Tick(period);

    // Nothing changed: no repaint at all.
    playing.Tick(period);
    EXPECT_TRUE(playing.painted.isEmpty());

    // The matrix's second member changed: its block is repainted, the fixture is not.
    plan.show.project.m_computedLevels[0][13] = 90;
    playing.Tick(period / 2);
    EXPECT_TRUE(playing.painted.isEmpty()) << "before the refresh period";
    playing.Tick(period / 2);
    EXPECT_TRUE(playing.painted.intersects(QRect(100, 40, 40, 20)));
    EXPECT_FALSE(playing.painted.intersects(QRect(40, 40, 20, 20)));
}

// The refresh period is the one set when the window was built or when the
// options last applied it, not whatever the settings hold meanwhile.
TEST(FixturesWndTest, TheRefreshPeriodChangesWhenTheOptionsApplyIt)
{
    PlanShow plan;
    AppSettings settings(QString{});
    AppSettings* previous = g_settings;
    g_settings = &settings;
    settings.m_view2DRefresh = 4;
    PlayingPlan playing;
    ASSERT_TRUE(playing.exposed);
    playing.Tick(160);
    quint8& red = plan.show.project.m_computedLevels[0][0];

    struct Step
    {
        int elapsedMs;
        bool repainted;
        const char* what;
    };
    auto run = [&](std::initializer_list<Step> steps) {
        for (const Step& step : steps) {
            ++red;
            playing.Tick(step.elapsedMs);
            EXPECT_EQ(!playing.painted.isEmpty(), step.repainted) << step.what;
        }
    };
    settings.m_view2DRefresh = 1;   // chosen on the options page, not applied yet
    run({{40, false, "40 of 160 ms"}, {80, false, "120 of 160 ms"}, {40, true, "160 ms"}});
    playing.wnd.UpdateRefreshPeriod();
    run({{40, true, "40 of 40 ms"}, {25, false, "25 of 40 ms"}, {25, true, "50 of 40 ms"}});
    g_settings = previous;
}

// What the tick leaves on the plan is what the levels give, whatever happened
// between two refreshes: the plan hidden, the patch grown, the edited colour
// effect's intensity moved.
TEST(FixturesWndTest, TheTickShowsTheCurrentColoursAfterHidingPatchingAndEffectChanges)
{
    PlanShow plan;
    AppSettings settings(QString{});
    AppSettings* previous = g_settings;
    g_settings = &settings;
    PlayingPlan playing;
    ASSERT_TRUE(playing.exposed);
    CFixturesWnd& wnd = playing.wnd;
    CFixturesView* view = playing.view;
    const QRegion& painted = playing.painted;
    const int period = settings.m_view2DRefresh * 40;
    auto tick = [&] { playing.Tick(period); };
    tick();

    // Hidden, the refresh does nothing; shown again, the plan has the
    // current colour, and keeps it through the refreshes that follow.
    wnd.hide();
    plan.show.project.m_computedLevels[0][1] = 255;
    tick();
    EXPECT_TRUE(painted.isEmpty());
    wnd.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&wnd));
    EXPECT_EQ(At(*view, QPoint(45, 45)), QColor(0, 255, 0));
    tick();
    tick();
    EXPECT_TRUE(painted.isEmpty());
    EXPECT_EQ(At(*view, QPoint(45, 45)), QColor(0, 255, 0));

    // A fixture patched while playing has its symbol from the next refresh,
    // in its colour, and the levels of both are followed from then on.
    CFixture* added = plan.show.Patch(plan.fixture->m_profile, 0, 30, 30);
    added->m_position = QPoint(40, 100);
    plan.show.project.m_computedLevels[0][32] = 77;
    tick();
    ASSERT_EQ(view->FixtureItemCount(), 2);
    EXPECT_EQ(At(*view, QPoint(45, 105)), QColor(0, 0, 77));
    plan.show.project.m_computedLevels[0][30] = 66;
    plan.show.project.m_computedLevels[0][1] = 0;
    tick();
    EXPECT_EQ(At(*view, QPoint(45, 105)), QColor(66, 0, 77));
    EXPECT_EQ(At(*view, QPoint(45, 45)), QColor(0, 0, 0));

    // Only the intensity of the edited effect moves: every symbol brightens.
    plan.show.project.m_fixturesWndLock = true;
    settings.m_view2DColors = true;
    int intensity = 50;
    view->m_effectLevel = [&intensity] { return intensity; };
    tick();
    tick();
    EXPECT_TRUE(painted.isEmpty());
    intensity = 25;
    tick();
    EXPECT_TRUE(painted.contains(QRect(40, 40, 20, 20)));
    EXPECT_TRUE(painted.contains(QRect(40, 100, 20, 20)));
    plan.show.project.m_fixturesWndLock = false;
    g_settings = previous;
}

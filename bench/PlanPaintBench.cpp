// One frame of the 2D plan painted offscreen while a show plays: 512 RGB
// fixtures plus a 64 x 64 matrix, every symbol in the colours its levels
// give, at zoom 1 (the whole plan) and zoom 3 (a full-HD view of it, and the
// whole plan). Reports the time per frame and the allocations per frame.
// Then one refresh tick of the pixel wall's plan (10,880 symbols) in a
// window of 1280 x 800: with no level changed, and with every level changed
// (the tick alone, and the tick with the repaint of the visible part); and
// the paint of a part of the wall alone, a window's worth and a corner; and
// the refresh with its repaint with the plan zoomed out until every symbol
// of the wall shows.
#include "AllocationCounter.h"

#include "BenchApplication.h"
#include "Channel.h"
#include "ChannelTypes.h"
#include "Fixture.h"
#include "FixturesView.h"
#include "FixturesWnd.h"
#include "Matrix.h"
#include "Profile.h"
#include "PixelWallShow.h"
#include "Project.h"
#include "WholeWallPlan.h"

#include <QApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>

namespace {

constexpr int kFixtures = 512;
constexpr int kMatrixSide = 64;
constexpr int kCell = 20;

CProfile* RgbProfile(CProject& project)
{
    auto* profile = new CProfile;
    CMode& mode = *profile->m_modes.front();
    for (int type : {ChannelType::Red, ChannelType::Green, ChannelType::Blue}) {
        auto channel = std::make_unique<CChannel>();
        channel->m_type = type;
        mode.m_channels.push_back(std::move(channel));
    }
    profile->Relink();
    project.m_profiles.append(profile);
    return profile;
}

// The show: fixtures in rows of 32, the matrix below them; levels of a
// playing show spread over universes 0 to 3.
struct PlanShow
{
    PlanShow()
    {
        BenchApplication();
        RegisterMatrixHooks();
        project.InitUniverses(16);
        g_project = &project;
        CProfile* rgb = RgbProfile(project);
        int address = 0;
        int universe = 0;
        auto next = [&]() {
            if (address + 3 > kUniverseSize) {
                address = 0;
                ++universe;
            }
            const int a = address;
            address += 3;
            return a;
        };
        for (int i = 0; i < kFixtures; ++i) {
            const int a = next();
            CFixture* f = project.AddFixture(a, universe, i + 1, -1, QStringLiteral("Par %1").arg(i + 1), rgb,
                                             false, false, nullptr);
            f->m_position = QPoint(10 + (i % 32) * kCell, 10 + (i / 32) * kCell);
        }
        CMatrix* matrix = project.AddMatrix(rgb, 1, kMatrixSide, kMatrixSide, nullptr);
        matrix->m_position = QPoint(10, 10 + 17 * kCell);
        for (int i = 0; i < kMatrixSide * kMatrixSide; ++i) {
            const int a = next();
            CFixture* f = project.AddFixture(a, universe, 1000 + i, 1, QStringLiteral("Pixel %1").arg(i), rgb,
                                             false, false, nullptr);
            matrix->AddMember(f, QRect((i % kMatrixSide) * kCell, (i / kMatrixSide) * kCell, kCell, kCell));
        }
        for (size_t u = 0; u < project.m_computedLevels.size(); ++u)
            for (int c = 0; c < kUniverseSize; ++c)
                project.m_computedLevels[u][size_t(c)] = quint8((c * 37 + int(u) * 11) & 0xFF);
        wnd = std::make_unique<CFixturesWnd>(nullptr);
        view = wnd->GetView();
        view->SetSceneSize(10 + kMatrixSide * kCell + 10, 10 + 17 * kCell + kMatrixSide * kCell + 10);
        wnd->OnPlayStarted();
    }
    ~PlanShow() { g_project = nullptr; }

    CProject project;
    std::unique_ptr<CFixturesWnd> wnd;
    CFixturesView* view = nullptr;
};

void PaintFrames(benchmark::State& state, float zoom, const QSize& frame)
{
    PlanShow show;
    show.view->m_zoom = zoom;
    show.view->ApplyZoom();
    const QSize size = frame.isValid() ? frame : show.view->size();
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    const QRegion region(QRect(QPoint(0, 0), size));
    show.view->render(&image, QPoint(), region);   // the first paint builds fonts, pens and the background
    const long long before = AllocationCount();
    for (auto _ : state) {
        show.view->render(&image, QPoint(), region, QWidget::DrawChildren);
        benchmark::DoNotOptimize(image.constBits());
    }
    state.counters["symbols"] = kFixtures + kMatrixSide * kMatrixSide;
    state.counters["allocs/frame"] = double(AllocationCount() - before) / double(state.iterations());
    state.counters["width"] = size.width();
    state.counters["height"] = size.height();
}

void BM_PlanFrameZoom1WholePlan(benchmark::State& state)
{
    PaintFrames(state, 1.0f, QSize());
}

void BM_PlanFrameZoom3FullHdView(benchmark::State& state)
{
    PaintFrames(state, 3.0f, QSize(1920, 1080));
}

void BM_PlanFrameZoom3WholePlan(benchmark::State& state)
{
    PaintFrames(state, 3.0f, QSize());
}

// The tick's share: finding what changed since the last refresh, with
// nothing changed (a held step).
void BM_PlanRefreshCheck(benchmark::State& state)
{
    PlanShow show;
    show.view->RefreshLevels();
    const long long before = AllocationCount();
    for (auto _ : state)
        show.view->RefreshLevels();
    state.counters["allocs/refresh"] = double(AllocationCount() - before) / double(state.iterations());
}

// The wall, laid out as it hangs, in the fixtures window as the program
// shows it while playing.
struct WallPlan
{
    WallPlan()
    {
        BenchApplication();
        g_project = &project;
        project.InitUniverses(kWallUniverses);
        PatchPixelWall(project);
        project.m_view.m_sceneRect =
            QRect(0, 0, kWallPixelsPerUniverse * kWallPlanCell, kWallUniverses * kWallPlanCell);
        wnd = std::make_unique<CFixturesWnd>(nullptr);
        wnd->resize(1280, 800);
        wnd->show();
        wnd->OnPlayStarted();
        Tick();
    }
    ~WallPlan() { g_project = nullptr; }

    // One refresh period of the tick, and the repaint it asked for.
    void Tick(bool paint = true)
    {
        wnd->OnTick(1000);
        if (paint)
            QCoreApplication::processEvents();
    }
    // Every channel of the wall moves (a fade).
    void ChangeAll()
    {
        ++frame;
        for (UniverseBuffer& levels : project.m_computedLevels)
            std::memset(levels.data(), frame, size_t(kWallPixelsPerUniverse * 3));
    }

    CProject project;
    std::unique_ptr<CFixturesWnd> wnd;
    int frame = 0;
};

void WallRefresh(benchmark::State& state, bool changed, bool paint)
{
    WallPlan wall;
    const long long before = AllocationCount();
    for (auto _ : state) {
        if (changed)
            wall.ChangeAll();
        wall.Tick(paint);
    }
    state.counters["symbols"] = wall.wnd->GetView()->FixtureItemCount();
    state.counters["allocs/tick"] = double(AllocationCount() - before) / double(state.iterations());
}

void BM_WallRefreshTickNoneChanged(benchmark::State& state)
{
    WallRefresh(state, false, false);
}

void BM_WallRefreshTickAllChanged(benchmark::State& state)
{
    WallRefresh(state, true, false);
}

void BM_WallRefreshTickAllChangedWithPaint(benchmark::State& state)
{
    WallRefresh(state, true, true);
}

// Zoomed out as the fixtures window's zoom-out does, until the whole wall
// shows; every refresh repaints every symbol.
void BM_WallRefreshTickAllChangedWholePlanShown(benchmark::State& state)
{
    WallPlan wall;
    CFixturesView* view = wall.wnd->GetView();
    if (!ZoomOutToWholePlan(*wall.wnd)) {
        state.SkipWithError("the whole plan does not show");
        return;
    }
    wall.Tick();
    const long long before = AllocationCount();
    for (auto _ : state) {
        wall.ChangeAll();
        wall.Tick(true);
    }
    state.counters["symbols"] = view->FixtureItemCount();
    state.counters["zoom"] = double(view->m_zoom);
    state.counters["allocs/tick"] = double(AllocationCount() - before) / double(state.iterations());
}

// One paint of a part of the wall, every level changed (a fade over the
// whole wall): the paint visits only the symbols there, not the 10,880 of
// the plan.
void WallPaint(benchmark::State& state, const QRect& part)
{
    WallPlan wall;
    CFixturesView* view = wall.wnd->GetView();
    QImage image(part.size(), QImage::Format_ARGB32_Premultiplied);
    view->render(&image, QPoint(), QRegion(part));
    const long long before = AllocationCount();
    for (auto _ : state) {
        wall.ChangeAll();
        view->render(&image, QPoint(), QRegion(part));
        benchmark::DoNotOptimize(image.constBits());
    }
    state.counters["symbols"] = view->FixtureItemCount();
    state.counters["shown"] = (part.width() / kWallPlanCell) * (part.height() / kWallPlanCell);
    state.counters["allocs/paint"] = double(AllocationCount() - before) / double(state.iterations());
}

// What a 1280 x 800 window shows of it.
void BM_WallPaintVisiblePart(benchmark::State& state)
{
    WallPaint(state, QRect(0, 0, 1280, 800));
}

// A 100 x 60 corner (a few symbols whose levels changed).
void BM_WallPaintSmallPart(benchmark::State& state)
{
    WallPaint(state, QRect(400, 200, 100, 60));
}

} // namespace

BENCHMARK(BM_WallPaintVisiblePart)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WallPaintSmallPart)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WallRefreshTickNoneChanged)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WallRefreshTickAllChanged)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WallRefreshTickAllChangedWithPaint)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WallRefreshTickAllChangedWholePlanShown)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlanFrameZoom1WholePlan)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlanFrameZoom3FullHdView)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlanFrameZoom3WholePlan)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlanRefreshCheck)->Unit(benchmark::kMicrosecond);

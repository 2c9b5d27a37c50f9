// The Channels tab and the DMX levels window at full size: building the tab
// with its 512 faders over a patched universe, switching universes (every
// fader rebound and refilled), refreshing the faders when all 512 computed
// levels changed (as after each 25 ms tick while a show plays), painting the
// levels grid at 1920 x 1080 with every channel lit, and the tick's refresh
// of the levels grid with nothing or everything changed (heap allocations
// per call counted: 0 from this code; a changed grid costs Qt's own repaint
// request).
#include "ChannelTypes.h"
#include "ChannelsWnd.h"
#include "Channel.h"
#include "DMXLevelsDlg.h"
#include "Profile.h"
#include "Project.h"

#include "AllocationCounter.h"
#include "BenchProfile.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>

#include <memory>

namespace {

namespace CT = ChannelType;

// Universe 0: 64 eight-channel moving heads (16-bit pan/tilt, RGB, dimmer);
// universe 1: 170 RGB pixels. Every channel of both universes is patched.
struct Show
{
    CProject project;

    Show()
    {
        g_project = &project;
        project.InitUniverses(4);
        CProfile* head = MakeProfile(project, {{CT::Pan, 1}, {CT::Pan, 0, true}, {CT::Tilt, 3}, {CT::Tilt, 2, true},
                                               {CT::Red}, {CT::Green}, {CT::Blue}, {CT::Dimmer}});
        CProfile* pixel = MakeProfile(project, {{CT::Red}, {CT::Green}, {CT::Blue}});
        int id = 1;
        for (int a = 0; a + 8 <= kUniverseSize; a += 8)
            project.AddFixture(a, 0, id++, -1, QString(), head, false, false, nullptr);
        for (int a = 0; a + 3 <= kUniverseSize; a += 3)
            project.AddFixture(a, 1, id++, -1, QString(), pixel, false, false, nullptr);
        project.UpdateActiveUniverses(false);
    }
};

Show& TheShow()
{
    static int argc = 1;
    static char name[] = "ChannelsBench";
    static char* argv[] = {name, nullptr};
    if (qgetenv("QT_QPA_PLATFORM").isEmpty())
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication app(argc, argv);
    static Show show;
    return show;
}

void BM_ChannelsBuild(benchmark::State& state)
{
    TheShow();
    for (auto _ : state) {
        auto wnd = std::make_unique<CChannelsWnd>(nullptr);
        wnd->resize(1600, 300);
        wnd->Refresh();
        benchmark::DoNotOptimize(wnd.get());
        state.PauseTiming();
        wnd.reset();
        state.ResumeTiming();
    }
}

void BM_UniverseSwitch(benchmark::State& state)
{
    TheShow();
    CChannelsWnd wnd(nullptr);
    wnd.resize(1600, 300);
    wnd.Refresh();
    int universe = 0;
    for (auto _ : state) {
        universe ^= 1;
        wnd.OnUniverseChanged(universe);
    }
}

void BM_UpdateValuesAllChanged(benchmark::State& state)
{
    Show& show = TheShow();
    CChannelsWnd wnd(nullptr);
    wnd.resize(1600, 300);
    wnd.Refresh();
    UniverseBuffer& levels = show.project.m_computedLevels[0];
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        ++round;
        for (int c = 0; c < kUniverseSize; ++c)
            levels[size_t(c)] = quint8((c + round) % 256 == 0 ? 1 : (c + round) % 256);
        state.ResumeTiming();
        wnd.Strip()->UpdateValues();
    }
}

void FillOutput(Show& show, int round)
{
    UniverseBuffer& out = show.project.m_outputLevels[0];
    for (int c = 0; c < kUniverseSize; ++c)
        out[size_t(c)] = quint8(1 + (c * 7 + round) % 255);
}

void BM_DmxLevelsPaint1920x1080(benchmark::State& state)
{
    Show& show = TheShow();
    CDMXLevelsWnd grid;
    grid.resize(1920, 1080);
    FillOutput(show, 0);
    grid.UpdateLevels();
    QImage canvas(1920, 1080, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        grid.render(&canvas);
        benchmark::DoNotOptimize(canvas.constBits());
    }
}

// changed: every level differs from the last tick's; else nothing changed.
void BM_DmxLevelsTickRefresh(benchmark::State& state)
{
    const bool changed = state.range(0) != 0;
    Show& show = TheShow();
    CDMXLevelsWnd grid;
    grid.resize(1920, 1080);
    grid.show();
    QCoreApplication::processEvents();
    int round = 0;
    long long allocations = 0;
    for (auto _ : state) {
        state.PauseTiming();
        FillOutput(show, changed ? ++round : round);
        const long long before = AllocationCount();
        state.ResumeTiming();
        grid.UpdateLevels();
        state.PauseTiming();
        allocations += AllocationCount() - before;
        QCoreApplication::processEvents();   // the repaint the request asked for, outside the tick
        state.ResumeTiming();
    }
    state.counters["allocs_per_refresh"] =
        benchmark::Counter(double(allocations) / double(state.iterations()));
    state.counters["counted"] = AllocationsAreCounted() ? 1 : 0;
}

} // namespace

BENCHMARK(BM_ChannelsBuild)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_UniverseSwitch)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UpdateValuesAllChanged)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DmxLevelsPaint1920x1080)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DmxLevelsTickRefresh)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// One 25 ms main-window tick of a big show: the playback engine's Tick plus
// the output stage. 32 universes hold 6,000 fixtures: 500 moving heads with
// 16-bit pan and tilt (8 channels, every tenth with inverted pan), 3,300 RGB
// pixels and 2,200 single dimmers, 16,100 channels in all. In live mode one
// scene crossfades the whole patch while 20 programs crossfade their own
// slices on top, each step fade lasting the whole run; the variants turn the
// colour override or the black-out on, or toggle both every tick. Reported:
// time per tick, time per rendered channel and heap allocations per tick
// (counted by the global operator new below; must be 0).
#include "Channel.h"
#include "ChannelTypes.h"
#include "Fixture.h"
#include "Profile.h"
#include "Project.h"
#include "Scene.h"
#include "Step.h"
#include "StepFixture.h"

#include "AllocationCounter.h"
#include "BenchProfile.h"
#include "PixelWallShow.h"

#include <QGuiApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <malloc.h>
#include <memory>

namespace {

namespace CT = ChannelType;

constexpr int kUniverses = 32;
constexpr int kHeads = 500;
constexpr int kPixels = 3300;
constexpr int kDimmers = 2200;
constexpr int kPrograms = 20;
constexpr int kLongFade = 1000000000;   // ms: the fades outlast any run

// The show, built once and shared by every variant.
struct BigShow
{
    CProject project;
    int channels = 0;

    BigShow()
    {
        g_project = &project;
        project.InitUniverses(kUniverses);
        CProfile* head = MakeProfile(project, {{CT::Pan, 1}, {CT::Pan, 0, true}, {CT::Tilt, 3}, {CT::Tilt, 2, true},
                                               {CT::Dimmer}, {CT::Shutter}, {CT::ColorWheel}, {CT::GoboWheel}});
        CProfile* pixel = MakeProfile(project, {{CT::Red}, {CT::Green}, {CT::Blue}});
        CProfile* dimmer = MakeProfile(project, {{CT::Dimmer}});

        int universe = 0;
        int address = 0;
        int id = 1;
        auto patch = [&](CProfile* profile, int count, bool invertSome) {
            for (int i = 0; i < count; ++i) {
                const int n = profile->GetChannelCount();
                if (address + n > kUniverseSize) {
                    ++universe;
                    address = 0;
                }
                project.AddFixture(address, universe, id++, -1, QString(), profile, invertSome && i % 10 == 0,
                                   false, nullptr);
                address += n;
                channels += n;
            }
        };
        patch(head, kHeads, true);
        patch(pixel, kPixels, false);
        patch(dimmer, kDimmers, false);
        project.UpdateActiveUniverses(true);

        // The scene: every fixture, a held first step then a long fade.
        CScene* scene = project.NewScene(0, QStringLiteral("Big"));
        AddSteps(scene, project.m_patch, 1);
        // Programs: each a slice of pixels and the dimmers of a few heads.
        const int slice = kPixels / kPrograms;
        for (int p = 0; p < kPrograms; ++p) {
            CScene* program = project.NewProgram(p, QStringLiteral("P%1").arg(p));
            program->m_releaseProgram = 0;
            QList<CFixture*> fixtures = project.m_patch.mid(kHeads + p * slice, slice);
            fixtures += project.m_patch.mid(p * (kHeads / kPrograms), kHeads / kPrograms);
            AddSteps(program, fixtures, p + 2);
        }

        project.m_render.m_liveMode = 1;
        project.m_currentItem = scene;
        project.Play(false, true);
        for (CScene* program : qAsConst(project.m_programs)) {
            project.m_currentItem = program;
            project.Play(true, true);
        }
        // Into the long fades of the second steps.
        for (int i = 0; i < 4; ++i) {
            project.Tick(25);
            project.OutputUniverses();
        }
    }

    static void AddSteps(CScene* item, const QList<CFixture*>& fixtures, int seed)
    {
        for (int s = 0; s < 2; ++s) {
            auto* step = new CStep(item, false);
            step->m_fade = s == 0 ? 0 : kLongFade;
            step->m_hold = s == 0 ? 1 : 1000;
            for (CFixture* fixture : fixtures) {
                auto* record = new CStepFixture(fixture, item, false, false);
                for (int c = 0; c < record->m_channelCount; ++c)
                    record->SetChannel(c, (fixture->m_id * 7 + c * 31 + s * 101 + seed) & 255);
                step->m_fixtures.append(record);
            }
            item->m_steps.append(step);
        }
        item->UpdateDuration();
    }
};

// Profiles build their preset pictures, which need a GUI application.
void MakeApplication()
{
    static int argc = 1;
    static char name[] = "PlaybackBench";
    static char* argv[] = {name, nullptr};
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(argc, argv);
}

BigShow& Show()
{
    MakeApplication();
    static BigShow show;
    g_project = &show.project;
    return show;
}

enum Variant { kPlain, kColour, kBlackOut, kToggle };

void BM_TickBigShow(benchmark::State& state, Variant variant)
{
    BigShow& show = Show();
    CProject& project = show.project;
    project.m_render.m_colorOverride = variant == kColour;
    project.m_render.m_blackOut = variant == kBlackOut;
    project.m_render.m_red = 200;
    project.m_render.m_green = 40;
    project.m_render.m_blue = 90;
    bool on = false;

    const long long before = AllocationCount();
    for (auto _ : state) {
        if (variant == kToggle) {
            on = !on;
            project.m_render.m_colorOverride = on;
            project.m_render.m_blackOut = !on;
        }
        project.Tick(25);
        project.OutputUniverses();
        benchmark::DoNotOptimize(project.m_outputLevels[0][0]);
    }
    const long long allocations = AllocationCount() - before;

    if (!project.m_running || project.m_liveEntries.size() != kPrograms)
        state.SkipWithError("the show stopped playing");
    state.counters["allocs_per_tick"] = benchmark::Counter(double(allocations), benchmark::Counter::kAvgIterations);
    state.counters["per_channel"] = benchmark::Counter(
        double(show.channels), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["channels"] = show.channels;
    project.m_render.m_colorOverride = 0;
    project.m_render.m_blackOut = 0;
}

BENCHMARK_CAPTURE(BM_TickBigShow, 32universes_plain, kPlain)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_TickBigShow, 32universes_colour, kColour)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_TickBigShow, 32universes_blackout, kBlackOut)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_TickBigShow, 32universes_toggling, kToggle)->Unit(benchmark::kMicrosecond);

// Heap in use, blocks the allocator maps apart (a step's list of ten
// thousand records) included.
size_t HeapInUse()
{
    const struct mallinfo2 heap = mallinfo2();
    return heap.uordblks + heap.hblkhd;
}

// The pixel wall (PixelWallShow.h) played from the scenes list as a user
// starts it. Reported: time per tick (Tick plus the output stage),
// allocations per tick, and the heap the show's step records hold.
struct PixelShow
{
    CProject project;
    double recordsMiB = 0;

    PixelShow()
    {
        g_project = &project;
        project.InitUniverses(kWallUniverses);
        PatchPixelWall(project);
        const size_t before = HeapInUse();
        CScene* scene = AddWallScene(project);
        recordsMiB = double(HeapInUse() - before) / (1024.0 * 1024.0);
        project.m_currentItem = scene;
        project.Play(false, false);
    }
};

void BM_TickPixelWall(benchmark::State& state)
{
    MakeApplication();
    static PixelShow show;
    g_project = &show.project;
    CProject& project = show.project;
    const long long before = AllocationCount();
    for (auto _ : state) {
        project.Tick(25);
        project.OutputUniverses();
        benchmark::DoNotOptimize(project.m_outputLevels[0][0]);
    }
    const long long allocations = AllocationCount() - before;
    if (!project.m_running)
        state.SkipWithError("the show stopped playing");
    state.counters["allocs_per_tick"] = benchmark::Counter(double(allocations), benchmark::Counter::kAvgIterations);
    state.counters["records_MiB"] = show.recordsMiB;
}

BENCHMARK(BM_TickPixelWall)->Name("BM_TickPixelWall/64universes_plain")->Unit(benchmark::kMicrosecond);

// The wall saved and opened again, as the program plays it: its records lie
// where the file reader put them.
struct OpenedPixelShow
{
    CProject project;

    OpenedPixelShow()
    {
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("wall.dv2"));
        {
            CProject written;
            g_project = &written;
            written.InitUniverses(kWallUniverses);
            PatchPixelWall(written);
            AddWallScene(written);
            written.Save(path);
        }
        g_project = &project;
        project.InitUniverses(kWallUniverses);
        project.Open(path);
        project.m_currentItem = project.m_scenes.value(0);
        project.Play(false, false);
    }
};

// One new step of the wall each iteration (a tick of 100 ms crosses a whole
// step): its 10,880 records rendered into the crossfade target, one mix and
// the start levels of the next fade taken. The records come from main
// memory, as in the playing program; opened: the show as read from its file.
void BM_PixelWallNewStep(benchmark::State& state, bool fromFile)
{
    MakeApplication();
    CProject* previous = g_project;
    std::unique_ptr<PixelShow> built;
    std::unique_ptr<OpenedPixelShow> opened;
    if (fromFile)
        opened = std::make_unique<OpenedPixelShow>();
    else
        built = std::make_unique<PixelShow>();
    CProject& project = opened ? opened->project : built->project;
    // Between two steps the program paints and sends for 100 ms, and other
    // programs run: the records come from main memory, not from the cache.
    std::vector<char> elsewhere(size_t(64) << 20, 1);
    const long long before = AllocationCount();
    for (auto _ : state) {
        state.PauseTiming();
        for (size_t i = 0; i < elsewhere.size(); i += 64)
            elsewhere[i] = char(elsewhere[i] + 1);
        state.ResumeTiming();
        project.Tick(100);
        benchmark::DoNotOptimize(project.m_computedLevels[0][0]);
    }
    const long long allocations = AllocationCount() - before;
    if (!project.m_running)
        state.SkipWithError("the show stopped playing");
    state.counters["allocs_per_step"] = benchmark::Counter(double(allocations), benchmark::Counter::kAvgIterations);
    g_project = previous;
    state.counters["per_record"] = benchmark::Counter(double(kWallUniverses * kWallPixelsPerUniverse),
                                                      benchmark::Counter::kIsIterationInvariantRate
                                                          | benchmark::Counter::kInvert);
}

// One tick's mix of the wall inside a fade, the step already rendered.
void BM_PixelWallFadeMix(benchmark::State& state)
{
    MakeApplication();
    CProject* previous = g_project;
    PixelShow show;
    CProject& project = show.project;
    CPlayingScene* entry = project.m_playingEntry;
    const CStep* step = project.m_currentItem->m_currentStep;
    float ratio = 0.0f;
    for (auto _ : state) {
        ratio = ratio < 0.9f ? ratio + 0.1f : 0.05f;
        project.Crossfade(entry, step, ratio);
        benchmark::DoNotOptimize(project.m_computedLevels[0][0]);
    }
    state.counters["per_channel"] = benchmark::Counter(double(kWallUniverses * kWallPixelsPerUniverse * 3),
                                                       benchmark::Counter::kIsIterationInvariantRate
                                                           | benchmark::Counter::kInvert);
    g_project = previous;
}

BENCHMARK_CAPTURE(BM_PixelWallNewStep, 64universes, false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_PixelWallNewStep, 64universes_opened, true)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PixelWallFadeMix)->Name("BM_PixelWallFadeMix/64universes")->Unit(benchmark::kMicrosecond);

} // namespace

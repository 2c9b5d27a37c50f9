// Writing a full stand-alone image: 255 scenes of 100 steps rendered from a
// show of 4 universes into both memory universes of 512 channels, through the
// device manager to a simulated family-2 USB interface whose pauses and
// waits run on a fake clock. Reports steps written per second.
#include "SaMemoryWriter.h"

#include "Channel.h"
#include "ChannelTypes.h"
#include "DeviceManager.h"
#include "FakeLinkClock.h"
#include "Fixture.h"
#include "Profile.h"
#include "Project.h"
#include "Scene.h"
#include "SimulatedFtdi.h"
#include "Step.h"
#include "StepFixture.h"

#include <QGuiApplication>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// Together with kSteps this makes 255 × 100 = 25,500 steps per written image, the figure the rate
// counter at the end multiplies by the iteration count.
constexpr int kScenes = 255;
constexpr int kSteps = 100;
constexpr int kUniverses = 4;

// A writer host that shows nothing; the splash text's size goes through DoNotOptimize so the
// message is still built and its cost stays in the timing.
class CQuietHost : public CSaWriterHost
{
public:
    void ShowSplashMessage(const QString& text) override { benchmark::DoNotOptimize(text.size()); }
    void CloseSplash() override {}
    void ShowWarning(const QString&, const QString&) override {}
    void SetPageEnabled(bool) override {}
};

// One 512-channel fixture on each universe; every step holds all four.
void BuildShow(CProject& project)
{
    project.InitUniverses(kUniverses);
    auto* profile = new CProfile;
    for (int i = 0; i < kUniverseSize; ++i) {
        auto channel = std::make_unique<CChannel>();
        // Every fourth channel is a dimmer and the rest step from Red by i % 3: channel 4 is
        // Dimmer, channel 5 is Red + 2, channel 6 is Red + 0.
        channel->m_type = i % 4 == 0 ? ChannelType::Dimmer : ChannelType::Red + i % 3;
        profile->m_modes.front()->m_channels.push_back(std::move(channel));
    }
    profile->Relink();
    project.m_profiles.append(profile);
    QList<CFixture*> fixtures;
    for (int u = 0; u < kUniverses; ++u)
        fixtures.append(project.AddFixture(0, u, u + 1, -1, QStringLiteral("F%1").arg(u), profile, false, false,
                                           nullptr));
    for (int s = 0; s < kScenes; ++s) {
        CScene* scene = project.NewScene(s, QStringLiteral("Scene %1").arg(s));
        scene->m_memory = 1;
        for (int i = 0; i < kSteps; ++i) {
            auto* step = new CStep(scene, false);
            for (CFixture* fixture : fixtures) {
                auto* record = new CStepFixture(fixture, scene, false, false);
                // Levels differ by scene and step: scene 3, step 7 gets 10 in every channel; s + i
                // reaches 353, so the char conversion wraps.
                record->m_levels.fill(char(s + i), kUniverseSize);
                step->m_fixtures.append(record);
            }
            scene->m_steps.append(step);
        }
    }
}

void BM_WriteImage255x100Steps(benchmark::State& state)
{
    // Scenes and profiles hold pictures, which need a GUI application.
    static int argc = 1;
    static char name[] = "StandAloneBench";
    static char* argv[] = {name, nullptr};
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Static, so the application is built once for every run of the benchmark and outlives each
    // project.
    static QGuiApplication app(argc, argv);
    CProject project;
    BuildShow(project);
    CFakeLinkClock clock;
    CSimulatedFtdi ftdi(&clock);
    CSimulatedFtdi::Scope scope(ftdi);
    ftdi.AddInterface("BENCH", "Memory");
    CSimulatedMemory& memory = ftdi.Simulator(0).m_memory;
    // 32u << 20 is 33,554,432 bytes (32 MiB) of simulated memory.
    memory.SetCapacity(32u << 20);
    CDeviceManager manager;
    manager.SetClock(&clock);
    CUsbDevice* device = manager.ConnectUsbDevice(0, 0, 0x9321);
    if (!device) {
        state.SkipWithError("no simulated interface");
        return;
    }
    device->m_family = 2;
    device->m_hasSecondPort = true;
    device->EnableMemory();
    SaDeviceSettings& s = *device->m_saSettings;
    // Only universes 0 and 1 of the four are mapped to the two memory universes, each with all
    // kUniverseSize channels.
    s.m_ioConfig = 1;
    s.m_universe1 = 0;
    s.m_universe2 = 1;
    s.m_channelCount1 = kUniverseSize;
    s.m_channelCount2 = kUniverseSize;
    CQuietHost host;
    CSaMemoryWriter writer(manager, project, host);
    for (auto _ : state) {
        if (!writer.ApplyScenes())
            state.SkipWithError("write failed");
        // The checks run with the clock paused, so only ApplyScenes is timed.
        state.PauseTiming();
        if (memory.m_refused != 0 || memory.StepAt(kScenes, kSteps - 1, 2) == 0)
            state.SkipWithError("the image is incomplete");
        // The command log and the recorded sleeps are cleared so they do not grow from one
        // iteration to the next.
        ftdi.Simulator(0).m_commands.clear();
        clock.m_sleeps.clear();
        state.ResumeTiming();
    }
    // kIsRate divides by elapsed time, giving 25,500 × iterations steps per second.
    state.counters["steps/s"] =
        benchmark::Counter(double(kScenes * kSteps) * double(state.iterations()), benchmark::Counter::kIsRate);
}

} // namespace

// Three iterations: the whole image is written three times per run.
BENCHMARK(BM_WriteImage255x100Steps)->Unit(benchmark::kMillisecond)->Iterations(3);

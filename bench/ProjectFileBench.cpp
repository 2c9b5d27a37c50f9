// Saving and opening a big show in the compressed project kind: 32 universes,
// 6,000 fixtures (RGB pars and dimmers), 200 scenes and 200 programs of 150
// steps each (60,000 steps, 16 fixtures per step). Open replaces a show as
// big as itself, the worst case for memory, since the file is read aside
// before the old show goes. Reports time per save or open, file size and the
// process's peak resident memory.
#include "Channel.h"
#include "Fixture.h"
#include "Profile.h"
#include "Project.h"
#include "Scene.h"
#include "Step.h"
#include "StepFixture.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <sys/resource.h>

namespace {

constexpr int kUniverses = 32;
constexpr int kPars = 4000;          // 3 channels each
constexpr int kDimmers = 2000;       // 1 channel each
constexpr int kItemsPerKind = 200;   // scenes, and as many programs
constexpr int kStepsPerItem = 150;
constexpr int kFixturesPerStep = 16;

CProfile* MakeProfile(const QString& path, const QList<int>& types)
{
    auto* profile = new CProfile;
    profile->m_libraryPath = path;
    CMode& mode = *profile->m_modes.front();
    for (int type : types) {
        auto channel = std::make_unique<CChannel>();
        channel->m_type = type;
        channel->m_number = int(mode.m_channels.size());
        mode.m_channels.push_back(std::move(channel));
    }
    profile->Relink();
    return profile;
}

void BuildShow(CProject& p)
{
    CProfile* par = MakeProfile("Profiles/Par.dvp", {25, 26, 27});
    CProfile* dimmer = MakeProfile("Profiles/Dimmer.dvp", {7});
    p.m_profiles << par << dimmer;
    int universe = 0;
    int address = 0;
    for (int id = 1; id <= kPars + kDimmers; ++id) {
        CProfile* profile = id <= kPars ? par : dimmer;
        if (address + profile->GetChannelCount() > kUniverseSize) {
            ++universe;
            address = 0;
        }
        CFixture* f = p.AddFixture(address, universe, id, -1, QStringLiteral("F%1").arg(id), profile, false, false,
                                   nullptr);
        f->m_position = QPoint(id % 80 * 20, id / 80 * 20);
        address += profile->GetChannelCount();
    }
    for (int kind = 0; kind < 2; ++kind) {
        for (int i = 0; i < kItemsPerKind; ++i) {
            auto* item = new CScene(QStringLiteral("Item %1").arg(i), quint8(kind));
            (kind ? p.m_programs : p.m_scenes).append(item);
            const int first = (i * 37) % (kPars + kDimmers - 2 * kFixturesPerStep);
            for (int s = 0; s < kStepsPerItem; ++s) {
                auto* step = new CStep(item, false);
                step->m_fade = 40 * (s % 5);
                // Scenes change their fixtures every tenth step, programs never.
                const int shift = kind ? 0 : (s / 10) % 2 * kFixturesPerStep;
                for (int k = 0; k < kFixturesPerStep; ++k) {
                    CFixture* f = p.m_patch[first + shift + k];
                    auto* record = new CStepFixture(f, item, false, false);
                    for (int c = 0; c < record->m_levels.size(); ++c)
                        record->m_levels[c] = char((s * 7 + k * 13 + c * 31) & 0xFF);
                    step->m_fixtures.append(record);
                }
                item->m_steps.append(step);
            }
            if (kind)
                for (auto& mask : item->m_activationMasks)
                    mask.fill(1);
            item->UpdateDuration();
        }
    }
    p.UpdateActiveUniverses(true);
}

double PeakRssMiB()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0;   // kilobytes on Linux
}

struct BigShow
{
    BigShow()
    {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "bench";
        static char* argv[] = {name, nullptr};
        app = new QGuiApplication(argc, argv);
        project.InitUniverses(kUniverses);
        g_project = &project;
        BuildShow(project);
        path = dir.filePath("big.dv2");
    }

    QGuiApplication* app = nullptr;   // kept to the end of the run
    QTemporaryDir dir;
    QString path;
    CProject project;
};

BigShow& Show()
{
    static BigShow* show = new BigShow;
    return *show;
}

void BM_SaveBigShow(benchmark::State& state)
{
    BigShow& show = Show();
    for (auto _ : state)
        if (!show.project.Save(show.path))
            state.SkipWithError("save failed");
    state.counters["file_MiB"] = double(QFileInfo(show.path).size()) / (1024.0 * 1024.0);
    state.counters["steps"] = double(kItemsPerKind * 2 * kStepsPerItem);
    state.counters["peak_rss_MiB"] = PeakRssMiB();
}

void BM_OpenBigShow(benchmark::State& state)
{
    BigShow& show = Show();
    if (!QFileInfo::exists(show.path))
        show.project.Save(show.path);
    for (auto _ : state)
        if (!show.project.Open(show.path))
            state.SkipWithError("open failed");
    state.counters["fixtures"] = double(show.project.m_patch.size());
    state.counters["steps"] = double(kItemsPerKind * 2 * kStepsPerItem);
    state.counters["peak_rss_MiB"] = PeakRssMiB();
}

} // namespace

BENCHMARK(BM_SaveBigShow)->Name("BM_SaveBigShow/dv2/32universes")->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_OpenBigShow)->Name("BM_OpenBigShow/dv2/32universes")->Unit(benchmark::kMillisecond)->Iterations(3);

// Writing a generated matrix effect into a scene as Generate does: the
// longest matrix animation (Wave 2, 852 frames) on a 64-row, 32-column matrix
// of RGB fixtures, so each of the 852 new steps holds 2,048 fixture records
// and every record is looked up once per step. Reported: time per write,
// steps and records written, and the process's peak resident memory.
#include "Effect.h"
#include "EffectGenerator.h"
#include "EffectSteps.h"
#include "Fixture.h"
#include "Matrix.h"
#include "Project.h"
#include "Scene.h"
#include "Step.h"

#include "BenchProfile.h"

#include <QGuiApplication>

#include <benchmark/benchmark.h>

#include <sys/resource.h>

namespace {

constexpr int kRows = 64;
constexpr int kColumns = 32;
constexpr int kFixturesPerUniverse = kUniverseSize / 3;   // RGB fixtures

double PeakRssMiB()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0;   // kilobytes on Linux
}

// Scenes hold button pictures, which need the application object.
void EnsureApp()
{
    static int argc = 1;
    static char name[] = "EffectStepsBench";
    static char* argv[] = {name, nullptr};
    static QGuiApplication app(argc, argv);
}

void BM_GenerateMatrixSteps64x32(benchmark::State& state)
{
    EnsureApp();
    RegisterMatrixHooks();
    CProject project;
    const int cells = kRows * kColumns;
    project.InitUniverses(cells / kFixturesPerUniverse + 1);
    CProject* previous = g_project;
    g_project = &project;
    CProfile* rgb = MakeProfile(project, {{ChannelType::Red}, {ChannelType::Green}, {ChannelType::Blue}});
    CMatrix matrix(rgb, 1, kColumns, kRows, nullptr);
    std::vector<CFixture*> fixtures;
    for (int i = 0; i < cells; ++i) {
        CFixture* f = project.AddFixture(i % kFixturesPerUniverse * 3, i / kFixturesPerUniverse, i + 1, 1,
                                         QStringLiteral("P%1").arg(i + 1), rgb, false, false, nullptr);
        for (bool& beam : f->m_selectedBeams)
            beam = true;
        project.m_selectedFixtures.append(f);
        fixtures.push_back(f);
    }

    EffectGenerator gen;
    gen.SetTargetCount(cells);
    gen.SetTargets(fixtures, std::vector<int>(size_t(cells), 0));
    auto* effect = new CMatrixAnimEffect(kRows, kColumns, 120, false, false, false);
    effect->m_kind = 7;   // Wave 2
    effect->m_number = 10;
    effect->m_size = 64;
    effect->m_loop = true;
    gen.SetEffect(effect, EffectGenerator::kModeColor);
    gen.Regenerate();

    int written = 0;
    for (auto _ : state) {
        auto scene = std::make_unique<CScene>(QStringLiteral("Bench"), kSceneKind);
        written = WriteEffectSteps(project, scene.get(), gen, &matrix, 0);
        benchmark::DoNotOptimize(scene->m_steps.constFirst());
        state.PauseTiming();
        scene.reset();
        state.ResumeTiming();
    }
    state.counters["steps"] = written;
    state.counters["records/step"] = cells;
    state.counters["peak_rss_MiB"] = PeakRssMiB();
    g_project = previous;
}

} // namespace

BENCHMARK(BM_GenerateMatrixSteps64x32)->Unit(benchmark::kMillisecond)->Iterations(3);

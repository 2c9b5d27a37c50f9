// One frame of an effect editor's live preview, as the 25 ms tick runs it:
// the cross-fade of every target between two steps, the cell picture and the
// colours written into the fixtures' universe buffers; then the same frame
// painted on screen. A sequencer rainbow over a 32 x 64 matrix of RGB
// fixtures (2,048 cells) and over a line of 500 RGB fixtures. Reports the
// time and the allocations per frame.
#include "AllocationCounter.h"
#include "BenchApplication.h"
#include "BenchProfile.h"

#include "Effect.h"
#include "EffectGenerator.h"
#include "Fixture.h"
#include "MatrixPreviewWnd.h"
#include "Project.h"
#include "TrichroPreviewWnd.h"

#include <QApplication>
#include <QImage>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// n RGB fixtures packed into universes, a rainbow generated over them and a
// running preview of the given size (a grid when rows > 0).
struct PreviewShow
{
    PreviewShow(int n, int rows, int columns, QSize size)
    {
        BenchApplication();
        project.InitUniverses(16);
        g_project = &project;
        CProfile* rgb = MakeProfile(project, {{ChannelType::Red}, {ChannelType::Green}, {ChannelType::Blue}});
        std::vector<CFixture*> fixtures;
        for (int i = 0; i < n; ++i) {
            CFixture* f = project.AddFixture(3 * (i % 170), i / 170, i + 1, -1, QString(), rgb, false, false,
                                             nullptr);
            for (bool& beam : f->m_selectedBeams)
                beam = true;
            fixtures.push_back(f);
        }
        generator.SetTargetCount(n);
        generator.SetTargets(fixtures, std::vector<int>(size_t(n), 0));
        if (rows > 0)
            generator.SetMatrixSize(rows, columns);
        auto* effect = new CTrichroEffect(n, 120, false, false, false);
        effect->m_size = 40;
        generator.SetEffect(effect, EffectGenerator::kModeColor);
        generator.Regenerate();
        if (rows > 0)
            preview = std::make_unique<CMatrixPreviewWnd>(&generator, false);
        else
            preview = std::make_unique<CTrichroPreviewWnd>(&generator, false);
        preview->resize(size);
        preview->show();
        preview->m_interval = 120;
        preview->Start(true);
    }
    ~PreviewShow() { g_project = nullptr; }

    CProject project;
    EffectGenerator generator;
    std::unique_ptr<CTrichroPreviewWnd> preview;
};

void Frames(benchmark::State& state, PreviewShow& show, bool paint)
{
    QImage screen(show.preview->size(), QImage::Format_RGB32);
    const long long before = AllocationCount();
    for (auto _ : state) {
        show.preview->Tick(25);
        if (paint)
            show.preview->render(&screen);
        benchmark::DoNotOptimize(show.project.m_computedLevels[0][0]);
    }
    state.counters["allocs/frame"] = double(AllocationCount() - before) / double(state.iterations());
    state.counters["steps"] = show.generator.GetStepCount();
    state.counters["counted"] = AllocationsAreCounted() ? 1 : 0;
}

void BM_PreviewFrame_Matrix2048Cells(benchmark::State& state)
{
    PreviewShow show(2048, 32, 64, QSize(530, 280));
    Frames(state, show, state.range(0) != 0);
}
BENCHMARK(BM_PreviewFrame_Matrix2048Cells)->ArgName("painted")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_PreviewFrame_Line500Fixtures(benchmark::State& state)
{
    PreviewShow show(500, 0, 0, QSize(530, 20));
    Frames(state, show, state.range(0) != 0);
}
BENCHMARK(BM_PreviewFrame_Line500Fixtures)->ArgName("painted")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

} // namespace

// Saving and opening a big show in the compressed project kind: 32 universes,
// 6,000 fixtures (RGB pars and dimmers), 200 scenes and 200 programs of 150
// steps each (60,000 steps, 16 fixtures per step). Open replaces a show as
// big as itself, the worst case for memory, since the file is read aside
// before the old show goes. Reports time per save or open, file size, the
// peak resident memory of that benchmark alone, and after opening, the heap
// the show uses against what the allocator holds and the resident memory (a
// gap is memory the file or the replaced show left behind).
// Beside it, the biggest shape users make: a 64 x 32 pixel matrix of RGB
// pixels (2,048 fixtures on 13 universes) with four long effects, 2,200 steps
// naming every pixel (4.5 million step records). Its benchmarks report the
// memory an open or a save needs above what was resident before, against the
// records' own size.
#include "BigShows.h"
#include "ProcMemory.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <malloc.h>
#include <memory>

namespace {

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

// ------------------------------------------------ the pixel matrix show

struct MatrixShow
{
    MatrixShow()
    {
        Show();   // the application and its temporary folder
        path = Show().dir.filePath("matrix.dv2");
        CProject project;
        project.InitUniverses(kUniverses);
        CProject* previous = g_project;
        g_project = &project;
        BuildMatrixShow(project);
        project.Save(path);
        g_project = previous;
    }

    QString path;
};

MatrixShow& Matrix()
{
    static MatrixShow* show = new MatrixShow;
    return *show;
}

double RecordsMiB()
{
    return double(MatrixRecordCount()) * double(sizeof(CStepFixture)) / (1024.0 * 1024.0);
}

// Opened into an empty document, as the program opens the last show at
// start. Each open starts from a heap given back, so what was resident
// before is only the program itself.
void BM_OpenMatrixShow(benchmark::State& state)
{
    const QString path = Matrix().path;
    double added = 0.0;
    double peak = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        auto project = std::make_unique<CProject>();
        project->InitUniverses(kUniverses);
        malloc_trim(0);
        const double before = ProcMiB("VmRSS");
        ResetPeak();
        state.ResumeTiming();
        if (!project->Open(path))
            state.SkipWithError("open failed");
        state.PauseTiming();
        added = qMax(added, ProcMiB("VmHWM") - before);
        peak = qMax(peak, ProcMiB("VmHWM"));
        if (project->m_scenes.size() != int(sizeof kEffectSteps / sizeof kEffectSteps[0]))
            state.SkipWithError("the show did not come back whole");
        project.reset();
        state.ResumeTiming();
    }
    state.counters["records"] = double(MatrixRecordCount());
    state.counters["records_MiB"] = RecordsMiB();
    state.counters["peak_added_MiB"] = added;
    state.counters["peak_per_records"] = added / RecordsMiB();
    state.counters["peak_rss_MiB"] = peak;
    state.counters["file_MiB"] = double(QFileInfo(path).size()) / (1024.0 * 1024.0);
}

// Saved over the same file, with the show resident; the peak is what the
// save needs above it.
void BM_SaveMatrixShow(benchmark::State& state)
{
    const QString path = Matrix().path;
    CProject project;
    project.InitUniverses(kUniverses);
    CProject* previous = g_project;
    g_project = &project;
    BuildMatrixShow(project);
    double added = 0.0;
    double peak = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        malloc_trim(0);
        const double before = ProcMiB("VmRSS");
        ResetPeak();
        state.ResumeTiming();
        if (!project.Save(path))
            state.SkipWithError("save failed");
        state.PauseTiming();
        added = qMax(added, ProcMiB("VmHWM") - before);
        peak = qMax(peak, ProcMiB("VmHWM"));
        state.ResumeTiming();
    }
    g_project = previous;
    state.counters["records"] = double(MatrixRecordCount());
    state.counters["records_MiB"] = RecordsMiB();
    state.counters["peak_added_MiB"] = added;
    state.counters["peak_rss_MiB"] = peak;
    state.counters["file_MiB"] = double(QFileInfo(path).size()) / (1024.0 * 1024.0);
}

void BM_SaveBigShow(benchmark::State& state)
{
    BigShow& show = Show();
    ResetPeak();
    for (auto _ : state)
        if (!show.project.Save(show.path))
            state.SkipWithError("save failed");
    state.counters["file_MiB"] = double(QFileInfo(show.path).size()) / (1024.0 * 1024.0);
    state.counters["steps"] = double(kItemsPerKind * 2 * kStepsPerItem);
    state.counters["peak_rss_MiB"] = ProcMiB("VmHWM");
}

void BM_OpenBigShow(benchmark::State& state)
{
    BigShow& show = Show();
    if (!QFileInfo::exists(show.path))
        show.project.Save(show.path);
    ResetPeak();
    for (auto _ : state)
        if (!show.project.Open(show.path))
            state.SkipWithError("open failed");
    const struct mallinfo2 heap = mallinfo2();
    state.counters["heap_in_use_MiB"] = double(heap.uordblks + heap.hblkhd) / (1024.0 * 1024.0);
    state.counters["heap_held_MiB"] = double(heap.arena + heap.hblkhd) / (1024.0 * 1024.0);
    state.counters["rss_after_MiB"] = ProcMiB("VmRSS");
    state.counters["fixtures"] = double(show.project.m_patch.size());
    state.counters["steps"] = double(kItemsPerKind * 2 * kStepsPerItem);
    state.counters["peak_rss_MiB"] = ProcMiB("VmHWM");
}

} // namespace

BENCHMARK(BM_SaveBigShow)->Name("BM_SaveBigShow/dv2/32universes")->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_OpenBigShow)->Name("BM_OpenBigShow/dv2/32universes")->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_SaveMatrixShow)->Name("BM_SaveMatrixShow/dv2/64x32pixels")->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_OpenMatrixShow)->Name("BM_OpenMatrixShow/dv2/64x32pixels")->Unit(benchmark::kMillisecond)->Iterations(3);

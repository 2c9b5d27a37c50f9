// A show opened as a user opens it: File > Open in the main window, offscreen
// in a window of a full-HD screen's size, timed from the file dialog's answer
// (Return) until the event loop first waits with nothing left to do, the
// windows refilled, laid out and painted. Before each open the user has the
// sample show open with its first scene chosen, as after a first start, so the
// open also carries the chosen row over to the new show and fills its steps.
// The shows: the 64 x 32 pixel matrix with its 2,200 steps, the 60,000-step
// show (BigShows.h) and the sample show itself (opened over an untitled one).
// The matrix show is also reopened as a user reopens a show: a copy of it
// opened over the show itself, its first scene chosen and played.
// Counters: the first open of the process (its memory still fresh), the page
// faults and the CPU time (all threads, and the kernel's share) an open
// takes, the part after the Open command returned (layout and painting), and
// the peak resident memory.
#include "BenchApplication.h"
#include "BenchDialogs.h"
#include "BigShows.h"
#include "Orvane.h"
#include "ProcMemory.h"
#include "WindowRuns.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int kScreenWidth = 1920;
constexpr int kScreenHeight = 1080;
constexpr int kPlayMs = 200;   // the show played before it is reopened

// The show files, written once by the document.
struct ShowFiles
{
    ShowFiles()
    {
        BenchApplication();
        matrix = Write("matrix.dv2", BuildMatrixShow);
        big = Write("big.dv2", BuildShow);
        // The window only raises itself for a file it has open: the reopen
        // alternates between two copies.
        const QString copy = folder.filePath(QStringLiteral("matrix-copy.dv2"));
        if (!matrix.isEmpty() && QFile::copy(matrix, copy))
            matrixCopy = copy;
    }

    QString Write(const char* name, void (*build)(CProject&))
    {
        const QString path = folder.filePath(QLatin1String(name));
        CProject project;
        project.InitUniverses(kUniverses);
        CProject* previous = g_project;
        g_project = &project;
        build(project);
        const bool saved = project.Save(path);
        g_project = previous;
        return saved ? path : QString();
    }

    QTemporaryDir folder;
    QString matrix;
    QString big;
    QString matrixCopy;
    const QString sample = QStringLiteral(ORVANE_SOURCE_DIR "/Projects/Sample.dv2");
};

ShowFiles& Files()
{
    static ShowFiles* files = new ShowFiles;
    return *files;
}

struct OpenTimes
{
    double total = 0.0;   // ms, Return to idle
    double after = 0.0;   // ms, from the Open command's return to idle
    ProcessUsage used;    // by the open
};

// File > Open answered with path, then the event loop until it first idles.
OpenTimes OpenToIdle(Orvane& window, CBenchDialogs& dialogs, const QString& path)
{
    dialogs.m_openAnswer = path;
    OpenTimes times;
    QElapsedTimer clock;
    ProcessUsage before;
    qint64 returned = 0;
    RunUntilIdle([&] {
        before = ProcessUsage::Now();
        clock.start();
        window.Open();
        returned = clock.nsecsElapsed();
    });
    times.total = double(clock.nsecsElapsed()) / 1e6;
    times.after = times.total - double(returned) / 1e6;
    times.used = ProcessUsage::Now() - before;
    return times;
}

// What the user has open before the open measured.
enum class Before {
    Untitled,      // a new show
    SampleChosen,  // the sample show, its first scene chosen
    SamePlayed,    // a copy of the show opened, its first scene chosen and playing
};

void OpenInWindow(benchmark::State& state, const QString& show, Before before)
{
    if (show.isEmpty() || (before == Before::SamePlayed && Files().matrixCopy.isEmpty())) {
        state.SkipWithError("the show was not written");
        return;
    }
    QTemporaryDir programDir;
    {
        AppSettings settings(programDir.path());
        settings.m_universeCount = kUniverses;
        settings.m_reopenLastShow = false;
        settings.Write();
    }
    auto dialogs = std::make_shared<CBenchDialogs>();
    const OrvaneEnvironment environment = UnattendedEnvironment(programDir.path(), dialogs);
    auto window = std::make_unique<Orvane>(QString(), environment);
    window->resize(kScreenWidth, kScreenHeight);
    window->show();
    RunUntilIdle();

    // The reopen takes the show and its copy in turn, each over the other.
    QString next = show;
    if (before == Before::SamePlayed) {
        OpenToIdle(*window, *dialogs, Files().matrixCopy);
        next = Files().matrix;
    }
    double first = -1.0;
    double after = 0.0;
    double faults = 0.0;
    double cpu = 0.0;
    double kernel = 0.0;
    double peak = 0.0;
    for (auto _ : state) {
        bool ready = true;
        if (before == Before::SamePlayed) {
            ready = ChooseFirstScene(*window, kPlayMs);
        } else {
            window->New();
            RunUntilIdle();
            if (before == Before::SampleChosen) {
                OpenToIdle(*window, *dialogs, Files().sample);
                ready = ChooseFirstScene(*window);
            }
        }
        if (!ready) {
            state.SkipWithError("the show before has no scene to choose or play");
            break;
        }
        ResetPeak();
        const OpenTimes times = OpenToIdle(*window, *dialogs, next);
        state.SetIterationTime(times.total / 1000.0);
        if (first < 0.0)
            first = times.total;
        after += times.after;
        faults += double(times.used.faults);
        cpu += times.used.cpuMs;
        kernel += times.used.kernelMs;
        peak = qMax(peak, ProcMiB("VmHWM"));
        if (QFileInfo(window->CurrentFile()) != QFileInfo(next)) {
            state.SkipWithError("the show did not open");
            break;
        }
        if (before == Before::SamePlayed)
            next = next == Files().matrix ? Files().matrixCopy : Files().matrix;
    }
    const double opens = double(qMax<benchmark::IterationCount>(state.iterations(), 1));
    state.counters["first_open_ms"] = first;
    state.counters["after_open_ms"] = after / opens;
    state.counters["page_faults"] = faults / opens;
    state.counters["cpu_ms"] = cpu / opens;
    state.counters["kernel_cpu_ms"] = kernel / opens;
    state.counters["peak_rss_MiB"] = peak;
    state.counters["steps"] = 0.0;
    for (const QList<CScene*>* list : {&window->Project().m_scenes, &window->Project().m_programs})
        for (const CScene* item : *list)
            state.counters["steps"] += double(item->m_steps.size());
    if (!dialogs->m_warnings.isEmpty())
        state.SkipWithError(qPrintable(dialogs->m_warnings.join(QLatin1Char('\n'))));
}

void BM_OpenMatrixShowInWindow(benchmark::State& state)
{
    OpenInWindow(state, Files().matrix, Before::SampleChosen);
}

void BM_ReopenMatrixShowInWindow(benchmark::State& state)
{
    OpenInWindow(state, Files().matrix, Before::SamePlayed);
}

void BM_OpenBigShowInWindow(benchmark::State& state)
{
    OpenInWindow(state, Files().big, Before::SampleChosen);
}

void BM_OpenSampleShowInWindow(benchmark::State& state)
{
    OpenInWindow(state, Files().sample, Before::Untitled);
}

} // namespace

BENCHMARK(BM_OpenMatrixShowInWindow)
    ->Name("BM_OpenShowInWindow/64x32pixels")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);
BENCHMARK(BM_ReopenMatrixShowInWindow)
    ->Name("BM_OpenShowInWindow/64x32pixels-over-itself")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);
BENCHMARK(BM_OpenBigShowInWindow)
    ->Name("BM_OpenShowInWindow/60000steps")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK(BM_OpenSampleShowInWindow)
    ->Name("BM_OpenShowInWindow/sample")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);

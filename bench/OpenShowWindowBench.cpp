// A show opened as a user opens it: File > Open in the main window, offscreen
// in a window of a full-HD screen's size, timed from the file dialog's answer
// (Return) until the event loop first waits with nothing left to do, the
// windows refilled, laid out and painted. Before each open the user has the
// sample show open with its first scene chosen, as after a first start, so the
// open also carries the chosen row over to the new show and fills its steps.
// The shows: the 64 x 32 pixel matrix with its 2,200 steps, the 60,000-step
// show (BigShows.h) and the sample show itself (opened over an untitled one).
// Counters: the first open of the process (its memory still fresh), the page
// faults an open takes, the part after the Open command returned (layout and
// painting), and the peak resident memory.
#include "BenchApplication.h"
#include "BenchDialogs.h"
#include "BigShows.h"
#include "Orvane.h"
#include "ProcMemory.h"
#include "ScenesWnd.h"
#include "ShellSeams.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <functional>
#include <memory>

namespace {

constexpr int kScreenWidth = 1920;
constexpr int kScreenHeight = 1080;

// The show files, written once by the document.
struct ShowFiles
{
    ShowFiles()
    {
        BenchApplication();
        matrix = Write("matrix.dv2", BuildMatrixShow);
        big = Write("big.dv2", BuildShow);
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
    const QString sample = QStringLiteral(ORVANE_SOURCE_DIR "/Projects/Sample.dv2");
};

ShowFiles& Files()
{
    static ShowFiles* files = new ShowFiles;
    return *files;
}

long MinorFaults()
{
    struct rusage usage = {};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

// Runs what is given from the event loop, then the loop until it would wait
// with nothing to do: no posted or window-system event, no due timer. (Some
// dispatchers announce a wait before every round, idle or not.)
void RunUntilIdle(const std::function<void()>& first = {})
{
    QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
    bool started = !first;
    QEventLoop loop;
    QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, &loop, [&] {
        if (started && !dispatcher->hasPendingEvents())
            loop.quit();
    });
    if (first)
        QTimer::singleShot(0, &loop, [&] {
            first();
            started = true;
        });
    loop.exec();
}

struct OpenTimes
{
    double total = 0.0;   // ms, Return to idle
    double after = 0.0;   // ms, from the Open command's return to idle
    long faults = 0;
};

// File > Open answered with path, then the event loop until it first idles.
OpenTimes OpenToIdle(Orvane& window, CBenchDialogs& dialogs, const QString& path)
{
    dialogs.m_openAnswer = path;
    OpenTimes times;
    QElapsedTimer clock;
    long faults = 0;
    qint64 returned = 0;
    RunUntilIdle([&] {
        faults = MinorFaults();
        clock.start();
        window.Open();
        returned = clock.nsecsElapsed();
    });
    times.total = double(clock.nsecsElapsed()) / 1e6;
    times.after = times.total - double(returned) / 1e6;
    times.faults = MinorFaults() - faults;
    return times;
}

// The show the user had before, with its first scene chosen by a click.
void OpenSampleAndChooseScene(Orvane& window, CBenchDialogs& dialogs, benchmark::State& state)
{
    OpenToIdle(window, dialogs, Files().sample);
    QTableWidget* table = window.findChild<CScenesWnd*>()->findChild<QTableWidget*>();
    if (!table || table->rowCount() == 0) {
        state.SkipWithError("the sample show has no scene to choose");
        return;
    }
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, table->visualRect(table->model()->index(0, 0)).center());
    RunUntilIdle();
}

void OpenInWindow(benchmark::State& state, const QString& show, bool fromSample)
{
    if (show.isEmpty()) {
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
    OrvaneEnvironment environment;
    environment.m_programDir = programDir.path();
    environment.m_dialogs = dialogs;
    environment.m_startMidi = false;
    // Searches and polls go to loopback, where nothing answers.
    environment.m_wifiSearchDestination = QHostAddress(QStringLiteral("127.0.0.9"));
    environment.m_wifiLocalPort = 0;
    environment.m_artPollDestination = QHostAddress(QStringLiteral("127.0.0.9"));
    environment.m_artNetPort = 0;
    environment.m_localAddress = QStringLiteral("127.0.0.1");
    auto window = std::make_unique<Orvane>(QString(), environment);
    window->resize(kScreenWidth, kScreenHeight);
    window->show();
    RunUntilIdle();

    double first = -1.0;
    double after = 0.0;
    double faults = 0.0;
    double peak = 0.0;
    for (auto _ : state) {
        window->New();
        RunUntilIdle();
        if (fromSample)
            OpenSampleAndChooseScene(*window, *dialogs, state);
        ResetPeak();
        const OpenTimes times = OpenToIdle(*window, *dialogs, show);
        state.SetIterationTime(times.total / 1000.0);
        if (first < 0.0)
            first = times.total;
        after += times.after;
        faults += double(times.faults);
        peak = qMax(peak, ProcMiB("VmHWM"));
        if (QFileInfo(window->CurrentFile()) != QFileInfo(show))
            state.SkipWithError("the show did not open");
    }
    const double opens = double(state.iterations());
    state.counters["first_open_ms"] = first;
    state.counters["after_open_ms"] = after / opens;
    state.counters["page_faults"] = faults / opens;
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
    OpenInWindow(state, Files().matrix, true);
}

void BM_OpenBigShowInWindow(benchmark::State& state)
{
    OpenInWindow(state, Files().big, true);
}

void BM_OpenSampleShowInWindow(benchmark::State& state)
{
    OpenInWindow(state, Files().sample, false);
}

} // namespace

BENCHMARK(BM_OpenMatrixShowInWindow)
    ->Name("BM_OpenShowInWindow/64x32pixels")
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

// The tool-bar play clock as the 25 ms tick drives it: a new time per tick,
// with the events that follow (layout requests and the paint of what
// changed) run each time. The fixed
// clock widget only repaints itself; a text label sized by its text makes the
// tool bar lay itself out again. Reports allocations per tick.
#include "AllocationCounter.h"
#include "BenchApplication.h"
#include "TimeWidget.h"

#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QToolBar>
#include <benchmark/benchmark.h>

namespace {

constexpr int kTickMs = 25;

// A window with a tool bar like the main window's: icons, then the clock.
struct ClockWindow
{
    ClockWindow()
    {
        toolBar = window.addToolBar(QStringLiteral("Toolbar"));
        toolBar->setMovable(false);
        toolBar->setIconSize(QSize(32, 32));
        for (int i = 0; i < 6; ++i)
            toolBar->addAction(QString::number(i));
        window.resize(1280, 120);
    }
    QMainWindow window;
    QToolBar* toolBar = nullptr;
};

template <typename SetTime>
void RunTicks(benchmark::State& state, ClockWindow& shown, SetTime setTime)
{
    shown.window.show();
    QCoreApplication::processEvents();
    int ms = 0;
    const long long before = AllocationCount();
    for (auto _ : state) {
        ms += kTickMs;
        setTime(ms);
        // The layout requests and the paint of what changed.
        QCoreApplication::sendPostedEvents();
    }
    state.counters["allocs_per_tick"] =
        benchmark::Counter(double(AllocationCount() - before), benchmark::Counter::kAvgIterations);
}

void BM_ToolBarClock_FixedTimeWidget(benchmark::State& state)
{
    BenchApplication();
    ClockWindow shown;
    auto* clock = new CTimeWidget(shown.toolBar);
    clock->setFixedSize(160, 40);
    shown.toolBar->addWidget(clock);
    RunTicks(state, shown, [clock](int ms) { clock->SetTime(ms); });
}
BENCHMARK(BM_ToolBarClock_FixedTimeWidget);

// The former clock: a label whose text changes every tick.
void BM_ToolBarClock_LabelText(benchmark::State& state)
{
    BenchApplication();
    ClockWindow shown;
    auto* label = new QLabel(shown.toolBar);
    label->setMinimumSize(160, 40);
    shown.toolBar->addWidget(label);
    RunTicks(state, shown, [label](int ms) { label->setText(CTimeWidget::Text(ms)); });
}
BENCHMARK(BM_ToolBarClock_LabelText);

} // namespace

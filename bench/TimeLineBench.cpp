// One paint of the schedule time line with 255 memory scenes that repeat
// every hour, at each zoom level (year, month, day). Target: under 50 ms.
#include "BenchApplication.h"
#include "Project.h"
#include "SaTimeLine.h"
#include "TimeScaleCtrl.h"
#include "Scene.h"
#include "Step.h"

#include <QApplication>
#include <QPixmap>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// The application comes before any widget.
struct AppFirst
{
    AppFirst() { BenchApplication(); }
};

struct Show : AppFirst
{
    Show()
    {
        g_project = &project;
        for (int i = 0; i < 255; ++i) {
            CScene* s = project.NewScene(project.m_scenes.size(), QStringLiteral("Scene %1").arg(i + 1));
            auto* step = new CStep(s, false);
            step->m_hold = 10000;
            s->m_steps.append(step);
            s->UpdateDuration();
            s->m_memory = 1;
            s->m_loopCount = i % 2;   // half run until the next start
            CSaTrigger& t = s->m_schedule;
            t.m_scheduleEnabled = 1;
            t.m_fromDate = QDate(2012, 1, 1).addDays(i);   // long ago
            t.m_startTime = (i % 60) * 60000;
            t.m_repeat = 1;
            t.m_repeatTime = 3600000;
        }
        panel.resize(1280, 160);
        panel.Ruler()->SetDate(15, 6, 2026);
    }
    ~Show() { g_project = nullptr; }

    CProject project;
    CSaTimeLine panel;
};

void BM_TimeLinePaint(benchmark::State& state)
{
    static Show show;
    show.panel.Ruler()->SetZoomLevel(int(state.range(0)));
    QPixmap target(show.panel.Strip()->size());
    for (auto _ : state) {
        show.panel.Strip()->render(&target);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_TimeLinePaint)->Arg(2)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

} // namespace

// The live board at its largest: a full panel of 255 big buttons drawn with
// their infos, and the triggers of 255 scenes and 255 programs matched
// against one DMX input reading, as the 25 ms tick hands it over.
#include "AppSettings.h"
#include "BenchApplication.h"
#include "LiveButtonsWnd.h"
#include "LiveHost.h"
#include "LiveWnd.h"
#include "Project.h"
#include "Scene.h"

#include <QApplication>
#include <benchmark/benchmark.h>

namespace {

// Builds a host whose project holds 255 scenes and 255 programs, each given a key, a DMX trigger
// and a button, and points the global project and settings at it. Two benchmarks use that host:
// one repeatedly redraws the scene button panel, the other repeatedly calls the live board's DMX
// trigger handler with 0.
constexpr int kEntries = 255;

class BenchHost : public CLiveHost
{
public:
    BenchHost()
    {
        // The globals point at this host's members, so every widget built on them must be declared
        // after the host and destroyed before it.
        g_project = &project;
        g_settings = &settings;
        project.InitUniverses(4);
        for (bool program : {false, true}) {
            for (int i = 0; i < kEntries; ++i) {
                CScene* item = program ? project.NewProgram(i, QStringLiteral("Program %1").arg(i + 1))
                                       : project.NewScene(i, QStringLiteral("Scene %1").arg(i + 1));
                item->m_passDuration = 2000;   // playable
                item->m_sceneFade = 1500;
                item->m_loopCount = quint16(i % 3);
                CTrigger& trigger = item->m_trigger;
                // Keys repeat every 26 entries: entries 1 and 27 both get B.
                trigger.m_keyCode = Qt::Key_A + i % 26;
                trigger.m_keyText = QString(QChar('A' + i % 26));
                trigger.m_dmx.m_kind = 1;
                // Entry 5 listens on universe 1, channel 5; i stays below 255, so quint8 keeps it
                // whole.
                trigger.m_dmx.m_universe = quint8(i % 4);
                trigger.m_dmx.m_channel = quint8(i);
                trigger.m_dmx.m_text = QStringLiteral("C%1-127").arg(i + 1);
                item->m_schedule.m_button = i % 8;
            }
        }
        settings.m_liveButtonSize = 2;
        settings.m_buttonInfos = true;
    }
    ~BenchHost() override
    {
        g_project = nullptr;
        g_settings = nullptr;
    }

    CProject& LiveProject() override { return project; }
    AppSettings& LiveSettings() override { return settings; }
    bool IsLiveBoardOpen() const override { return true; }
    void SetShowModified() override {}
    void OnBoardClosed() override {}
    void CloseProgram() override {}
    QRect DesktopGeometry() const override { return QRect(0, 0, 1920, 1080); }
    void AdoptLevelsDialog(QWidget*, bool) override {}

    CProject project;
    AppSettings settings{QStringLiteral("/nonexistent")};
};

void RenderButtons(benchmark::State& state)
{
    // The application must exist before any widget is built.
    BenchApplication();
    BenchHost host;
    CLiveButtonsWnd panel(host, kSceneKind);
    panel.resize(1664, 108 * 32);   // eight big columns, 32 rows
    panel.Init();
    for (auto _ : state)
        panel.RenderButtons();
    // Counts the indexes the panel showed after its last render.
    state.counters["buttons"] = panel.ShownIndexes().size();
}
BENCHMARK(RenderButtons)->Unit(benchmark::kMillisecond);

void MatchTriggersPerDmxReading(benchmark::State& state)
{
    BenchApplication();
    BenchHost host;
    CLiveWnd board(host);
    for (auto _ : state)
        board.OnDmxTrigger(0);
    // A fixed total of scenes plus programs, not a count of matches.
    state.counters["entries"] = 2 * kEntries;
}
BENCHMARK(MatchTriggersPerDmxReading)->Unit(benchmark::kMicrosecond);

} // namespace

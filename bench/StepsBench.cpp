// The steps editor on long scenes: filling the steps table with 1,000 rows;
// Ctrl+A on 1,000 steps then one colour change of 200 selected RGB fixtures,
// written into every step; merging two 1,000-step scenes of 200 fixtures
// into a new scene. Times per operation.
#include "BenchApplication.h"
#include "Channel.h"
#include "ChannelTypes.h"
#include "Fixture.h"
#include "Profile.h"
#include "Project.h"
#include "Scene.h"
#include "ScenesWnd.h"
#include "Step.h"
#include "StepsWnd.h"

#include <QApplication>
#include <benchmark/benchmark.h>

#include <memory>

namespace {

namespace CT = ChannelType;

constexpr int kFixtures = 200;
constexpr int kSteps = 1000;

// 200 selected RGB fixtures and two scenes of 1,000 steps holding them all.
struct StepsShow
{
    CProject project;
    CScene* first = nullptr;
    CScene* second = nullptr;

    StepsShow()
    {
        BenchApplication();
        g_project = &project;
        project.InitUniverses(4);
        auto* profile = new CProfile;
        CMode& mode = *profile->m_modes.front();
        for (int type : {CT::Red, CT::Green, CT::Blue}) {
            auto channel = std::make_unique<CChannel>();
            channel->m_type = type;
            mode.m_channels.push_back(std::move(channel));
        }
        profile->Relink();
        project.m_profiles.append(profile);
        for (int i = 0; i < kFixtures; ++i) {
            CFixture* fixture = project.AddFixture((i * 3) % 510, (i * 3) / 510, i + 1, -1, QString(), profile,
                                                   false, false, nullptr);
            for (bool& beam : fixture->m_selectedBeams)
                beam = true;
            // The selection has to be filled before MakeScene, since the steps it builds take
            // their records from it.
            project.m_selectedFixtures.append(fixture);
        }
        project.UpdateActiveUniverses(true);
        // The first scene holds 4 s with no base fade; the second fades from 1 s and holds 2 s.
        first = MakeScene(0, 0, 4000);
        second = MakeScene(1, 1000, 2000);
    }
    ~StepsShow() { g_project = nullptr; }

    CScene* MakeScene(int index, int fade, int hold)
    {
        CScene* scene = project.NewScene(index, QStringLiteral("S%1").arg(index));
        for (int s = 0; s < kSteps; ++s) {
            auto* step = new CStep(scene, true);   // a record per selected fixture
            // Step 0 never fades; in the second scene step 1 fades 1,040 ms, step 2 1,080 ms, step
            // 3 back to 1,000 ms.
            step->m_fade = s == 0 ? 0 : fade + 40 * (s % 3);
            step->m_hold = hold;
            scene->m_steps.append(step);
        }
        // Called once after all 1,000 steps are in, not per step.
        scene->UpdateDuration();
        return scene;
    }
};

StepsShow& Show()
{
    // Built on first use and shared by all three benchmarks, so the show's setup is never timed.
    static StepsShow show;
    return show;
}

void BM_FillSteps(benchmark::State& state)
{
    StepsShow& show = Show();
    CStepsWnd window(false, nullptr, &show.project);
    // Set before any Fill, which takes its rows from the current item.
    show.project.m_currentItem = show.first;
    for (auto _ : state) {
        window.Fill(0);
        benchmark::DoNotOptimize(window.Table());
    }
    state.counters["rows"] = kSteps;
}
BENCHMARK(BM_FillSteps)->Unit(benchmark::kMillisecond);

void BM_SelectAllThenColour(benchmark::State& state)
{
    StepsShow& show = Show();
    CStepsWnd window(false, nullptr, &show.project);
    show.project.m_currentItem = show.first;
    window.Fill(0);
    int red = 0;
    for (auto _ : state) {
        // Refilling happens untimed; only the select-all key and the colour change are measured.
        state.PauseTiming();
        window.Fill(0);   // one step selected again
        state.ResumeTiming();
        window.HandleKey(Qt::Key_A, true);
        show.project.SetSelectionColor(red, 255 - red, 7, 0, false);
        // Wraps at 256, so each iteration writes a colour different from the last one.
        red = (red + 1) % 256;
    }
    // Read after the last iteration, from the first scene's selection left by Ctrl+A.
    state.counters["steps"] = show.first->m_selectedSteps.size();
}
BENCHMARK(BM_SelectAllThenColour)->Unit(benchmark::kMillisecond);

void BM_MergeTwoScenes(benchmark::State& state)
{
    StepsShow& show = Show();
    int steps = 0;
    for (auto _ : state) {
        // The merged scene is owned here; its destruction below runs with the clock paused, so
        // only the merge is timed.
        std::unique_ptr<CScene> merged(MergeSceneList({show.first, show.second}, QStringLiteral("Merged")));
        steps = merged->m_steps.size();
        state.PauseTiming();
        merged.reset();
        state.ResumeTiming();
    }
    // Step count of the last merge; every iteration merges the same two scenes.
    state.counters["merged steps"] = steps;
}
BENCHMARK(BM_MergeTwoScenes)->Unit(benchmark::kMillisecond);

} // namespace

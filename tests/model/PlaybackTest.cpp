#include "Project.h"

#include "ChannelTypes.h"
#include "PlaybackHarness.h"
#include "PlayingScene.h"
#include "Scene.h"
#include "Step.h"

#include <gtest/gtest.h>

namespace CT = ChannelType;

namespace {

QList<int> Repeat(int level, int count)
{
    QList<int> levels;
    for (int i = 0; i < count; ++i)
        levels << level;
    return levels;
}

// Four one-channel dimmers at channels 0..3 of universe 0, all watched.
class PlaybackTest : public ::testing::Test
{
protected:
    PlaybackTest() : m_play(m_show), m_project(m_show.project)
    {
        TestChannel channel(CT::Dimmer);
        channel.dimmerStart = 0;   // a dimmer the live level scales
        CProfile* dimmer = m_show.AddProfile({channel});
        for (int i = 0; i < 4; ++i) {
            m_dimmers << m_show.Patch(dimmer, 0, i, i + 1);
            m_play.Watch(0, i);
        }
        m_project.UpdateActiveUniverses(true);
    }

    // An item whose steps (fade, hold) set dimmer `channel` to their level.
    struct StepSpec { int fade; int hold; int level; };
    CScene* Item(bool program, const QString& name, int channel, const QList<StepSpec>& steps, int loops = 0)
    {
        CScene* item = program ? m_play.AddProgram(name, 0, loops) : m_play.AddScene(name, 0, loops);
        for (const StepSpec& s : steps)
            m_play.Set(m_play.AddStep(item, s.fade, s.hold), m_dimmers[channel], 0, s.level);
        return item;
    }
    void StartLive(CScene* item)
    {
        m_project.m_render.m_liveMode = 1;
        m_project.m_currentItem = item;
        ASSERT_TRUE(m_project.Play(item->IsProgram(), true));
    }
    void StartSingle(CScene* item)
    {
        m_project.m_currentItem = item;
        ASSERT_TRUE(m_project.Play(item->IsProgram(), false));
    }
    QStringList Calls(const QString& prefix) const
    {
        return m_show.host.m_calls.filter(prefix);
    }

    TestShow m_show;
    PlaybackHarness m_play;
    CProject& m_project;
    QList<CFixture*> m_dimmers;
};

TEST_F(PlaybackTest, LiveSpeedScalesTime)
{
    struct Case { int speed; int scaled; };
    for (const Case& c : {Case{0, 1}, {49, 24}, {50, 25}, {51, 32}, {100, 385}}) {
        m_project.m_render.m_liveSpeed = c.speed;
        EXPECT_EQ(m_project.ScaleBySpeed(25), c.scaled) << c.speed;
    }
    // A live entry's clock runs by the scaled time; single mode ignores the speed.
    for (const Case& c : {Case{0, 1}, {49, 24}, {50, 25}, {51, 32}, {100, 385}}) {
        for (bool live : {true, false}) {
            CScene* scene = Item(false, "S", 0, {{0, 100000, 9}});
            m_project.m_render.m_liveSpeed = c.speed;
            m_project.m_render.m_liveMode = live;
            m_project.m_currentItem = scene;
            ASSERT_TRUE(m_project.Play(false, live));
            m_play.Tick(25);
            EXPECT_EQ(scene->m_passTime, live ? c.scaled : 25) << c.speed << " live " << live;
        }
    }
}

// Times as long as a file may hold: the pass is counted up to the end of the
// play clock's range and ends there, in both modes, and a loop starts over.
TEST_F(PlaybackTest, PassLongerThanThePlayClockEndsAtItsRange)
{
    for (bool live : {false, true}) {
        // The third step would start past the range, at 2 x kMaxTimeMs + 1.
        CScene* scene = Item(false, "Long", 0, {{0, kMaxTimeMs, 10}, {0, kMaxTimeMs, 20}, {0, kMaxTimeMs, 30},
                                                {kMaxTimeMs, kMaxTimeMs, 40}});
        EXPECT_EQ(scene->m_passDuration, kMaxPassMs);
        EXPECT_EQ(scene->m_passDurationWithFade, kMaxPassMs);
        EXPECT_EQ(scene->GetStepStartTime(2), 2 * kMaxTimeMs);
        EXPECT_EQ(scene->GetStepStartTime(4), kMaxPassMs);
        if (live)
            StartLive(scene);
        else
            StartSingle(scene);
        scene->m_passTime = kMaxPassMs - 60;
        m_play.Tick(25);
        EXPECT_EQ(scene->m_stepIndex, 1) << live;
        m_play.Run(4, 25);
        EXPECT_EQ(scene->m_stepIndex, 0) << "the loop starts over; live " << live;
        EXPECT_LT(scene->m_passTime, 1000) << live;
        m_project.RequestStop(nullptr, true);
        m_project.ProcessStopRequests();
    }
}

TEST_F(PlaybackTest, FadeLooksOneQuantumAheadAndArrivesAt960Of1000)
{
    // Step 0 holds level 0 for 40 ms; step 1 fades to 255 in 1000 ms.
    CScene* scene = Item(false, "S", 0, {{0, 40, 0}, {1000, 1000, 255}});
    StartSingle(scene);
    m_play.Run(28, 40);
    // Ticks 1-2 render step 0; tick 2 moves to step 1 with 40 ms of it gone;
    // from tick 3 on, step 1 is rendered at (40 + elapsed in step) / 1000.
    QList<int> expected = {0, 0};
    for (int inStep = 40; inStep < 960; inStep += 40)
        expected << 255 * (40 + inStep) / 1000;
    expected << 255 << 255 << 255;
    EXPECT_EQ(m_play.Computed(), expected);
    EXPECT_EQ(m_play.Computed()[24], 244);   // 920 ms in: not there yet
    EXPECT_EQ(m_play.Output(), expected);
}

TEST_F(PlaybackTest, PlayClockShowsMultiplesOf40)
{
    StartSingle(Item(false, "S", 0, {{0, 300, 10}, {200, 300, 20}}));
    m_play.Run(40, 25);
    ASSERT_FALSE(m_show.host.m_playTimes.isEmpty());
    for (int shown : m_show.host.m_playTimes)
        EXPECT_EQ(shown % 40, 0) << shown;
    EXPECT_EQ(m_show.host.m_playTimes.mid(0, 4), QList<int>({0, 40, 40, 80}));
}

TEST_F(PlaybackTest, LoopsInSingleMode)
{
    // Two steps of 100 ms; ticks of 50 ms. A step change shows from the tick after.
    const QList<int> pass = {10, 10, 10, 20};
    struct Case { int loops; QList<int> levels; bool running; };
    for (const Case& c : {Case{0, pass + pass + pass, true},
                          {1, pass + Repeat(20, 8), false},
                          {2, pass + pass + Repeat(20, 4), false}}) {
        TestShow show;
        PlaybackHarness play(show);
        CFixture* dimmer = show.Patch(show.AddProfile({CT::Dimmer}), 0, 0, 1);
        show.project.UpdateActiveUniverses(false);
        CScene* scene = play.AddScene("S", 0, c.loops);
        play.Set(play.AddStep(scene, 0, 100), dimmer, 0, 10);
        play.Set(play.AddStep(scene, 0, 100), dimmer, 0, 20);
        play.Watch(0, 0);
        ASSERT_TRUE(show.project.Play(false, false));
        play.Run(12, 50);
        EXPECT_EQ(play.Computed(), c.levels) << c.loops;
        EXPECT_EQ(play.Output(), c.levels) << c.loops;
        EXPECT_EQ(bool(show.project.m_running), c.running) << c.loops;
        // Stopping everything leaves the last look and tells the main window once.
        EXPECT_EQ(show.host.m_calls.filter("OnPlayStopped").size(), c.running ? 0 : 1) << c.loops;
    }
}

TEST_F(PlaybackTest, LoopsInLiveModeStopOnlyTheEndedEntry)
{
    CScene* scene = Item(false, "S", 0, {{0, 100, 10}, {0, 100, 20}});
    CScene* once = Item(true, "Once", 1, {{0, 100, 30}, {0, 100, 40}}, 1);
    CScene* endless = Item(true, "Forever", 2, {{0, 100, 50}, {0, 100, 60}}, 0);
    StartLive(scene);
    StartLive(once);
    StartLive(endless);
    m_play.Run(8, 50);
    const QList<int> scenePass = {10, 10, 10, 20};
    EXPECT_EQ(m_play.Computed(0), scenePass + scenePass);
    EXPECT_EQ(m_play.Computed(1), QList<int>({30, 30, 30, 40, 0, 0, 0, 0}));
    EXPECT_EQ(m_play.Computed(2), QList<int>({50, 50, 50, 60, 50, 50, 50, 60}));
    EXPECT_EQ(Calls("OnLivePlayStopped"), QStringList({"OnLivePlayStopped program Once"}));
    EXPECT_TRUE(m_project.m_running);
    ASSERT_EQ(m_project.m_liveEntries.size(), 1);
    EXPECT_EQ(m_project.m_liveEntries[0]->m_scene, endless);
}

TEST_F(PlaybackTest, AutoJumpWinsOverTheJumpTarget)
{
    for (bool live : {false, true}) {
        TestShow show;
        PlaybackHarness play(show);
        CFixture* dimmer = show.Patch(show.AddProfile({CT::Dimmer}), 0, 0, 1);
        show.project.UpdateActiveUniverses(false);
        CScene* scenes[3];
        for (int i = 0; i < 3; ++i) {
            scenes[i] = play.AddScene(QString("S%1").arg(i), 0, 1);
            play.Set(play.AddStep(scenes[i], 0, 100), dimmer, 0, 10 * (i + 1));
        }
        scenes[0]->m_autoJump = 1;
        scenes[0]->m_jumpTarget = scenes[2];
        scenes[1]->m_jumpTarget = scenes[2];
        play.Watch(0, 0);
        show.project.m_render.m_liveMode = live;
        show.project.m_currentItem = scenes[0];
        ASSERT_TRUE(show.project.Play(false, live));
        play.Run(10, 50);
        // S0 for its pass, then S1 (next in the list), then S1's own jump
        // target S2, which ends: single mode stops all and keeps the look,
        // live mode stops the last entry and clears.
        EXPECT_EQ(play.Computed(), QList<int>({10, 10, 10, 20, 20, 20, 30, 30, 30, live ? 0 : 30}))
            << "live " << live;
        EXPECT_EQ(show.host.m_calls.filter("OnLivePlayStarted"),
                  QStringList({"OnLivePlayStarted scene S0>S1", "OnLivePlayStarted scene S1>S2"}))
            << "live " << live;
        EXPECT_EQ(show.host.m_calls.filter("SelectCurrentScene").size(), live ? 0 : 2);
        EXPECT_EQ(show.project.m_currentItem, scenes[2]);
    }
}

TEST_F(PlaybackTest, NextAndPreviousWrapAndLiveSkipsWhatTheBoardCannotPlay)
{
    CScene* a = Item(false, "A", 0, {{0, 100000, 1}});
    CScene* b = Item(false, "B", 0, {{0, 100000, 2}});
    CScene* c = m_play.AddScene("C");   // no steps: not playable
    CScene* d = Item(false, "D", 0, {{0, 100000, 4}});
    b->m_live = 0;
    struct Case { CScene* from; bool next; bool live; int level; };
    for (const Case& k : {Case{d, true, false, 1}, {a, false, false, 4}, {a, true, false, 2},
                          {a, true, true, 4}, {d, false, true, 1}, {d, true, true, 1}}) {
        m_project.m_render.m_liveMode = k.live;
        m_project.m_currentItem = k.from;
        ASSERT_TRUE(m_project.Play(false, k.live));
        if (k.next)
            m_project.PlayNextScene(k.from, false, k.live);
        else
            m_project.PlayPreviousScene(k.from, false, k.live);
        m_play.Tick(25);
        EXPECT_EQ(m_play.LastComputed()[0], k.level) << k.from->m_name.toStdString() << k.next << k.live;
    }
    EXPECT_FALSE(c->CanPlay());
}

TEST_F(PlaybackTest, LiveTurnWithoutPlayableCandidateKeepsTheCurrentItem)
{
    CScene* a = Item(false, "A", 0, {{0, 100000, 1}});
    CScene* b = Item(false, "B", 0, {{0, 100000, 2}});
    CScene* other = Item(false, "Other", 0, {{0, 100000, 7}});
    StartLive(other);
    for (CScene* scene : {a, b, other})
        scene->m_live = 0;
    m_project.m_currentItem = a;
    // Neither A nor B may play live: the unchanged current item (A, not live)
    // turns the switch into a stop of A, the scene asked about.
    m_project.PlayNextScene(a, false, true);
    EXPECT_EQ(m_project.m_currentItem, a);
    EXPECT_EQ(m_project.m_stopRequests, QList<CScene*>({a}));
}

TEST_F(PlaybackTest, ReleaseFlagStopsProgramsSharingAChannel)
{
    for (bool release : {true, false}) {
        TestShow show;
        PlaybackHarness play(show);
        CProfile* dimmer = show.AddProfile({CT::Dimmer});
        CFixture* x = show.Patch(dimmer, 0, 0, 1);
        CFixture* y = show.Patch(dimmer, 0, 1, 2);
        show.project.UpdateActiveUniverses(false);
        CScene* first = play.AddProgram("First");
        CStep* firstStep = play.AddStep(first, 0, 100000);
        play.Set(firstStep, x, 0, 11);
        play.Set(firstStep, y, 0, 12);
        CScene* second = play.AddProgram("Second");
        play.Set(play.AddStep(second, 0, 100000), y, 0, 22);
        second->m_releaseProgram = release;
        play.Watch(0, 0);
        play.Watch(0, 1);
        show.project.m_render.m_liveMode = 1;
        for (CScene* program : {first, second}) {
            show.project.m_currentItem = program;
            ASSERT_TRUE(show.project.Play(true, true));
        }
        play.Run(2, 25);
        // The release is queued by the start, so the next tick drops the first program.
        EXPECT_EQ(play.Computed(0), release ? QList<int>({0, 0}) : QList<int>({11, 11})) << release;
        EXPECT_EQ(play.Computed(1), QList<int>({22, 22})) << release;
        EXPECT_EQ(show.project.m_liveEntries.size(), release ? 1 : 2);
    }
}

TEST_F(PlaybackTest, RestartingAReleasingProgramKeepsItsNewEntry)
{
    CProject& project = m_show.project;
    CScene* program = Item(true, "P", 0, {{0, 100000, 50}});
    // The program also owns a channel of universe 1, so it overlaps itself in two universes.
    program->SetActivated(1, 9, true);
    StartLive(program);
    StartLive(program);
    m_play.Run(2, 25);
    ASSERT_EQ(project.m_liveEntries.size(), 1);
    EXPECT_EQ(m_play.Computed(0), QList<int>({50, 50}));
}

TEST_F(PlaybackTest, StoppingTheLastLiveEntryClearsButStoppingAllKeepsTheLook)
{
    CScene* scene = Item(false, "S", 0, {{0, 100000, 10}});
    CScene* program = Item(true, "P", 1, {{0, 100000, 20}});
    StartLive(scene);
    StartLive(program);
    m_play.Tick(25);
    m_project.RequestStop(scene, false);
    m_play.Tick(25);
    m_project.RequestStop(program, false);
    m_play.Tick(25);
    EXPECT_EQ(m_play.Computed(0), QList<int>({10, 0, 0}));
    EXPECT_EQ(m_play.Computed(1), QList<int>({20, 20, 0}));
    EXPECT_FALSE(m_project.m_running);
    EXPECT_EQ(Calls("OnLivePlayStopped"),
              QStringList({"OnLivePlayStopped scene S", "OnLivePlayStopped program P"}));

    StartLive(scene);
    StartLive(program);
    m_play.ClearRows();
    m_play.Tick(25);
    m_project.RequestStop(nullptr, true);
    m_play.Tick(25);
    EXPECT_EQ(m_play.Computed(0), QList<int>({10, 10}));
    EXPECT_EQ(m_play.Computed(1), QList<int>({20, 20}));
    EXPECT_FALSE(m_project.m_running);
    EXPECT_TRUE(m_project.m_liveEntries.isEmpty());
    EXPECT_EQ(m_project.m_playingEntry, nullptr);
}

TEST_F(PlaybackTest, EndedEntryReplacedWhileSteppedKeepsTheWalkWhole)
{
    // Live programs: A auto-jumps to B after one pass while C, after A in the
    // list, must still be stepped in that very tick.
    CScene* a = Item(true, "A", 0, {{0, 50, 10}}, 1);
    CScene* b = Item(true, "B", 1, {{0, 100000, 20}});
    CScene* c = Item(true, "C", 2, {{0, 50, 30}, {0, 50, 31}});
    a->m_autoJump = 1;
    CScene* scene = Item(false, "S", 3, {{0, 25, 40}}, 1);   // the main entry ends and jumps too
    scene->m_jumpTarget = Item(false, "T", 3, {{0, 100000, 41}});
    StartLive(scene);
    StartLive(a);
    StartLive(c);
    m_play.Run(6, 25);
    EXPECT_EQ(m_play.Computed(0), QList<int>({10, 10, 10, 10, 0, 0}));
    EXPECT_EQ(m_play.Computed(1), QList<int>({0, 0, 0, 0, 20, 20}));
    EXPECT_EQ(m_play.Computed(2), QList<int>({30, 30, 30, 31, 31, 30}));   // stepped in A's last tick too
    EXPECT_EQ(m_play.Computed(3), QList<int>({40, 40, 41, 41, 41, 41}));
    ASSERT_EQ(m_project.m_liveEntries.size(), 2);
    EXPECT_EQ(m_project.m_liveEntries[0]->m_scene, c);
    EXPECT_EQ(m_project.m_liveEntries[1]->m_scene, b);
}

TEST_F(PlaybackTest, NegativeElapsedTimeNeverWrapsLevels)
{
    CScene* scene = Item(false, "S", 0, {{0, 40, 100}, {1000, 1000, 200}});
    StartSingle(scene);
    m_play.Run(3, 40);
    m_play.Tick(-5000);
    m_play.Tick(-5000);
    m_play.Tick(40);
    // Before the negative ticks the fade stood at 0.08 and 0.12; after them
    // its ratio is below 0, which holds the start level.
    EXPECT_EQ(m_play.Computed(), QList<int>({100, 100, 108, 112, 100, 100}));
}

TEST_F(PlaybackTest, SceneCrossFadeStartsFromTheCurrentLook)
{
    StartLive(Item(false, "A", 0, {{0, 100000, 200}}));
    m_play.Tick(40);
    CScene* b = Item(false, "B", 0, {{0, 100000, 0}});
    b->m_sceneFade = 400;
    StartLive(b);
    m_play.Run(10, 40);
    const QList<int> levels = m_play.Computed();
    EXPECT_EQ(levels.first(), 200);
    for (int i = 1; i < levels.size(); ++i)
        EXPECT_LT(levels[i], levels[i - 1]) << i;
    EXPECT_EQ(levels.last(), 0);
    EXPECT_LE(levels[5], 100);   // half-way in ratio, one quantum ahead
    EXPECT_GT(levels[5], 60);
}

TEST_F(PlaybackTest, SingleModeSwitchFollowsInTheEditorsAndSteps)
{
    m_show.host.m_playSteps = true;
    m_show.host.m_programsSide = true;
    CScene* a = Item(true, "A", 0, {{0, 50, 1}, {0, 50, 2}}, 1);
    Item(true, "B", 0, {{0, 100000, 3}});
    a->m_autoJump = 1;
    StartSingle(a);
    EXPECT_EQ(m_show.host.m_calls.last(), "OnPlayStarted program 0");
    m_play.Run(6, 25);
    EXPECT_EQ(m_play.Computed(), QList<int>({1, 1, 1, 2, 2, 3}));
    EXPECT_TRUE(Calls("SelectCurrentStep programs").size() >= 1);
    EXPECT_EQ(Calls("SelectCurrentProgram").size(), 1);
}

TEST_F(PlaybackTest, EditorRendersNothingWhilePlaybackRuns)
{
    CScene* scene = Item(false, "S", 0, {{0, 100000, 10}, {0, 100000, 99}});
    StartSingle(scene);
    m_play.Tick(25);
    scene->m_currentStep = scene->m_steps[1];   // the editor selects another step
    m_project.RenderCurrentStep(true);
    EXPECT_EQ(m_project.m_computedLevels[0][0], 10);
    EXPECT_TRUE(Calls("RefreshFixtureLevels").isEmpty());

    m_project.RequestStop(nullptr, false);
    m_play.Tick(25);
    m_project.RenderCurrentStep(true);
    EXPECT_EQ(m_project.m_computedLevels[0][0], 99);
    EXPECT_EQ(Calls("RefreshFixtureLevels").size(), 1);
}

TEST_F(PlaybackTest, RebaseFadesRestartsRunningFadesFromThePreviousStep)
{
    CScene* scene = Item(false, "S", 0, {{0, 40, 100}, {1000, 1000, 200}});
    StartSingle(scene);
    m_play.Run(4, 40);
    m_project.m_render.m_liveMode = 1;
    m_project.m_render.m_liveLevel = 0;   // the previous step at live level 0
    m_project.RebaseFades();
    EXPECT_EQ(m_project.m_playingEntry->m_previousLevels[0][0], 0);
}

} // namespace

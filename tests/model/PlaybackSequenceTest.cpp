// Whole-show level sequences, tick by tick, while the things that change a
// step's rendering change under it: live level and speed mid-step, the step
// edited while it plays, black-out and colour override toggled across step
// changes. Each sequence (computed and output levels of every universe, every
// tick) is held against its fingerprint as the straightforward engine (every
// step rendered afresh on every tick) produced it, so any shortcut the tick
// takes must give the same bytes.
#include "Project.h"

#include "ChannelTypes.h"
#include "Fixture.h"
#include "PlaybackHarness.h"
#include "Scene.h"
#include "Step.h"
#include "StepFixture.h"

#include <QCryptographicHash>
#include <QSet>

#include <functional>
#include <map>
#include <string>

#include <gtest/gtest.h>

namespace CT = ChannelType;

namespace {

constexpr int kUniverses = 2;
constexpr int kTicks = 48;

// Two universes: RGB pixels, 16-bit moving heads with a dimmer, CMY washes
// and a free channel, played by a three-step scene and a program on top.
class SequenceShow
{
public:
    // keep: the engine keeps each step's rendering between ticks (as shipped);
    // else it renders afresh every tick.
    explicit SequenceShow(bool keep) : m_show(kUniverses), m_play(m_show), m_project(m_show.project)
    {
        m_project.m_keepRenderedSteps = keep;
        CProfile* pixel = m_show.AddProfile({CT::Red, CT::Green, CT::Blue});
        TestChannel dimmer(CT::Dimmer);
        dimmer.dimmerStart = 0;
        CProfile* head = m_show.AddProfile({TestChannel(CT::Pan, 1, false), TestChannel(CT::Pan, 0, true),
                                            TestChannel(CT::Tilt, 3, false), TestChannel(CT::Tilt, 2, true),
                                            dimmer, CT::Red, CT::Green, CT::Blue, CT::White});
        CProfile* wash = m_show.AddProfile({CT::Cyan, CT::Magenta, CT::Yellow, dimmer});
        int id = 1;
        for (int u = 0; u < kUniverses; ++u) {
            for (int p = 0; p < 12; ++p)
                m_fixtures << m_show.Patch(pixel, u, p * 3, id++);
            for (int h = 0; h < 3; ++h)
                m_fixtures << m_show.Patch(head, u, 100 + h * 9, id++);
            for (int w = 0; w < 2; ++w)
                m_fixtures << m_show.Patch(wash, u, 200 + w * 4, id++);
        }
        m_free = m_project.GetFreeChannel(1, 300);
        m_project.UpdateActiveUniverses(true);

        m_scene = m_play.AddScene("Scene");
        const int times[3][2] = {{100, 50}, {0, 75}, {75, 25}};
        for (int s = 0; s < 3; ++s) {
            CStep* step = m_play.AddStep(m_scene, times[s][0], times[s][1]);
            for (CFixture* f : qAsConst(m_fixtures))
                for (int c = 0; c < f->GetChannelCount(); ++c)
                    m_play.Set(step, f, c, (f->m_id * 37 + c * 71 + s * 113) & 255);
            m_play.Set(step, m_free, 0, 60 * s + 20);
        }
        m_program = m_play.AddProgram("Program");
        const int programTimes[2][2] = {{50, 50}, {125, 0}};
        for (int s = 0; s < 2; ++s) {
            CStep* step = m_play.AddStep(m_program, programTimes[s][0], programTimes[s][1]);
            m_play.Set(step, m_fixtures[2], 1, 40 + 150 * s);
            m_play.Set(step, m_fixtures[13], 4, 200 - 90 * s);   // a head's dimmer
            m_play.Set(step, m_fixtures[13], 5, 30 + 100 * s);
        }
        m_scene->UpdateDuration();
        m_program->UpdateDuration();
    }

    void StartLive()
    {
        m_project.m_render.m_liveMode = 1;
        m_project.m_currentItem = m_scene;
        EXPECT_TRUE(m_project.Play(false, true));
        m_project.m_currentItem = m_program;
        EXPECT_TRUE(m_project.Play(true, true));
    }

    void StartSingle()
    {
        m_project.m_currentItem = m_scene;
        EXPECT_TRUE(m_project.Play(false, false));
    }

    // Plays kTicks ticks of 25 ms, running the events of a tick before it;
    // the fingerprint of every computed and output byte, in tick order.
    std::string Play(const std::map<int, std::function<void()>>& events)
    {
        QCryptographicHash hash(QCryptographicHash::Sha1);
        QSet<QByteArray> distinct;
        for (int t = 0; t < kTicks; ++t) {
            const auto event = events.find(t);
            if (event != events.end())
                event->second();
            m_play.Tick(25);
            QByteArray tick;
            for (int u = 0; u < kUniverses; ++u) {
                tick.append(reinterpret_cast<const char*>(m_project.m_computedLevels[size_t(u)].data()), kUniverseSize);
                tick.append(reinterpret_cast<const char*>(m_project.m_outputLevels[size_t(u)].data()), kUniverseSize);
            }
            hash.addData(tick);
            distinct.insert(tick);
        }
        // A sequence that never moves would prove nothing.
        EXPECT_GT(distinct.size(), kTicks / 3);
        return hash.result().toHex().toStdString();
    }

    CStep* Step(CScene* item, int index) const { return item->m_steps[index]; }

    TestShow m_show;
    PlaybackHarness m_play;
    CProject& m_project;
    QList<CFixture*> m_fixtures;
    CFixture* m_free = nullptr;
    CScene* m_scene = nullptr;
    CScene* m_program = nullptr;
};

using Events = std::map<int, std::function<void()>>;

// Plays the case once with kept renderings and once with fresh ones; both
// must give the sequence recorded from the fresh-rendering engine.
void ExpectSequence(const std::function<Events(SequenceShow&)>& start, const std::string& expected)
{
    for (bool keep : {true, false}) {
        SequenceShow show(keep);
        const Events events = start(show);
        EXPECT_EQ(show.Play(events), expected) << (keep ? "kept renderings" : "fresh renderings");
    }
}

TEST(PlaybackSequenceTest, LiveParametersChangeMidStep)
{
    ExpectSequence(
        [](SequenceShow& show) {
            show.StartLive();
            CRenderParams& r = show.m_project.m_render;
            return Events{
                {3, [&r] { r.m_liveLevel = 80; }},
                {5, [&r] { r.m_liveLevel = 100; }},
                {7, [&r] { r.m_liveLevel = 20; }},
                {9, [&r] { r.m_liveSpeed = 70; }},
                {12, [&r] { r.m_liveLevel = 0; }},
                {14, [&r] { r.m_liveSpeed = 30; }},
                {17, [&r] { r.m_liveLevel = 50; }},
                {20, [&r] { r.m_beamOn = 1; }},
                {23, [&r] { r.m_liveLevel = 65; }},
                {24, [&r] { r.m_beamOn = 0; }},
                {30, [&r] { r.m_liveSpeed = 50; }},
                {33, [&r] { r.m_liveLevel = 35; }},
            };
        },
        "c1edd2f6f06ed1d28cfd587e919dd882cca99e36");
}

TEST(PlaybackSequenceTest, StepEditedWhileItPlays)
{
    ExpectSequence(
        [](SequenceShow& s) {
            s.StartSingle();
            CScene* scene = s.m_scene;
            CFixture* added = s.m_project.GetFreeChannel(0, 400);
            auto step = [scene](int i) { return scene->m_steps[i]; };
            return Events{
                // Mid-fade: a level of the playing step, through the record.
                {2, [=] { step(0)->m_fixtures[4]->SetChannel(1, 250); }},
                // The next step, written straight into its levels.
                {5, [=] { step(1)->m_fixtures[20]->m_levels[0] = char(7); }},
                // During the hold of step 1: a record added, one removed.
                {8, [=] {
                     auto* record = new CStepFixture(added, scene, false, false);
                     record->SetChannel(0, 222);
                     step(1)->m_fixtures.append(record);
                 }},
                {9, [=] { delete step(1)->m_fixtures.takeAt(3); }},
                // Mid-fade of step 2: a whole record rewritten.
                {11, [=] { step(2)->m_fixtures[14]->m_levels = QByteArray("\x01\x02\x03\x04\x05\x06\x07\x08\x09", 9); }},
                {12, [=] { step(2)->m_fixtures[0]->SetChannel(2, 0); }},
                // A fade made longer while it runs, the next made instant.
                {16, [=] {
                     step(0)->m_fade = 150;
                     step(2)->m_fade = 0;
                     scene->UpdateDuration();
                 }},
                {18, [=] { step(0)->m_fixtures[30]->SetChannel(4, 13); }},
                {25, [=] { step(1)->m_fixtures[1]->m_levels[1] = char(255); }},
            };
        },
        "d497fbbdc7332ee342fa4903a049c8a95710ad8d");
}

TEST(PlaybackSequenceTest, BlackOutAndColourOverrideAcrossStepChanges)
{
    ExpectSequence(
        [](SequenceShow& show) {
            show.StartLive();
            CRenderParams& r = show.m_project.m_render;
            r.m_red = 200;
            r.m_green = 40;
            r.m_blue = 90;
            r.m_white = 17;
            Events events{
                // Step 0 ends after 150 ms (tick 6): black-out across it.
                {4, [&r] { r.m_blackOut = 1; }},
                {8, [&r] { r.m_blackOut = 0; }},
                {9, [&r] { r.m_colorOverride = 1; }},
                {11, [&r] { r.m_red = 10; }},
                {15, [&r] { r.m_blackOut = 1; }},
                {16, [&r] { r.m_colorOverride = 0; }},
                {19, [&r] { r.m_blackOut = 0; }},
                {20, [&r] { r.m_colorOverride = 1; }},
                {23, [&r] { r.m_liveLevel = 75; }},
                {24, [&r] { r.m_colorOverride = 0; }},
            };
            // Both toggled on every tick for a while.
            for (int t = 30; t < 40; ++t)
                events[t] = [&r, t] {
                    r.m_colorOverride = quint8(t % 2);
                    r.m_blackOut = quint8(1 - t % 2);
                };
            events[40] = [&r] { r.m_blackOut = 0; };
            return events;
        },
        "fe438c0334d040ed886c26b3198817257d9b9802");
}

// Fixtures patched over each other (a head across three pixels) reach some
// bytes twice; the kept and the fresh engines still give the same bytes.
TEST(PlaybackSequenceTest, OverlappingFixturesMixAsTheyAlwaysDid)
{
    std::string sequences[2];
    for (bool keep : {true, false}) {
        SequenceShow show(keep);
        CProfile* head = show.m_fixtures[12]->m_profile;
        CFixture* over = show.m_show.Patch(head, 0, 4, 99);   // pixels 1 to 3, then 4's red
        show.m_project.UpdateActiveUniverses(true);
        for (int s = 0; s < 3; ++s)
            for (int c = 0; c < 9; ++c)
                show.m_play.Set(show.m_scene->m_steps[s], over, c, (c * 29 + s * 90) & 255);
        show.m_play.Set(show.m_program->m_steps[0], over, 0, 10);
        show.m_play.Set(show.m_program->m_steps[1], over, 1, 250);
        show.StartLive();
        sequences[keep ? 0 : 1] = show.Play({{10, [&show] { show.m_project.m_render.m_blackOut = 1; }},
                                             {12, [&show] { show.m_project.m_render.m_blackOut = 0; }}});
    }
    EXPECT_EQ(sequences[0], sequences[1]);
}

} // namespace

// A scene's steps name their fixtures in other orders and leave some out,
// and the patch moves under the playing show (a pixel to the end of its
// universe, where it is cut, another to a universe the show does not have):
// the kept renderings follow every change as the fresh ones do.
TEST(PlaybackSequenceTest, StepsOfOtherFixturesAndAMovingPatchRenderAsFresh)
{
    std::string sequences[2];
    for (bool keep : {true, false}) {
        SequenceShow show(keep);
        CStep* reversed = show.m_scene->m_steps[1];
        QList<CStepFixture*> records;
        for (int i = reversed->m_fixtures.size() - 1; i >= 0; --i)
            records << reversed->m_fixtures[i];
        reversed->m_fixtures = records;
        CStep* half = show.m_scene->m_steps[2];
        for (int i = half->m_fixtures.size() - 1; i >= 0; i -= 2)
            delete half->m_fixtures.takeAt(i);
        show.StartSingle();
        CProject& project = show.m_project;
        auto move = [&project](CFixture* fixture, int universe, int address) {
            fixture->m_universe = universe;
            fixture->m_address = address;
            project.UpdateActiveUniverses(true);
        };
        CFixture* pixel = show.m_fixtures[5];
        CFixture* other = show.m_fixtures[20];
        sequences[keep ? 0 : 1] = show.Play({{3, [=] { move(pixel, 0, 510); }},
                                             {9, [=] { move(other, 7, 0); }},
                                             {14, [=] { move(pixel, 1, 60); }},
                                             {22, [=] { move(other, 0, 40); }}});
    }
    EXPECT_EQ(sequences[0], sequences[1]);
}

// Records owned by another item (a scene's record the program's, a program's
// record the scene's) are rendered afresh on every tick, as the reference
// renders everything: the same bytes, through live changes.
TEST(PlaybackSequenceTest, StepsHoldingRecordsOfAnotherItemRenderAsFresh)
{
    std::string sequences[2];
    for (bool keep : {true, false}) {
        SequenceShow show(keep);
        show.m_scene->m_steps[1]->m_fixtures[4]->m_owner = show.m_program;
        show.m_program->m_steps[0]->m_fixtures[0]->m_owner = show.m_scene;
        show.StartLive();
        CRenderParams& r = show.m_project.m_render;
        sequences[keep ? 0 : 1] = show.Play({{6, [&r] { r.m_liveLevel = 80; }},
                                             {15, [&r] { r.m_liveLevel = 50; }},
                                             {22, [&r] { r.m_blackOut = 1; }},
                                             {30, [&r] { r.m_blackOut = 0; }}});
    }
    EXPECT_EQ(sequences[0], sequences[1]);
}

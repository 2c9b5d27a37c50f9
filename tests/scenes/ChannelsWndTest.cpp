// The Channels tab driven as a user would: faders bound to the patch of the
// chosen universe, levels written into the computed buffer and the selected
// steps, the program activation toggles, the preset strip's menu, and the
// refreshes that must never write back.
#include "ScenesTestSupport.h"

#include "Channel.h"
#include "ChannelTypes.h"
#include "ChannelsWnd.h"
#include "DmxSliderCtrl.h"
#include "Fixture.h"
#include "OVSlider.h"
#include "PlaybackHarness.h"
#include "Profile.h"
#include "Scene.h"
#include "SelUnivScrollArea.h"
#include "SelUniverseCtrl.h"
#include "SliderModeCtrl.h"
#include "Step.h"
#include "StepFixture.h"
#include "WholeTexts.h"

#include <QSpinBox>
#include <gtest/gtest.h>

#include <memory>

namespace CT = ChannelType;

namespace {

// Tests patch fixtures before MakeWindow so its first Refresh sees the patch; shell counts the
// menus shown, records their texts and picks the entry given in m_menuPick.
class ChannelsWndTest : public ::testing::Test
{
protected:
    // play is built on show, which is declared first and so already constructed.
    ChannelsWndTest() : play(show) {}

    // A three-channel dimmer/gobo/shutter profile, names given.
    CProfile* ThreeChannels()
    {
        // Faders show these names cut to six characters, so "Intensity" reads "Intens" and
        // "Shutter" reads "Shutte".
        CProfile* p = show.AddProfile({CT::Dimmer, CT::GoboWheel, CT::Shutter});
        const char* names[] = {"Intensity", "Gobo", "Shutter"};
        for (int i = 0; i < 3; ++i)
            p->GetChannel(i)->m_name = QString::fromLatin1(names[i]);
        return p;
    }

    // Pan (16-bit, coarse then fine) and an RGB group.
    CProfile* HeadProfile()
    {
        CProfile* p = show.AddProfile({TestChannel(CT::Pan, 1, false), TestChannel(CT::Pan, 0, true), CT::Red,
                                       CT::Green, CT::Blue});
        return p;
    }

    void MakeWindow()
    {
        // Built after patching; later patch changes show only after a Refresh or a universe click.
        wnd = std::make_unique<CChannelsWnd>(nullptr);
        wnd->resize(900, 400);
        wnd->Refresh();
    }

    CDmxSliderCtrl* Fader(int channel) const { return wnd->Strip()->Fader(channel); }

    // The user clicks universe u (from 0) in the selector.
    void ClickUniverse(int u)
    {
        // Buttons are stacked vertically, one kButtonHeight each, so universe u is clicked at the
        // centre of the u-th button.
        QTest::mouseClick(wnd->UniverseSelector()->Selector(), Qt::LeftButton, {},
                          QPoint(CSelUniverseCtrl::kButtonWidth / 2,
                                 u * CSelUniverseCtrl::kButtonHeight + CSelUniverseCtrl::kButtonHeight / 2));
    }

    // A program with one selected step, current, its toggles shown.
    CStep* EditProgram(bool withStep = true)
    {
        // Without a step the program has nothing selected; SetProgramMode(true) shows the
        // activation toggles.
        CScene* program = play.AddProgram(QStringLiteral("P"));
        CStep* step = nullptr;
        if (withStep) {
            step = play.AddStep(program, 0, 1000);
            program->SelectStep(0);
        }
        show.project.m_currentItem = program;
        wnd->SetProgramMode(true);
        return step;
    }

    // A scene with one selected step holding the fixture's channel at level, current.
    CStep* EditScene(CFixture* fixture, int channel, int level, int hold)
    {
        CScene* scene = play.AddScene(QStringLiteral("S"));
        CStep* step = play.AddStep(scene, 0, hold);
        play.Set(step, fixture, channel, level);
        scene->SelectStep(0);
        show.project.m_currentItem = scene;
        return step;
    }

    quint8 Computed(int universe, int channel) const
    {
        // The buffer faders write into and Refresh reads from, indexed by universe then channel.
        return show.project.m_computedLevels[size_t(universe)][size_t(channel)];
    }

    TestShow show;
    PlaybackHarness play;
    TestEditShell shell;
    std::unique_ptr<CChannelsWnd> wnd;
};

// A fader's level reads whole up to 255 beside the spin box's arrows, in
// whatever width this platform's font needs.
TEST_F(ChannelsWndTest, AFaderShowsTheHighestLevelWhole)
{
    MakeWindow();
    wnd->show();
    Fader(0)->findChild<QSpinBox*>()->setValue(255);
    QApplication::processEvents();
    EXPECT_EQ(wholetexts::Joined(wholetexts::CutTexts(Fader(0))), "");
    EXPECT_GE(Fader(0)->width(), CDmxSliderCtrl::kWidth);
    // Setting ORVANE_LANGUAGE_SHOTS saves a grab of the first 300 pixels for checking texts by
    // eye.
    const QString shots = qEnvironmentVariable("ORVANE_LANGUAGE_SHOTS");
    if (!shots.isEmpty())
        wnd->grab(QRect(0, 0, 300, wnd->height())).save(QStringLiteral("%1/channels.png").arg(shots));
}

TEST_F(ChannelsWndTest, ShownFixturesAlternateColourPairsAndAFixturePastTheEndStaysUnbound)
{
    CProfile* p = ThreeChannels();
    show.Patch(p, 0, 0, 1);     // A
    show.Patch(p, 1, 0, 2);     // other universe: skipped, does not count
    show.Patch(p, 0, 10, 3);    // B
    show.Patch(p, 1, 30, 4);    // skipped
    show.Patch(p, 0, 20, 5);    // A
    // Channels 510 to 512 would run past channel 511, the last of a universe, so this fixture
    // binds no fader.
    show.Patch(p, 0, 510, 6);   // would end at 513: unbound
    MakeWindow();

    struct Case
    {
        int channel;
        QString name;
        QColor light;
        QColor dark;
    };
    // On universe 0 the fixtures at 0, 10 and 20 alternate pairs A, B, A while those on universe 1
    // do not count; channel 3 lies after the first fixture's three channels, and no fixture covers
    // 509 to 511.
    const Case cases[] = {
        {0, "Intens", CDmxChannelsWnd::kPairALight, CDmxChannelsWnd::kPairADark},
        {2, "Shutte", CDmxChannelsWnd::kPairALight, CDmxChannelsWnd::kPairADark},
        {3, "", CDmxSliderCtrl::kUnboundLight, CDmxSliderCtrl::kUnboundDark},
        {11, "Gobo", CDmxChannelsWnd::kPairBLight, CDmxChannelsWnd::kPairBDark},
        {20, "Intens", CDmxChannelsWnd::kPairALight, CDmxChannelsWnd::kPairADark},
        {509, "", CDmxSliderCtrl::kUnboundLight, CDmxSliderCtrl::kUnboundDark},
        {510, "", CDmxSliderCtrl::kUnboundLight, CDmxSliderCtrl::kUnboundDark},
        {511, "", CDmxSliderCtrl::kUnboundLight, CDmxSliderCtrl::kUnboundDark},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.channel);
        EXPECT_EQ(Fader(c.channel)->Name(), c.name);
        EXPECT_EQ(Fader(c.channel)->Light(), c.light);
        EXPECT_EQ(Fader(c.channel)->Dark(), c.dark);
    }
    EXPECT_EQ(Fader(510)->m_fixture, nullptr);
    EXPECT_EQ(Fader(511)->m_profileChannel, nullptr);

    // On universe 2 (index 1) the fixture at 30 is the second shown: B.
    ClickUniverse(1);
    EXPECT_EQ(wnd->Strip()->Universe(), 1);
    EXPECT_EQ(Fader(0)->Light(), CDmxChannelsWnd::kPairALight);
    EXPECT_EQ(Fader(30)->Light(), CDmxChannelsWnd::kPairBLight);
    EXPECT_EQ(Fader(11)->Name(), QString());
}

TEST_F(ChannelsWndTest, AFixtureEndingOnTheLastChannelIsShown)
{
    // Channels 509 to 511 fit exactly, so the last fader is bound.
    show.Patch(ThreeChannels(), 0, 509, 1);
    MakeWindow();
    EXPECT_EQ(Fader(509)->Name(), QStringLiteral("Intens"));
    EXPECT_EQ(Fader(511)->Name(), QStringLiteral("Shutte"));
    EXPECT_NE(Fader(511)->m_fixture, nullptr);
}

TEST_F(ChannelsWndTest, AnUnpatchedFaderWritesThePlainLevelAndLightsOnlyItsOwnToggle)
{
    show.Patch(HeadProfile(), 0, 0, 1);
    MakeWindow();
    CStep* step = EditProgram();

    // Channel 100 is unpatched: its level goes into the computed buffer and into the step's record
    // for the project's free channel at (0, 100), whose first level is that channel.
    Fader(100)->Slider()->setValue(77);
    EXPECT_EQ(Fader(100)->GetValue(), 77);
    EXPECT_EQ(Computed(0, 100), 77);
    CStepFixture* record = step->FindFixture(show.project.GetFreeChannel(0, 100));
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(quint8(record->m_levels[0]), 77);
    // Only fader 100's toggle lights; the patched channels 0 to 4 and the neighbours stay off.
    for (int c : {0, 1, 2, 3, 4, 99, 101})
        EXPECT_FALSE(Fader(c)->Mode()) << c;
    EXPECT_TRUE(Fader(100)->Mode());
}

TEST_F(ChannelsWndTest, PatchedFadersLightTheirPartnerOrTheirColourCompanions)
{
    CFixture* head = show.Patch(HeadProfile(), 0, 0, 1);
    MakeWindow();
    CStep* step = EditProgram();

    // The record holds levels by profile position, so pan is m_levels[0] and red m_levels[2].
    Fader(0)->SpinBox()->setValue(12);   // coarse pan lights the fine half
    EXPECT_TRUE(Fader(0)->Mode());
    EXPECT_TRUE(Fader(1)->Mode());
    EXPECT_FALSE(Fader(2)->Mode());
    Fader(2)->SpinBox()->setValue(200);  // red lights green and blue
    for (int c : {2, 3, 4})
        EXPECT_TRUE(Fader(c)->Mode()) << c;
    EXPECT_EQ(Computed(0, 2), 200);
    CStepFixture* record = step->FindFixture(head);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(quint8(record->m_levels[2]), 200);
    EXPECT_EQ(quint8(record->m_levels[0]), 12);
    // The green strip follows red's level.
    EXPECT_EQ(Fader(3)->PresetCtrl()->LiveColor(), QColor(200, 0, 0));
}

TEST_F(ChannelsWndTest, OnAProgramWithoutStepsAFaderWritesTheLevelButLightsNothing)
{
    MakeWindow();
    EditProgram(false);
    Fader(5)->SpinBox()->setValue(40);
    EXPECT_EQ(Computed(0, 5), 40);
    EXPECT_FALSE(Fader(5)->Mode());
}

TEST_F(ChannelsWndTest, SwitchingAToggleOffZeroesWithoutWritingAndSwitchesThePartnerOff)
{
    CFixture* head = show.Patch(HeadProfile(), 0, 0, 1);
    MakeWindow();
    CStep* step = EditProgram();
    // Both pan halves are written first so both are activated before the toggle is clicked.
    Fader(0)->SpinBox()->setValue(90);
    Fader(1)->SpinBox()->setValue(30);
    CScene* program = show.project.m_currentItem;
    ASSERT_TRUE(program->IsActivated(0, 0));
    ASSERT_TRUE(program->IsActivated(0, 1));

    // Switching the coarse half off also switches its fine partner off and zeroes the shown level
    // and the output.
    QTest::mouseClick(Fader(0)->ModeCtrl(), Qt::LeftButton);
    EXPECT_FALSE(Fader(0)->Mode());
    EXPECT_FALSE(Fader(1)->Mode());
    EXPECT_EQ(Fader(0)->GetValue(), 0);
    EXPECT_FALSE(program->IsActivated(0, 0));
    EXPECT_FALSE(program->IsActivated(0, 1));
    EXPECT_EQ(Computed(0, 0), 0);
    // The step keeps what was written; only the activation went.
    EXPECT_EQ(quint8(step->FindFixture(head)->m_levels[0]), 90);

    // Back on: the level shown is written again and activates the channel.
    QTest::mouseClick(Fader(0)->ModeCtrl(), Qt::LeftButton);
    EXPECT_TRUE(program->IsActivated(0, 0));
    EXPECT_EQ(quint8(step->FindFixture(head)->m_levels[0]), 0);
}

TEST_F(ChannelsWndTest, WithoutACurrentItemEveryToggleIsOff)
{
    MakeWindow();
    CScene* program = play.AddProgram(QStringLiteral("P"));
    program->SetActivated(0, 7, true);
    show.project.m_currentItem = program;
    wnd->SetProgramMode(true);
    EXPECT_TRUE(Fader(7)->Mode());
    show.project.m_currentItem = nullptr;
    // Toggles are read from the current item's activations, so with none every toggle clears.
    wnd->Strip()->UpdateModes();
    EXPECT_FALSE(Fader(7)->Mode());
}

TEST_F(ChannelsWndTest, RefreshingValuesShowsTheLevelsAndWritesNothing)
{
    CFixture* f = show.Patch(ThreeChannels(), 0, 0, 1);
    MakeWindow();
    CStep* step = EditScene(f, 0, 5, 1000);

    // c * 7 wraps in quint8, so channel 511 holds 3577 modulo 256 = 249.
    for (int c = 0; c < 512; ++c)
        show.project.m_computedLevels[0][size_t(c)] = quint8(c * 7);
    wnd->Refresh();
    for (int c : {0, 1, 100, 511})
        EXPECT_EQ(Fader(c)->GetValue(), quint8(c * 7)) << c;
    EXPECT_EQ(quint8(step->FindFixture(f)->m_levels[0]), 5);
    // Refresh adds no fixture record to the step; it still holds only the one EditScene made.
    EXPECT_EQ(step->m_fixtures.size(), 1);
}

TEST_F(ChannelsWndTest, MovingAFaderChangesTheStepAndWhileTheScenePlaysTheOutput)
{
    CFixture* f = show.Patch(ThreeChannels(), 0, 0, 1);
    MakeWindow();
    // A hold of 100000 keeps the scene on its only step for the whole run.
    CStep* step = EditScene(f, 1, 10, 100000);

    Fader(1)->Slider()->setValue(180);
    EXPECT_EQ(quint8(step->FindFixture(f)->m_levels[1]), 180);

    // Played, the step reaches the output stage with the fader's level.
    show.project.UpdateActiveUniverses(false);
    // The buffer is cleared so the output can only carry what the playing step sends.
    show.project.m_computedLevels[0].fill(0);
    play.Watch(0, 1);
    ASSERT_TRUE(show.project.Play(false, false));
    play.Run(2, 25);
    EXPECT_EQ(play.Output(), QList<int>({180, 180}));
}

TEST_F(ChannelsWndTest, ThePresetStripMenuListsThePresetsLastFirstAndSetsTheDefault)
{
    CProfile* p = ThreeChannels();
    CChannel* gobo = p->GetChannel(1);
    // Three gobo presets with ranges 0 to 9, 10 to 19 and 20 to 29 and defaults 5, 15 and 25.
    for (int i = 0; i < 3; ++i) {
        auto preset = std::make_unique<CPreset>();
        preset->m_name = QStringLiteral("Gobo %1").arg(i + 1);
        preset->m_dmxStart = quint8(i * 10);
        preset->m_dmxEnd = quint8(i * 10 + 9);
        preset->m_dmxDefault = quint8(i * 10 + 5);
        gobo->m_presets.push_back(std::move(preset));
    }
    show.Patch(p, 0, 0, 1);
    MakeWindow();

    // No presets: no menu.
    QTest::mouseClick(Fader(2)->PresetCtrl(), Qt::RightButton);
    EXPECT_EQ(shell.m_menus, 0);
    // Left button: no menu either.
    QTest::mouseClick(Fader(1)->PresetCtrl(), Qt::LeftButton);
    EXPECT_EQ(shell.m_menus, 0);

    // The menu lists the last preset first, so entry 0 is "Gobo 3" and its default 25 reaches the
    // spin box, the slider and the computed buffer.
    shell.m_menuPick = 0;   // the top entry: the last preset
    QTest::mouseClick(Fader(1)->PresetCtrl(), Qt::RightButton);
    EXPECT_EQ(shell.m_menus, 1);
    EXPECT_EQ(shell.m_menuTexts, QStringList({"Gobo 3", "Gobo 2", "Gobo 1"}));
    EXPECT_EQ(Fader(1)->GetValue(), 25);
    EXPECT_EQ(Fader(1)->Slider()->value(), 25);
    EXPECT_EQ(Computed(0, 1), 25);
}

TEST_F(ChannelsWndTest, ASubtractiveStripShowsTheComplementOfEachLevel)
{
    CProfile* p = show.AddProfile({CT::Cyan, CT::Magenta, CT::Yellow});
    show.Patch(p, 0, 0, 1);
    MakeWindow();
    ASSERT_TRUE(p->m_subtractive);
    // Each strip colour is 255 minus its level: cyan 255 gives red 0, magenta 55 gives green 200,
    // and yellow at 0 gives blue 255.
    Fader(0)->SpinBox()->setValue(255);
    Fader(1)->SpinBox()->setValue(55);
    EXPECT_EQ(Fader(2)->PresetCtrl()->LiveColor(), QColor(0, 200, 255));
}

TEST_F(ChannelsWndTest, AColourChannelThatIsAlsoAPairHalfEndsWithCompanionsAndNoPartner)
{
    CProfile* p = show.AddProfile({TestChannel(CT::Red, 3, false), CT::Green, CT::Blue, TestChannel(CT::Red, 0, true)});
    show.Patch(p, 0, 0, 1);
    MakeWindow();
    // Channel 0 keeps green and blue as companions, while m_partner stays null.
    EXPECT_EQ(Fader(0)->m_partner, nullptr);
    EXPECT_EQ(Fader(0)->m_companions[0], Fader(1));
    EXPECT_EQ(Fader(0)->m_companions[1], Fader(2));
}

} // namespace

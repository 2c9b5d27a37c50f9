// The preset selection panels driven by clicks on their picture lists and
// moves of their faders: the levels they write into the selected fixtures,
// the choice cleared by a second click, 16-bit fine halves, the dimmer entry
// and the row built for one profile.
#include "ScenesTestSupport.h"

#include "Channel.h"
#include "ChannelTypes.h"
#include "Fixture.h"
#include "PlaybackHarness.h"
#include "PresetModeCtrl.h"
#include "Profile.h"
#include "Scene.h"
#include "SelPresetWnd.h"
#include "SliderCtrl.h"
#include "Step.h"
#include "StepFixture.h"

#include <QLabel>
#include <QSpinBox>
#include <gtest/gtest.h>

#include <memory>

namespace CT = ChannelType;

namespace {

// Appends a preset whose index is the count of presets already on the channel, so the first gets 0
// and the second 1. Range and default are narrowed to quint8.
void AddPreset(CChannel* channel, const QString& name, int start, int end, int def)
{
    auto preset = std::make_unique<CPreset>();
    preset->m_name = name;
    preset->m_index = int(channel->m_presets.size());
    preset->m_dmxStart = quint8(start);
    preset->m_dmxEnd = quint8(end);
    preset->m_dmxDefault = quint8(def);
    channel->m_presets.push_back(std::move(preset));
}

// Each test calls Build itself when it needs the patched gobo-and-focus fixture. The dimmer tests
// build their own profiles on the same show instead.
class SelPresetWndTest : public ::testing::Test
{
protected:
    // The harness is built on the show. Members start in declaration order, and show is declared
    // before play, so the show exists when the harness gets it.
    SelPresetWndTest() : play(show) {}

    // Gobo wheel (presets 0..9 and 10..19), a 16-bit focus pair with one
    // preset, then one dimmer; the fixture patched at 20, selected; a scene
    // with a selected step being edited.
    void Build()
    {
        // Channel 0 is the gobo wheel, 1 and 2 the focus pair, 3 the dimmer. With the fixture at
        // 20, channel n lands at computed index 20 + n.
        profile = show.AddProfile({CT::GoboWheel, TestChannel(CT::Focus, 2, false), TestChannel(CT::Focus, 1, true),
                                   TestChannel(CT::Dimmer)});
        gobo = profile->GetChannel(0);
        gobo->m_name = QStringLiteral("Gobo");
        AddPreset(gobo, QStringLiteral("Open"), 0, 9, 5);
        AddPreset(gobo, QStringLiteral("Star"), 10, 19, 15);
        focus = profile->GetChannel(1);
        AddPreset(focus, QStringLiteral("Sharp"), 100, 200, 150);
        // Only the gobo and the coarse focus channel get presets. Channel 3 keeps none, which the
        // name test relies on when it adds its own.
        fixture = show.PatchSelected(profile, 0, 20, 1);
        CScene* scene = play.AddScene(QStringLiteral("S"));
        step = play.AddStep(scene, 0, 1000);
        scene->SelectStep(0);
        // An entry only writes into a step when the current item is a scene with a selected step,
        // so the scene is made current last.
        show.project.m_currentItem = scene;
    }

    // Reads the fixture's computed level. For example, Computed(2) reads index 22, the focus fine
    // half.
    quint8 Computed(int channel) const { return show.project.m_computedLevels[0][size_t(20 + channel)]; }

    // The list may not have laid out or scrolled yet. Without these two calls visualItemRect could
    // be empty or off screen, and the click would miss the item.
    static void Click(CSelPresetWnd* entry, QListWidgetItem* item)
    {
        QListWidget* list = entry->PresetList();
        list->doItemsLayout();
        list->scrollToItem(item);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(item).center());
    }

    TestShow show;
    PlaybackHarness play;
    CProfile* profile = nullptr;
    CChannel* gobo = nullptr;
    CChannel* focus = nullptr;
    CFixture* fixture = nullptr;
    CStep* step = nullptr;
};

TEST_F(SelPresetWndTest, ChoosingAPresetSetsItsRangeAndDefaultAndClickingItAgainSetsZero)
{
    Build();
    CSelPresetWnd entry(gobo, profile, false);
    entry.resize(113, 300);
    entry.show();
    ASSERT_NE(entry.PresetList(), nullptr);
    // Two presets on the gobo give two list items, shown in reverse order.
    ASSERT_EQ(entry.PresetList()->count(), 2);
    // The first preset sits at the bottom.
    EXPECT_EQ(entry.PresetList()->item(1)->toolTip(), QStringLiteral("Open"));
    EXPECT_EQ(entry.width(), CSelPresetWnd::kWidthWithPresets + entry.ValueFader()->width() - CSliderCtrl::kWidth)
        << "the fixed width, as much wider as the fader grew for its levels";

    // Item 1 is "Star" (10..19, default 15). Choosing it puts the default on the fader, the
    // computed level and the step, and narrows the spin box to the range.
    Click(&entry, entry.ItemOfPreset(1));
    EXPECT_EQ(entry.CurrentItem(), entry.ItemOfPreset(1));
    EXPECT_EQ(entry.ValueFader()->Value(), 15);
    EXPECT_EQ(entry.ValueFader()->SpinBox()->minimum(), 10);
    EXPECT_EQ(entry.ValueFader()->SpinBox()->maximum(), 19);
    EXPECT_EQ(Computed(0), 15);
    EXPECT_EQ(quint8(step->FindFixture(fixture)->m_levels[0]), 15);

    // A second click on the chosen item clears the choice. It writes 0 everywhere and gives the
    // spin box back its full 0..255 range.
    Click(&entry, entry.ItemOfPreset(1));
    EXPECT_EQ(entry.CurrentItem(), nullptr);
    EXPECT_EQ(entry.ValueFader()->Value(), 0);
    EXPECT_EQ(entry.ValueFader()->SpinBox()->maximum(), 255);
    EXPECT_EQ(Computed(0), 0);
    EXPECT_EQ(quint8(step->FindFixture(fixture)->m_levels[0]), 0);
}

// The focus preset "Sharp" is 100..200 with default 150. Choosing it sets the coarse half (index
// 21) to 150 and the fine half (index 22) to 127. Clearing it sets both to 0.
TEST_F(SelPresetWndTest, ASixteenBitChannelSetsItsFineHalfTo127AndBackTo0)
{
    Build();
    CSelPresetWnd entry(focus, profile, false);
    entry.resize(113, 300);
    entry.show();
    ASSERT_NE(entry.FineFader(), nullptr);
    Click(&entry, entry.ItemOfPreset(0));
    EXPECT_EQ(Computed(1), 150);
    EXPECT_EQ(entry.FineFader()->Value(), 127);
    EXPECT_EQ(Computed(2), 127);
    Click(&entry, entry.ItemOfPreset(0));
    EXPECT_EQ(Computed(1), 0);
    EXPECT_EQ(Computed(2), 0);
}

// A computed level of 12 falls in Star's 10..19, so Star becomes current. The fader keeps 12
// rather than jumping to the default 15. No step record is created for the fixture.
TEST_F(SelPresetWndTest, UpdateValueFindsThePresetOfTheLevelAndWritesNothing)
{
    Build();
    CSelPresetWnd entry(gobo, profile, false);
    show.project.m_computedLevels[0][20] = 12;
    entry.UpdateValue(fixture);
    EXPECT_EQ(entry.CurrentItem(), entry.ItemOfPreset(1));
    EXPECT_EQ(entry.ValueFader()->Value(), 12);
    EXPECT_EQ(step->FindFixture(fixture), nullptr);   // the step was never touched
}

// A second selected fixture is patched at 40 in a program with a selected step. One preset click
// activates the gobo on both fixtures, and one click on the mode control deactivates both and
// zeros the fader.
TEST_F(SelPresetWndTest, SwitchingAToggleOffDeactivatesTheChannelOfEverySelectedFixture)
{
    Build();
    CFixture* second = show.PatchSelected(profile, 0, 40, 2);
    CScene* program = play.AddProgram(QStringLiteral("P"));
    play.AddStep(program, 0, 1000);
    program->SelectStep(0);
    show.project.m_currentItem = program;
    CSelPresetWnd entry(gobo, profile, false);
    entry.ShowModeCtrl(true);
    entry.resize(113, 300);
    entry.show();

    Click(&entry, entry.ItemOfPreset(0));
    EXPECT_EQ(entry.ModeCtrl()->GetState(), CPresetModeCtrl::kOn);
    ASSERT_TRUE(program->IsActivated(0, 20));
    ASSERT_TRUE(program->IsActivated(0, 40));

    QTest::mouseClick(entry.ModeCtrl(), Qt::LeftButton);
    EXPECT_EQ(entry.ValueFader()->Value(), 0);
    EXPECT_FALSE(program->IsActivated(0, 20));
    EXPECT_FALSE(program->IsActivated(0, second->m_address));
}

// The cases hold these rules. 150 in 100..200 is 50 of 100 steps, which scales to 127.5 and is
// shown as 127. The range ends show as 0 and 255. When start equals end, every level shows 255,
// even 0.
TEST_F(SelPresetWndTest, TheDimmerEntryShowsTheLevelScaledIntoItsRange)
{
    // start, end, level -> shown. Outside the range the level is held at the
    // nearest end instead of wrapping round.
    struct Case
    {
        int start, end, level, shown;
    };
    const Case cases[] = {
        {0, 255, 128, 128}, {100, 200, 150, 127}, {100, 200, 200, 255}, {100, 200, 100, 0},
        {100, 200, 99, 0},  {100, 200, 40, 0},    {100, 200, 201, 255}, {100, 200, 255, 255},
        {80, 80, 80, 255},  {80, 80, 0, 255},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CDimmerPresetWnd::DisplayLevel(c.level, c.start, c.end), c.shown)
            << c.start << ".." << c.end << " at " << c.level;
}

// Two dimmers with the same 80..80 layout collapse into one entry. Only the second dimmer's level,
// at index 1, is set to 80, and the entry shows 255 as the single-value rule gives.
TEST_F(SelPresetWndTest, ASingleValueDimmerPresetShows255)
{
    TestChannel dimmer(CT::Dimmer);
    dimmer.dimmerStart = 80;
    dimmer.dimmerEnd = 80;
    CProfile* p = show.AddProfile({dimmer, dimmer});
    CFixture* f = show.PatchSelected(p, 0, 0, 1);
    CSelPresetsWnd row(f);
    ASSERT_EQ(row.Entries().size(), 1);
    auto* entry = dynamic_cast<CDimmerPresetWnd*>(row.Entries()[0]);
    ASSERT_NE(entry, nullptr);
    show.project.m_computedLevels[0][1] = 80;
    row.UpdateValues(f);
    EXPECT_EQ(entry->ValueFader()->Value(), 255);
}

// Same.dvp has two identical full dimmers plus a gobo, giving one combined dimmer entry and the
// gobo entry. In Mixed.dvp the half dimmer ends at 127, so the two dimmers differ and each keeps a
// plain entry.
TEST_F(SelPresetWndTest, DimmersSharingALayoutGetOneEntryAndDifferentLayoutsOneEach)
{
    TestChannel full(CT::Dimmer);
    full.dimmerStart = 0;
    TestChannel half(CT::Dimmer);
    half.dimmerStart = 0;
    half.dimmerEnd = 127;
    CProfile* same = show.AddProfile({full, full, CT::GoboWheel}, 0, QStringLiteral("Same.dvp"));
    CProfile* mixed = show.AddProfile({full, half}, 0, QStringLiteral("Mixed.dvp"));
    CFixture* a = show.Patch(same, 0, 0, 1);
    CFixture* b = show.Patch(mixed, 0, 10, 2);

    CSelPresetsWnd sameRow(a);
    ASSERT_EQ(sameRow.Entries().size(), 2);   // one dimmer entry, then the gobo wheel
    EXPECT_NE(dynamic_cast<CDimmerPresetWnd*>(sameRow.Entries()[0]), nullptr);
    EXPECT_EQ(sameRow.Entries()[1]->Channel(), same->GetChannel(2));
    EXPECT_EQ(sameRow.LibraryPath(), QStringLiteral("Same.dvp"));

    CSelPresetsWnd mixedRow(b);
    ASSERT_EQ(mixedRow.Entries().size(), 2);
    for (CSelPresetWnd* entry : mixedRow.Entries())
        EXPECT_EQ(dynamic_cast<CDimmerPresetWnd*>(entry), nullptr);
}

// With start 0 and the default end, a fader value of 90 reaches both dimmers, at indices 0 and 1,
// unchanged.
TEST_F(SelPresetWndTest, TheDimmerEntryFaderSetsEveryDimmerScaledIntoItsRange)
{
    TestChannel dimmer(CT::Dimmer);
    dimmer.dimmerStart = 0;
    CProfile* p = show.AddProfile({dimmer, dimmer});
    show.PatchSelected(p, 0, 0, 1);
    CSelPresetsWnd row(show.project.m_selectedFixtures[0]);
    ASSERT_EQ(row.Entries().size(), 1);
    row.Entries()[0]->ValueFader()->SetValue(90);
    EXPECT_EQ(show.project.m_computedLevels[0][0], 90);
    EXPECT_EQ(show.project.m_computedLevels[0][1], 90);
}

// The state follows the program's activation over both selected fixtures. It is off with neither,
// mixed with only 20, and on with 20 and 40. With no current item it is off again, whatever was
// activated.
TEST_F(SelPresetWndTest, TogglesShowOnOffOrMixedOverTheSelection)
{
    Build();
    show.PatchSelected(profile, 0, 40, 2);
    CScene* program = play.AddProgram(QStringLiteral("P"));
    show.project.m_currentItem = program;
    CSelPresetsWnd row(fixture);
    CSelPresetWnd* goboEntry = nullptr;
    for (CSelPresetWnd* entry : row.Entries())
        if (entry->Channel() == gobo)
            goboEntry = entry;
    ASSERT_NE(goboEntry, nullptr);

    row.UpdateModes();
    EXPECT_EQ(goboEntry->ModeCtrl()->GetState(), CPresetModeCtrl::kOff);
    program->SetActivated(0, 20, true);
    row.UpdateModes();
    EXPECT_EQ(goboEntry->ModeCtrl()->GetState(), CPresetModeCtrl::kMixed);
    program->SetActivated(0, 40, true);
    row.UpdateModes();
    EXPECT_EQ(goboEntry->ModeCtrl()->GetState(), CPresetModeCtrl::kOn);
    show.project.m_currentItem = nullptr;
    row.UpdateModes();
    EXPECT_EQ(goboEntry->ModeCtrl()->GetState(), CPresetModeCtrl::kOff);
}

} // namespace

namespace {

// A channel name wider than its entry is cut at its end, never in the
// middle, and the tool tip holds it whole; a short one stands as it is.
TEST_F(SelPresetWndTest, ANameWiderThanItsEntryIsCutAtItsEnd)
{
    // Each pass reuses channel 3, renaming it and clearing its presets, so the last case leaves it
    // named "Iris".
    Build();
    struct Case { QString name; bool presets; };
    for (const Case& c : {Case{QStringLiteral("Pan/tilt speed"), false}, Case{QStringLiteral("Pan/tilt speed"), true},
                          Case{QStringLiteral("Iris"), false}}) {
        CChannel* channel = profile->GetChannel(3);
        channel->m_name = c.name;
        channel->m_presets.clear();
        if (c.presets)
            AddPreset(channel, QStringLiteral("Fast"), 0, 127, 60);
        CSelPresetWnd entry(channel, profile, false, nullptr);
        entry.show();
        QLabel* label = entry.findChildren<QLabel*>().value(0);
        ASSERT_NE(label, nullptr);
        const QString shown = label->text();
        const std::string what = c.name.toStdString() + (c.presets ? " with presets" : "");
        // A cut text is a prefix of the name plus one trailing character. The tool tip stays empty
        // only when the whole name fits.
        EXPECT_TRUE(shown == c.name || (shown.endsWith(QChar(0x2026)) && c.name.startsWith(shown.chopped(1))))
            << what << ": " << shown.toStdString();
        EXPECT_EQ(label->toolTip(), shown == c.name ? QString() : c.name) << what;
        EXPECT_LE(label->sizeHint().width(), label->width()) << what;
    }
    EXPECT_EQ(profile->GetChannel(3)->m_name, QStringLiteral("Iris"));
}

} // namespace

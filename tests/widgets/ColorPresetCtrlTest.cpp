/*
 * Tests of the colour editor widget in its full and live-board forms, with or without a white
 * channel and with RGB or CMY faders. They cover its layout, the fixed and saved colour bars, the
 * automatic white, the channel toggles, wheel drags and fader focus. Each test builds editors
 * through the fixture, which first installs a private settings record, then a test show, then fake
 * control seams, so the editors read the test's saved colours and their menus and drags go to the
 * fake. The helpers below turn a signal spy's emissions and the editor's current colour into
 * comparable four-channel values.
 */
#include "AppSettings.h"
#include "ColorBar.h"
#include "ColorCircleCtrl.h"
#include "ColorMath.h"
#include "ColorPicker.h"
#include "ColorPresetBar.h"
#include "ColorPresetCtrl.h"
#include "ColorTestSupport.h"
#include "ImageProbe.h"
#include "OVSlider.h"
#include "PresetModeCtrl.h"
#include "Scene.h"
#include "SliderCtrl.h"
#include "Step.h"
#include "TestShow.h"
#include "WholeTexts.h"

#include <QCheckBox>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>

namespace {

// Four channel levels as plain ints, so expectations can be written as brace lists and compared in
// one step.
struct Rgbw
{
    int red, green, blue, white;
    // Equality lets gtest's EXPECT_EQ compare whole colours.
    bool operator==(const Rgbw& o) const
    {
        return red == o.red && green == o.green && blue == o.blue && white == o.white;
    }
};

// Prints a colour as (r,g,b,w) so gtest can show a failed comparison readably.
std::ostream& operator<<(std::ostream& out, const Rgbw& c)
{
    return out << "(" << c.red << "," << c.green << "," << c.blue << "," << c.white << ")";
}

// Turns each colorChanged emission into one colour, in emission order, reading its four arguments
// as red, green, blue and white. An empty spy gives an empty list.
QList<Rgbw> Reports(const QSignalSpy& spy)
{
    QList<Rgbw> colors;
    for (const QList<QVariant>& a : spy)
        colors.append({a.at(0).value<uchar>(), a.at(1).value<uchar>(), a.at(2).value<uchar>(), a.at(3).value<uchar>()});
    return colors;
}

// Reads the editor's colour through GetColor's out parameters.
Rgbw Current(const CColorPresetCtrl& editor)
{
    quint8 r, g, b, w;
    editor.GetColor(r, g, b, w);
    return {r, g, b, w};
}

// Dereferences Fader(channel) unchecked, so callers pass only channels the form has. The live
// board without white has no faders at all.
int FaderValue(const CColorPresetCtrl& editor, int channel)
{
    return editor.Fader(channel)->Value();
}

// An editor with its own settings record and a show document whose current
// item the test chooses.
class ColorEditorTest : public ::testing::Test
{
protected:
    // Keeps the editor's own width, because the layout test checks it, and fixes the height at
    // 330. Showing the editor lays it out, which the geometry checks and screenshots rely on.
    std::unique_ptr<CColorPresetCtrl> Shown(bool full, bool cmy, bool white, bool highlighted = false)
    {
        auto editor = std::make_unique<CColorPresetCtrl>(full, cmy, white, highlighted);
        editor->resize(editor->width(), 330);
        editor->show();
        return editor;
    }

    // The current item: a program with that many steps.
    CScene* Program(int steps)
    {
        // Makes a new program, gives it steps and makes it the show's current item, which decides
        // whether a colour change switches the channels on.
        CScene* program = show.project.NewProgram(0, QStringLiteral("P"));
        for (int i = 0; i < steps; ++i)
            program->m_steps.append(new CStep(program, false));
        show.project.m_currentItem = program;
        return program;
    }

    // The declaration order sets the construction order. Settings are installed before anything
    // reads them, and the seams are uninstalled first when the fixture is destroyed.
    ScopedSettings scoped;
    AppSettings& settings = scoped.settings;
    TestShow show;
    ScopedControlSeams seams;
};

TEST_F(ColorEditorTest, FormsAndTheirParts)
{
    // width is the expected editor width, faders the number of channels with a fader, radius the
    // wheel's, and checkBox whether the automatic white box exists.
    struct Case { const char* what; bool full, white; int width, faders, radius; bool checkBox; };
    const Case cases[] = {
        {"full RGB", true, false, 380, 3, 80, false},
        {"full RGBW", true, true, 432, 4, 80, true},
        {"live board with white", false, true, 360, 1, 120, false},
        {"live board without white", false, false, 320, 0, 120, false},
    };
    for (const Case& c : cases) {
        // Builds a fresh editor per case, always with RGB faders.
        const auto editor = Shown(c.full, false, c.white);
        // The full form starts at its fixed width and grows as far as its
        // faders grew for their levels in this platform's font.
        if (c.full)
            EXPECT_EQ(editor->width(), std::max(c.width, editor->minimumSizeHint().width())) << c.what;
        else
            EXPECT_EQ(editor->width(), c.width) << c.what;
        // An empty join means CutTexts found no text in the editor.
        EXPECT_EQ(wholetexts::Joined(wholetexts::CutTexts(editor.get())), "") << c.what;
        EXPECT_EQ(editor->Wheel()->Radius(), c.radius) << c.what;
        // Ties each radius to a minimum size: 80 gives 180 by 180, and the live board's 120 gives
        // 260 by 260.
        EXPECT_EQ(editor->Wheel()->minimumSize(), c.radius == 80 ? QSize(180, 180) : QSize(260, 260)) << c.what;
        int faders = 0;
        int toggles = 0;
        // Counts all four channels. Fader and Toggle return null for channels the form lacks.
        for (int ch = 0; ch < 4; ++ch) {
            faders += editor->Fader(ch) ? 1 : 0;
            toggles += editor->Toggle(ch) ? 1 : 0;
        }
        EXPECT_EQ(faders, c.faders) << c.what;
        // Only the full form has toggles, one under each fader.
        EXPECT_EQ(toggles, c.full ? c.faders : 0) << c.what;
        EXPECT_EQ(editor->AutoWhiteBox() != nullptr, c.checkBox) << c.what;
        EXPECT_EQ(editor->FixedBar() != nullptr, c.full) << c.what;
        if (!c.full && c.white) {
            // The live board's only fader with white is channel 3.
            EXPECT_EQ(editor->Fader(3)->Slider()->width(), 40) << "the live board's wide white fader";
        }
        if (c.full) {
            EXPECT_EQ(editor->Toggle(0)->width(), editor->Fader(0)->width()) << c.what << ": the toggle under its fader";
            EXPECT_EQ(editor->FixedBar()->size(), QSize(213, 23)) << c.what;
            // A fresh editor starts at white, so the red fader reads 255.
            EXPECT_EQ(editor->Fader(0)->Value(), 255) << c.what << ": the faders show the wheel's white";
        }
        if (c.checkBox) {
            EXPECT_EQ(editor->AutoWhiteBox()->text(), QStringLiteral("Automatic White channel"));
        }
    }
}

TEST_F(ColorEditorTest, BarsShowTheFixedColoursAndTheFirstSavedOnes)
{
    // Fills slots 7 and 8 so that the saved bar's eight cells show slot 7 but not slot 8.
    settings.m_storedColors[7] = QColor(7, 7, 7);
    settings.m_storedColors[8] = QColor(8, 8, 8);
    const auto editor = Shown(true, false, false);
    const QColor fixed[8] = {{255, 0, 0}, {255, 0, 255}, {0, 0, 255}, {0, 255, 255},
                             {0, 255, 0}, {255, 255, 0}, {255, 255, 255}, {0, 0, 0}};
    // Samples each fixed cell's centre in a rendered image, so the check covers what is painted
    // and not only what is stored.
    const QImage shot = Shot(*editor->FixedBar());
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(shot.pixelColor(editor->FixedBar()->CellRect(i).center()), fixed[i]) << i;
    EXPECT_EQ(editor->SavedBar()->Count(), 8);
    EXPECT_EQ(editor->SavedBar()->CellColor(7), QColor(7, 7, 7));
    EXPECT_EQ(editor->FixedBar()->CellRect(0), QRect(5, 1, 21, 21));
}

TEST_F(ColorEditorTest, CmyFadersShowWhatTheFiltersTakeAway)
{
    const auto editor = Shown(true, true, false);
    // CMY faders show 255 minus the channel: red 255 gives cyan 0, green 128 gives 127, and blue 0
    // gives 255.
    editor->SetColor(255, 128, 0, 0, true);
    EXPECT_EQ(FaderValue(*editor, 0), 0);
    EXPECT_EQ(FaderValue(*editor, 1), 127);
    EXPECT_EQ(FaderValue(*editor, 2), 255);

    QSignalSpy changed(editor.get(), &CColorPresetCtrl::colorChanged);
    // Cyan 200 gives red 255 − 200 = 55. The other channels stay.
    editor->Fader(0)->SetValue(200);   // cyan
    EXPECT_EQ(Current(*editor), (Rgbw{55, 128, 0, 0}));
    // Asserted first, so the loop cannot pass on an empty list.
    ASSERT_FALSE(changed.isEmpty());
    for (const Rgbw& reported : Reports(changed))
        EXPECT_EQ(reported, (Rgbw{55, 128, 0, 0}));
    EXPECT_EQ(FaderValue(*editor, 0), 200) << "the cyan fader keeps its level";
}

TEST_F(ColorEditorTest, AutomaticWhiteFollowsTheColour)
{
    // Set before construction so the box starts checked.
    settings.m_autoWhite = true;
    const auto editor = Shown(true, false, true);
    CSliderCtrl* white = editor->Fader(3);
    EXPECT_TRUE(editor->AutoWhiteBox()->isChecked());
    EXPECT_FALSE(white->isEnabled()) << "the white fader cannot be moved";

    QSignalSpy changed(editor.get(), &CColorPresetCtrl::colorChanged);
    // A non-silent push reports its colour. The white given as 0 is replaced: 150 from
    // (255,200,150) here, and 200 from (200,200,200) later, each the smallest of the three.
    editor->SetColor(255, 200, 150, 0, false);
    EXPECT_EQ(white->Value(), 150);
    EXPECT_EQ(Current(*editor), (Rgbw{255, 200, 150, 150}));
    ASSERT_FALSE(changed.isEmpty());
    for (const Rgbw& reported : Reports(changed))
        EXPECT_EQ(reported, (Rgbw{255, 200, 150, 150}));
    // A click on the disabled white slider leaves it unchanged.
    QTest::mouseClick(white->Slider(), Qt::LeftButton, {}, QPoint(10, 5));
    EXPECT_EQ(white->Value(), 150);

    // Clicks near the box's left edge, vertically centred, to toggle it.
    QTest::mouseClick(editor->AutoWhiteBox(), Qt::LeftButton, {}, QPoint(5, editor->AutoWhiteBox()->height() / 2));
    EXPECT_FALSE(settings.m_autoWhite);
    EXPECT_TRUE(white->isEnabled());
    changed.clear();
    white->SetValue(40);
    EXPECT_EQ(Reports(changed).last(), (Rgbw{255, 200, 150, 40})) << "manual white";
    // With automatic white off, a pushed white of 9 is kept as given.
    editor->SetColor(200, 200, 200, 9, true);
    EXPECT_EQ(white->Value(), 9) << "a pushed white stays";

    // Checking the box again recomputes the white at once and reports it.
    QTest::mouseClick(editor->AutoWhiteBox(), Qt::LeftButton, {}, QPoint(5, editor->AutoWhiteBox()->height() / 2));
    EXPECT_TRUE(settings.m_autoWhite);
    EXPECT_EQ(Current(*editor), (Rgbw{200, 200, 200, 200})) << "the curve takes over at once";
    EXPECT_EQ(Reports(changed).last(), (Rgbw{200, 200, 200, 200}));
}

TEST_F(ColorEditorTest, ATogglePutOffSetsItsChannelOffSilentlyFirst)
{
    // off is the colour expected once the toggle has switched its channel off.
    struct Case { const char* what; bool cmy; int channel; Rgbw off; };
    const Case cases[] = {
        {"red", false, 0, {0, 100, 50, 90}},
        {"cyan: red 255 is no light", true, 0, {255, 100, 50, 90}},
        {"blue", false, 2, {200, 100, 0, 90}},
        {"white", false, 3, {200, 100, 50, 0}},
    };
    // Every case runs with a one-step program as the current item.
    Program(1);
    for (const Case& c : cases) {
        const auto editor = Shown(true, c.cmy, true);
        editor->SetColor(200, 100, 50, 90, true);
        editor->SetModes(CPresetModeCtrl::kOn, CPresetModeCtrl::kOn, CPresetModeCtrl::kOn, CPresetModeCtrl::kOn);
        QStringList events;
        QObject::connect(editor.get(), &CColorPresetCtrl::colorChanged, [&] { events << QStringLiteral("colour"); });
        // Checks the colour is already off when the mode is reported. The event list also shows
        // that no colorChanged came with it.
        QObject::connect(editor.get(), &CColorPresetCtrl::modeChanged, [&](int channel, bool on) {
            events << QStringLiteral("mode %1 %2").arg(channel).arg(on);
            EXPECT_EQ(Current(*editor), c.off) << c.what << ": already off when told";
        });
        CPresetModeCtrl* toggle = editor->Toggle(c.channel);
        // Clicks inside the toggle at a fixed point. The first click turns an on channel off.
        QTest::mouseClick(toggle, Qt::LeftButton, {}, QPoint(20, 7));
        EXPECT_EQ(events, QStringList({QStringLiteral("mode %1 0").arg(c.channel)})) << c.what;
        EXPECT_EQ(toggle->GetState(), CPresetModeCtrl::kOff) << c.what;

        events.clear();
        QTest::mouseClick(toggle, Qt::LeftButton, {}, QPoint(20, 7));
        EXPECT_EQ(events, QStringList({QStringLiteral("mode %1 1").arg(c.channel)})) << c.what;
        // Turning the channel back on keeps the zeroed level rather than restoring the old one.
        EXPECT_EQ(Current(*editor), c.off) << c.what << ": switching on keeps the level";
    }
}

TEST_F(ColorEditorTest, AColourChangeInAnEditedProgramSwitchesEveryChannelOn)
{
    // lit: whether a colour change from the bar switches every toggle on.
    struct Case { const char* what; std::function<void()> arrange; bool lit; };
    const Case cases[] = {
        {"a program with steps", [&] { Program(2); }, true},
        {"a program without steps", [&] { Program(0); }, false},
        {"a program without steps in an effect editor", [&] { Program(0); show.project.m_editingBlocked = 1; }, true},
        {"a scene", [&] { show.project.m_currentItem = show.project.NewScene(0, QStringLiteral("S")); }, false},
        {"nothing current", [&] { show.project.m_currentItem = nullptr; }, false},
    };
    for (const Case& c : cases) {
        // Cleared each round because the effect-editor case sets it.
        show.project.m_editingBlocked = 0;
        c.arrange();
        const auto editor = Shown(true, false, true);
        editor->SetModes(CPresetModeCtrl::kOff, CPresetModeCtrl::kMixed, CPresetModeCtrl::kOff, CPresetModeCtrl::kOff);
        QList<int> statesWhenReported;
        // Records the toggle states at the first report only.
        QObject::connect(editor.get(), &CColorPresetCtrl::colorChanged, [&] {
            if (statesWhenReported.isEmpty())
                for (int ch = 0; ch < 4; ++ch)
                    statesWhenReported << editor->Toggle(ch)->GetState();
        });
        CColorBar* fixed = editor->FixedBar();
        QTest::mouseClick(fixed, Qt::LeftButton, {}, fixed->CellRect(2).center());
        // The unlit list is the modes as set, so 1 and 2 are the values of kOff and kMixed here. 0
        // is the state all four take when lit.
        const QList<int> expected = c.lit ? QList<int>({0, 0, 0, 0}) : QList<int>({1, 2, 1, 1});
        EXPECT_EQ(statesWhenReported, expected) << c.what;

        statesWhenReported.clear();
        editor->SetModes(CPresetModeCtrl::kOff, CPresetModeCtrl::kOff, CPresetModeCtrl::kOff, CPresetModeCtrl::kOff);
        // The last argument true makes the push silent, and a silent push switches nothing on.
        editor->SetColor(1, 2, 3, 4, true);
        EXPECT_EQ(editor->Toggle(0)->GetState(), CPresetModeCtrl::kOff) << c.what << ": a silent push lights nothing";
    }
}

TEST_F(ColorEditorTest, BarClicksKeepTheWhiteAndSavesReachThePicker)
{
    const auto editor = Shown(true, false, true);
    editor->SetColor(10, 20, 30, 77, true);
    CColorBar* fixed = editor->FixedBar();
    // Even a right click on fixed cell 7, which is black, picks it. The white of 77 stays and no
    // menu opens.
    QTest::mouseClick(fixed, Qt::RightButton, {}, fixed->CellRect(7).center());
    EXPECT_EQ(Current(*editor), (Rgbw{0, 0, 0, 77})) << "any click on a fixed cell picks; white kept";
    EXPECT_TRUE(seams->menus.isEmpty());

    editor->SetColor(90, 80, 70, 77, true);
    // The fake menu triggers the action whose text is "Save".
    seams->choose = QStringLiteral("Save");
    CColorBar* saved = editor->SavedBar();
    // A right click on saved cell 5 opens a menu holding only Save. The current RGB (90,80,70)
    // goes into slot 5 of the bar and the settings.
    QTest::mouseClick(saved, Qt::RightButton, {}, saved->CellRect(5).center());
    ASSERT_EQ(seams->menus.size(), 1);
    EXPECT_EQ(seams->menus[0].texts, QStringList({QStringLiteral("Save")}));
    EXPECT_EQ(saved->CellColor(5), QColor(90, 80, 70));
    EXPECT_EQ(settings.m_storedColors[5], QColor(90, 80, 70));

    // A picker and a second editor built afterwards read the same slot from the settings.
    CColorPicker picker(false);
    EXPECT_EQ(picker.SavedBar()->CellColor(5), QColor(90, 80, 70)) << "the picker's saved bar shares the slots";
    const auto next = Shown(true, false, false);
    EXPECT_EQ(next->SavedBar()->CellColor(5), QColor(90, 80, 70));

    editor->SetColor(0, 0, 0, 77, true);
    // A left click on a saved cell picks its colour, keeping the white of 77.
    QTest::mouseClick(saved, Qt::LeftButton, {}, saved->CellRect(5).center());
    EXPECT_EQ(Current(*editor), (Rgbw{90, 80, 70, 77}));
}

TEST_F(ColorEditorTest, WheelDragStepsEmitOnceAndTheSwatchIsLitByWhite)
{
    const auto editor = Shown(true, false, true);
    editor->SetColor(255, 255, 255, 255, true);
    CColorCircleCtrl* wheel = editor->Wheel();
    const QPoint c = wheel->Centre();
    QSignalSpy changed(editor.get(), &CColorPresetCtrl::colorChanged);
    // The full form's radius is 80, so +80 on x lands on the rim at hue 0, giving red (255,0,0)
    // with the white of 255 kept.
    SendMouse(wheel, QEvent::MouseButtonPress, c + QPoint(80, 0));
    EXPECT_EQ(Reports(changed), QList<Rgbw>({{255, 0, 0, 255}}));
    // +80 on y points down the screen, which is hue 270 here, giving (127,0,255).
    SendMouse(wheel, QEvent::MouseMove, c + QPoint(0, 80));
    EXPECT_EQ(Reports(changed), QList<Rgbw>({{255, 0, 0, 255}, {127, 0, 255, 255}})) << "hue 270";
    EXPECT_EQ(FaderValue(*editor, 0), 127);
    SendMouse(wheel, QEvent::MouseButtonRelease, c + QPoint(0, 80));

    // The swatch is painted as the colour mixed with the white level.
    const QColor swatch = Shot(*wheel).pixelColor(wheel->SwatchRect().center());
    EXPECT_EQ(swatch, MixWithGrey(QColor(127, 0, 255), 255));

    changed.clear();
    // Pressing the swatch neither reports a colour nor starts a drag.
    SendMouse(wheel, QEvent::MouseButtonPress, wheel->SwatchRect().center());
    EXPECT_TRUE(changed.isEmpty());
    EXPECT_TRUE(seams->drags.isEmpty()) << "the editor's swatch drags nothing";
}

TEST_F(ColorEditorTest, FocusMovesAcrossTheColourFaders)
{
    const auto editor = Shown(true, false, true);
    // Focus only moves within an active window, so the test waits for activation.
    QApplication::setActiveWindow(editor.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(editor.get()));
    QList<QWidget*> visited;
    for (int i = 0; i < 4; ++i) {
        editor->FocusNext();
        visited << QApplication::focusWidget();
    }
    // Four steps visit red, green, blue and then red again, so the white fader, though present, is
    // skipped.
    EXPECT_EQ(visited, QList<QWidget*>({editor->Fader(0)->Slider(), editor->Fader(1)->Slider(),
                                        editor->Fader(2)->Slider(), editor->Fader(0)->Slider()}));
}

TEST_F(ColorEditorTest, TheLiveBoardShowsOrHidesItsWhiteFader)
{
    const auto editor = Shown(false, false, true);
    CSliderCtrl* white = editor->Fader(3);
    // Hiding white narrows the live board to 320, the width of the form without white.
    editor->SetWhiteVisible(false);
    EXPECT_TRUE(white->isHidden());
    EXPECT_EQ(editor->width(), 320);

    // With automatic white on, the white fader comes back disabled and follows the colour: 150
    // from (255,200,150).
    settings.m_autoWhite = true;
    editor->SetWhiteVisible(true);
    EXPECT_FALSE(white->isHidden());
    EXPECT_FALSE(white->isEnabled());
    EXPECT_EQ(editor->width(), 360);
    editor->SetColor(255, 200, 150, 0, true);
    EXPECT_EQ(white->Value(), 150);

    // HideFaders also hides the white fader.
    editor->HideFaders();
    EXPECT_TRUE(white->isHidden());
}

} // namespace

/*
 * Drives the three-colour effect editor as a user would: typing into fader boxes, clicking check
 * boxes and the direction button, stepping the mode combo and picking palette cells. Each test
 * builds a show of RGB fixtures whose colour targets feed the generator, and opens the window on
 * it. It then reads back the effect's fields, the generator's step count, its raw and output
 * tables, and the preview's position. Raw tables hold the generated colours and output tables the
 * same colours after intensity; the output tables are what reach the show's computed levels when
 * the window is ticked.
 */
#include "TrichroEffectWnd.h"

#include "ChannelTypes.h"
#include "ColorChooser.h"
#include "ColorPresetCtrl.h"
#include "Effect.h"
#include "EffectGenerator.h"
#include "Fixture.h"
#include "Matrix.h"
#include "MatrixPreviewWnd.h"
#include "SliderCtrl.h"
#include "TestShow.h"
#include "TrichroPreviewWnd.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// A show of n RGB fixtures, one colour target each, and the effects window's
// generator aimed at them.
struct Rig
{
    // n RGB fixtures on universe 0, three channels apart from channel 0, each giving one target at
    // cell 0. The target count is set before the targets are assigned.
    explicit Rig(int n)
    {
        CProfile* rgb = show.AddProfile({ChannelType::Red, ChannelType::Green, ChannelType::Blue});
        std::vector<CFixture*> fixtures;
        for (int i = 0; i < n; ++i)
            fixtures.push_back(show.PatchSelected(rgb, 0, 3 * i, i + 1));
        generator.SetTargetCount(n);
        generator.SetTargets(fixtures, std::vector<int>(size_t(n), 0));
    }
    // Colour of a target at a step after intensity; Raw reads the same before it. Both expect
    // target and step in range.
    SColor Out(int target, int step) const
    {
        const CEffectTarget& t = *generator.GetColorTargets()[size_t(target)];
        return {t.m_red[size_t(step)], t.m_green[size_t(step)], t.m_blue[size_t(step)], 0};
    }
    SColor Raw(int target, int step) const
    {
        const CEffectTarget& t = *generator.GetColorTargets()[size_t(target)];
        return {t.m_rawRed[size_t(step)], t.m_rawGreen[size_t(step)], t.m_rawBlue[size_t(step)], 0};
    }
    TestShow show;
    EffectGenerator generator;
};

// The way a user sets a fader: types the value into its box.
void Type(CSliderCtrl* fader, int value)
{
    // Select-all first replaces the digits already in the box; Enter commits the typed value.
    QSpinBox* box = fader->SpinBox();
    box->selectAll();
    QTest::keyClicks(box, QString::number(value));
    QTest::keyClick(box, Qt::Key_Enter);
}

// A click on the box itself, not on the empty width beside its text.
void Click(QCheckBox* box)
{
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
}

// Both icons render at the same 20×16 size, so their images compare pixel for pixel.
QImage IconImage(const QIcon& icon)
{
    return icon.pixmap(20, 16).toImage();
}

QImage Resource(const char* name)
{
    // Loads an icon by file name from the Qt resource tree.
    return QIcon(QStringLiteral(":/Orvane/Images/Icons/") + name).pixmap(20, 16).toImage();
}

} // namespace

TEST(TrichroEffectWndTest, OpensWithTheDefaultsAndPlaysOnTheFixtures)
{
    Rig rig(8);
    CTrichroEffectWnd wnd(&rig.generator, nullptr, false);
    wnd.show();
    CTrichroEffect* e = wnd.GetEffect();
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(rig.generator.GetEffect(), e);
    EXPECT_EQ(e->m_stepTime, 120);
    // Eight targets at the default size 2 with eight colours give 16 steps.
    EXPECT_EQ(rig.generator.GetStepCount(), 16);

    QStringList modes;
    for (int i = 0; i < wnd.ModeCombo()->count(); ++i)
        modes << wnd.ModeCombo()->itemText(i);
    EXPECT_EQ(modes, (QStringList{"Rainbow", "Wave", "Half wave", "Random", "Wagons"}));
    struct Fader { CSliderCtrl* fader; int low; int high; int value; const char* what; };
    // Each fader's spin range and starting value; the size maximum is the 8 targets.
    for (const Fader& f : {Fader{wnd.NumberFader(), 2, 10, 8, "Num."}, Fader{wnd.SizeFader(), 1, 8, 2, "Size"},
                           Fader{wnd.SpeedFader(), 1, 20, 18, "Speed"},
                           Fader{wnd.IntensityFader(), 10, 100, 100, "Int."}}) {
        EXPECT_EQ(f.fader->SpinBox()->minimum(), f.low) << f.what;
        EXPECT_EQ(f.fader->SpinBox()->maximum(), f.high) << f.what;
        EXPECT_EQ(f.fader->Value(), f.value) << f.what;
    }
    // One palette cell per colour in the effect.
    EXPECT_EQ(wnd.PaletteRow()->NumColors(), 8);
    EXPECT_EQ(wnd.PaletteRow()->Color(6).red, 255);
    EXPECT_TRUE(wnd.FadeBox()->isChecked());
    EXPECT_FALSE(wnd.LoopBox()->isChecked());
    // Continue is enabled only in wave mode.
    EXPECT_FALSE(wnd.ContinueBox()->isEnabled());
    EXPECT_EQ(wnd.FadeBox()->text(), "Fade transition");
    EXPECT_EQ(wnd.DirectionButton()->size(), QSize(32, 24));
    EXPECT_FALSE(Resource("DirRight.png").isNull());
    EXPECT_EQ(IconImage(wnd.DirectionButton()->icon()), Resource("DirRight.png"));
    EXPECT_EQ(rig.show.project.m_fixturesWndLock, 1);

    // The main window's tick reaches the fixtures through the editor.
    ASSERT_TRUE(wnd.GetPreview()->IsRunning());
    // 25 ms into a 120 ms step the levels sit 25/120 of the way from step 0 to step 1, truncated:
    // from 0 to 240 that gives 50.
    wnd.UpdateFromEffect(25);
    const auto& levels = rig.show.project.m_computedLevels[0];
    for (int i = 0; i < 8; ++i) {
        const SColor expected = rig.Out(i, 0);
        SColor step1 = rig.Out(i, 1);
        // 25 of 120 ms towards step 1.
        auto mix = [](int a, int b) { return int(b * (25.0 / 120) + a * (1 - 25.0 / 120)); };
        // Fixture i's red is channel 3 × i and its blue 3 × i + 2.
        EXPECT_EQ(levels[size_t(3 * i)], mix(expected.r, step1.r)) << i;
        EXPECT_EQ(levels[size_t(3 * i + 2)], mix(expected.b, step1.b)) << i;
    }
}

TEST(TrichroEffectWndTest, SpeedSetsTheStepTimeWithoutRegenerating)
{
    Rig rig(8);
    CTrichroEffectWnd wnd(&rig.generator, nullptr, false);
    wnd.show();
    // One full step moves the preview to step 1.
    wnd.UpdateFromEffect(120);
    ASSERT_EQ(wnd.GetPreview()->GetCurrent(), 1);
    struct Case { int speed; int ms; };
    // The cases fit step time = 40 × (21 − speed): 20 → 40, 1 → 800, 18 → 120, the default. Only
    // the timing changes, so the preview stays on step 1.
    for (const Case& c : {Case{20, 40}, Case{1, 800}, Case{18, 120}}) {
        Type(wnd.SpeedFader(), c.speed);
        EXPECT_EQ(wnd.GetEffect()->m_stepTime, c.ms) << c.speed;
        EXPECT_EQ(wnd.GetPreview()->m_interval, c.ms) << c.speed;
    }
    EXPECT_EQ(wnd.GetPreview()->GetCurrent(), 1) << "the preview ran on";
}

TEST(TrichroEffectWndTest, ModesSetTheControlsAndWaveForcesTwoColours)
{
    Rig rig(10);
    CTrichroEffectWnd wnd(&rig.generator, nullptr, false);
    wnd.show();
    QComboBox* combo = wnd.ModeCombo();
    struct Case { Qt::Key key; int mode; bool direction; bool fade; bool loop; bool cont; bool number; };
    // Key_Down moves the combo one mode on, and Home returns to rainbow. Direction, fade and loop
    // are enabled only in rainbow and wave; continue only in wave; the number fader in every mode
    // but wave. Wave forces two colours, and the later modes keep that count rather than going
    // back to 8.
    for (const Case& c : {Case{Qt::Key_Down, 1, true, true, true, true, false},
                          Case{Qt::Key_Down, 2, false, false, false, false, true},
                          Case{Qt::Key_Down, 3, false, false, false, false, true},
                          Case{Qt::Key_Down, 4, false, false, false, false, true},
                          Case{Qt::Key_Home, 0, true, true, true, false, true}}) {
        QTest::keyClick(combo, c.key);
        EXPECT_EQ(wnd.GetEffect()->m_mode, c.mode);
        EXPECT_EQ(wnd.DirectionButton()->isEnabled(), c.direction) << c.mode;
        EXPECT_EQ(wnd.FadeBox()->isEnabled(), c.fade) << c.mode;
        EXPECT_EQ(wnd.LoopBox()->isEnabled(), c.loop) << c.mode;
        EXPECT_EQ(wnd.ContinueBox()->isEnabled(), c.cont) << c.mode;
        EXPECT_EQ(wnd.NumberFader()->isEnabled(), c.number) << c.mode;
        EXPECT_EQ(wnd.GetEffect()->m_number, 2) << "Wave's two colours stay";
        EXPECT_EQ(wnd.NumberFader()->Value(), 2);
        EXPECT_EQ(wnd.PaletteRow()->NumColors(), 2);
        EXPECT_GE(rig.generator.GetStepCount(), 2) << c.mode;
        EXPECT_EQ(wnd.GetPreview()->GetCurrent(), 0) << "a new mode plays from the start";
    }
    // Typing a number resizes the palette and regenerates: size 2 × 5 colours = 10 steps.
    Type(wnd.NumberFader(), 5);
    EXPECT_EQ(wnd.GetEffect()->m_number, 5);
    EXPECT_EQ(wnd.PaletteRow()->NumColors(), 5);
    EXPECT_EQ(rig.generator.GetStepCount(), 10) << "size 2 x number 5";
}

TEST(TrichroEffectWndTest, SizeRangeFollowsTheTargets)
{
    struct Case { int targets; int low; int value; };
    // Below 300 targets the size runs from 1 with default 2. At 300 and 500 the minimum is 18 and
    // 30, both 6% of the targets, and the default is raised to it. In each case the maximum is the
    // target count.
    for (const Case& c : {Case{8, 1, 2}, Case{299, 1, 2}, Case{300, 18, 18}, Case{500, 30, 30}}) {
        EffectGenerator generator;
        generator.SetTargetCount(c.targets);
        CTrichroEffectWnd wnd(&generator, nullptr, false);
        EXPECT_EQ(wnd.SizeFader()->SpinBox()->minimum(), c.low) << c.targets;
        EXPECT_EQ(wnd.SizeFader()->SpinBox()->maximum(), c.targets) << c.targets;
        EXPECT_EQ(wnd.GetEffect()->m_size, c.value) << c.targets;
    }
}

TEST(TrichroEffectWndTest, ColourEditorPaintsTheSelectedCells)
{
    Rig rig(8);
    CColorPresetCtrl colors(true, false, false, false);
    CTrichroEffectWnd wnd(&rig.generator, &colors, false);
    wnd.show();
    quint8 r, g, b, w;
    colors.GetColor(r, g, b, w);
    EXPECT_EQ((SColor{r, g, b, 0}), (SColor{0, 57, 229, 0})) << "the editor starts on colour 0";

    CColorChooser* row = wnd.PaletteRow();
    // A plain click selects one cell and loads its colour into the editor without writing anything
    // back.
    QTest::mouseClick(row, Qt::LeftButton, {}, row->CellRect(3).center());
    colors.GetColor(r, g, b, w);
    EXPECT_EQ((SColor{r, g, b, 0}), (SColor{191, 255, 127, 0})) << "picking a cell shows its colour";
    EXPECT_EQ(wnd.GetEffect()->m_colors[3], (SColor{191, 255, 127, 0})) << "and changes nothing";

    // Ctrl-click adds cell 5 to the selection, so the next SetColor writes to both 3 and 5 and
    // leaves cell 4 as it was.
    QTest::mouseClick(row, Qt::LeftButton, Qt::ControlModifier, row->CellRect(5).center());
    colors.SetColor(10, 20, 30, 0, false);
    for (int cell : {3, 5}) {
        EXPECT_EQ(wnd.GetEffect()->m_colors[size_t(cell)], (SColor{10, 20, 30, 0})) << cell;
        EXPECT_EQ(row->Color(cell).green, 20) << cell;
    }
    EXPECT_EQ(wnd.GetEffect()->m_colors[4], (SColor{255, 197, 25, 0}));
    // Rainbow of size 2, frames in reverse: step 4 is cursor 11, where fixture 1
    // shows colour 11 / 2 = 5.
    EXPECT_EQ(rig.Raw(0, 4), (SColor{10, 20, 30, 0}));
}

TEST(TrichroEffectWndTest, DirectionAndPropertiesRegenerate)
{
    Rig rig(8);
    CTrichroEffectWnd wnd(&rig.generator, nullptr, false);
    wnd.show();
    const SColor firstBefore = rig.Raw(0, 0);
    const SColor lastBefore = rig.Raw(0, 15);
    // Reversing the direction mirrors the 16 frames: the new first frame is the old last, and the
    // other way round.
    QTest::mouseClick(wnd.DirectionButton(), Qt::LeftButton);
    EXPECT_TRUE(wnd.GetEffect()->m_direction);
    EXPECT_EQ(IconImage(wnd.DirectionButton()->icon()), Resource("DirLeft.png"));
    EXPECT_EQ(rig.Raw(0, 0), lastBefore) << "the frames run the other way";
    EXPECT_EQ(rig.Raw(0, 15), firstBefore);

    // Loop plays the frames forward then back, doubling 16 to 32.
    Click(wnd.LoopBox());
    EXPECT_TRUE(wnd.GetEffect()->m_loop);
    EXPECT_EQ(rig.generator.GetStepCount(), 32) << "there and back";
    Click(wnd.FadeBox());
    EXPECT_FALSE(wnd.GetEffect()->m_fade);

    // Key_Down switches to wave, the only mode where continue is enabled.
    QTest::keyClick(wnd.ModeCombo(), Qt::Key_Down);
    Click(wnd.ContinueBox());
    EXPECT_TRUE(wnd.GetEffect()->m_continue);
    EXPECT_EQ(rig.generator.GetStepCount(), 2 * 8) << "a wrapping wave of 8, looped";

    Type(wnd.SizeFader(), 4);
    EXPECT_EQ(wnd.GetEffect()->m_size, 4);
}

TEST(TrichroEffectWndTest, IntensityScalesTheOutputOnly)
{
    Rig rig(8);
    CTrichroEffectWnd wnd(&rig.generator, nullptr, false);
    wnd.show();
    // Halving intensity halves the output of every fixture, while the raw tables and the running
    // preview stay.
    Type(wnd.IntensityFader(), 50);
    EXPECT_EQ(wnd.GetEffect()->m_intensity, 50);
    EXPECT_TRUE(wnd.GetPreview()->IsRunning());
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(rig.Out(i, 3).g, rig.Raw(i, 3).g / 2) << i;
        EXPECT_EQ(rig.Out(i, 3).b, rig.Raw(i, 3).b / 2) << i;
    }
}

TEST(TrichroEffectWndTest, MatrixGetsAGridPreview)
{
    EffectGenerator generator;
    generator.SetTargetCount(12);
    // A 4 × 3 matrix covers the 12 targets; the window builds a grid preview for it and passes the
    // size on to the generator.
    CMatrix matrix(nullptr, 1, 4, 3, 0, 0, QPoint());
    CTrichroEffectWnd wnd(&generator, nullptr, &matrix, false);
    EXPECT_NE(qobject_cast<CMatrixPreviewWnd*>(wnd.GetPreview()), nullptr);
    EXPECT_EQ(generator.GetRows(), 3);
    EXPECT_EQ(generator.GetColumns(), 4);
    EXPECT_EQ(generator.GetStepCount(), 16) << "size 2 x 8 colours over 12 targets";
}

// Not run by CI: writes the editor with its preview running to
// $ORVANE_SHOT_DIR for a person to look at (run under Xvfb with
// --gtest_also_run_disabled_tests).
TEST(TrichroEffectWndTest, DISABLED_Screenshot)
{
    const QDir dir(qEnvironmentVariable("ORVANE_SHOT_DIR", QStringLiteral("/tmp")));
    // Each mode gets a fresh rig and window. 13 ticks of 25 ms move the preview part way through
    // its steps, and the short wait lets the widgets paint before grab.
    for (int mode : {0, 1, 4}) {
        Rig rig(24);
        CColorPresetCtrl colors(true, false, false, false);
        CTrichroEffectWnd wnd(&rig.generator, &colors, false);
        wnd.resize(570, 560);
        wnd.show();
        wnd.ModeCombo()->setCurrentIndex(mode);
        for (int i = 0; i < 13; ++i)
            wnd.UpdateFromEffect(25);
        QTest::qWait(50);
        wnd.grab().save(dir.filePath(QStringLiteral("trichro_mode%1.png").arg(mode)));
    }
    EffectGenerator generator;
    generator.SetTargetCount(96);
    CMatrix matrix(nullptr, 1, 12, 8, 0, 0, QPoint());
    CTrichroEffectWnd wnd(&generator, nullptr, &matrix, false);
    wnd.resize(570, 620);
    wnd.show();
    for (int i = 0; i < 9; ++i)
        wnd.UpdateFromEffect(25);
    QTest::qWait(50);
    wnd.grab().save(dir.filePath(QStringLiteral("trichro_matrix.png")));
}

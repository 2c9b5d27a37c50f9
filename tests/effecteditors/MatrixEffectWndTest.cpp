// The matrix animation editor, driven as a user drives it: the pattern combo
// with the controls each pattern uses, the faders, options and colours.
#include "MatrixEffectWnd.h"

#include "ColorChooser.h"
#include "ColorPresetCtrl.h"
#include "Effect.h"
#include "GifEffectWnd.h"
#include "MatrixEditorRig.h"
#include "MatrixPreviewWnd.h"
#include "SliderCtrl.h"
#include "TextEffectWnd.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Members are built in declaration order, so the rig, with its generator and 6 × 8 matrix, exists
// before the window that takes pointers into it.
struct Editor
{
    explicit Editor(CColorPresetCtrl* colorCtrl = nullptr, int rows = 6, int columns = 8)
        : rig(rows, columns), wnd(&rig.generator, rig.matrix.get(), colorCtrl, false)
    {
    }
    // Looks up a child by object name; nullptr when no child has that name.
    template <class T> T* Find(const char* name) { return wnd.findChild<T*>(QLatin1String(name)); }
    CSliderCtrl* Fader(const char* name) { return Find<CSliderCtrl>(name); }
    const CMatrixAnimEffect& Effect() { return *wnd.Effect(); }

    MatrixEditorRig rig;
    CMatrixEffectWnd wnd;
};

void ClickCell(CColorChooser* chooser, int cell, Qt::KeyboardModifiers keys = Qt::NoModifier)
{
    // Clicks the centre of a colour cell. Ctrl adds the cell to the selection, as the colour test
    // shows.
    QTest::mouseClick(chooser, Qt::LeftButton, keys, chooser->CellRect(cell).center());
}

} // namespace

TEST(MatrixEffectWndTest, OpensOnCirclesWithTheRecordsDefaults)
{
    Editor e;
    // 6 rows × 8 columns gives 48 targets.
    EXPECT_EQ(e.Effect().m_targetCount, 48);
    EXPECT_EQ(e.Find<QComboBox>("kind")->count(), 8);
    EXPECT_EQ(e.Find<QComboBox>("kind")->itemText(7), QStringLiteral("Wave 2"));
    EXPECT_EQ(e.Fader("num")->Value(), 8);
    // The size fader's maximum is the larger of rows and columns, 8.
    EXPECT_EQ(e.Fader("size")->SpinBox()->maximum(), 8);   // max(rows, columns)
    // Speed is shown as 21 − step time / 40, so 120 ms reads 18.
    EXPECT_EQ(e.Fader("speed")->Value(), 21 - 120 / 40);
    EXPECT_EQ(e.Find<CColorChooser>("colors")->NumColors(), 8);
    // The frames are there and the preview plays them from the start.
    EXPECT_GT(e.rig.generator.GetStepCount(), 1);
    EXPECT_TRUE(e.wnd.Preview()->IsRunning());
    EXPECT_EQ(e.wnd.Preview()->m_interval, 120);
}

TEST(MatrixEffectWndTest, EachPatternEnablesTheControlsItUses)
{
    struct Case { int kind; bool direction, fade, loop, vertical, num; int fixed; };
    // For each pattern: which controls are enabled, and a fixed count (0 for none). Patterns 2 and
    // 3 fix the count at 2 and pattern 4 at 3; the others keep the default 8. The number of colour
    // cells follows the count.
    const Case cases[] = {
        {0, true, true, true, false, true, 0},  {1, true, true, true, false, true, 0},
        {2, false, false, false, true, false, 2}, {3, true, true, true, false, false, 2},
        {4, true, false, true, false, false, 3}, {5, true, true, true, true, true, 0},
        {6, true, true, true, true, true, 0},   {7, true, true, true, true, true, 0},
    };
    for (const Case& c : cases) {
        // A fresh editor for each case, so no pattern inherits another's count.
        Editor e;
        e.Find<QComboBox>("kind")->setCurrentIndex(c.kind);
        EXPECT_EQ(e.Effect().m_kind, c.kind);
        EXPECT_EQ(e.Find<QPushButton>("direction")->isEnabled(), c.direction) << c.kind;
        EXPECT_EQ(e.Find<QCheckBox>("fade")->isEnabled(), c.fade) << c.kind;
        EXPECT_EQ(e.Find<QCheckBox>("loop")->isEnabled(), c.loop) << c.kind;
        EXPECT_EQ(e.Find<QCheckBox>("vertical")->isEnabled(), c.vertical) << c.kind;
        EXPECT_EQ(e.Fader("num")->isEnabled(), c.num) << c.kind;
        const int number = c.fixed ? c.fixed : 8;
        EXPECT_EQ(e.Effect().m_number, number) << c.kind;
        EXPECT_EQ(e.Fader("num")->Value(), number) << c.kind;
        EXPECT_EQ(e.Find<CColorChooser>("colors")->NumColors(), number) << c.kind;
        EXPECT_GE(e.rig.generator.GetStepCount(), 1) << c.kind;
    }
}

TEST(MatrixEffectWndTest, BorderLinesFixesNumAtThreeUntilTheUserMovesIt)
{
    Editor e;
    auto* combo = e.Find<QComboBox>("kind");
    combo->setCurrentIndex(4);   // Border Lines
    EXPECT_FALSE(e.Fader("num")->isEnabled());
    EXPECT_EQ(e.Fader("num")->Value(), 3);
    // Leaving Border Lines enables the fader but keeps the 3 until the user moves it.
    combo->setCurrentIndex(5);   // Rainbow keeps the 3
    EXPECT_TRUE(e.Fader("num")->isEnabled());
    EXPECT_EQ(e.Effect().m_number, 3);
    EXPECT_EQ(e.Find<CColorChooser>("colors")->NumColors(), 3);
    // Moving the fader sets the count and the number of colour cells together.
    e.Fader("num")->SpinBox()->setValue(6);
    EXPECT_EQ(e.Effect().m_number, 6);
    EXPECT_EQ(e.Find<CColorChooser>("colors")->NumColors(), 6);
}

TEST(MatrixEffectWndTest, IntensityOnlyReappliesToTheFramesAlreadyMade)
{
    Editor e;
    const int steps = e.rig.generator.GetStepCount();
    // A mark in the frames: a regeneration would overwrite it.
    CEffectTarget& first = *e.rig.generator.GetColorTargets()[0];
    // A raw value no regeneration would leave. If it is still there, intensity only rescaled: 200
    // × 50 / 100 = 100.
    first.m_rawRed[0] = 200;
    e.Fader("intensity")->SpinBox()->setValue(50);
    EXPECT_EQ(e.Effect().m_intensity, 50);
    EXPECT_EQ(e.rig.generator.GetStepCount(), steps);
    EXPECT_EQ(first.m_rawRed[0], 200);
    EXPECT_EQ(first.m_red[0], 100);
    EXPECT_TRUE(e.wnd.Preview()->IsRunning());
}

TEST(MatrixEffectWndTest, SpeedSetsTheStepTimeWithoutRendering)
{
    Editor e;
    CEffectTarget& first = *e.rig.generator.GetColorTargets()[0];
    first.m_rawRed[0] = 201;
    struct Case { int speed, ms; };
    // Each pair fits step time = (21 − speed) × 40: 20 gives 40, 1 gives 800, 11 gives 400. The
    // preview interval follows the step time.
    for (const Case& c : {Case{20, 40}, Case{1, 800}, Case{11, 400}}) {
        e.Fader("speed")->SpinBox()->setValue(c.speed);
        EXPECT_EQ(e.Effect().m_stepTime, c.ms) << c.speed;
        EXPECT_EQ(e.wnd.Preview()->m_interval, c.ms) << c.speed;
    }
    // The mark survives, so speed changes render nothing.
    EXPECT_EQ(first.m_rawRed[0], 201);
}

TEST(MatrixEffectWndTest, OptionsRenderTheFramesAgain)
{
    Editor e;
    const int steps = e.rig.generator.GetStepCount();
    QTest::mouseClick(e.Find<QCheckBox>("loop"), Qt::LeftButton);
    EXPECT_TRUE(e.Effect().m_loop);
    // Looping plays the frames forward and then back, doubling the step count.
    EXPECT_EQ(e.rig.generator.GetStepCount(), 2 * steps);   // there and back

    const std::vector<int> forward = e.rig.Reds(1);
    QTest::mouseClick(e.Find<QPushButton>("direction"), Qt::LeftButton);
    EXPECT_TRUE(e.Effect().m_direction);
    // Reversing the direction changes the reds of step 1.
    EXPECT_NE(e.rig.Reds(1), forward);

    e.Fader("size")->SpinBox()->setValue(5);
    EXPECT_EQ(e.Effect().m_size, 5);
}

TEST(MatrixEffectWndTest, ColourCellsFollowTheColourEditor)
{
    CColorPresetCtrl colorCtrl(false, false, false, false);
    Editor e(&colorCtrl);
    quint8 r, g, b, w;
    colorCtrl.GetColor(r, g, b, w);
    // At start, the editor shows colour cell 0.
    EXPECT_EQ(SColor({r, g, b, w}), SColor({0, 57, 229, 0}));   // colour 0 on the wheel

    auto* chooser = e.Find<CColorChooser>("colors");
    // Clicking cell 2 loads its colour into the editor without writing to the effect.
    ClickCell(chooser, 2);
    colorCtrl.GetColor(r, g, b, w);
    EXPECT_EQ(SColor({r, g, b, w}), SColor({76, 254, 121, 0}));
    // Showing the cell changed no colour.
    EXPECT_EQ(e.Effect().m_colors[0], SColor({0, 57, 229, 0}));

    // Ctrl-click adds cell 5, so one colour from the editor goes to both cells 2 and 5, and the
    // chooser shows it. Cell 3 keeps its own colour.
    ClickCell(chooser, 5, Qt::ControlModifier);
    colorCtrl.SetColor(10, 20, 30, 0, false);
    EXPECT_EQ(e.Effect().m_colors[2], SColor({10, 20, 30, 0}));
    EXPECT_EQ(e.Effect().m_colors[5], SColor({10, 20, 30, 0}));
    EXPECT_EQ(chooser->Color(5).red, 10);
    EXPECT_EQ(e.Effect().m_colors[3], SColor({191, 255, 127, 0}));
}

TEST(MatrixEffectWndTest, WithoutAColourEditorPickingACellChangesNothingElse)
{
    Editor e;
    const std::vector<int> before = e.rig.Reds(0);
    const auto colors = e.Effect().m_colors;
    ClickCell(e.Find<CColorChooser>("colors"), 3);
    // The selection still moves to cell 3, but the colours and frames stay as they were.
    EXPECT_EQ(e.Find<CColorChooser>("colors")->Selection(), QList<int>{3});
    EXPECT_EQ(e.Effect().m_colors, colors);
    EXPECT_EQ(e.rig.Reds(0), before);
}

TEST(MatrixEffectWndTest, PreviewTickComesThroughTheEditor)
{
    Editor e;
    // With 40 ms steps, two 25 ms ticks make 50 ms, one full step, so the preview moves from 0 to
    // 1.
    e.Fader("speed")->SpinBox()->setValue(20);   // 40 ms steps
    EXPECT_EQ(e.wnd.Preview()->GetCurrent(), 0);
    e.wnd.UpdateFromEffect(25);
    e.wnd.UpdateFromEffect(25);
    EXPECT_EQ(e.wnd.Preview()->GetCurrent(), 1);
}

// The effects window opens these editors only with a matrix; without one
// they still come up, with nothing to render.
TEST(MatrixEffectWndTest, EditorsWithoutAMatrixRenderNothing)
{
    EffectGenerator gen;
    // With no matrix, no targets are made and a tick has nothing to show. The text and GIF editors
    // likewise leave zero steps, even for a GIF path that does not exist.
    CMatrixEffectWnd matrix(&gen, nullptr, nullptr, false);
    EXPECT_TRUE(gen.GetColorTargets().empty());
    matrix.UpdateFromEffect(25);
    CTextEffectWnd text(&gen, nullptr, nullptr, false);
    EXPECT_EQ(gen.GetStepCount(), 0);
    CGifEffectWnd gif(&gen, nullptr, nullptr, false);
    gif.OnSelChanged(QStringLiteral("/nonexistent.gif"));
    EXPECT_EQ(gen.GetStepCount(), 0);
    gif.UpdateFromEffect(25);
}

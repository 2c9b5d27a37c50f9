// The curve effect editor driven as a user would: the rows built for the
// selection, duration and precision, the direction of a matrix and its phase
// spread, checking and unchecking rows, and the preview on the tick.
#include "PanTiltCurveShell.h"

#include "Channel.h"
#include "ChannelTypes.h"
#include "CurveEffectWnd.h"
#include "DrawCurveCtrl.h"
#include "Effect.h"
#include "EffectGenerator.h"
#include "Matrix.h"
#include "OVTimeEdit.h"
#include "SliderCtrl.h"
#include "TestShow.h"

#include <QCheckBox>
#include <QComboBox>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>

namespace CT = ChannelType;

namespace {

// Red, green, blue, pan with its fine byte, tilt: rows red, green, blue, pan, tilt.
const QList<TestChannel> kSpot = {CT::Red, CT::Green, CT::Blue, TestChannel(CT::Pan, 4, false),
                                  TestChannel(CT::Pan, 3, true), CT::Tilt};
// The fine pan byte joins the pan row, so six channels make five rows: red is row 0 and pan is row
// 3.
constexpr int kRowRed = 0;
constexpr int kRowPan = 3;

class CurveEffectWndTest : public ::testing::Test
{
protected:
    // count fixtures 10 channels apart, all selected, one target each.
    void Open(int count, CMatrix* matrix = nullptr)
    {
        // Fixture i is patched at channel i * 10, so Level(10) is the second fixture's red. Within
        // a fixture, pan is at 3 (coarse) and 4 (fine), and tilt is at 5.
        CProfile* spot = show.AddProfile(kSpot);
        std::vector<CFixture*> targets;
        for (int i = 0; i < count; ++i)
            targets.push_back(fixtures.emplace_back(show.PatchSelected(spot, 0, i * 10, i + 1)));
        show.project.UpdatePresetCapabilities();
        generator.SetTargetCount(count);
        generator.SetTargets(targets, std::vector<int>(size_t(count), 0));
        wnd = std::make_unique<CCurveEffectWnd>(&generator, matrix);
        effect = wnd->Effect();
        // This ASSERT ends only Open; a test that calls Open would still go on to use wnd.
        ASSERT_NE(effect, nullptr);
    }

    void Check(int row, bool on) { wnd->RowCheck(row)->setChecked(on); }
    // A reference into the first row of computed levels, so a test can both seed a level and read
    // back what the preview wrote.
    quint8& Level(int channel) { return show.project.m_computedLevels[0][size_t(channel)]; }

    TestShow show;
    PanTiltCurveShell shell;
    EffectGenerator generator;
    std::vector<CFixture*> fixtures;
    // Declared after show and generator, so the window is destroyed before the objects it was
    // built on.
    std::unique_ptr<CCurveEffectWnd> wnd;
    CCurveEffect* effect = nullptr;
};

TEST_F(CurveEffectWndTest, RowsFollowTheSelectionsColourAndPanTilt)
{
    Open(2);
    ASSERT_EQ(wnd->RowCount(), 5);
    const int types[] = {CT::Red, CT::Green, CT::Blue, CT::Pan, CT::Tilt};
    for (int row = 0; row < 5; ++row)
        EXPECT_EQ(effect->m_channels[size_t(row)]->m_type, types[row]) << row;
    EXPECT_TRUE(effect->m_curves[kRowPan].fine) << "pan has a fine byte";
    EXPECT_FALSE(effect->m_curves[kRowRed].fine);
    EXPECT_EQ(effect->m_duration, 10000);
    EXPECT_EQ(wnd->DirectionCtrl(), nullptr) << "no matrix, no direction";
    // Without a matrix, the first column is 155 wide; with a matrix, it is 115 and the direction
    // control is added.
    EXPECT_EQ(wnd->Table()->columnWidth(0), 155);
    EXPECT_EQ(wnd->CurveCtrl()->size(), QSize(200, 82));
    EXPECT_EQ(wnd->ShapeCombo()->itemText(0), QStringLiteral("Sinus"));
    EXPECT_EQ(wnd->ShapeCombo()->itemText(3), QStringLiteral("Pulse"));
    // The first row is shown and generated at once.
    EXPECT_EQ(wnd->Table()->currentRow(), 0);
    EXPECT_EQ(effect->m_rowTargets[0][1].coarse.size(), 200u);
}

TEST_F(CurveEffectWndTest, DurationAndPrecisionGiveTheStepTime)
{
    Open(1);
    wnd->TimeEdit()->SetTime(QTime(0, 0, 0, 0));
    // A duration below 40 ms is raised to 40 ms.
    EXPECT_EQ(effect->m_duration, 40) << "below 40 ms becomes 40";
    wnd->TimeEdit()->SetTime(QTime(0, 0, 2, 0));
    EXPECT_EQ(effect->m_duration, 2000);
    struct Case { int precision; int steps; };
    // Each precision doubles the step count from 25: precisions 1 to 4 give 25, 50, 100 and 200
    // steps. The step time is duration / steps, so precision 2 at 2000 ms gives 40 ms. The loop
    // ends at precision 2, the default.
    for (const Case& c : {Case{1, 25}, Case{3, 100}, Case{4, 200}, Case{2, 50}}) {
        wnd->PrecisionFader()->SetValue(c.precision);
        EXPECT_EQ(effect->m_stepCount, c.steps) << c.precision;
        EXPECT_FLOAT_EQ(effect->m_stepTime, 2000.0f / float(c.steps)) << c.precision;
        EXPECT_EQ(wnd->CurveCtrl()->StepCount(), c.steps) << c.precision;
    }
}

TEST_F(CurveEffectWndTest, ADirectionRaisesASmallPhaseSpreadToTwenty)
{
    CMatrix matrix(nullptr, 1, 3, 2, nullptr);
    Open(6, &matrix);
    ASSERT_NE(wnd->DirectionCtrl(), nullptr);
    EXPECT_EQ(wnd->Table()->columnWidth(0), 115);
    EXPECT_TRUE(effect->m_matrixLayout);

    wnd->PhiFader()->SetValue(5);
    // A click at the centre picks no direction and leaves a spread of 5 as it is.
    QTest::mouseClick(wnd->DirectionCtrl(), Qt::LeftButton, {}, QPoint(50, 50));   // centre: kept
    EXPECT_EQ(effect->m_curves[0].phaseSpread, 5);
    QTest::mouseClick(wnd->DirectionCtrl(), Qt::LeftButton, {}, QPoint(20, 45));   // left
    EXPECT_EQ(effect->m_curves[0].direction, eFullLeft);
    // Choosing a direction raises a spread below 20 to 20 and moves the fader to match; the spread
    // of 60 below is kept.
    EXPECT_EQ(effect->m_curves[0].phaseSpread, 20);
    EXPECT_EQ(wnd->PhiFader()->Value(), 20);
    wnd->PhiFader()->SetValue(60);
    QTest::mouseClick(wnd->DirectionCtrl(), Qt::LeftButton, {}, QPoint(20, 20));   // left-up
    EXPECT_EQ(effect->m_curves[0].phaseSpread, 60) << "a larger spread stays";
}

TEST_F(CurveEffectWndTest, TheCurveSpreadsOverAMatrixInEachDirection)
{
    CMatrix matrix(nullptr, 1, 3, 2, nullptr);   // 3 columns, 2 rows
    Open(6, &matrix);
    wnd->PhiFader()->SetValue(100);               // shift = max(rows, columns) = 3 samples per cell
    // lead gives, for each cell, how many cells ahead it runs. Cells are counted row by row over 3
    // columns, and each cell moves 3 samples.
    struct Case { QPoint click; int direction; int lead[6]; };
    const Case cases[] = {
        {{20, 45}, eFullLeft, {0, 1, 2, 0, 1, 2}},
        {{20, 20}, eFullLeftUp, {0, 1, 2, 1, 2, 3}},
        {{50, 20}, eFullUp, {0, 0, 0, 1, 1, 1}},
        {{80, 20}, eFullRightUp, {0, -1, -2, 1, 0, -1}},
        {{80, 50}, eFullRight, {2, 1, 0, 2, 1, 0}},
        {{80, 80}, eFullRightDown, {3, 2, 1, 2, 1, 0}},
        {{50, 80}, eFullDown, {1, 1, 1, 0, 0, 0}},
        {{20, 80}, eFullLeftDown, {0, 1, 2, -1, 0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.direction);
        QTest::mouseClick(wnd->DirectionCtrl(), Qt::LeftButton, {}, c.click);
        ASSERT_EQ(effect->m_curves[0].direction, c.direction);
        const ByteTable& curve = generator.GetCurveTable();
        for (int cell = 0; cell < 6; ++cell)
            for (int s = 0; s < 200; s += 7)
                ASSERT_EQ(effect->m_rowTargets[0][size_t(cell)].coarse[size_t(s)],
                          curve[size_t(((s + c.lead[cell] * 3) % 200 + 200) % 200)])
                    << "cell " << cell << " step " << s;
    }
}

TEST_F(CurveEffectWndTest, CheckedRowsPreviewAndUncheckingPutsTheLevelBack)
{
    Open(2);
    Level(0) = 33;    // red of the first fixture
    Level(10) = 44;   // red of the second
    Level(5) = 55;    // tilt of the first, never checked
    Check(kRowRed, true);
    // Preview is 25 ms into the first step. With the default duration of 10000 ms and 50 steps,
    // the step time is 200 ms, so f = 0.125. The int() cast truncates the mix.
    wnd->UpdateFromEffect(25);
    const auto& red = effect->m_rowTargets[kRowRed];
    const float f = 25.0f / effect->m_stepTime;
    EXPECT_EQ(Level(0), int(red[0].coarse[0] * (1 - f) + red[0].coarse[1] * f));
    EXPECT_EQ(Level(10), int(red[1].coarse[0] * (1 - f) + red[1].coarse[1] * f));
    EXPECT_EQ(Level(5), 55) << "an unchecked row writes nothing";
    EXPECT_TRUE(wnd->CurveCtrl()->IsMarkerShown());

    Check(kRowRed, false);
    // Unchecking puts back the levels held before the preview, and later ticks leave the channel
    // alone.
    EXPECT_EQ(Level(0), 33);
    EXPECT_EQ(Level(10), 44);
    EXPECT_FALSE(wnd->CurveCtrl()->IsMarkerShown());
    Level(0) = 7;
    wnd->UpdateFromEffect(25);
    EXPECT_EQ(Level(0), 7);
}

TEST_F(CurveEffectWndTest, AFineRowMovesBothBytesAndACoarseRowIgnoresTheFineTable)
{
    Open(1);
    // Checking a row other than the current one makes it current and generates its tables.
    Check(kRowPan, true);    // another row: it becomes current and is generated
    EXPECT_EQ(wnd->Table()->currentRow(), kRowPan);
    const SCurveTarget& pan = effect->m_rowTargets[kRowPan][0];
    ASSERT_EQ(pan.fine.size(), 200u);
    // Through one 200 ms step: current 4, next 8 (precision 2 is every 4th sample).
    wnd->UpdateFromEffect(200);
    // At precision 2, one step spans 4 samples, so after one full step the preview runs from
    // sample 4 to sample 8.
    EXPECT_EQ(wnd->PreviewCurrent(), 4);
    EXPECT_EQ(wnd->PreviewNext(), 8);
    wnd->UpdateFromEffect(50);
    const float f = 50.0f / 200.0f;
    // The 16-bit value is coarse * 256 + fine, mixed with f = 0.25 and split into a high byte for
    // channel 3 and a low byte for channel 4. If sample 4 is 2560 (10, 0) and sample 8 is 3072
    // (12, 0), then v = 2688, which writes 10 and 128.
    const int v = int(float(pan.coarse[8] * 256 + pan.fine[8]) * f + float(pan.coarse[4] * 256 + pan.fine[4]) * (1 - f));
    EXPECT_EQ(Level(3), v >> 8);
    EXPECT_EQ(Level(4), v & 255);

    Check(kRowRed, true);
    effect->m_curves[kRowRed].fine = true;   // a fine table, but no fine channel to take it
    const SCurveTarget& red = effect->m_rowTargets[kRowRed][0];
    effect->m_rowTargets[kRowRed][0].fine.assign(200, 99);
    // The test expects an update of 0 ms to stay 50 ms into the step, so f is still 0.25.
    wnd->UpdateFromEffect(0);
    EXPECT_EQ(Level(0), int(float(red.coarse[4]) * (1 - f) + float(red.coarse[8]) * f));
    EXPECT_EQ(Level(1), 0) << "green is not driven";
    // The marker is 4 + (8 - 4) * 0.25 = 5.
    EXPECT_EQ(wnd->CurveCtrl()->Marker(), int(float(8 - 4) * f + 4)) << "the marker follows the row";
}

} // namespace

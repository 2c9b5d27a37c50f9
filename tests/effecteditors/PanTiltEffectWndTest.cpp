// The pan/tilt effect editor driven as a user would: the default circle and
// its tables, the step time, the path types and their point count, the phase
// collected until Play, the start point, the direction and the preview.
#include "PanTiltCurveShell.h"

#include "ChannelTypes.h"
#include "Effect.h"
#include "EffectGenerator.h"
#include "OVTimeEdit.h"
#include "PanTiltEffectWnd.h"
#include "PanTiltWnd.h"
#include "SliderCtrl.h"
#include "TestShow.h"

#include <QAction>
#include <QInputDialog>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <gtest/gtest.h>

namespace CT = ChannelType;

namespace {

// Each test calls Open to patch the heads, set the generator's targets and build the editor, then
// drives the editor.
class PanTiltEffectWndTest : public ::testing::Test
{
protected:
    // targets moving heads, all selected, as the effects window sets them up.
    void Open(int targets, bool fine)
    {
        // The fine head has coarse and fine channels for both pan and tilt. The other head has
        // only one pan channel and one tilt channel.
        const QList<TestChannel> channels =
            fine ? QList<TestChannel>{TestChannel(CT::Pan, 1, false), TestChannel(CT::Pan, 0, true),
                                      TestChannel(CT::Tilt, 3, false), TestChannel(CT::Tilt, 2, true)}
                 : QList<TestChannel>{CT::Pan, CT::Tilt};
        CProfile* head = show.AddProfile(channels);
        std::vector<CFixture*> fixtures;
        for (int i = 0; i < targets; ++i)
            fixtures.push_back(show.PatchSelected(head, 0, i * 10, i + 1));
        // The 16-bit preset follows `fine`, and the editor's effect reports it as m_fine.
        show.project.m_presets.m_panTilt16Bit = fine ? 1 : 0;
        generator.SetTargetCount(targets);
        generator.SetTargets(fixtures, std::vector<int>(size_t(targets), 0));
        wnd = std::make_unique<CPanTiltEffectWnd>(&generator);
        effect = wnd->Effect();
        ASSERT_NE(effect, nullptr);
    }

    // Returns milliseconds since midnight, the form in which the QTime values from the time edits
    // are compared.
    int Ms(const QTime& t) const { return QTime(0, 0).msecsTo(t); }

    TestShow show;
    PanTiltCurveShell shell;
    EffectGenerator generator;
    std::unique_ptr<CPanTiltEffectWnd> wnd;
    CPanTiltEffect* effect = nullptr;
};

TEST_F(PanTiltEffectWndTest, TheDefaultCircleGivesEightStepsOfASecond)
{
    Open(1, true);
    EXPECT_EQ(effect->m_pointCount, 4);
    EXPECT_EQ(effect->m_precision, 2);
    EXPECT_EQ(effect->m_stepTime, 1000);
    EXPECT_TRUE(effect->m_fine);
    EXPECT_EQ(Ms(wnd->StepEdit()->GetTime()), 1000);
    // The total is 4 points × precision 2 = 8 samples of 1000 ms each.
    EXPECT_EQ(Ms(wnd->TotalEdit()->GetTime()), 8000);
    EXPECT_FALSE(wnd->TotalEdit()->isEnabled());
    EXPECT_TRUE(wnd->ShapeButton(1)->isChecked());
    EXPECT_TRUE(wnd->ModeAction(0)->isChecked());
    EXPECT_EQ(wnd->PlayAction()->text(), QStringLiteral("Play"));
    EXPECT_EQ(wnd->ModeAction(1)->text(), QStringLiteral("Select starting point"));

    // Nothing is rendered until the first Play.
    EXPECT_TRUE(wnd->NeedsRegeneration());
    wnd->PlayAction()->trigger();
    EXPECT_FALSE(wnd->NeedsRegeneration());
    ASSERT_EQ(generator.GetStepCount(), 8);
    const SPanTiltTarget& t = *generator.GetPanTiltTargets()[0];
    struct Case { int step; int pan, tilt, panFine, tiltFine; };
    // A fine value of −1 marks a step whose fine channels are not checked.
    for (const Case& c : {Case{0, 213, 127, -1, -1}, Case{1, 170, 170, 170, 169}}) {
        SCOPED_TRACE(c.step);
        EXPECT_EQ(t.pan[size_t(c.step)], c.pan);
        EXPECT_EQ(t.tilt[size_t(c.step)], c.tilt);
        if (c.panFine >= 0) {
            EXPECT_EQ(t.panFine[size_t(c.step)], c.panFine);
            EXPECT_EQ(t.tiltFine[size_t(c.step)], c.tiltFine);
        }
    }
}

TEST_F(PanTiltEffectWndTest, AStepTimeOfZeroBecomesFortyMilliseconds)
{
    Open(1, false);
    wnd->StepEdit()->SetTime(QTime(0, 0, 0, 0));
    EXPECT_EQ(effect->m_stepTime, 40);
    // A step time of 0 is raised to 40 ms, so the total becomes 8 × 40 = 320 ms.
    EXPECT_EQ(Ms(wnd->StepEdit()->GetTime()), 40);
    EXPECT_EQ(Ms(wnd->TotalEdit()->GetTime()), 8 * 40);

    // A cycle past the edit's hour shows as the longest time it holds.
    wnd->StepEdit()->SetTime(QTime(0, 40, 0));
    // 40 minutes per step × 8 steps is 320 minutes, more than the total edit can show, so it
    // displays 0:59:59.960.
    EXPECT_EQ(effect->m_stepTime, 40 * 60 * 1000);
    EXPECT_EQ(wnd->TotalEdit()->GetTime(), QTime(0, 59, 59, 960));
}

TEST_F(PanTiltEffectWndTest, APhaseChangeWhileStoppedRegeneratesOnceAtPlay)
{
    Open(2, false);
    wnd->PlayAction()->trigger();
    // The first Play renders the tables and the second stops playback. Both targets then share the
    // same phase, so their pan tables are equal.
    wnd->PlayAction()->trigger();   // stopped again, tables rendered
    ASSERT_FALSE(wnd->IsRunning());
    const auto& targets = generator.GetPanTiltTargets();
    EXPECT_EQ(targets[0]->pan, targets[1]->pan);

    wnd->PhiFader()->SetValue(50);
    EXPECT_EQ(effect->m_phase, 50);
    EXPECT_TRUE(wnd->NeedsRegeneration());
    EXPECT_EQ(targets[0]->pan, targets[1]->pan) << "nothing rendered while stopped";
    wnd->PlayAction()->trigger();
    EXPECT_FALSE(wnd->NeedsRegeneration());
    for (int s = 0; s < 8; ++s)
        EXPECT_EQ(targets[1]->pan[size_t(s)], targets[0]->pan[size_t((s + 8 - 4) % 8)]) << s;

    // While it runs a change renders at once.
    wnd->PhiFader()->SetValue(25);
    // Phase 25 is rendered at once and lags the second target by 2 of the 8 steps.
    EXPECT_FALSE(wnd->NeedsRegeneration());
    for (int s = 0; s < 8; ++s)
        EXPECT_EQ(targets[1]->pan[size_t(s)], targets[0]->pan[size_t((s + 8 - 2) % 8)]) << s;
}

TEST_F(PanTiltEffectWndTest, ThePathTypeAsksForThePointCount)
{
    Open(1, false);
    const std::vector<int> circle = effect->m_panPoints;
    const std::vector<int> linesPath = effect->m_pathPan;

    // Cancel after "Curves": the shape is taken, the points kept; the curve
    // shows at the next path update.
    QString title, label;
    // The answer checks the point-count dialog's start value of 4 and its range of 2 to 10, then
    // cancels.
    shell.m_answer = [&](QDialog* d) {
        auto* input = static_cast<QInputDialog*>(d);
        title = input->windowTitle();
        label = input->labelText();
        EXPECT_EQ(input->intValue(), 4);
        EXPECT_EQ(input->intMinimum(), 2);
        EXPECT_EQ(input->intMaximum(), 10);
        return int(QDialog::Rejected);
    };
    QTest::mouseClick(wnd->ShapeButton(2), Qt::LeftButton);
    EXPECT_EQ(title, QStringLiteral("Curves"));
    EXPECT_EQ(label, QStringLiteral("Nb pts :"));
    EXPECT_EQ(effect->m_shape, 2);
    EXPECT_EQ(effect->m_panPoints, circle);
    EXPECT_EQ(effect->m_pathPan, linesPath);
    wnd->PrecisionFader()->SetValue(3);
    EXPECT_EQ(effect->m_panPoints, circle);
    // Precision 3 with the four kept points gives 3 × 4 = 12 samples. That means 12 path pixels
    // and a total of 12 × 1000 ms.
    EXPECT_EQ(effect->m_sampleCount, 12);
    EXPECT_EQ(wnd->Panel()->Grid()->PathPixels().size(), 12);
    EXPECT_EQ(Ms(wnd->TotalEdit()->GetTime()), 12000);

    // OK with 6 on "Lines": six points, the preview back at the first.
    shell.m_answer = [](QDialog* d) {
        // Accepting 6 points on Lines gives 6 × 3 = 18 samples and a total of 18 s. The tables
        // stay stale until the next Play.
        static_cast<QInputDialog*>(d)->setIntValue(6);
        return int(QDialog::Accepted);
    };
    QTest::mouseClick(wnd->ShapeButton(1), Qt::LeftButton);
    EXPECT_EQ(effect->m_shape, 1);
    EXPECT_EQ(effect->m_panPoints.size(), 6u);
    EXPECT_EQ(effect->m_sampleCount, 18);
    EXPECT_EQ(wnd->Panel()->Grid()->ControlPixels().size(), 6);
    EXPECT_EQ(Ms(wnd->TotalEdit()->GetTime()), 18000);
    EXPECT_TRUE(wnd->NeedsRegeneration());
}

TEST_F(PanTiltEffectWndTest, TheStartPointAndTheDirectionOrderTheSteps)
{
    Open(1, false);
    wnd->ModeAction(1)->trigger();
    EXPECT_TRUE(wnd->ModeAction(1)->isChecked());
    EXPECT_FALSE(wnd->ModeAction(0)->isChecked());
    EXPECT_EQ(wnd->Panel()->Grid()->Mode(), CPanTiltGrid::kModeStart);
    const QPoint third = wnd->Panel()->Grid()->ControlPixels()[2];
    QTest::mouseClick(wnd->Panel()->Grid(), Qt::LeftButton, {}, third);
    // The start sample is precision 2 × point index 2 = 4.
    EXPECT_EQ(effect->m_startSample, 4);   // precision 2 x point 2
    wnd->PlayAction()->trigger();
    const auto& t = *generator.GetPanTiltTargets()[0];
    // Coarse pan is the high byte of the 16-bit path value. Step 0 starts at the chosen sample 4
    // and step 1 takes sample 5.
    EXPECT_EQ(t.pan[0], effect->m_pathPan[4] >> 8);
    EXPECT_EQ(t.pan[1], effect->m_pathPan[5] >> 8);
    wnd->PlayAction()->trigger();

    wnd->DirectionAction()->trigger();
    EXPECT_TRUE(effect->m_direction);
    wnd->PlayAction()->trigger();
    EXPECT_EQ(t.pan[0], effect->m_pathPan[4] >> 8);
    // After the direction is flipped, step 1 takes sample 3 instead of 5.
    EXPECT_EQ(t.pan[1], effect->m_pathPan[3] >> 8) << "backwards";

    wnd->ModeAction(2)->trigger();
    for (int m = 0; m < 5; ++m)
        EXPECT_EQ(wnd->ModeAction(m)->isChecked(), m == 2) << m;
}

TEST_F(PanTiltEffectWndTest, PointsAddedOrRemovedOnTheGridReachTheTables)
{
    Open(1, false);
    wnd->PlayAction()->trigger();
    wnd->PlayAction()->trigger();
    ASSERT_EQ(generator.GetStepCount(), 8);
    CPanTiltGrid* grid = wnd->Panel()->Grid();
    wnd->ModeAction(3)->trigger();
    // Mode 3 adds a point at the clicked spot. Five points at precision 2 give the 10 steps
    // checked after Play.
    QTest::mouseClick(grid, Qt::LeftButton, {}, QPoint(230, 30));
    EXPECT_TRUE(wnd->NeedsRegeneration()) << "stopped: rendered at the next Play";
    wnd->PlayAction()->trigger();
    EXPECT_EQ(generator.GetStepCount(), 10);
    wnd->ModeAction(4)->trigger();
    // Mode 4 removes the clicked point, going back to four points and 8 steps.
    QTest::mouseClick(grid, Qt::LeftButton, {}, grid->ControlPixels()[0]);
    EXPECT_EQ(generator.GetStepCount(), 8) << "playing: rendered at once";
    EXPECT_EQ(Ms(wnd->TotalEdit()->GetTime()), 8000);
}

TEST_F(PanTiltEffectWndTest, ThePreviewRunsOnTheTickOnlyWhilePlaying)
{
    Open(1, false);
    // These are the first fixture's levels. On the two-channel head, index 0 is pan and index 1 is
    // tilt.
    auto& levels = show.project.m_computedLevels[0];
    levels[0] = 0;
    wnd->UpdateFromEffect(500);
    EXPECT_EQ(levels[0], 0) << "stopped: nothing written";
    wnd->PlayAction()->trigger();
    ASSERT_TRUE(wnd->IsRunning());
    // 500 ms into a 1000 ms step is halfway, so each level is the mean of steps 0 and 1,
    // truncated.
    wnd->UpdateFromEffect(500);   // half way from sample 0 to 1
    const auto& t = *generator.GetPanTiltTargets()[0];
    EXPECT_EQ(levels[0], int(t.pan[0] * 0.5 + t.pan[1] * 0.5));
    EXPECT_EQ(levels[1], int(t.tilt[0] * 0.5 + t.tilt[1] * 0.5));
    wnd->PlayAction()->trigger();
    EXPECT_FALSE(wnd->IsRunning());
    EXPECT_FALSE(wnd->Panel()->IsPreviewRunning());
}

} // namespace

// The pan/tilt panel editing an effect's path as the effect editor uses it:
// picking, dragging, adding and removing control points, the move box, and
// the preview that plays the generated tables on the fixtures.
#include "ScenesTestSupport.h"

#include "AppSettings.h"
#include "ChannelTypes.h"
#include "Effect.h"
#include "EffectGenerator.h"
#include "OVSlider.h"
#include "PanTiltWnd.h"
#include "SliderCtrl.h"
#include "TestShow.h"

#include <QApplication>
#include <QMessageBox>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace CT = ChannelType;

namespace {

// The four points of the default circle, as pixels on the grid.
const QPoint kRight(213, 129);
// The four pixels are where the grid draws the default circle's control points, so a press on one
// lands inside that point's box and picks it.
const QPoint kTop(127, 43);
const QPoint kLeft(42, 129);
const QPoint kBottom(127, 214);

// Each test gets its own AppSettings in a temporary folder, installed as g_settings for the test
// and swapped back in the destructor, so no test sees another's precision or saved positions.
class PanTiltPathEditTest : public ::testing::Test
{
protected:
    PanTiltPathEditTest() : settings(dir.path())
    {
        previous = g_settings;
        g_settings = &settings;
        settings.m_panTiltPrecision = 1;   // the pointer moves the point one to one
    }
    ~PanTiltPathEditTest() override { g_settings = previous; }

    // A pan/tilt effect on targets bound as the effect editor binds it.
    void Bind(int targets, bool fine, std::vector<CFixture*> fixtures = {})
    {
        // Binding follows the editor's order: target count, then the fixtures with one zero
        // sub-index each, then the effect, then a regenerate so the tables exist before the window
        // reads them. An ASSERT in this void helper returns only from Bind, so a failed bind
        // leaves the test running with effect or wnd unset.
        generator.SetTargetCount(targets);
        std::vector<int> subs(fixtures.size(), 0);
        generator.SetTargets(std::move(fixtures), std::move(subs));
        ASSERT_TRUE(generator.SetEffect(new CPanTiltEffect(targets, fine), EffectGenerator::kModePanTilt));
        // GetEffect hands back the base type; the cast holds only because the effect just set is a
        // CPanTiltEffect.
        effect = static_cast<CPanTiltEffect*>(generator.GetEffect());
        ASSERT_TRUE(generator.Regenerate());
        // The window is built last, after Regenerate, so it starts from the bound generator's
        // points and tables.
        wnd = std::make_unique<CPanTiltWnd>(fine, false, &generator);
    }

    void Move(const QPoint& p, Qt::MouseButtons buttons = Qt::LeftButton)
    {
        // The event is built by hand so the grid sees the given buttons as held during the move,
        // as in a drag.
        QMouseEvent event(QEvent::MouseMove, QPointF(p), Qt::NoButton, buttons, Qt::NoModifier);
        QApplication::sendEvent(wnd->Grid(), &event);
    }

    // Member order matters: dir is built before settings, which takes its path, and wnd, declared
    // last, is destroyed first, before the generator it was given.
    QTemporaryDir dir;
    AppSettings settings;
    AppSettings* previous = nullptr;
    TestEditShell shell;
    EffectGenerator generator;
    CPanTiltEffect* effect = nullptr;
    std::unique_ptr<CPanTiltWnd> wnd;
};

TEST_F(PanTiltPathEditTest, TheGridShowsTheDefaultCircleAndItsFirstPointOnTheFaders)
{
    // Four points at two samples per segment give 4 * 2 = 8 path pixels, and the faders show the
    // high byte of point 0's 16-bit pan and tilt.
    Bind(1, false);
    const CPanTiltGrid* grid = wnd->Grid();
    EXPECT_EQ(grid->ControlPixels(), QVector<QPoint>({kRight, kTop, kLeft, kBottom}));
    EXPECT_EQ(grid->PathPixels().size(), 8);   // two samples per segment
    EXPECT_EQ(wnd->PanFader()->Value(), effect->m_panPoints[0] >> 8);
    EXPECT_EQ(wnd->TiltFader()->Value(), effect->m_tiltPoints[0] >> 8);
    EXPECT_EQ(wnd->minimumHeight(), 266);
    EXPECT_EQ(wnd->Positions(), nullptr);   // no saved positions in the editor
}

TEST_F(PanTiltPathEditTest, PickingAPointShowsItAndDraggingMovesItAndThePath)
{
    Bind(1, false);
    QSignalSpy spy(wnd.get(), &CPanTiltWnd::posChanged);
    QTest::mousePress(wnd->Grid(), Qt::LeftButton, {}, kTop + QPoint(2, -3));   // inside its 8 x 8 box
    // Index 1 is kTop, the second point of the circle; the pick emits posChanged once with that
    // point's high bytes.
    EXPECT_EQ(wnd->Grid()->CurrentPoint(), 1);
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy.at(0)[0].toInt(), effect->m_panPoints[1] >> 8);
    EXPECT_EQ(spy.at(0)[1].toInt(), effect->m_tiltPoints[1] >> 8);

    const QVector<QPoint> pathBefore = wnd->Grid()->PathPixels();
    // With precision 1 the point lands under the pointer, so the drag is traced from the press
    // point, not from kTop: pan becomes PanOfPixel(press.x() + 30) and tilt TiltOfPixel(press.y()
    // + 20).
    const QPoint press = kTop + QPoint(2, -3);
    Move(press + QPoint(30, 20));
    QTest::mouseRelease(wnd->Grid(), Qt::LeftButton, {}, press + QPoint(30, 20));
    EXPECT_EQ(effect->m_panPoints[1], PanTiltMath::PanOfPixel(press.x() + 30));
    EXPECT_EQ(effect->m_tiltPoints[1], PanTiltMath::TiltOfPixel(press.y() + 20));
    EXPECT_EQ(effect->m_panPoints[0], 54612) << "the other points stay";
    EXPECT_NE(wnd->Grid()->PathPixels(), pathBefore) << "the path follows the point";
    EXPECT_EQ(wnd->PanFader()->Value(), effect->m_panPoints[1] >> 8);
    EXPECT_GE(spy.count(), 2);
}

TEST_F(PanTiltPathEditTest, APressAwayFromEveryPointChangesNothing)
{
    Bind(1, false);
    QSignalSpy spy(wnd.get(), &CPanTiltWnd::posChanged);
    // (128, 128) is the circle's centre, away from every point's box, so the press picks nothing
    // and the drag that follows neither moves a point nor emits.
    QTest::mousePress(wnd->Grid(), Qt::LeftButton, {}, QPoint(128, 128));
    Move(QPoint(200, 200));
    QTest::mouseRelease(wnd->Grid(), Qt::LeftButton, {}, QPoint(200, 200));
    EXPECT_EQ(spy.count(), 0);
    EXPECT_EQ(wnd->Grid()->ControlPixels(), QVector<QPoint>({kRight, kTop, kLeft, kBottom}));
}

TEST_F(PanTiltPathEditTest, AFaderWritesTheCurrentPoint)
{
    Bind(1, false);
    // Picking kLeft makes point 2 current; the pan fader then writes its high byte, and the grid
    // redraws the point at pan * 256 / 65535.
    QTest::mousePress(wnd->Grid(), Qt::LeftButton, {}, kLeft);
    QTest::mouseRelease(wnd->Grid(), Qt::LeftButton, {}, kLeft);
    wnd->PanFader()->Slider()->setValue(100);
    EXPECT_EQ(effect->m_panPoints[2] >> 8, 100);
    EXPECT_EQ(wnd->Grid()->ControlPixels()[2].x(), effect->m_panPoints[2] * 256 / 65535);
}

TEST_F(PanTiltPathEditTest, StartModeChoosesTheStartPointAndReportsIt)
{
    Bind(1, false);
    // Start mode is set before the spy exists, so only the press is counted: it makes point 2 both
    // start and current and emits once, and the move after it leaves the point where it was.
    wnd->Grid()->SetStartMode();
    QSignalSpy spy(wnd.get(), &CPanTiltWnd::posChanged);
    QTest::mousePress(wnd->Grid(), Qt::LeftButton, {}, kLeft);
    EXPECT_EQ(wnd->Grid()->StartPoint(), 2);
    EXPECT_EQ(wnd->Grid()->CurrentPoint(), 2);
    EXPECT_EQ(spy.count(), 1);
    Move(kLeft + QPoint(40, 0));
    EXPECT_EQ(effect->m_panPoints[2], 10922) << "start mode does not drag";
}

TEST_F(PanTiltPathEditTest, AddAndRemoveKeepAtLeastTwoPoints)
{
    Bind(1, false);
    wnd->Grid()->SetAddMode();
    // A click at (220, 40) in add mode adds a fifth point at pan 220 * 65535 / 256 = 56319 and
    // tilt 65535 - 40 * 65535 / 256 = 55296, and the path grows to 5 * 2 = 10 samples.
    QTest::mouseClick(wnd->Grid(), Qt::LeftButton, {}, QPoint(220, 40));
    ASSERT_EQ(effect->m_panPoints.size(), 5u);
    const int added = wnd->Grid()->CurrentPoint();
    EXPECT_EQ(effect->m_panPoints[size_t(added)], 220 * 65535 / 256);
    EXPECT_EQ(effect->m_tiltPoints[size_t(added)], 65535 - 40 * 65535 / 256);
    EXPECT_EQ(wnd->Grid()->PathPixels().size(), 10);

    wnd->Grid()->SetRemoveMode();
    // Removing three of the five points leaves the added one and kBottom; reaching two shows no
    // box yet, and the path drops to 2 * 2 = 4 samples.
    for (const QPoint& p : {kRight, kTop, kLeft})
        QTest::mouseClick(wnd->Grid(), Qt::LeftButton, {}, p);
    ASSERT_EQ(effect->m_panPoints.size(), 2u);
    EXPECT_EQ(shell.m_execs, 0);
    EXPECT_EQ(wnd->Grid()->PathPixels().size(), 4);

    QString title, text;
    // The exec hook records the box's title and text and answers Ok, so the refused removal
    // completes without a modal loop.
    shell.m_onExec = [&](QDialog* d) {
        title = d->windowTitle();
        text = static_cast<QMessageBox*>(d)->text();
        return int(QMessageBox::Ok);
    };
    QTest::mouseClick(wnd->Grid(), Qt::LeftButton, {}, kBottom);
    EXPECT_EQ(shell.m_execs, 1);
    EXPECT_EQ(title, QStringLiteral("Pan Tilt"));
    EXPECT_EQ(text, QStringLiteral("You must keep 2 points at least..."));
    EXPECT_EQ(effect->m_panPoints.size(), 2u);
}

TEST_F(PanTiltPathEditTest, RemovingTheStartPointPastTheEndFallsBackToZero)
{
    Bind(1, false);
    wnd->Grid()->SetStartMode();
    // kBottom is point 3, the last of four; once it is removed only indexes 0 to 2 remain, so
    // start and current both fall back to 0.
    QTest::mouseClick(wnd->Grid(), Qt::LeftButton, {}, kBottom);
    ASSERT_EQ(wnd->Grid()->StartPoint(), 3);
    wnd->Grid()->SetRemoveMode();
    QTest::mouseClick(wnd->Grid(), Qt::LeftButton, {}, kBottom);
    EXPECT_EQ(wnd->Grid()->StartPoint(), 0);
    EXPECT_EQ(wnd->Grid()->CurrentPoint(), 0);
}

TEST_F(PanTiltPathEditTest, TheMoveBoxShiftsAndScalesEveryPoint)
{
    Bind(1, false);
    CPanTiltGrid* grid = wnd->Grid();
    grid->SetMoveMode();
    // The box bounds the four control pixels, and the top-left handle is a 6 x 6 square starting
    // at (40, 41), two pixels above and left of the box corner.
    EXPECT_EQ(grid->MoveBox(), QRect(QPoint(42, 43), QPoint(212, 213)));
    EXPECT_EQ(grid->HandleRect(CPanTiltGrid::kHandleTopLeft), QRect(40, 41, 6, 6));

    // Inside: every point moves by the pointer's shift.
    const std::vector<int> pan0 = effect->m_panPoints;
    const std::vector<int> tilt0 = effect->m_tiltPoints;
    // The drag goes 20 pixels right and 10 up; tilt grows upward, so every pan gains int(20 *
    // 65535 / 256) = 5119 and every tilt int(10 * 65535 / 256) = 2559.
    QTest::mousePress(grid, Qt::LeftButton, {}, QPoint(128, 128));
    Move(QPoint(148, 118));
    QTest::mouseRelease(grid, Qt::LeftButton, {}, QPoint(148, 118));
    for (size_t i = 0; i < pan0.size(); ++i) {
        EXPECT_EQ(effect->m_panPoints[i], pan0[i] + int(20.0 * 65535 / 256)) << i;
        EXPECT_EQ(effect->m_tiltPoints[i], tilt0[i] + int(10.0 * 65535 / 256)) << i;
    }

    // Far out: the box is pushed back inside the grid and no value leaves 0..65535.
    const QRect box = grid->MoveBox();
    // A move 500 pixels out would carry the box off the grid; it is held inside 0..255, and every
    // point stays within 0..65535.
    QTest::mousePress(grid, Qt::LeftButton, {}, box.center());
    Move(box.center() + QPoint(500, -500));
    QTest::mouseRelease(grid, Qt::LeftButton, {}, box.center());
    EXPECT_LE(grid->MoveBox().right(), 255);
    EXPECT_GE(grid->MoveBox().top(), 0);
    for (size_t i = 0; i < pan0.size(); ++i) {
        EXPECT_LE(effect->m_panPoints[i], 65535);
        EXPECT_LE(effect->m_tiltPoints[i], 65535);
    }

    // The left edge dragged to the right edge: the box keeps 10 pixels, the
    // rightmost point stays.
    const int rightmost = *std::max_element(effect->m_panPoints.begin(), effect->m_panPoints.end());
    const QRect b = grid->MoveBox();
    const QPoint handle = grid->HandleRect(CPanTiltGrid::kHandleLeft).center();
    // Dragging the left handle 30 pixels past the right edge would turn the box inside out; it
    // keeps about 10 pixels of width, anchored at the right, so the largest pan does not change.
    QTest::mousePress(grid, Qt::LeftButton, {}, handle);
    Move(QPoint(b.right() + 30, handle.y()));
    QTest::mouseRelease(grid, Qt::LeftButton, {}, QPoint(b.right() + 30, handle.y()));
    const auto [lo, hi] = std::minmax_element(effect->m_panPoints.begin(), effect->m_panPoints.end());
    EXPECT_EQ(*hi, rightmost);
    EXPECT_NEAR(double(*hi - *lo) * 256 / 65535, 10.0, 1.5);
}

TEST_F(PanTiltPathEditTest, ThePreviewInterpolatesTheTablesOnTheFixtures)
{
    TestShow show;
    // The fixture is patched at address 10; the test reads coarse pan at 10, fine pan at 11 and
    // coarse tilt at 12.
    CProfile* fineHead = show.AddProfile({TestChannel(CT::Pan, 1, false), TestChannel(CT::Pan, 0, true),
                                          TestChannel(CT::Tilt, 3, false), TestChannel(CT::Tilt, 2, true)});
    CFixture* a = show.PatchSelected(fineHead, 0, 10, 1);
    Bind(1, true, {a});
    QTest::mouseClick(wnd->Grid(), Qt::LeftButton, {}, kLeft);   // stopped: the head goes to the point
    EXPECT_EQ(show.project.m_computedLevels[0][10], effect->m_panPoints[2] >> 8);
    EXPECT_EQ(show.project.m_computedLevels[0][11], effect->m_panPoints[2] & 255);
    EXPECT_EQ(show.project.m_computedLevels[0][12], effect->m_tiltPoints[2] >> 8);
    // At 100 ms per step, a 25 ms tick is a quarter step: the 16-bit pan mixes 0.75 of sample 0
    // with 0.25 of sample 1, then splits into high and low bytes.
    wnd->SetPreviewStepTime(100);
    wnd->StartPreview(true);
    ASSERT_TRUE(wnd->IsPreviewRunning());
    const auto& t = *generator.GetPanTiltTargets()[0];
    wnd->OnPreviewTick(25);   // a quarter of the way from sample 0 to sample 1
    const int p0 = t.pan[0] * 256 + t.panFine[0], p1 = t.pan[1] * 256 + t.panFine[1];
    const int pan = int(p0 * 0.75 + p1 * 0.25);
    const auto& levels = show.project.m_computedLevels[0];
    EXPECT_EQ(levels[10], pan >> 8);
    EXPECT_EQ(levels[11], pan & 255);
    // Three more 25 ms ticks finish the 100 ms step, so the preview sits on sample 1, heading to
    // 2. The fixture shows sample 1's bytes, and the preview pixel is that 16-bit value scaled to
    // 256 pixels, with tilt flipped.
    for (int i = 0; i < 3; ++i)
        wnd->OnPreviewTick(25);
    EXPECT_EQ(wnd->PreviewCurrent(), 1);
    EXPECT_EQ(wnd->PreviewNext(), 2);
    EXPECT_EQ(levels[10], t.pan[1]);
    EXPECT_EQ(levels[12], t.tilt[1]);
    EXPECT_EQ(wnd->Grid()->PreviewPixel(), QPoint((t.pan[1] * 256 + t.panFine[1]) * 256 / 65535,
                                                  256 - (t.tilt[1] * 256 + t.tiltFine[1]) * 256 / 65535));

    // While it runs a picked point is shown but not sent to the fixtures;
    // stopped, the normal drawing is back.
    QTest::mouseClick(wnd->Grid(), Qt::LeftButton, {}, kTop);
    EXPECT_EQ(wnd->Grid()->CurrentPoint(), 1);
    EXPECT_EQ(wnd->PanFader()->Value(), effect->m_panPoints[1] >> 8);
    EXPECT_EQ(levels[10], t.pan[1]);
    wnd->StopPreview();
    EXPECT_FALSE(wnd->Grid()->IsPreviewing());
    wnd->OnPreviewTick(100);
    EXPECT_EQ(wnd->PreviewCurrent(), 1) << "no tick while stopped";
    wnd->StartPreview(false);
    EXPECT_EQ(wnd->PreviewCurrent(), 1) << "a start without restart goes on";
}

TEST_F(PanTiltPathEditTest, ThePreviewNeverReadsPastTablesThatShrank)
{
    Bind(1, false);
    // At 40 ms per step, fourteen 20 ms ticks advance exactly seven steps, so the preview is on
    // sample 7 before the tables shrink to four samples.
    wnd->SetPreviewStepTime(40);
    wnd->StartPreview(true);
    for (int i = 0; i < 7 * 2; ++i)
        wnd->OnPreviewTick(20);
    ASSERT_EQ(wnd->PreviewCurrent(), 7);
    effect->m_precision = 1;   // 4 samples now
    wnd->UpdatePath(false);
    ASSERT_TRUE(generator.Regenerate());
    ASSERT_EQ(generator.GetStepCount(), 4);
    // One tick after the shrink must bring both indexes under 4, rather than reading past the
    // shorter tables.
    wnd->OnPreviewTick(20);
    EXPECT_LT(wnd->PreviewCurrent(), 4);
    EXPECT_LT(wnd->PreviewNext(), 4);
}

TEST_F(PanTiltPathEditTest, AFlatBoxScalesNothingAndStaysInRange)
{
    Bind(1, false);
    for (int& t : effect->m_tiltPoints)
        t = 30000;   // every point on one row: no height to scale
    // UpdatePath hands the edited tilts to the grid before move mode measures the box. With no
    // height, a 60-pixel drag of the top handle leaves every tilt at 30000.
    wnd->UpdatePath(false);
    CPanTiltGrid* grid = wnd->Grid();
    grid->SetMoveMode();
    const QPoint top = grid->HandleRect(CPanTiltGrid::kHandleTop).center();
    QTest::mousePress(grid, Qt::LeftButton, {}, top);
    Move(top - QPoint(0, 60));
    QTest::mouseRelease(grid, Qt::LeftButton, {}, top - QPoint(0, 60));
    for (int t : effect->m_tiltPoints)
        EXPECT_EQ(t, 30000);
}

TEST_F(PanTiltPathEditTest, ResetPathRegeneratesThePointsAndRewindsThePreview)
{
    Bind(1, false);
    wnd->StartPreview(true);
    // The preview is run before the reset. ResetPath rebuilds the points from m_pointCount and
    // m_shape, giving 6 control pixels and 6 * 2 = 12 path samples, and rewinds the preview to 0,
    // heading to 1.
    for (int i = 0; i < 50; ++i)
        wnd->OnPreviewTick(25);
    effect->m_pointCount = 6;
    effect->m_shape = 2;
    wnd->ResetPath();
    EXPECT_EQ(effect->m_panPoints.size(), 6u);
    EXPECT_EQ(wnd->Grid()->ControlPixels().size(), 6);
    EXPECT_EQ(wnd->Grid()->PathPixels().size(), 12);
    EXPECT_EQ(wnd->PreviewCurrent(), 0);
    EXPECT_EQ(wnd->PreviewNext(), 1);
}

} // namespace

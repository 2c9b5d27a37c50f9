/*
 * Checks the universe selector, a column of 50 by 22 px buttons, and the scroll area that holds
 * it, by clicking at computed points, counting universeChanged emissions with a signal spy and
 * sampling pixels of a rendered shot. Every expected position assumes button n, counted from zero,
 * covers rows n*22 to n*22+21 across the full 50 px width, so four buttons make a 50 by 88
 * control. The scroll area tests add a 1 px frame on each side to that control and expect a
 * vertical bar only when the height left inside is too small.
 */
#include "ImageProbe.h"
#include "SelUnivScrollArea.h"
#include "SelUniverseCtrl.h"

#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// The selected button's frame and text colour; the other buttons' frames use the grey below.
const QColor kOrange(229, 121, 72);
const QColor kGrey(160, 160, 160);

QPoint ButtonCentre(int universe)
{
    // x 25 is half the 50 px width and y adds half of a 22 px button, so universe 2 gives (25,
    // 55).
    return QPoint(25, universe * 22 + 11);
}

TEST(SelUniverseCtrlTest, AClickOnAnotherButtonSelectsAndReportsItFromZero)
{
    CSelUniverseCtrl selector(4);
    // Four buttons of 22 px stack to 88 px.
    EXPECT_EQ(selector.size(), QSize(50, 88));
    selector.show();
    QSignalSpy changed(&selector, &CSelUniverseCtrl::universeChanged);

    // The first button starts selected, so clicking it emits nothing.
    QTest::mouseClick(&selector, Qt::LeftButton, {}, ButtonCentre(0));
    EXPECT_EQ(changed.count(), 0) << "#1 is selected already";
    QTest::mouseClick(&selector, Qt::LeftButton, {}, ButtonCentre(2));
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed[0][0].toInt(), 2) << "the button #3";
    EXPECT_EQ(selector.SelectedUniverse(), 2);
    // 66 is 3 * 22, the top pixel row of button index 3, taken at the last column, 49; the click
    // still selects it, and the following click on its centre adds no signal.
    QTest::mouseClick(&selector, Qt::LeftButton, {}, QPoint(49, 3 * 22));
    EXPECT_EQ(changed.count(), 2) << "the first pixel row of #4";
    QTest::mouseClick(&selector, Qt::LeftButton, {}, ButtonCentre(3));
    EXPECT_EQ(changed.count(), 2);
}

TEST(SelUniverseCtrlTest, AClickBelowTheButtonsDoesNothing)
{
    QWidget window;
    auto* selector = new CSelUniverseCtrl(2, &window);
    window.resize(50, 200);
    window.show();
    QSignalSpy changed(selector, &CSelUniverseCtrl::universeChanged);
    // The control is only as tall as its buttons: what lies below is not it.
    EXPECT_EQ(selector->height(), 44);
    // y 60 lies inside the 200 px window but below the 44 px control (2 * 22).
    QTest::mouseClick(selector, Qt::LeftButton, {}, QPoint(25, 60));
    EXPECT_EQ(changed.count(), 0);
    EXPECT_EQ(selector->SelectedUniverse(), 0);
}

TEST(SelUniverseCtrlTest, PaintsTheSelectedButtonOrange)
{
    CSelUniverseCtrl selector(3);
    selector.show();
    QTest::mouseClick(&selector, Qt::LeftButton, {}, ButtonCentre(1));
    const QImage shot = Shot(selector);

    for (int i = 0; i < 3; ++i) {
        const QRect button(0, i * 22, 50, 22);
        const QColor frame = i == 1 ? kOrange : kGrey;
        // One pixel on the top edge near the right end and one on the left edge halfway down must
        // both carry the frame colour.
        EXPECT_EQ(shot.pixelColor(button.right() - 1, button.top()), frame) << i;
        EXPECT_EQ(shot.pixelColor(button.left(), button.center().y()), frame) << i;
        // The "#n" text, right of the picture, orange only on the selected one.
        EXPECT_EQ(HasColor(shot, button.adjusted(24, 1, -1, -1), kOrange), i == 1) << i;
        // The selected button may show no black text, so only the others must have it.
        EXPECT_TRUE(HasColor(shot, button.adjusted(24, 1, -1, -1), Qt::black) || i == 1) << i;
        // The connector picture is compiled in: its pins are drawn in the square.
        const QImage square = shot.copy(QRect(button.topLeft() + QPoint(2, 2), QSize(18, 18)));
        // The colour the test expects for the pins inside the 18 px square that starts 2 px into
        // the button.
        EXPECT_TRUE(HasColor(square, square.rect(), QColor(40, 44, 60))) << i;
    }
}

TEST(SelUnivScrollAreaTest, GrowsAScrollBarOnlyWhenTheButtonsDoNotFit)
{
    struct Case { int height; bool bar; };
    // Inside the 1 px frame the buttons need 90 px.
    for (const Case& c : {Case{100, false}, Case{60, true}, Case{90, false}, Case{89, true}}) {
        // Four buttons need 88 px plus 2 px of frame, so 90 fits without a bar and 89 does not.
        CSelUnivScrollArea area(4);
        area.resize(200, c.height);
        area.show();
        QCoreApplication::processEvents();
        EXPECT_EQ(area.height(), c.height);
        // The width follows the content: 50 plus 2 px of frame, plus the bar's own width when it
        // shows.
        EXPECT_EQ(area.width(), c.bar ? area.verticalScrollBar()->width() + 52 : 52) << c.height;
        EXPECT_EQ(area.verticalScrollBar()->isVisible(), c.bar) << c.height;
        EXPECT_EQ(area.Selector()->size(), QSize(50, 88));
        EXPECT_EQ(area.viewport()->width(), 50) << "the buttons fill the width";
    }
}

TEST(SelUnivScrollAreaTest, FollowsItsHeightBothWays)
{
    CSelUnivScrollArea area(4);
    area.resize(52, 60);
    area.show();
    QCoreApplication::processEvents();
    // The bar width is measured once here and reused to check the width when the bar comes back at
    // 50 px.
    const int barWidth = area.verticalScrollBar()->width();
    EXPECT_GT(barWidth, 0);
    EXPECT_EQ(area.width(), barWidth + 52);
    // At 120 px the buttons fit again, so the bar must go and the width shrink back to 52.
    area.resize(area.width(), 120);
    QCoreApplication::processEvents();
    EXPECT_EQ(area.width(), 52);
    EXPECT_FALSE(area.verticalScrollBar()->isVisible());
    area.resize(area.width(), 50);
    QCoreApplication::processEvents();
    EXPECT_EQ(area.width(), barWidth + 52);
    EXPECT_TRUE(area.verticalScrollBar()->isVisible());
}

} // namespace

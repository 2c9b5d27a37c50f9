// The direction pickers clicked as a user would: which place picks which
// direction, the corners that only take what no side covers, and no signal
// when nothing changes.
#include "DirectionCtrl.h"
#include "FullDirectionCtrl.h"

#include <QImage>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Clicks at p on a control showing start; the direction after it and the
// number of emits.
template <class Ctrl>
std::pair<int, int> Click(int start, const QPoint& p)
{
    // A new control per call, so every case starts from the same direction and no state from an
    // earlier click carries over.
    Ctrl ctrl(start);
    QSignalSpy spy(&ctrl, &Ctrl::dirChanged);
    QTest::mouseClick(&ctrl, Qt::LeftButton, {}, p);
    // The signal's argument is compared with Direction() only when exactly one emit arrived; with
    // none there is nothing to compare, and extra emits show up in the returned count instead.
    if (spy.count() == 1) {
        EXPECT_EQ(spy.at(0).at(0).toInt(), ctrl.Direction());
    }
    // Returns the pair {direction after the click, number of emits}; the spy's count is narrowed
    // to int for the pair.
    return {ctrl.Direction(), int(spy.count())};
}

TEST(DirectionCtrlTest, NineWayClicksPickTheSidesBeforeTheCorners)
{
    struct Case { QPoint at; int direction; const char* what; };
    const Case cases[] = {
        {{20, 20}, eFullLeftUp, "a corner"},
        {{20, 45}, eFullLeft, "left, although the left-up square covers it too"},
        {{45, 20}, eFullUp, "up over left-up"},
        {{50, 50}, eFullCenter, "centre"},
        {{87, 59}, eFullRight, "right, its far edges included"},
        {{45, 45}, eFullCenter, "the centre over the corners"},
        {{90, 20}, eFullRightUp, "right-up"},
        {{97, 97}, eFullRightDown, "right-down, its far edges included"},
        {{20, 90}, eFullLeftDown, "left-down"},
        {{50, 70}, eFullDown, "down"},
    };
    // Every click starts from eFullCenter, so a case that expects eFullCenter is a click that
    // changes nothing and must emit nothing; every other case must emit exactly once.
    for (const Case& c : cases) {
        const auto [direction, emits] = Click<CFullDirectionCtrl>(eFullCenter, c.at);
        EXPECT_EQ(direction, c.direction) << c.what;
        EXPECT_EQ(emits, c.direction == eFullCenter ? 0 : 1) << c.what;
    }
}

TEST(DirectionCtrlTest, FiveWayClicksAndTheCornersOutsideEveryChoice)
{
    struct Case { QPoint at; int direction; int emits; const char* what; };
    const Case cases[] = {
        {{5, 5}, eDirRight, 0, "a corner changes nothing"},
        {{95, 95}, eDirRight, 0, "nor the other"},
        {{50, 50}, eDirCenter, 1, "centre"},
        {{12, 36}, eDirLeft, 1, "left, top-left edge"},
        {{70, 50}, eDirRight, 0, "the chosen one again: no signal"},
        {{34, 12}, eDirUp, 1, "up"},
        {{65, 87}, eDirDown, 1, "down, bottom-right edge"},
    };
    for (const Case& c : cases) {
        // Every case starts at eDirRight: the two corners and a click on the right area leave it
        // there with no emit, and each other case moves it and emits once.
        const auto [direction, emits] = Click<CDirectionCtrl>(eDirRight, c.at);
        EXPECT_EQ(direction, c.direction) << c.what;
        EXPECT_EQ(emits, c.emits) << c.what;
    }
}

TEST(DirectionCtrlTest, EachChoiceShowsItsOwnPictureAndAStrayValueTheCentre)
{
    // grab() renders the widget into a pixmap, and QImage equality compares pixels, so two
    // directions that draw alike would fail the checks below.
    auto shot = [](CDirectionPad& ctrl) { return ctrl.grab().toImage(); };
    CFullDirectionCtrl full(eFullCenter);
    EXPECT_EQ(full.size(), QSize(100, 100));
    const QImage centre = shot(full);
    std::vector<QImage> seen{centre};
    // Directions 1 to 8 are each compared with the centre picture and with every picture seen
    // before, so all nine must differ pairwise.
    for (int d = 1; d <= 8; ++d) {
        full.SetDirection(d);
        const QImage picture = shot(full);
        for (const QImage& other : seen)
            EXPECT_NE(picture, other) << d;
        seen.push_back(picture);
    }
    // 42 is outside 0..8 and is expected to draw exactly as the centre does.
    full.SetDirection(42);
    EXPECT_EQ(shot(full), centre);

    CDirectionCtrl five(eDirCenter);
    const QImage fiveCentre = shot(five);
    five.SetDirection(eDirDown);
    EXPECT_NE(shot(five), fiveCentre);
    // The five-way control treats -1 the same way: its picture must equal the centre's.
    five.SetDirection(-1);
    EXPECT_EQ(shot(five), fiveCentre);
}

} // namespace

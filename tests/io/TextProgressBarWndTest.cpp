/*
 * Tests for CTextProgressBarWnd. They check the window's fixed size, flags and starting state,
 * then how SetProgress writes the label and a whole-percent bar value and counts each update. They
 * also check that Reset clears the counters and that SetProgress runs pending events itself. The
 * last test checks that reports queued while those events run do not nest one inside another. The
 * helpers find the label and bar as children of the window.
 */
#include "TextProgressBarWnd.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QTimer>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace {

// findChild returns the first QLabel under the window, so these helpers rely on the window having
// one label and one bar.
QString LabelText(const CTextProgressBarWnd& wnd)
{
    return wnd.findChild<QLabel*>()->text();
}

int BarValue(const CTextProgressBarWnd& wnd)
{
    return wnd.findChild<QProgressBar*>()->value();
}

} // namespace

TEST(TextProgressBarWndTest, StartsAsASmallStayOnTopWindowWithDots)
{
    CTextProgressBarWnd wnd;
    EXPECT_TRUE(wnd.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(wnd.windowFlags() & Qt::CustomizeWindowHint);
    EXPECT_EQ(wnd.minimumSize(), QSize(300, 100));
    EXPECT_EQ(wnd.maximumSize(), QSize(300, 100));
    EXPECT_EQ(LabelText(wnd), "...");
    const auto* bar = wnd.findChild<QProgressBar*>();
    EXPECT_EQ(bar->minimum(), 0);
    EXPECT_EQ(bar->maximum(), 100);
    EXPECT_EQ(wnd.Total(), -1);
}

TEST(TextProgressBarWndTest, ShowsTextAndTruncatedPercentageKeepingTheBarWhenTotalIsUnknown)
{
    // The bar is received*100/total, cut to a whole number: 50 of 200 gives 25, and 199 of 200
    // gives 99.5, which becomes 99. With a zero or negative total, the label changes but the bar
    // keeps its last value.
    struct Case { qint64 received; qint64 total; const char* text; int bar; };
    const Case cases[] = {
        {50, 200, "1.0 kB/s", 25},
        {199, 200, "1.1 kB/s", 99},     // truncated, not rounded
        {300, 0, "1.2 kB/s", 99},       // zero total: the bar stays
        {400, -1, "1.3 kB/s", 99},      // unknown total: the bar stays
        {5000000000LL, 10000000000LL, "2.0 MB/s", 50},  // beyond 32 bits
        {200, 200, "3.0 MB/s", 100},
    };
    CTextProgressBarWnd wnd;
    wnd.show();
    int updates = 0;
    // Every call counts as one update, including the ones whose total leaves the bar as it was.
    for (const Case& c : cases) {
        wnd.SetProgress(c.received, c.total, QString::fromLatin1(c.text));
        ++updates;
        EXPECT_EQ(LabelText(wnd), c.text);
        EXPECT_EQ(BarValue(wnd), c.bar) << c.text;
        EXPECT_EQ(wnd.UpdateCount(), updates);
    }
}

TEST(TextProgressBarWndTest, ResetForgetsCountAndSizes)
{
    CTextProgressBarWnd wnd;
    wnd.SetProgress(10, 20, "x");
    wnd.Reset();
    EXPECT_EQ(wnd.UpdateCount(), 0);
    EXPECT_EQ(wnd.Received(), 0);
    EXPECT_EQ(wnd.Total(), -1);
}

TEST(TextProgressBarWndTest, UpdateLetsPendingEventsRun)
{
    CTextProgressBarWnd wnd;
    bool ran = false;
    // No event loop runs in this test, so the zero-delay timer can fire only if SetProgress
    // processes pending events.
    QTimer::singleShot(0, &wnd, [&] { ran = true; });
    wnd.SetProgress(1, 2, "x");
    EXPECT_TRUE(ran);
}

// A fast transfer delivers the next report while the window is still
// processing events for the previous one; nesting a turn per report would
// grow the stack with every report.
TEST(TextProgressBarWndTest, ReportsArrivingDuringAnUpdateDoNotNestFurther)
{
    CTextProgressBarWnd wnd;
    const int kReports = 300;
    int remaining = kReports;
    int depth = 0;
    int maxDepth = 0;
    // Each report queues the next one before calling SetProgress, so the next report is already
    // pending while SetProgress processes events. The depth variable counts how many reports are
    // on the stack at once.
    std::function<void()> report = [&] {
        if (remaining-- <= 0)
            return;
        QTimer::singleShot(0, &wnd, report);
        maxDepth = std::max(maxDepth, ++depth);
        wnd.SetProgress(kReports - remaining, kReports, "x");
        --depth;
    };
    report();
    // This loop delivers the reports that did not run inside SetProgress. The 10*kReports bound
    // ends the test if the chain stops.
    for (int i = 0; i < 10 * kReports && remaining > 0; ++i)
        QCoreApplication::processEvents();

    EXPECT_EQ(wnd.UpdateCount(), kReports);
    // A depth of 2 allows one report inside another's SetProgress, but not a chain that grows with
    // every report.
    EXPECT_LE(maxDepth, 2);
    EXPECT_EQ(BarValue(wnd), 100);
}

// The real pause of the splash's reports: the program keeps running through
// it, as a user would see (the window repaints, timers and posted work run).
#include "ShellSeams.h"

#include <QElapsedTimer>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

class PaintCounter : public QWidget
{
public:
    int paints = 0;

protected:
    void paintEvent(QPaintEvent*) override { ++paints; }
};

TEST(SplashHoldTest, TheEventLoopRunsThroughTheWholeHold)
{
    PaintCounter widget;
    widget.resize(100, 60);
    widget.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&widget));
    QCoreApplication::processEvents();
    widget.paints = 0;

    int ticks = 0;
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, [&] { ++ticks; });
    tick.start(25);
    bool posted = false;
    QTimer::singleShot(0, [&] { posted = true; });
    widget.update();

    constexpr int kHoldMs = 300;
    QElapsedTimer clock;
    clock.start();
    CShellDialogs().Hold(kHoldMs);
    const qint64 held = clock.elapsed();

    EXPECT_TRUE(posted) << "posted work ran during the hold";
    EXPECT_GE(widget.paints, 1) << "the window repainted during the hold";
    EXPECT_GE(ticks, 2) << "a timer kept firing during the hold";
    EXPECT_GE(held, kHoldMs - 1) << "the report is held its whole time";
}

} // namespace

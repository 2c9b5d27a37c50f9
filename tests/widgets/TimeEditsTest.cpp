#include "ImageProbe.h"
#include "OVHourEdit.h"
#include "OVTimeEdit.h"
#include "TestWaits.h"
#include "TimeWidget.h"

#include <QApplication>
#include <QBackingStore>
#include <QMainWindow>
#include <QPaintEvent>
#include <QPainter>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTest>
#include <QToolBar>
#include <gtest/gtest.h>

namespace {

// The boxes in the order the user sees them, left to right.
QList<QSpinBox*> Boxes(QWidget& edit)
{
    QList<QSpinBox*> boxes = edit.findChildren<QSpinBox*>();
    std::sort(boxes.begin(), boxes.end(), [](QSpinBox* a, QSpinBox* b) { return a->x() < b->x(); });
    return boxes;
}

// A read-out as the clock drew it before it kept what lies beneath: the text
// alone over whatever its parent painted.
class BareClock : public QWidget
{
public:
    using QWidget::QWidget;
    int m_ms = 0;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setFont(QFont(QStringLiteral("Arial"), 26));
        p.setPen(QColor(160, 160, 160));
        p.drawText(rect(), Qt::AlignCenter, CTimeWidget::Text(m_ms));
    }
};

// The rectangles painted per widget watched.
class PaintLog : public QObject
{
public:
    QHash<QObject*, QVector<QRect>> m_painted;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            m_painted[watched].append(static_cast<QPaintEvent*>(event)->rect());
        return false;
    }
};

// A window with a tool bar like the main window's: buttons, then the clock.
struct ClockBar
{
    explicit ClockBar(QWidget* clock)
    {
        bar = window.addToolBar(QStringLiteral("Toolbar"));
        bar->setMovable(false);
        bar->setIconSize(QSize(32, 32));
        for (int i = 0; i < 4; ++i)
            bar->addAction(QString::number(i));
        clock->setFixedSize(160, 40);
        bar->addWidget(clock);
        window.resize(600, 160);
        window.show();
    }
    // What the window shows now (its backing store), where the clock is.
    QImage Shown(QWidget* clock)
    {
        auto* image = static_cast<QImage*>(window.backingStore()->paintDevice());
        const qreal ratio = image->devicePixelRatio();
        const QRect at(clock->mapTo(&window, QPoint()) * ratio, clock->size() * ratio);
        return image->copy(at).convertToFormat(QImage::Format_RGB32);
    }
    QMainWindow window;
    QToolBar* bar = nullptr;
};

QTime LastTime(const QSignalSpy& spy)
{
    return spy.isEmpty() ? QTime() : spy.last().at(0).toTime();
}

TEST(OVTimeEditTest, TypedMillisecondsAreCutToFortyAndShownSoOnLeaving)
{
    QWidget window;
    auto* edit = new COVTimeEdit(&window, true);
    auto* after = new QSpinBox(&window);
    after->move(0, 40);
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    const QList<QSpinBox*> boxes = Boxes(*edit);
    ASSERT_EQ(boxes.size(), 3);
    QSignalSpy changed(edit, &COVTimeEdit::timeChanged);

    QSpinBox* ms = boxes[2];
    ms->setFocus();
    ms->selectAll();
    QTest::keyClicks(ms, QStringLiteral("55"));
    EXPECT_EQ(LastTime(changed), QTime(0, 0, 0, 40));
    EXPECT_EQ(ms->text(), QStringLiteral("55")) << "kept while typing";

    after->setFocus();
    EXPECT_EQ(ms->text(), QStringLiteral("40"));
    EXPECT_EQ(edit->GetTime(), QTime(0, 0, 0, 40));
}

TEST(OVTimeEditTest, EachBoxWrapsWithoutCarrying)
{
    struct Case { int box; QTime from; Qt::Key key; QTime to; };
    const Case cases[] = {
        {2, QTime(0, 1, 5, 960), Qt::Key_Up, QTime(0, 1, 5, 0)},
        {2, QTime(0, 1, 5, 0), Qt::Key_Down, QTime(0, 1, 5, 960)},
        {2, QTime(0, 1, 5, 80), Qt::Key_Up, QTime(0, 1, 5, 120)},
        {1, QTime(0, 1, 59, 40), Qt::Key_Up, QTime(0, 1, 0, 40)},
        {0, QTime(0, 43, 0, 0), Qt::Key_Up, QTime(0, 0, 0, 0)},
    };
    for (const Case& c : cases) {
        COVTimeEdit edit(nullptr, true);
        edit.SetTime(c.from);
        QSignalSpy changed(&edit, &COVTimeEdit::timeChanged);
        QSpinBox* box = Boxes(edit)[c.box];
        QTest::keyClick(box, c.key);
        EXPECT_EQ(edit.GetTime(), c.to) << c.from.toString("mm:ss.zzz").toStdString();
        EXPECT_EQ(LastTime(changed), c.to);
        EXPECT_EQ(changed.count(), 1);
    }
}

TEST(OVTimeEditTest, SetTimeDropsTheHourAndTheRangeFlagCapsMinutes)
{
    COVTimeEdit edit(nullptr, false);
    QSignalSpy changed(&edit, &COVTimeEdit::timeChanged);
    edit.SetTime(QTime(1, 2, 3));
    const QList<QSpinBox*> boxes = Boxes(edit);
    EXPECT_EQ(boxes[0]->text(), QStringLiteral("2 m"));
    EXPECT_EQ(boxes[1]->text(), QStringLiteral("3 s"));
    EXPECT_EQ(boxes[2]->text(), QStringLiteral("0"));
    EXPECT_EQ(edit.GetTime(), QTime(0, 2, 3));
    EXPECT_EQ(changed.count(), 2) << "the minutes and seconds boxes changed";

    // Past a box's end the box shows its end, not its start (the boxes wrap
    // when stepped); an invalid time shows zero.
    struct Case { bool range; QTime set; QTime shown; };
    for (const Case& c : {Case{true, QTime(0, 59, 0), QTime(0, 43, 0)}, Case{false, QTime(0, 59, 0), QTime(0, 59, 0)},
                          Case{true, QTime(0, 1, 2, 999), QTime(0, 1, 2, 960)}, Case{true, QTime(), QTime(0, 0)}}) {
        COVTimeEdit capped(nullptr, c.range);
        capped.SetTime(QTime(0, 5, 5, 40));
        capped.SetTime(c.set);
        EXPECT_EQ(capped.GetTime(), c.shown) << c.range << " " << c.set.toString("mm:ss.zzz").toStdString();
        for (QSpinBox* box : Boxes(capped))
            EXPECT_LE(box->maximumHeight(), 18);
    }
}

TEST(OVHourEditTest, ShowsHoursAndMinutesAndWraps)
{
    COVHourEdit edit(nullptr);
    QSignalSpy changed(&edit, &COVHourEdit::timeChanged);
    edit.SetTime(QTime(23, 45, 30));
    const QList<QSpinBox*> boxes = Boxes(edit);
    ASSERT_EQ(boxes.size(), 2);
    EXPECT_EQ(boxes[0]->text(), QStringLiteral("23 h"));
    EXPECT_EQ(boxes[1]->text(), QStringLiteral("45 m"));
    EXPECT_EQ(edit.GetTime(), QTime(23, 45)) << "seconds are not kept";
    changed.clear();
    QTest::keyClick(boxes[0], Qt::Key_Up);
    EXPECT_EQ(LastTime(changed), QTime(0, 45));
    boxes[1]->setValue(59);
    QTest::keyClick(boxes[1], Qt::Key_Up);
    EXPECT_EQ(LastTime(changed), QTime(0, 0)) << "no carry into the hours";
    edit.SetTime(QTime());
    EXPECT_EQ(edit.GetTime(), QTime(0, 0)) << "an invalid time shows zero";
}

TEST(TimeWidgetTest, ShowsMinutesSecondsAndHundredths)
{
    struct Case { int ms; const char* text; };
    for (const Case& c : {Case{61234, "01:01:23"}, Case{0, "00:00:00"}, Case{75 * 60000, "75:00:00"},
                          Case{59999, "00:59:99"}})
        EXPECT_EQ(CTimeWidget::Text(c.ms), QLatin1String(c.text)) << c.ms;

    // What the user sees: that text, centred in the grey of the outlines.
    CTimeWidget clock;
    clock.resize(160, 40);
    clock.SetTime(61234);
    const QImage shot = Shot(clock);
    QImage expected(clock.size(), QImage::Format_RGB32);
    expected.fill(clock.palette().window().color());
    {
        QPainter p(&expected);
        p.setFont(QFont(QStringLiteral("Arial"), 26));
        p.setPen(QColor(160, 160, 160));
        p.drawText(expected.rect(), Qt::AlignCenter, QStringLiteral("01:01:23"));
    }
    EXPECT_EQ(shot, expected);
    EXPECT_TRUE(HasColor(shot, shot.rect(), QColor(160, 160, 160)));

    // The clock keeps its laid-out glyphs from paint to paint: every later
    // time, longer texts and a negative one too, looks as the text drawn afresh.
    for (int ms : {0, 59999, 75 * 60000 + 990, 100 * 60000 + 5, 61234, -1500, 8}) {
        clock.SetTime(ms);
        QImage fresh(clock.size(), QImage::Format_RGB32);
        fresh.fill(clock.palette().window().color());
        QPainter p(&fresh);
        p.setFont(QFont(QStringLiteral("Arial"), 26));
        p.setPen(QColor(160, 160, 160));
        p.drawText(fresh.rect(), Qt::AlignCenter, CTimeWidget::Text(ms));
        p.end();
        EXPECT_EQ(Shot(clock), fresh) << qPrintable(CTimeWidget::Text(ms));
    }
}

TEST(TimeWidgetTest, OnAToolBarItShowsTheBarBeneathAndANewTimeRepaintsOnlyTheDigitsThatChanged)
{
    auto* clock = new CTimeWidget;
    auto* bare = new BareClock;
    ClockBar shown(clock);
    ClockBar reference(bare);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&shown.window));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&reference.window));
    QCoreApplication::processEvents();
    // The clock takes its picture of the bar after its first paint.
    ASSERT_TRUE(QTest::qWaitFor([clock] { return clock->testAttribute(Qt::WA_OpaquePaintEvent); }, kEventWaitMs));
    PaintLog log;
    shown.bar->installEventFilter(&log);
    clock->installEventFilter(&log);

    // As the tick drives it: multiples of 40 ms, minutes rolling over, a
    // longer text, and back.
    for (int ms : {40, 80, 1000, 1040, 59960, 60000, 61240, 600000, 6000000, 0, 120}) {
        log.m_painted.clear();
        clock->SetTime(ms);
        bare->m_ms = ms;
        bare->update();
        QCoreApplication::processEvents();
        EXPECT_TRUE(shown.Shown(clock) == reference.Shown(bare)) << qPrintable(CTimeWidget::Text(ms));
        EXPECT_FALSE(log.m_painted.contains(shown.bar)) << "the bar under the clock is not painted again";
        if (ms == 80 || ms == 1040) {
            // Only the hundredths changed: two digits of the eight.
            ASSERT_EQ(log.m_painted.value(clock).size(), 1);
            EXPECT_LT(log.m_painted.value(clock)[0].width(), clock->width() / 3) << ms;
        }
    }

    // A new palette under the clock is shown at the next time.
    QPalette palette = shown.bar->palette();
    palette.setColor(QPalette::Window, QColor(40, 90, 160));
    shown.bar->setPalette(palette);
    reference.bar->setPalette(palette);
    clock->SetTime(160);
    bare->m_ms = 160;
    bare->update();
    QCoreApplication::processEvents();
    EXPECT_TRUE(shown.Shown(clock) == reference.Shown(bare));
}

} // namespace

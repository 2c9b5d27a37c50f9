// The ruler's arithmetic and the bars of the schedule time line, read from
// the widgets as they lay themselves out; and the summer-dates dialog.
#include "AppSettings.h"
#include "DeviceManager.h"
#include "Readable.h"
#include "WholeTexts.h"
#include "SaTimeLine.h"
#include "Scene.h"
#include "Step.h"
#include "SummerDatesDlg.h"
#include "TestShow.h"
#include "TimeScaleCtrl.h"

#include <QCalendarWidget>
#include <QComboBox>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// A ruler laid out at a width, as the page's panel does at its first resize.
struct Ruler
{
    // The widget gets its width and is shown before the zoom level is set, so the level is applied
    // to a ruler that already has the size it is tested at; the level defaults to the year view.
    explicit Ruler(int width, int level = CTimeScaleCtrl::YearView)
    {
        ruler.resize(width, CTimeScaleCtrl::kHeight);
        ruler.show();
        ruler.SetZoomLevel(level);
    }
    CTimeScaleCtrl ruler;
};

// Drags the thumb's right handle to x.
void DragRightHandle(CTimeScaleCtrl& r, int x)
{
    // The press lands 5 px inside the thumb's right edge and 5 px from the top, on the handle
    // rather than the thumb's middle.
    const QPoint grip(r.GetThumbRect().right() - 5, 5);
    QTest::mousePress(&r, Qt::LeftButton, Qt::NoModifier, grip);
    // The move is built by hand so that it reports the left button as held, as in a real drag;
    // press, move and release all share y 5.
    QMouseEvent move(QEvent::MouseMove, QPointF(x, 5), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&r, &move);
    QTest::mouseRelease(&r, Qt::LeftButton, Qt::NoModifier, QPoint(x, 5));
}

} // namespace

TEST(TimeScaleTest, DayViewLabelsReadAsTheirTime)
{
    Ruler day(1000, CTimeScaleCtrl::DayView);
    CTimeScaleCtrl& r = day.ruler;
    // At 1000 px the whole day gives a step of 3600000 ms; label i stands at i times the step, so
    // 24 is the day's end and 25, past the day, is empty.
    ASSERT_EQ(r.GetLabelStep(), 3600000) << "the whole day shows hour labels";
    EXPECT_EQ(r.GetLabelText(0), "0s");
    EXPECT_EQ(r.GetLabelText(23), "23h");
    EXPECT_EQ(r.GetLabelText(24), "24h");
    EXPECT_EQ(r.GetLabelText(25), "");
    // A narrow window of the day steps by 15 s.
    DragRightHandle(r, 200);
    r.resize(1000, CTimeScaleCtrl::kHeight);
    // Each pass drags the right handle again, to one pixel inside the thumb's current right edge,
    // until the labels step by 15000 ms; the 200 passes bound the loop, and the assertion then
    // stops the test if that step never came.
    for (int w = 0; r.GetLabelStep() != 15000 && w < 200; ++w)
        DragRightHandle(r, r.GetThumbRect().right() - 1);
    ASSERT_EQ(r.GetLabelStep(), 15000);
    // Label i is at i × 15000 ms: 6 gives 90000 ms, read 1m 30s; 4 gives 60000 ms, 1m; 244 gives
    // 3660000 ms, 1h 1m, with the zero seconds left out.
    EXPECT_EQ(r.GetLabelText(6), "1m 30s");
    EXPECT_EQ(r.GetLabelText(4), "1m");
    EXPECT_EQ(r.GetLabelText(244), "1h 1m");
}

TEST(TimeScaleTest, EveryDayValueFromAPixelIsAMultipleOf40Ms)
{
    // Three widths, each with the thumb's right edge at the ruler's end, its middle and x 70, so
    // the milliseconds per pixel differ from run to run.
    for (int width : {300, 777, 1280}) {
        Ruler day(width, CTimeScaleCtrl::DayView);
        for (int thumbRight : {width - 1, width / 2, 70}) {
            DragRightHandle(day.ruler, thumbRight);
            for (int x = 0; x < width; ++x) {
                // XToValue gets a local copy, so whatever it does with its argument leaves the
                // loop's x alone.
                int px = x;
                const int v = day.ruler.XToValue(px);
                // Whatever the width and thumb size, each value a pixel maps to must be a whole
                // number of kDayUnitMs.
                ASSERT_EQ(v % CTimeScaleCtrl::kDayUnitMs, 0) << "x " << x << " width " << width;
            }
        }
    }
}

TEST(TimeScaleTest, LabelPitchNeverZeroAndSpanNeverNegative)
{
    // Narrow widgets, the smallest thumb, every level: labels keep a pitch.
    for (int level : {0, 1, 2})
        for (int width : {10, 60, 61, 64, 65, 120, 2000}) {
            Ruler r(width, level);
            DragRightHandle(r.ruler, 0);   // as small as it goes
            EXPECT_GT(r.ruler.GetLabelPitch(), 0) << level << " " << width;
            EXPECT_GT(r.ruler.GetVisibleSpan(), 0) << level << " " << width;
            EXPECT_GE(r.ruler.GetScaleRect().width(), CTimeScaleCtrl::kMinThumb);
            EXPECT_GE(r.ruler.GetThumbRect().width(), CTimeScaleCtrl::kMinThumb);
            // grab renders the widget into a pixmap, which runs its paint code at this size.
            r.ruler.grab();   // paints without dividing by zero
        }
}

TEST(TimeScaleTest, DayThirtyOneOfAThirtyDayMonthIsTheFirstOfTheNext)
{
    // April has 30 days, so its 31st day becomes 1 May; December has 31, so the same click stays
    // on 31 December.
    for (const auto& [month, year, expect] : {std::tuple{4, 2030, QString("1 May 2030")},
                                              std::tuple{12, 2030, QString("31 December 2030")}}) {
        Ruler r(900, CTimeScaleCtrl::MonthView);
        // The 10th passed here is not the day clicked; only the month and year decide the expected
        // date.
        r.ruler.SetDate(10, month, year);
        // Month-view values are counted here in seconds from the month's start: 30 × 86400 + 3600
        // is one hour into the 31st day.
        const int x = r.ruler.ValueToX(30 * 86400 + 3600);
        // A press and release at the same x, y 30, are a click on that day rather than a drag.
        QTest::mousePress(&r.ruler, Qt::LeftButton, Qt::NoModifier, QPoint(x, 30));
        QTest::mouseRelease(&r.ruler, Qt::LeftButton, Qt::NoModifier, QPoint(x, 30));
        EXPECT_EQ(r.ruler.GetDateText(), expect);
    }
}

TEST(TimeScaleTest, YearViewNeverLeavesTheMonth)
{
    Ruler r(900);
    r.ruler.SetDate(1, 1, 2030);
    // The 31st stretched day of February is still February.
    EXPECT_EQ(r.ruler.YearValueToDate((31 + 30) * 24, false).month(), 2);
    // Each month spans 31 stretched days of 24 units in the year view, so January ends at 31 × 24
    // = 744, which is 1 February, and (31 + 30) × 24 = 1464 starts February's 31st stretched day,
    // still February.
    EXPECT_EQ(r.ruler.YearValueToDate(744, false), QDate(2030, 2, 1));
}

// ---------------------------------------------------------------- the strip

class TimeLineTest : public ::testing::Test
{
protected:
    TimeLineTest()
    {
        // The panel is sized and shown and pending events are processed, so its ruler and strip
        // have laid themselves out before any test reads their geometry.
        panel.resize(1200, 160);
        panel.show();
        QCoreApplication::processEvents();
    }
    // Adds an in-memory scene with one step held 60000 ms and a schedule starting on from at the
    // given time, kept in ms since midnight; loops defaults to 0, the case the endless-scene test
    // draws to the edge.
    CScene* Scheduled(const QString& name, QDate from, QTime at, int loops = 0)
    {
        CScene* s = show.project.NewScene(show.project.m_scenes.size(), name);
        s->m_memory = 1;
        auto* step = new CStep(s, false);
        step->m_hold = 60000;
        s->m_steps.append(step);
        // The duration is recomputed only once the step is in the list, so it counts that step.
        s->UpdateDuration();
        s->m_loopCount = quint16(loops);
        s->m_schedule.m_scheduleEnabled = 1;
        s->m_schedule.m_fromDate = from;
        s->m_schedule.m_startTime = at.msecsSinceStartOfDay();
        return s;
    }
    // Builds the strip's bars and keeps only those whose colour index is zero or more; the others
    // are not counted as painted.
    std::vector<TimeLineBar> Painted()
    {
        std::vector<TimeLineBar> bars;
        for (TimeLineBar& b : panel.Strip()->BuildBars())
            if (b.color >= 0)
                bars.push_back(std::move(b));
        return bars;
    }
    // Two zoom-ins from the panel's starting level reach the innermost, the day view, as
    // ZoomButtonsFollowTheLevel shows; the date is set afterwards so the day shown is d.
    void DayView(const QDate& d)
    {
        panel.OnZoomIn();
        panel.OnZoomIn();
        panel.Ruler()->SetDate(d.day(), d.month(), d.year());
    }

    TestShow show;
    CSaTimeLine panel;
};

TEST_F(TimeLineTest, EndlessSceneRunsToTheEdgeOrTheNextStart)
{
    DayView(QDate(2030, 5, 6));
    CScene* a = Scheduled("A", QDate(2030, 5, 6), QTime(2, 0));
    auto bars = Painted();
    ASSERT_EQ(bars.size(), 1u);
    EXPECT_EQ(bars[0].scene, a);
    // An endless scene with no later start runs to one pixel short of the scale's right edge.
    EXPECT_EQ(bars[0].rect.right(), panel.Ruler()->GetScaleRect().right() - 1) << "to the right edge";
    Scheduled("B", QDate(2030, 5, 6), QTime(10, 0));
    bars = Painted();
    ASSERT_EQ(bars.size(), 2u);
    // Adding B at 10:00 cuts A one pixel before B's left edge, which lies at ValueToX of 36000000
    // ms.
    EXPECT_EQ(bars[0].rect.right(), bars[1].rect.left() - 1) << "A gives way where B starts";
    EXPECT_EQ(bars[1].rect.left(), panel.Ruler()->ValueToX(10 * 3600000));
}

TEST_F(TimeLineTest, EqualStartsDoNotCutEachOther)
{
    DayView(QDate(2030, 5, 6));
    Scheduled("A", QDate(2030, 5, 6), QTime(8, 0));
    Scheduled("B", QDate(2030, 5, 6), QTime(8, 0));
    const auto bars = Painted();
    ASSERT_EQ(bars.size(), 2u);
    // Two starts at 08:00 both keep the same full rectangle rather than one cutting the other to
    // nothing.
    EXPECT_EQ(bars[0].rect, bars[1].rect);
    EXPECT_GT(bars[0].rect.width(), 1);
}

TEST_F(TimeLineTest, OnlyScheduledMemoryScenesHaveBars)
{
    DayView(QDate(2030, 5, 6));
    // Each scene fails one condition: schedule off, not in memory, a date range ending 5 May, the
    // day before its 6 May start, or no steps; none may give a bar.
    Scheduled("NoStart", QDate(2030, 5, 6), QTime(8, 0))->m_schedule.m_scheduleEnabled = 0;
    Scheduled("NotInMemory", QDate(2030, 5, 6), QTime(8, 0))->m_memory = 0;
    CScene* backwards = Scheduled("EndBeforeStart", QDate(2030, 5, 6), QTime(8, 0));
    backwards->m_schedule.m_dateRange = 1;
    backwards->m_schedule.m_toDate = QDate(2030, 5, 5);
    backwards->m_schedule.m_endTime = 0;
    CScene* noSteps = Scheduled("NoSteps", QDate(2030, 5, 6), QTime(8, 0));
    // The steps are deleted and the list cleared, so the scene holds no step and no pointer to a
    // freed one.
    qDeleteAll(noSteps->m_steps);
    noSteps->m_steps.clear();
    EXPECT_TRUE(Painted().empty());
}

TEST_F(TimeLineTest, RepeatsFromALongAgoStartAreLaidOutFromTheView)
{
    DayView(QDate(2030, 5, 6));
    // From 2010 on, an hourly repeat at 00:30 puts one bar on the shown day, whose further starts
    // are its segments.
    CScene* s = Scheduled("Hourly", QDate(2010, 1, 1), QTime(0, 30));
    s->m_schedule.m_repeat = 1;
    s->m_schedule.m_repeatTime = QTime(1, 0).msecsSinceStartOfDay();
    const auto bars = Painted();   // twenty years of hours are not walked one by one
    ASSERT_EQ(bars.size(), 1u);
    // The left edges of the bar and all its segments, searched for each half past from 00:30 to
    // 22:30.
    std::vector<int> lefts{bars[0].rect.left()};
    for (const QRect& r : bars[0].segments)
        lefts.push_back(r.left());
    // Every half past of the shown day has its bar.
    for (int h = 0; h < 23; ++h)
        EXPECT_NE(std::find(lefts.begin(), lefts.end(), panel.Ruler()->ValueToX(h * 3600000 + 1800000)), lefts.end())
            << h;
}

TEST_F(TimeLineTest, ZoomButtonsFollowTheLevel)
{
    // At the start the panel is at its outermost level, so only zoom in is enabled; two zoom-ins
    // reach the innermost and swap them.
    EXPECT_FALSE(panel.ZoomOutButton()->isEnabled());
    EXPECT_TRUE(panel.ZoomInButton()->isEnabled());
    panel.OnZoomIn();
    panel.OnZoomIn();
    EXPECT_FALSE(panel.ZoomInButton()->isEnabled());
    EXPECT_TRUE(panel.ZoomOutButton()->isEnabled());
}

// ---------------------------------------------------------------- summer dates

class SummerDatesTest : public ::testing::Test
{
protected:
    SummerDatesTest()
    {
        // The global settings pointer is saved and pointed at this fixture's settings; the
        // destructor puts the old one back.
        previous = g_settings;
        g_settings = &settings;
        // Sixteen years, 2010 to 2025, at index year − 2010: the manager keeps 28 March to 31
        // October and the settings' defaults 20 March to 20 October, so a test can tell which
        // source a date came from.
        for (int i = 0; i < 16; ++i) {
            manager.m_dstStart[std::size_t(i)] = QDate(2010 + i, 3, 28);
            manager.m_dstEnd[std::size_t(i)] = QDate(2010 + i, 10, 31);
            settings.m_summerStart[std::size_t(i)] = QDate(2010 + i, 3, 20);
            settings.m_summerEnd[std::size_t(i)] = QDate(2010 + i, 10, 20);
        }
    }
    ~SummerDatesTest() override { g_settings = previous; }

    AppSettings settings;
    AppSettings* previous;
    CDeviceManager manager;
};

TEST_F(SummerDatesTest, LaterYearsShowTheLastYearKept)
{
    // 2030 lies past the last year kept, index 15, so the dialog shows 2025 with the manager's 28
    // March rather than the settings' 20 March, and its calendar ends with that year.
    CSummerDatesDlg dialog(&manager, nullptr, QDate(2030, 6, 1));
    EXPECT_EQ(dialog.YearBox()->currentText(), "2025");
    EXPECT_EQ(dialog.SummerCalendar()->selectedDate(), QDate(2025, 3, 28));
    EXPECT_EQ(dialog.SummerCalendar()->maximumDate(), QDate(2025, 12, 31));
    // 2012 is inside the kept years and is shown as it is.
    CSummerDatesDlg early(&manager, nullptr, QDate(2012, 6, 1));
    EXPECT_EQ(early.YearBox()->currentText(), "2012");
}

TEST_F(SummerDatesTest, TurningFromMarch31ToFebruaryTakesItsLastDay)
{
    for (const auto& [year, expect] : {std::pair{2023, 28}, std::pair{2024, 29}}) {
        CSummerDatesDlg dialog(&manager, nullptr, QDate(year, 6, 1));
        // 31 March is selected, then the page is turned to February, which has no 31st: 2023 gives
        // 28 February and the leap year 2024 gives 29, both on the calendar and in the dialog's
        // dates at index year − 2010.
        dialog.SummerCalendar()->setSelectedDate(QDate(year, 3, 31));
        dialog.SummerCalendar()->setCurrentPage(year, 2);
        EXPECT_EQ(dialog.SummerCalendar()->selectedDate(), QDate(year, 2, expect));
        EXPECT_EQ(dialog.SummerDates()[std::size_t(year - 2010)], QDate(year, 2, expect));
    }
}

TEST_F(SummerDatesTest, ApplyLoadsTheDefaultsAndSaveStoresTheWorkingDates)
{
    // 2020 is index 10 in every array.
    CSummerDatesDlg dialog(&manager, nullptr, QDate(2020, 6, 1));
    dialog.WinterCalendar()->setSelectedDate(QDate(2020, 10, 25));
    // Save copies both working dates into the settings: the edited end and the start the dialog
    // loaded from the manager, 28 March, while the manager keeps 31 October.
    QTest::mouseClick(dialog.SaveButton(), Qt::LeftButton);
    EXPECT_EQ(settings.m_summerEnd[10], QDate(2020, 10, 25)) << "Save makes the edited dates the defaults";
    EXPECT_EQ(settings.m_summerStart[10], QDate(2020, 3, 28));
    EXPECT_EQ(manager.m_dstEnd[10], QDate(2020, 10, 31)) << "the interfaces' dates wait for OK";

    // The default is changed behind the dialog, so Apply's effect can be told apart from the
    // working date.
    settings.m_summerStart[10] = QDate(2020, 3, 15);
    QTest::mouseClick(dialog.ApplyButton(), Qt::LeftButton);
    EXPECT_EQ(dialog.SummerDates()[10], QDate(2020, 3, 15)) << "Apply loads the defaults";
    EXPECT_EQ(dialog.SummerCalendar()->selectedDate(), QDate(2020, 3, 15));
    EXPECT_EQ(settings.m_summerStart[10], QDate(2020, 3, 15)) << "Apply leaves the defaults as they are";
    EXPECT_EQ(manager.m_dstStart[10], QDate(2020, 3, 28));

    // Another year and back keeps what was chosen.
    dialog.YearBox()->setCurrentIndex(3);
    // Moving to index 3, 2013, and back to 10 must not reload 2020's dates, so the 15 March from
    // Apply stays.
    dialog.YearBox()->setCurrentIndex(10);
    EXPECT_EQ(dialog.SummerCalendar()->selectedDate(), QDate(2020, 3, 15));
}

// With the fonts of this machine, every date of the last year kept can be
// picked on both calendars, 31 March on its sixth week row too, and every
// text of the dialog, the year included, reads whole.
TEST_F(SummerDatesTest, EveryDateOfTheYearCanBePickedAndEveryTextReads)
{
    // 2030 shows the last kept year, 2025; the window must be exposed before its layout and texts
    // are checked.
    CSummerDatesDlg dialog(&manager, nullptr, QDate(2030, 6, 1));
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    dialog.SummerCalendar()->setCurrentPage(2025, 3);
    EXPECT_TRUE(readable::ShotIfAsked(&dialog, QStringLiteral("summer-dates.png")));
    // Each check joins what it found into one text, which must be empty.
    EXPECT_EQ(wholetexts::Joined(wholetexts::CutTexts(&dialog)), "");
    EXPECT_EQ(wholetexts::Joined(readable::Overlaps(&dialog)), "");
    const QList<int> months = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    // Every day of every month of 2025 must be reachable on both calendars; the check picks the
    // days, so the last pick, 31 December, is then each array's date at index 15.
    for (QCalendarWidget* calendar : {dialog.SummerCalendar(), dialog.WinterCalendar()})
        EXPECT_EQ(wholetexts::Joined(readable::DaysOutOfReach(calendar, 2025, months)), "");
    // The last pick of each is the year's date.
    EXPECT_EQ(dialog.SummerDates()[15], QDate(2025, 12, 31));
    EXPECT_EQ(dialog.WinterDates()[15], QDate(2025, 12, 31));
    // A second pass over March alone leaves 31 March, on its sixth week row, as the summer date.
    EXPECT_EQ(wholetexts::Joined(readable::DaysOutOfReach(dialog.SummerCalendar(), 2025, {3})), "");
    EXPECT_EQ(dialog.SummerDates()[15], QDate(2025, 3, 31));
}

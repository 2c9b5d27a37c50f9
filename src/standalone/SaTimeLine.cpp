/*
 * Draws when the project's scheduled scenes run, as coloured bars on a strip under a time-scale
 * ruler, and hosts the panel of zoom buttons and date boxes around them. Each paint rebuilds the
 * bars: every scene of g_project is walked over its weekdays and repeats, and each occurrence is
 * turned into ruler values and then pixels. The first occurrence of a walk opens a bar, and later
 * ones join it as segments. Bars are then cut back at every other bar's start and painted from the
 * last back, so each column is filled once. The panel keeps the ruler, strip, spin boxes and label
 * in step, with m_building muting the spin-box handlers while it sets their values itself.
 */
#include "SaTimeLine.h"

#include "FittedText.h"
#include "Project.h"
#include "Scene.h"
#include "StandAlonePictures.h"
#include "TimeScaleCtrl.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QRegion>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr int kMsPerDay = 86400000;
constexpr int kMinutesPerDay = 1440;
constexpr int kNameMinWidth = 31;   // narrower bars go without their name
constexpr int kDateBoxWidth = 160;
constexpr int kNameInset = 4;

// Clamping to ±10^9 keeps the int handed to ValueToX from overflowing for dates far from the view.
int ClampToInt(qint64 v)
{
    return int(std::clamp<qint64>(v, -1000000000, 1000000000));
}

// Month-view value: seconds from the first of the ruler's month, with the sub-second part dropped;
// the 3rd at 01:00:30.5 gives 2 × 86400 + 3630 = 176430.
qint64 MonthValueOf(const QDate& first, const QDate& d, int msOfDay)
{
    return first.daysTo(d) * 86400 + msOfDay / 1000;
}

// Year-view value in hours, with every month laid out as 31 days (744 hours), so a shorter month
// is stretched by 31/n. For example, 15 February at 12:00 in a 28-day February gives 744 + 15.5 ×
// 24 + int(12 × 31 / 28) = 744 + 372 + 13 = 1129, and 1 March at midnight gives 1488.
qint64 YearValueOf(const QDate& d, int msOfDay)
{
    const int n = d.daysInMonth();
    const int hour = msOfDay / 3600000;
    if (n == 31)
        return qint64((d.month() - 1) * 31 + d.day() - 1) * 24 + hour;
    return qint64(d.month() - 1) * 744 + qint64(double(d.day() - 1) * 31 / n * 24) + qint64(double(hour) * 31 / n);
}

bool DayFlag(const CSaTrigger& t, const QDate& d)
{
    // Qt numbers Monday 1 to Sunday 7, and % 7 turns Sunday into index 0.
    return t.m_days[d.dayOfWeek() % 7] != 0;   // Sunday first
}

} // namespace

// ---------------------------------------------------------------- bars

void TimeLineBar::CutAt(int x, bool dropLater)
{
    // The occurrences of a chain come in time order, so their left edges
    // never go back: the segment that holds x is the last one starting
    // before it. A scene that runs on without end gives way to a later
    // start: its repeats past that start go, once the start lies past its
    // first bar.
    auto after = std::upper_bound(segments.begin(), segments.end(), x,
                                  [](int v, const QRect& r) { return v < r.left(); });
    // Only past the first rect are the segments starting after x, and their colours, erased
    // together, which keeps the two vectors the same length.
    if (dropLater && x > rect.right()) {
        const auto at = after - segments.begin();
        segments.erase(after, segments.end());
        segmentColors.erase(segmentColors.begin() + at, segmentColors.end());
        after = segments.end();
    }
    // Finds the first segment starting at or after x; the one before it is the only one that can
    // hold x. With lefts 10, 50 and 90 and x = 60, the holder is the segment at 50, which then
    // ends at 59.
    auto holder = std::lower_bound(segments.begin(), after, x, [](const QRect& r, int v) { return r.left() < v; });
    if (holder == segments.begin())
        return;
    QRect& r = *(holder - 1);
    if (r.left() < x && x < r.right())
        r.setRight(x - 1);
}

void TimeLineBar::Paint(QPainter& painter, std::vector<bool>& covered) const
{
    // Every bar spans the strip's height and later ones are drawn over
    // earlier ones, so painting from the last occurrence back, into the
    // columns still free, shows the same picture with one fill per column.
    const int width = int(covered.size());
    const auto paintOne = [&](const QRect& r, int colorIndex, const QRect* next) {
        QRegion free;
        int to = std::min(r.right(), width - 1);
        if (next && next->right() >= r.right())   // the next one of the chain hides the rest
            to = std::min(to, next->left() - 1);
        const int from = std::max(r.left(), 0);
        // Walks the range in runs of free columns. Each run is filled with one call, marked
        // covered so that earlier bars leave it, and added to the region the name may use.
        for (int x = from; x <= to;) {
            if (covered[std::size_t(x)]) {
                ++x;
                continue;
            }
            const int start = x;
            while (x <= to && !covered[std::size_t(x)])
                covered[std::size_t(x++)] = true;
            const QRect part(QPoint(start, r.top()), QPoint(x - 1, r.bottom()));
            painter.fillRect(part, CProject::GetSceneNumberColor(colorIndex));
            free += part;
        }
        // The name is clipped to the columns this bar filled, so it never writes over a later bar;
        // a bar that is hidden everywhere draws no name.
        if (r.right() - r.left() + 1 >= kNameMinWidth && scene && !free.isEmpty()) {
            painter.setClipRegion(free);
            painter.drawText(r.adjusted(kNameInset, 0, -kNameInset, 0), Qt::AlignLeft | Qt::AlignVCenter,
                             scene->GetName());
            painter.setClipping(false);
        }
    };
    // Segments go from the last back, each given its successor; the bar's own rect, the earliest
    // occurrence, comes last with the first segment as its successor.
    for (std::size_t i = segments.size(); i-- > 0;)
        paintOne(segments[i], segmentColors[i], i + 1 < segments.size() ? &segments[i + 1] : nullptr);
    paintOne(rect, color, segments.empty() ? nullptr : &segments.front());
}

// ---------------------------------------------------------------- strip

struct CTimeLineCtrl::View
{
    int level;
    // Ruler values at the scale's left and right edges, in the units of the zoom level.
    int vStart;
    int vEnd;
    QDate first;
    QDate last;
    QDate day;                         // the ruler's date
    QRect strip;
    int scaleRight;
    // Built in scene order; a bar's colour is its scene's index in the project, or -1 for an entry
    // that is never painted.
    std::vector<TimeLineBar> bars;
};

CTimeLineCtrl::CTimeLineCtrl(CTimeScaleCtrl* ruler, QWidget* parent) : QWidget(parent), m_ruler(ruler)
{
}

CTimeLineCtrl::~CTimeLineCtrl() = default;

void CTimeLineCtrl::OnTimeChanged()
{
    update();
}

std::vector<TimeLineBar> CTimeLineCtrl::BuildBars() const
{
    View view;
    view.level = m_ruler->GetZoomLevel();
    const QRect scale = m_ruler->GetScaleRect();
    int left = scale.left(), right = scale.right();
    view.vStart = m_ruler->XToValue(left);
    view.vEnd = m_ruler->XToValue(right);
    view.day = QDate(m_ruler->GetYear(), m_ruler->GetMonth(), m_ruler->GetDay());
    if (view.level == CTimeScaleCtrl::DayView) {
        view.first = view.day;
        view.last = view.day.addDays(1);
    } else if (view.level == CTimeScaleCtrl::MonthView) {
        view.first = m_ruler->MonthValueToDate(view.vStart, false);
        view.last = m_ruler->MonthValueToDate(view.vEnd, false);
    } else {
        view.first = m_ruler->YearValueToDate(view.vStart, false);
        view.last = m_ruler->YearValueToDate(view.vEnd, false);
    }
    view.strip = rect();
    view.scaleRight = scale.right();
    if (g_project)
        for (int i = 0; i < g_project->m_scenes.size(); ++i)
            LayoutScene(g_project->m_scenes[i], i, view);

    std::vector<TimeLineBar>& bars = view.bars;
    // Trims each painted bar where any other bar starts. Only right edges change, so the left
    // edges read here are the same whatever order the bars are handled in.
    for (std::size_t b = 0; b < bars.size(); ++b) {
        TimeLineBar& bar = bars[b];
        if (bar.color < 0)
            continue;
        // A scene with no end date gives up its later repeats to another bar's start; see CutAt.
        const bool dropLater = !bar.scene->m_schedule.m_dateRange;
        if (!bar.segments.empty())
            for (std::size_t c = 0; c < bars.size(); ++c)
                if (c != b)
                    bar.CutAt(bars[c].rect.left(), dropLater);
        for (std::size_t c = 0; c < bars.size(); ++c) {
            const int x = bars[c].rect.left();
            if (c != b && x > bar.rect.left() && x < bar.rect.right())
                bar.rect.setRight(x - 1);
        }
    }
    return std::move(view.bars);
}

void CTimeLineCtrl::LayoutScene(const CScene* scene, int color, View& view) const
{
    if (!scene->IsScheduled())
        return;
    const CSaTrigger& t = scene->m_schedule;
    // With no weekday chosen, the occurrences are laid out from the start date alone, without
    // walking the view's days.
    if (std::none_of(std::begin(t.m_days), std::end(t.m_days), [](quint8 d) { return d != 0; })) {
        LayoutOccurrences(scene, t.m_fromDate, color, view);
        return;
    }
    QDate d = view.first;
    QDate last = view.last;
    // Outside the day view, the walk starts no earlier than the start date and, with a date range,
    // stops at the end date; the day view walks its two days as they are.
    if (view.level != CTimeScaleCtrl::DayView) {
        d = std::max(d, t.m_fromDate);
        if (t.m_dateRange)
            last = std::min(last, t.m_toDate);
    }
    for (; d.isValid() && d <= last; d = d.addDays(1))
        if (DayFlag(t, d))
            LayoutOccurrences(scene, d, color, view);
}

void CTimeLineCtrl::LayoutOccurrences(const CScene* scene, const QDate& d, int color, View& view) const
{
    const CSaTrigger& t = scene->m_schedule;
    // -1 stands for a scene that runs without end: one with no loop count, or with a duration time
    // that is not valid.
    qint64 duration = -1;
    if (scene->m_loopCount > 0) {
        const QTime time = scene->GetDurationTime();
        if (time.isValid())
            duration = time.msecsSinceStartOfDay();
    }
    // The last day an occurrence can run: its own day when it loops a set number of times,
    // otherwise the view's last day, and never past the date range's end.
    QDate limit = scene->m_loopCount > 0 ? d : view.last;
    if (t.m_dateRange)
        limit = std::min(limit, t.m_toDate);
    const int startMs = std::max(t.m_startTime, 0);
    const QTime start = QTime::fromMSecsSinceStartOfDay(startMs);
    const int periodMs = t.m_repeat ? std::max(t.m_repeatTime, 0) : 0;
    const qint64 periodS = periodMs / 1000;

    // Repeats are drawn one by one only when a period spans more seconds than a pixel does and,
    // for a scene with a duration, more than that duration; otherwise one bar with no end stands
    // for them all.
    if (periodMs > 0 && periodS > m_ruler->SecondsPerPixel() && (duration < 0 || periodS > duration / 1000)) {
        const int periodMin = std::max(periodMs / 60000, 1);
        QDate date = d;
        qint64 minute = startMs / 60000;
        qint64 tMs = startMs;
        // Walk from the day before the view, not from a start long ago.
        const QDate from = view.first.addDays(-1);
        if (date < from) {
            // k whole periods bring the walk up to the day before the view. For a start 10 days
            // earlier at 06:00 with a 90-minute period, k = (14400 − 360) / 90 = 156, so minute
            // becomes 14400, the date moves ten days on at minute 0, and tMs = (21600000 + 156 ×
            // 5400000) % 86400000 = 0.
            const qint64 k = (date.daysTo(from) * kMinutesPerDay - minute) / periodMin;
            if (k > 0) {
                minute += k * periodMin;
                tMs = (tMs + k * periodMs) % kMsPerDay;
                date = date.addDays(minute / kMinutesPerDay);
                minute %= kMinutesPerDay;
            }
        }
        QDate stop = view.last;
        if (t.m_dateRange && t.m_toDate < stop)
            stop = t.m_toDate;
        bool segment = false;
        while (date <= stop) {
            LayoutOccurrence(date, QTime::fromMSecsSinceStartOfDay(int(tMs)), duration, limit, scene, color, segment,
                             view);
            segment = true;
            tMs = (tMs + periodMs) % kMsPerDay;
            minute += periodMin;
            if (minute >= kMinutesPerDay) {
                minute -= kMinutesPerDay;
                date = date.addDays(1);
            }
            // On the date range's last day, the walk stops once the time of day reaches the end
            // time.
            if (t.m_dateRange && date == t.m_toDate && tMs >= t.m_endTime)
                break;
        }
    } else if (periodMs > 0) {
        LayoutOccurrence(d, start, -1, limit, scene, color, false, view);
    } else {
        LayoutOccurrence(d, start, duration, limit, scene, color, false, view);
    }
}

void CTimeLineCtrl::LayoutOccurrence(const QDate& d, const QTime& t, qint64 durationMs, const QDate& limit,
                                     const CScene* scene, int color, bool segment, View& view) const
{
    // A colour below 0 makes a one-pixel rect two pixels left of the strip; otherwise the rect
    // runs from x1 to x2, at least one pixel wide, over the strip's full height.
    const auto add = [&](int x1, int x2, int c) {
        QRect r;
        if (c < 0)
            r = QRect(view.strip.left() - 2, view.strip.top(), 1, view.strip.height());
        else
            r = QRect(QPoint(x1, view.strip.top()), QPoint(x1 + std::max(x2 - x1, 1) - 1, view.strip.bottom()));
        // Segments join the last bar pushed, whichever it is; a placeholder segment, or a segment
        // with no bar before it, is dropped.
        if (segment) {
            if (c < 0 || view.bars.empty())
                return;
            view.bars.back().segments.push_back(r);
            view.bars.back().segmentColors.push_back(c);
            return;
        }
        TimeLineBar bar;
        bar.scene = scene;
        bar.color = c;
        bar.rect = r;
        view.bars.push_back(std::move(bar));
    };
    // An entry with colour -1 for an occurrence that lies wholly before the view; it is skipped
    // when bars are trimmed and painted, yet later segments of the same walk attach to it.
    const auto placeholder = [&] { add(0, 0, -1); };
    const CSaTrigger& trig = scene->m_schedule;
    const int ms = t.msecsSinceStartOfDay();
    qint64 start = 0, end = 0;
    bool hasEnd = false;

    if (view.level == CTimeScaleCtrl::DayView) {
        const QDate& d0 = view.day;
        // An occurrence on a later day than d0 draws nothing, except for a placeholder when its
        // limit lies before d0.
        if (d > d0) {
            if (limit < d0)
                placeholder();
            return;
        }
        if (d < d0 && limit < d0) {
            placeholder();
            return;
        }
        start = ms;
        if (durationMs >= 0) {
            end = start + durationMs;
            hasEnd = true;
        }
        // An occurrence begun on an earlier day and still running is drawn from the day's start.
        if (d != d0)
            start = 0;
        // A date range ending on the ruler's day cuts the end back to its end time when that comes
        // first or there is no end.
        if (trig.m_dateRange && trig.m_toDate == d0 && (!hasEnd || trig.m_endTime < end)) {
            end = trig.m_endTime;
            hasEnd = true;
        }
        if (start > view.vEnd)
            return;
        if (hasEnd && end > 0 && end < view.vStart) {
            placeholder();
            return;
        }
    } else {
        if (d > view.last)
            return;
        if (limit < view.first) {
            placeholder();
            return;
        }
        // The month view counts seconds from the first of the ruler's month; the year view counts
        // hours from 1 January.
        const bool month = view.level == CTimeScaleCtrl::MonthView;
        const QDate first(m_ruler->GetYear(), month ? m_ruler->GetMonth() : 1, 1);
        if (month) {
            start = MonthValueOf(first, d, ms);
            if (durationMs >= 0) {
                end = start + durationMs / 1000;
                hasEnd = true;
            }
        } else {
            // An occurrence outside the year of the view's first date starts at the view's right
            // end.
            start = d.year() == view.first.year() ? YearValueOf(d, ms) : view.vEnd;
            if (durationMs >= 0) {
                const double f = 31.0 / limit.daysInMonth();
                // Takes whole hours of the duration, stretched by 31 over the length of the
                // limit's month: 30 hours with a 28-day February limit span int(30 × 31 / 28) =
                // 33.
                end = start + qint64(double(durationMs / 3600000) * f);
                hasEnd = true;
            }
        }
        if (trig.m_dateRange) {
            qint64 e;
            if (month)
                e = MonthValueOf(first, trig.m_toDate, trig.m_endTime);
            else
                e = trig.m_toDate.year() == view.first.year() ? YearValueOf(trig.m_toDate, trig.m_endTime)
                                                                : view.vEnd;
            // The date range's end replaces the duration's end when it comes first or there is
            // none.
            if (!hasEnd || e < end) {
                end = e;
                hasEnd = true;
            }
        }
    }
    const int x1 = m_ruler->ValueToX(ClampToInt(start));
    // No end, or an end at or below 0, runs the bar to the scale's right edge.
    const int x2 = !hasEnd || end < 1 ? view.scaleRight : m_ruler->ValueToX(ClampToInt(end));
    add(x1, x2, color);
}

void CTimeLineCtrl::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    p.setPen(Qt::black);
    // Bars are rebuilt on every paint from the project and the ruler, so any change shows on the
    // next update().
    const std::vector<TimeLineBar> bars = BuildBars();
    std::vector<bool> covered(std::size_t(std::max(width(), 0)), false);
    // Later bars paint first and claim their columns in covered, which all bars share;
    // placeholders are skipped.
    for (auto bar = bars.rbegin(); bar != bars.rend(); ++bar)
        if (bar->color >= 0)
            bar->Paint(p, covered);
    p.setPen(Qt::red);
    p.drawLine(m_ruler->GetCursorX(), 0, m_ruler->GetCursorX(), height() - 1);
}

// ---------------------------------------------------------------- panel

CSaTimeLine::CSaTimeLine(QWidget* parent) : QWidget(parent)
{
    m_building = true;
    m_ruler = new CTimeScaleCtrl(this);
    m_strip = new CTimeLineCtrl(m_ruler, this);
    m_zoomIn = new QPushButton(this);
    m_zoomOut = new QPushButton(this);
    for (QPushButton* b : {m_zoomOut, m_zoomIn}) {
        b->setIconSize(QSize(24, 24));
        b->setFixedSize(77, 34);
    }
    m_zoomIn->setIcon(StandAloneIcon(QStringLiteral("Icons/ZoomIn.png")));
    m_zoomOut->setIcon(StandAloneIcon(QStringLiteral("Icons/ZoomOut.png")));
    // Zoom out and the day and month boxes start disabled, as UpdateControls leaves them for the
    // year view.
    m_zoomOut->setEnabled(false);

    const QDate today = QDate::currentDate();
    m_day = new QSpinBox(this);
    m_day->setRange(1, today.daysInMonth());
    m_day->setValue(today.day());
    m_day->setEnabled(false);
    m_month = new QSpinBox(this);
    m_month->setRange(1, 12);
    m_month->setValue(today.month());
    m_month->setEnabled(false);
    m_year = new QSpinBox(this);
    m_year->setRange(2010, 3000);
    m_year->setValue(today.year());
    m_dateLabel = new QLabel(this);
    m_dateLabel->setAlignment(Qt::AlignCenter);

    auto* box = new QGroupBox(QStringLiteral("Current date"), this);
    auto* boxLayout = new QVBoxLayout(box);
    boxLayout->setContentsMargins(6, 2, 6, 6);
    auto* dateRow = new QHBoxLayout;
    dateRow->setContentsMargins(0, 0, 0, 0);
    dateRow->setSpacing(0);
    dateRow->addWidget(m_day);
    dateRow->addWidget(m_month);
    dateRow->addWidget(m_year);
    boxLayout->addLayout(dateRow);
    boxLayout->addWidget(m_dateLabel);
    // 160 pixels, or what the platform's fonts need for a four-digit year.
    SetFixedWidthForFonts(box, kDateBoxWidth);

    auto* leftColumn = new QVBoxLayout;
    leftColumn->setContentsMargins(4, 4, 4, 4);
    auto* zoomRow = new QHBoxLayout;
    zoomRow->setContentsMargins(0, 0, 0, 0);
    zoomRow->setSpacing(6);
    zoomRow->addWidget(m_zoomOut);
    zoomRow->addWidget(m_zoomIn);
    leftColumn->addLayout(zoomRow);
    leftColumn->addWidget(box);

    auto* rightColumn = new QVBoxLayout;
    rightColumn->setContentsMargins(0, 0, 0, 0);
    rightColumn->setSpacing(0);
    rightColumn->addWidget(m_ruler);
    rightColumn->addWidget(m_strip);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(1, 1, 1, 1);
    layout->setSpacing(2);
    layout->addLayout(leftColumn);
    layout->addLayout(rightColumn, 1);
    setMaximumHeight(kMaxHeight);

    connect(m_ruler, &CTimeScaleCtrl::timeChanged, m_strip, &CTimeLineCtrl::OnTimeChanged);
    connect(m_ruler, &CTimeScaleCtrl::dateChanged, this, &CSaTimeLine::OnDateChanged);
    connect(m_zoomIn, &QPushButton::pressed, this, &CSaTimeLine::OnZoomIn);
    connect(m_zoomOut, &QPushButton::pressed, this, &CSaTimeLine::OnZoomOut);
    connect(m_day, QOverload<int>::of(&QSpinBox::valueChanged), this, &CSaTimeLine::OnEditDayChanged);
    connect(m_month, QOverload<int>::of(&QSpinBox::valueChanged), this, &CSaTimeLine::OnEditMonthChanged);
    connect(m_year, QOverload<int>::of(&QSpinBox::valueChanged), this, &CSaTimeLine::OnEditYearChanged);
    RefreshLabel();
    m_building = false;
}

CSaTimeLine::~CSaTimeLine() = default;

QString CSaTimeLine::DateText() const
{
    return m_dateLabel->text();
}

void CSaTimeLine::RefreshLabel()
{
    m_dateLabel->setText(m_ruler->GetDateText());
}

void CSaTimeLine::OnZoomIn()
{
    m_ruler->ZoomIn();
    UpdateControls();
}

void CSaTimeLine::OnZoomOut()
{
    m_ruler->ZoomOut();
    UpdateControls();
}

void CSaTimeLine::UpdateControls()
{
    // Raised while ranges change, since setRange may clamp a value and emit valueChanged, which
    // would otherwise call SetDate.
    m_building = true;
    const int level = m_ruler->GetZoomLevel();
    m_zoomIn->setEnabled(level != CTimeScaleCtrl::DayView);
    m_zoomOut->setEnabled(level != CTimeScaleCtrl::YearView);
    if (level == CTimeScaleCtrl::DayView)
        m_day->setRange(1, QDate(m_ruler->GetYear(), m_ruler->GetMonth(), 1).daysInMonth());
    else
        m_day->setRange(1, 31);
    m_day->setEnabled(level == CTimeScaleCtrl::DayView);
    m_month->setEnabled(level != CTimeScaleCtrl::YearView);
    RefreshLabel();
    m_building = false;
}

void CSaTimeLine::OnEditDayChanged(int day)
{
    if (m_building)
        return;
    m_ruler->SetDate(day, m_ruler->GetMonth(), m_ruler->GetYear());
    m_strip->update();
    RefreshLabel();
}

void CSaTimeLine::OnEditMonthChanged(int month)
{
    if (m_building)
        return;
    // The new month's length bounds the day box, under m_building, and the ruler's day is clamped
    // to it: the 31st moved to April becomes the 30th.
    const int n = QDate(m_ruler->GetYear(), month, 1).daysInMonth();
    m_building = true;
    m_day->setRange(1, n);
    m_building = false;
    m_ruler->SetDate(std::min(m_ruler->GetDay(), n), month, m_ruler->GetYear());
    m_strip->update();
    RefreshLabel();
}

void CSaTimeLine::OnEditYearChanged(int year)
{
    if (m_building)
        return;
    // A year change matters only for February: the 29th in a leap year becomes the 28th.
    const int n = QDate(year, m_ruler->GetMonth(), 1).daysInMonth();
    m_building = true;
    m_day->setRange(1, n);
    m_building = false;
    m_ruler->SetDate(std::min(m_ruler->GetDay(), n), m_ruler->GetMonth(), year);
    m_strip->update();
    RefreshLabel();
}

void CSaTimeLine::OnDateChanged()
{
    m_strip->update();
    // In the day view, the boxes and label are not refreshed from the ruler.
    if (m_ruler->GetZoomLevel() == CTimeScaleCtrl::DayView)
        return;
    m_building = true;
    RefreshLabel();
    m_day->setValue(m_ruler->GetDay());
    m_month->setValue(m_ruler->GetMonth());
    m_year->setValue(m_ruler->GetYear());
    m_building = false;
}

void CSaTimeLine::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setPen(QColor(160, 160, 160));
    p.drawRect(rect().adjusted(0, 0, -1, -1));
    // Frames the left column, ending two pixels before the ruler.
    p.drawRect(QRect(QPoint(0, 0), QPoint(m_ruler->x() - 2, height() - 1)));
}

/*
 * Draws a time ruler and turns pointer drags into a visible time span and a cursor position, in
 * three zoom levels: day (values in milliseconds), month (seconds) and year (hours, in 31-day
 * months). A band at the top holds a thumb whose width sets the shown span as a fraction of the
 * level's total and whose left edge sets the start. UpdateScale derives the label step, pixel
 * pitch and first label from the thumb, keeps the cursor on the value it showed, and emits
 * timeChanged when the mapping moves. Clicking or dragging below the band moves the cursor and
 * emits dateChanged. UpdateDateFromCursor reads the cursor's value back into m_day and m_month.
 * The painted background is cached until the size changes.
 */
#include "TimeScaleCtrl.h"

#include "StandAlonePictures.h"

#include <QLinearGradient>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

constexpr int kDaySpan = 82800000;     // 23 hours: the last label falls at 23h
constexpr int kMonthSpan = 2678400;    // 31 days, whatever the month
constexpr int kYearSpan = 8928;        // 12 stretched months of 744 hours
constexpr int kSecondsPerDay = 86400;
constexpr int kHoursPerMonth = 744;
// Width in pixels of each grip at the thumb's ends, used both for hit testing and for drawing.
constexpr int kHandle = 20;

// In day view, a span smaller than `below` milliseconds gets a label every `step` milliseconds,
// split into `ticks` tick intervals.
struct DayStep
{
    int below;
    int step;
    int ticks;
};
// The entries are in ascending order and the first whose `below` exceeds the span wins; the last
// entry catches every larger span.
const DayStep kDaySteps[] = {
    {20000, 1000, 5},      {120000, 5000, 5},      {360000, 15000, 5},     {1200000, 60000, 6},
    {7200000, 300000, 5},  {21600000, 900000, 5},  {INT32_MAX, 3600000, 6},
};

int TotalSpan(int level)
{
    // The level's whole range, in that level's unit.
    return level == CTimeScaleCtrl::DayView ? kDaySpan : level == CTimeScaleCtrl::MonthView ? kMonthSpan : kYearSpan;
}

int FloorDiv(int a, int b)
{
    // Rounds toward minus infinity: FloorDiv(-1, 1000) gives -1, whereas -1 / 1000 gives 0.
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}

} // namespace

CTimeScaleCtrl::CTimeScaleCtrl(QWidget* parent) : QWidget(parent)
{
    setFixedHeight(kHeight);
    const QDate today = QDate::currentDate();
    m_year = today.year();
    m_month = today.month();
    m_day = today.day();
    // Opens in year view on today's date. The scale has no width until the first resize, which
    // finishes placing the cursor and the thumb.
    SetZoomLevel(YearView);
}

CTimeScaleCtrl::~CTimeScaleCtrl() = default;

void CTimeScaleCtrl::ChooseLabelStep()
{
    // Month view labels every day (86400 s), and year view every 744-hour month, each with two
    // tick intervals.
    if (m_level == MonthView) {
        m_labelStep = kSecondsPerDay;
        m_ticksPerLabel = 2;
    } else if (m_level == YearView) {
        m_labelStep = kHoursPerMonth;
        m_ticksPerLabel = 2;
    } else {
        for (const DayStep& s : kDaySteps)
            if (m_span < s.below) {
                m_labelStep = s.step;
                m_ticksPerLabel = s.ticks;
                break;
            }
    }
}

void CTimeScaleCtrl::UpdateScale()
{
    int cursorX = m_cursorX;
    // The value under the cursor, read with the old mapping so the cursor can be put back on it
    // afterwards.
    const int before = XToValue(cursorX);
    const int oldSpan = m_span, oldPitch = m_pitch, oldStart = m_start;
    const int w = m_scale.right() - m_scale.left();
    // The room the thumb can use while keeping at least kMinThumb pixels.
    const int track = w - (kMinThumb - 1);

    double ratio = 1.0;
    // A thumb at its smallest gives ratio 0; one spanning the whole scale gives about 1.
    if (track > 0)
        ratio = std::clamp(double(std::min(m_thumb.width(), w - 4) - kMinThumb) / track, 0.0, 1.0);
    // A thumb at its smallest would show nothing: keep at least one tick.
    ChooseLabelStep();
    const int least = m_level == DayView ? kDaySteps[0].step / kDaySteps[0].ticks : m_labelStep / m_ticksPerLabel;
    m_span = std::max(int(m_total * ratio), least);
    // Chosen again because in day view the step depends on the new span.
    ChooseLabelStep();

    // Pixels per label = width / span × step. For example, in month view with 620 px, span 2678400
    // and step 86400 this gives 20 px, which is already a multiple of 2, so ticks fall every 10
    // px.
    m_pitch = int(double(w + 1) / m_span * m_labelStep);
    m_pitch -= m_pitch % m_ticksPerLabel;
    m_pitch = std::max(m_pitch, m_ticksPerLabel);   // labels never pile up on one pixel
    m_tickPitch = m_pitch / m_ticksPerLabel;

    // The thumb's left edge along the track picks the start; a track under one pixel gives ratio
    // 1.
    const double startRatio = track >= 1 ? double(m_thumb.left() - m_scale.left()) / track : 1.0;
    const int unit = std::max(m_labelStep / m_ticksPerLabel, 1);
    m_start = int(m_total * startRatio);
    // The start is snapped down to a whole tick, so ticks stay on round values.
    m_start = std::max(m_start - m_start % unit, 0);

    // The first label is the one after the start, and m_firstOffset is its pixel distance from the
    // scale's left edge. A start of 0 puts label 1 at one pitch; a start half a step in puts it at
    // half a pitch.
    m_firstIndex = m_start / m_labelStep + 1;
    m_firstOffset = m_pitch - int(qint64(m_pitch) * (m_start % m_labelStep) / m_labelStep);

    // The cursor is moved and timeChanged emitted only when the mapping changed, so a repaint
    // alone does not move the cursor.
    if (m_span != oldSpan || m_pitch != oldPitch || m_start != oldStart) {
        m_cursorX = ValueToX(before);
        emit timeChanged();
    }
    update();
}

int CTimeScaleCtrl::ValueToX(int value) const
{
    // Values from m_start onward map linearly from the left edge, running through m_start there.
    // Values before it take a separate ratio, which places them on the other side of the left
    // edge.
    const double s = m_labelStep, p = m_pitch, o = m_firstOffset, i = m_firstIndex, start = m_start;
    double x;
    if (value >= m_start)
        x = m_scale.left() + (value - start) / ((i + 1) * s - start) * (p + o);
    else
        x = m_scale.left() + (start - value) / ((2 - i) * s + start) * (o - 2 * p);
    // The clamp keeps the conversion to int in range for values far outside the view.
    return int(std::clamp(x, -1e9, 1e9));
}

int CTimeScaleCtrl::XToValue(int& x) const
{
    // The first label is the anchor: each pitch of pixels from its offset adds or removes one
    // label step.
    const qint64 base = qint64(m_firstIndex) * m_labelStep;
    qint64 value = base;
    if (x < m_firstOffset)
        value = base - qint64(double(m_firstOffset - x) / m_pitch * m_labelStep);
    else if (x > m_firstOffset)
        value = base + qint64(double(x - m_firstOffset) / m_pitch * m_labelStep);
    // The clamp to half the int range leaves room for the arithmetic callers do with the value.
    int v = int(std::clamp<qint64>(value, INT32_MIN / 2, INT32_MAX / 2));
    if (m_level == DayView) {
        // In day view the value is snapped down to a whole kDayUnitMs, and x is moved to that
        // value's pixel so the caller's cursor lands on it.
        const int snapped = FloorDiv(v, kDayUnitMs) * kDayUnitMs;
        if (snapped != v) {
            x = ValueToX(snapped);
            v = snapped;
        }
    }
    return v;
}

int CTimeScaleCtrl::SecondsPerPixel() const
{
    // Span per pixel in the level's unit, then converted to seconds: month view already counts
    // seconds, year view hours, day view milliseconds. Integer division gives 0 when a pixel
    // covers less than one unit.
    const int perPixel = m_span / std::max(m_scale.width(), 1);
    return m_level == MonthView ? perPixel : m_level == YearView ? perPixel * 3600 : perPixel / 1000;
}

QDate CTimeScaleCtrl::MonthValueToDate(int value, bool asLabelIndex) const
{
    // A label index is a count of steps; otherwise the value is seconds from the first of the
    // month.
    const qint64 minutes = asLabelIndex ? qint64(m_labelStep / 60) * value : value / 60;
    const qint64 days = minutes / 60 / 24;
    return QDate(m_year, m_month, 1).addDays(days);
}

QDate CTimeScaleCtrl::YearValueToDate(int value, bool asLabelIndex) const
{
    const qint64 hours = asLabelIndex ? qint64(m_labelStep) * value : value;
    const qint64 days = hours / 24;
    // Hours are turned into days in 31-day months: days / 31 picks the month, and the remainder is
    // scaled to the month's real length. For example, remainder 30 in a 30-day month gives int(30
    // / 31 × 30) = 29 days in.
    const QDate month = QDate(m_year, 1, 1).addMonths(int(days / 31));
    const int n = month.daysInMonth();
    const int rest = int(days % 31);
    return month.addDays(n == 31 ? rest : int(double(n) / 31 * rest));
}

void CTimeScaleCtrl::SplitDayValue(int value, bool asLabelIndex, int& h, int& m, int& s) const
{
    // Milliseconds are split into hours, minutes and seconds.
    qint64 seconds = asLabelIndex ? qint64(m_labelStep / 1000) * value : value / 1000;
    h = int(seconds / 3600);
    seconds %= 3600;
    m = int(seconds / 60);
    s = int(seconds % 60);
}

QString CTimeScaleCtrl::GetLabelText(int index) const
{
    if (m_level == MonthView) {
        const QDate d = MonthValueToDate(index, true);
        return QStringLiteral("%1 %2").arg(QLocale().dayName(d.dayOfWeek(), QLocale::ShortFormat)).arg(d.day());
    }
    if (m_level == YearView)
        return QLocale().monthName(YearValueToDate(index, true).month(), QLocale::ShortFormat);
    int h, m, s;
    SplitDayValue(index, true, h, m, s);
    // Labels before 0 or after 24 h stay blank.
    if (h < 0 || m < 0 || s < 0 || h > 24 || (h == 24 && (m || s)))
        return QString();
    // Zero parts are left out: 90 seconds reads "1m 30s", and one hour reads "1h".
    if (h == 0) {
        if (m == 0)
            return QStringLiteral("%1s").arg(s);
        return s == 0 ? QStringLiteral("%1m").arg(m) : QStringLiteral("%1m %2s").arg(m).arg(s);
    }
    if (m == 0 && s == 0)
        return QStringLiteral("%1h").arg(h);
    if (m == 0)
        return QStringLiteral("%1h %2s").arg(h).arg(s);
    if (s == 0)
        return QStringLiteral("%1h %2m").arg(h).arg(m);
    return QStringLiteral("%1h %2m %3s").arg(h).arg(m).arg(s);
}

void CTimeScaleCtrl::SetDate(int day, int month, int year)
{
    m_day = day;
    m_month = month;
    m_year = year;
    UpdateScale();
}

QString CTimeScaleCtrl::GetDateText()
{
    // The date is refreshed from the cursor first, so the text follows the cursor's latest
    // position.
    UpdateDateFromCursor();
    return QStringLiteral("%1 %2 %3").arg(m_day).arg(QLocale().monthName(m_month, QLocale::LongFormat)).arg(m_year);
}

void CTimeScaleCtrl::UpdateDateFromCursor()
{
    // Does nothing before the first resize has placed the cursor, and in day view, where the
    // cursor marks a time rather than a date.
    if (!m_initialised || m_level == DayView)
        return;
    int x = m_cursorX;
    const int v = XToValue(x);
    const QDate d = m_level == MonthView ? MonthValueToDate(v, false) : YearValueToDate(v, false);
    m_day = d.day();
    m_month = d.month();
    // From December the year stays what it is.
}

void CTimeScaleCtrl::PlaceCursorOnDate()
{
    // Month view puts day d at (d - 1) × 86400 s. Year view uses ((month - 1) × 31 + day) × 24 h,
    // so the 3rd of month 2 falls at 816 h. Day view uses 0.
    if (m_level == MonthView)
        m_cursorX = ValueToX((m_day - 1) * kSecondsPerDay);
    else if (m_level == YearView)
        m_cursorX = ValueToX(((m_month - 1) * 31 + m_day) * 24);
    else
        m_cursorX = ValueToX(0);
}

void CTimeScaleCtrl::WidenThumb()
{
    const int w = m_scale.right() - m_scale.left();
    // Stretches the thumb across the whole scale, which shows the level's full span.
    m_thumb.setRight(m_thumb.left() + w + 1);
    KeepThumbInside();
}

void CTimeScaleCtrl::KeepThumbInside()
{
    // The thumb is first shifted back inside the scale; if it is still wider than the scale, its
    // left edge is cut.
    if (m_thumb.left() < m_scale.left())
        m_thumb.moveLeft(m_scale.left());
    else if (m_thumb.right() > m_scale.right())
        m_thumb.moveRight(m_scale.right());
    if (m_thumb.left() < m_scale.left())   // wider than the scale
        m_thumb.setLeft(m_scale.left());
}

void CTimeScaleCtrl::SetZoomLevel(int level)
{
    // The date is read under the old level before the new level changes the mapping.
    UpdateDateFromCursor();
    m_level = std::clamp(level, int(DayView), int(YearView));
    // Start and first label are reset, so UpdateScale derives them from the widened thumb alone.
    m_start = 0;
    m_firstIndex = m_firstOffset = 0;
    m_total = TotalSpan(m_level);
    m_span = m_total;
    ChooseLabelStep();
    WidenThumb();
    UpdateScale();
    // Placed after UpdateScale, so the cursor uses the new level's mapping.
    PlaceCursorOnDate();
    update();
}

void CTimeScaleCtrl::ZoomIn()
{
    if (m_level > DayView)
        SetZoomLevel(m_level - 1);
}

void CTimeScaleCtrl::ZoomOut()
{
    if (m_level < YearView)
        SetZoomLevel(m_level + 1);
}

void CTimeScaleCtrl::resizeEvent(QResizeEvent*)
{
    const QRect old = m_scale;
    m_scale = rect();
    // A widget narrower than the smallest thumb still gets a scale that wide.
    if (m_scale.width() < kMinThumb + 1)
        m_scale = QRect(0, 0, kMinThumb, height());
    // On later resizes the thumb's centre and its width beyond the minimum grow by the width
    // ratio; 30 pixels are added on each side before it is kept inside.
    if (old.width() > 0) {
        const double f = double(m_scale.width()) / old.width();
        const int centre = int((m_thumb.left() + m_thumb.right()) / 2 * f);
        const int half = int((m_thumb.right() - m_thumb.left() - (kMinThumb - 1)) * f) / 2;
        m_thumb.setLeft(centre - half - 30);
        m_thumb.setRight(centre + half + 30);
        KeepThumbInside();
    }
    // Dropping the cached background makes the next paint rebuild it at the new size.
    m_background = QPixmap();
    UpdateScale();
    // The first resize is when the cursor and thumb can first be placed, because before it the
    // scale has no width.
    if (!m_initialised) {
        PlaceCursorOnDate();
        WidenThumb();
        UpdateScale();
        m_initialised = true;
    }
}

int CTimeScaleCtrl::HitTest(const QPoint& pos)
{
    int mode = 0;
    // Modes: 2 the left grip, 3 the right grip, 1 the body between them, 0 outside. Mode 4 is set
    // only by a press below the band.
    if (pos.x() >= m_thumb.left() && pos.x() <= m_thumb.left() + kHandle - 1)
        mode = 2;
    else if (pos.x() >= m_thumb.right() - kHandle && pos.x() <= m_thumb.right() - 1)
        mode = 3;
    else if (pos.x() >= m_thumb.left() && pos.x() <= m_thumb.right())
        mode = 1;
    setCursor(mode == 1 ? Qt::SizeHorCursor : mode ? Qt::SplitHCursor : Qt::ArrowCursor);
    return mode;
}

void CTimeScaleCtrl::MoveCursorTo(int x)
{
    // The cursor is never placed left of the scale.
    m_cursorX = std::max(x, m_scale.left());
    update();
    emit dateChanged();
}

void CTimeScaleCtrl::mousePressEvent(QMouseEvent* event)
{
    const QPoint pos = event->pos();
    // A press below the thumb band moves the cursor, and later moves drag it until release.
    if (pos.y() >= kThumbHeight) {
        m_dragMode = 4;
        MoveCursorTo(pos.x());
        return;
    }
    m_dragMode = HitTest(pos);
    m_pressX = pos.x();
    // The press point and thumb are kept so a body drag moves from the original place instead of
    // adding up each move.
    m_pressThumb = m_thumb;
}

void CTimeScaleCtrl::mouseMoveEvent(QMouseEvent* event)
{
    const int x = event->pos().x();
    switch (m_dragMode) {
    case 1:
        m_thumb = m_pressThumb.translated(x - m_pressX, 0);
        KeepThumbInside();
        UpdateScale();
        break;
    case 2:
        // The left edge stays between the scale's left and kMinThumb pixels before the right edge.
        m_thumb.setLeft(std::clamp(x, m_scale.left(), std::max(m_scale.left(), m_thumb.right() - kMinThumb)));
        UpdateScale();
        break;
    case 3:
        // The right edge stays at least kMinThumb pixels after the left edge.
        m_thumb.setRight(std::clamp(x, m_thumb.left() + kMinThumb, std::max(m_scale.right(), m_thumb.left() + kMinThumb)));
        UpdateScale();
        break;
    case 4: MoveCursorTo(x); break;
    default: break;
    }
}

void CTimeScaleCtrl::mouseReleaseEvent(QMouseEvent*)
{
    setCursor(Qt::ArrowCursor);
    m_dragMode = 0;
}

void CTimeScaleCtrl::BuildBackground()
{
    m_background = QPixmap(size());
    m_background.fill(Qt::transparent);
    QPainter p(&m_background);
    const QRect r = m_scale;
    // The band picture is stretched over the thumb band; below it, from 16 pixels down, comes a
    // vertical gradient and then a bottom line.
    p.drawPixmap(QRect(r.left(), r.top(), r.width(), kThumbHeight + 1), StandAlonePicture(QStringLiteral("TimeScale/Background.png")));
    QLinearGradient g(0, r.top() + 16, 0, r.bottom() - 1);
    g.setColorAt(0, QColor(240, 240, 255));
    g.setColorAt(1, QColor(200, 200, 215));
    p.fillRect(QRect(QPoint(r.left(), r.top() + 16), QPoint(r.right(), r.bottom() - 1)), g);
    p.setPen(Qt::black);
    p.drawLine(r.left(), r.bottom(), r.right(), r.bottom());
}

void CTimeScaleCtrl::paintEvent(QPaintEvent*)
{
    if (m_background.isNull() || m_background.size() != size())
        BuildBackground();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.drawPixmap(0, 0, m_background);

    const QRect t = m_thumb;
    p.drawPixmap(QRect(QPoint(t.left(), 0), QPoint(t.left() + kHandle - 1, kThumbHeight - 1)),
                 StandAlonePicture(QStringLiteral("TimeScale/CurLeft.png")));
    p.drawPixmap(QRect(QPoint(t.left() + kHandle, 0), QPoint(t.right() - kHandle, kThumbHeight - 1)),
                 StandAlonePicture(QStringLiteral("TimeScale/CurCenter.png")));
    p.drawPixmap(QRect(QPoint(t.right() - kHandle + 1, 0), QPoint(t.right(), kThumbHeight - 1)),
                 StandAlonePicture(QStringLiteral("TimeScale/CurRight.png")));

    QFont font(QStringLiteral("Arial"));
    font.setPointSize(7);
    p.setFont(font);
    p.setPen(Qt::black);
    const int top = m_scale.top(), bottom = m_scale.bottom();
    // Enough labels to cover the width, plus two, so the last partial pitch is also drawn.
    const int count = m_scale.width() / m_pitch + 2;
    int x = m_scale.left() + m_firstOffset;
    // Minor ticks before the first label are drawn back toward the left edge and stop at it.
    for (int k = 1; k < m_ticksPerLabel; ++k) {
        const int tx = x - k * m_tickPitch;
        if (tx < m_scale.left() + 1)
            break;
        p.drawLine(tx, bottom - 3, tx, bottom);
    }
    int index = m_firstIndex;
    for (int n = 0; n < count; ++n, ++index, x += m_pitch) {
        p.drawText(QRect(QPoint(x - m_pitch / 2, top + 15), QPoint(x - m_pitch / 2 + m_pitch - 1, bottom - 6)),
                   Qt::AlignCenter, GetLabelText(index));
        p.drawLine(x, bottom - 5, x, bottom);
        for (int k = 1; k < m_ticksPerLabel; ++k)
            p.drawLine(x + k * m_tickPitch, bottom - 3, x + k * m_tickPitch, bottom);
    }
    // The cursor picture is drawn 5 pixels left of the cursor's x.
    p.drawPixmap(m_cursorX - 5, bottom - 22, StandAlonePicture(QStringLiteral("TimeScale/Cursor.png")));
}

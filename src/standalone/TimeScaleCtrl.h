// The date and time ruler above the schedule time line: one day, month or
// year at a time, a thumb in its top band that scrolls and zooms within that
// period, and a time cursor. Ruler values are offsets from the start of the
// displayed period: ms of the day, seconds of a 31-day month, or hours of a
// year of twelve 744-hour months. The strip under it draws with these.
#pragma once

#include <QDate>
#include <QPixmap>
#include <QRect>
#include <QWidget>

class CTimeScaleCtrl : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kHeight = 39;
    static constexpr int kThumbHeight = 15;
    static constexpr int kMinThumb = 60;
    static constexpr int kDayUnitMs = 40;   // day-view values from pixels snap to this
    enum Level { DayView = 0, MonthView = 1, YearView = 2 };

    explicit CTimeScaleCtrl(QWidget* parent = nullptr);
    ~CTimeScaleCtrl() override;

    void SetZoomLevel(int level);
    void ZoomIn();
    void ZoomOut();
    void SetDate(int day, int month, int year);

    int GetZoomLevel() const { return m_level; }
    int GetYear() const { return m_year; }
    int GetMonth() const { return m_month; }
    int GetDay() const { return m_day; }
    QRect GetScaleRect() const { return m_scale; }
    QRect GetThumbRect() const { return m_thumb; }
    int GetCursorX() const { return m_cursorX; }
    int GetVisibleSpan() const { return m_span; }
    int GetVisibleStart() const { return m_start; }
    int GetLabelPitch() const { return m_pitch; }
    int GetLabelStep() const { return m_labelStep; }
    int GetFirstLabelIndex() const { return m_firstIndex; }
    int GetFirstLabelOffset() const { return m_firstOffset; }

    // "day month-name year" of the date under the cursor.
    QString GetDateText();
    int ValueToX(int value) const;
    // In the day view the value is snapped down to 40 ms and x follows it.
    int XToValue(int& x) const;
    int SecondsPerPixel() const;
    QDate MonthValueToDate(int value, bool asLabelIndex) const;
    QDate YearValueToDate(int value, bool asLabelIndex) const;
    void SplitDayValue(int value, bool asLabelIndex, int& h, int& m, int& s) const;
    QString GetLabelText(int index) const;

signals:
    void timeChanged();
    void dateChanged();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void UpdateScale();
    void ChooseLabelStep();
    void UpdateDateFromCursor();
    void PlaceCursorOnDate();
    void WidenThumb();
    void KeepThumbInside();
    void MoveCursorTo(int x);
    int HitTest(const QPoint& pos);
    void BuildBackground();

    int m_level = YearView;
    int m_year;
    int m_month;
    int m_day;
    QRect m_scale{0, 0, kMinThumb, kHeight};
    QRect m_thumb{0, 0, kMinThumb, kThumbHeight};
    int m_dragMode = 0;   // 1 thumb, 2 left handle, 3 right handle, 4 cursor
    int m_pressX = 0;
    QRect m_pressThumb;
    int m_cursorX = 0;
    int m_total = 0;
    int m_span = 0;
    int m_start = 0;
    int m_labelStep = 1;
    int m_ticksPerLabel = 1;
    int m_pitch = 1;
    int m_tickPitch = 1;
    int m_firstIndex = 0;
    int m_firstOffset = 0;
    bool m_initialised = false;
    QPixmap m_background;
};

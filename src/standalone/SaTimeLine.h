// The schedule time line across the bottom of the stand-alone page: the
// ruler, the strip under it where each scheduled memory scene is a coloured
// bar for each time it starts, and the zoom buttons and date boxes on its left.
#pragma once

#include <QDate>
#include <QRect>
#include <QTime>
#include <QWidget>

#include <vector>

class CScene;
class CTimeScaleCtrl;
class QLabel;
class QPainter;
class QPushButton;
class QSpinBox;

// One chain of occurrences of a scene on the strip; built and dropped by each paint.
struct TimeLineBar
{
    const CScene* scene = nullptr;
    int color = -1;                    // the scene's list position, -1 a placeholder
    QRect rect;                        // the first occurrence
    std::vector<int> segmentColors;    // the further occurrences
    std::vector<QRect> segments;

    void CutAt(int x, bool dropLater);
    // Paints what later bars leave in sight: columns painted already (by
    // bars drawn over this one) are left alone and the others marked.
    void Paint(QPainter& painter, std::vector<bool>& covered) const;
};

class CTimeLineCtrl : public QWidget
{
    Q_OBJECT

public:
    explicit CTimeLineCtrl(CTimeScaleCtrl* ruler, QWidget* parent = nullptr);
    ~CTimeLineCtrl() override;

    // The bars as the next paint draws them, cuts made.
    std::vector<TimeLineBar> BuildBars() const;

public slots:
    void OnTimeChanged();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    struct View;
    void LayoutScene(const CScene* scene, int color, View& view) const;
    void LayoutOccurrences(const CScene* scene, const QDate& d, int color, View& view) const;
    void LayoutOccurrence(const QDate& d, const QTime& t, qint64 durationMs, const QDate& limit, const CScene* scene,
                          int color, bool segment, View& view) const;

    CTimeScaleCtrl* m_ruler;   // the panel's
};

class CSaTimeLine : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kMaxHeight = 200;

    explicit CSaTimeLine(QWidget* parent = nullptr);
    ~CSaTimeLine() override;

    CTimeScaleCtrl* Ruler() const { return m_ruler; }
    CTimeLineCtrl* Strip() const { return m_strip; }
    QPushButton* ZoomInButton() const { return m_zoomIn; }
    QPushButton* ZoomOutButton() const { return m_zoomOut; }
    QSpinBox* DayEdit() const { return m_day; }
    QSpinBox* MonthEdit() const { return m_month; }
    QSpinBox* YearEdit() const { return m_year; }
    QString DateText() const;

public slots:
    void OnZoomIn();
    void OnZoomOut();
    void OnEditDayChanged(int day);
    void OnEditMonthChanged(int month);
    void OnEditYearChanged(int year);
    void OnDateChanged();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void UpdateControls();
    void RefreshLabel();

    CTimeScaleCtrl* m_ruler;
    CTimeLineCtrl* m_strip;
    QPushButton* m_zoomIn;
    QPushButton* m_zoomOut;
    QSpinBox* m_day;
    QSpinBox* m_month;
    QSpinBox* m_year;
    QLabel* m_dateLabel;
    bool m_building = false;
};

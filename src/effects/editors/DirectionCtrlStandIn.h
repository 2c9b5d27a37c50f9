// Stand-in for the five-way direction control until the real one joins this
// library: same name, signal and hit rectangles; draws a plain arrow.
#pragma once

#include <QMouseEvent>
#include <QPainter>
#include <QRect>
#include <QWidget>

enum eDirection { eDirCenter = 0, eDirLeft = 1, eDirRight = 2, eDirUp = 3, eDirDown = 4 };

class CDirectionCtrl : public QWidget
{
    Q_OBJECT

public:
    // The starting direction is not checked; paintEvent draws any value outside 0 .. 4 as the
    // centre dot.
    CDirectionCtrl(int direction, QWidget* parent = nullptr) : QWidget(parent), m_direction(direction)
    {
        // The hit rectangles and the arrow are laid out for this size, with the centre at (50,
        // 50).
        setFixedSize(100, 100);
    }
    int Direction() const { return m_direction; }

signals:
    void dirChanged(eDirection direction);

protected:
    void mousePressEvent(QMouseEvent* event) override
    {
        // QRect corners are inclusive, so the centre square covers 36 .. 63 and the arms meet its
        // edges. The first rectangle containing the press wins, and a press outside all of them
        // does nothing.
        static const struct { QRect r; int d; } kHits[] = {
            {QRect(QPoint(36, 36), QPoint(63, 63)), eDirCenter}, {QRect(QPoint(12, 36), QPoint(35, 63)), eDirLeft},
            {QRect(QPoint(64, 36), QPoint(87, 63)), eDirRight}, {QRect(QPoint(34, 12), QPoint(65, 35)), eDirUp},
            {QRect(QPoint(34, 64), QPoint(65, 87)), eDirDown}};
        for (const auto& hit : kHits)
            if (hit.r.contains(event->pos())) {
                // Picking the current direction again neither emits nor repaints.
                if (hit.d != m_direction) {
                    m_direction = hit.d;
                    emit dirChanged(eDirection(hit.d));
                    update();
                }
                return;
            }
    }
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(QColor(52, 60, 88), 2));
        p.setBrush(QColor(229, 121, 72));
        const QPointF c(50, 50);
        static const QPointF kTips[] = {{0, 0}, {-30, 0}, {30, 0}, {0, -30}, {0, 30}};
        const QPointF tip = kTips[(m_direction >= 0 && m_direction <= 4) ? m_direction : 0];
        if (tip.isNull()) {
            p.drawEllipse(c, 10, 10);
            return;
        }
        // n is the tip turned a quarter turn at a third of its length, 10 pixels. The head is a
        // triangle from the tip back to the halfway point, about 13 pixels wide.
        const QPointF n(tip.y() / 3, -tip.x() / 3);
        // The shaft starts 30 pixels behind the centre and ends at 0.6 of the tip, inside the
        // head.
        p.drawLine(c - tip, c + tip * 0.6);
        p.drawPolygon(QPolygonF({c + tip, c + tip * 0.5 + n / 1.5, c + tip * 0.5 - n / 1.5}));
    }

private:
    int m_direction = 0;
};

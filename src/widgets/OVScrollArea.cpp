/*
 * Ignores wheel events so they pass on to the parent widget, and swallows non-client mouse moves
 * on the viewport.
 */
#include "OVScrollArea.h"

#include <QEvent>
#include <QWheelEvent>

COVScrollArea::COVScrollArea(QWidget* parent) : QScrollArea(parent)
{
    viewport()->installEventFilter(this);
}

COVScrollArea::~COVScrollArea() = default;

bool COVScrollArea::eventFilter(QObject* watched, QEvent* event)
{
    // Returning true stops these events at the viewport.
    if (watched == viewport() && event->type() == QEvent::NonClientAreaMouseMove)
        return true;
    return QScrollArea::eventFilter(watched, event);
}

void COVScrollArea::wheelEvent(QWheelEvent* event)
{
    event->ignore();
}

/*
 * Accepts every drag that enters, moves over or leaves the widget, and while one moves, hovering
 * the first or second tab makes that tab current.
 */
#include "ScenesTabWidget.h"

#include <QDragEnterEvent>
#include <QTabBar>

CScenesTabWidget::CScenesTabWidget(QWidget* parent) : QTabWidget(parent)
{
    setAcceptDrops(true);
}

CScenesTabWidget::~CScenesTabWidget() = default;

void CScenesTabWidget::dragEnterEvent(QDragEnterEvent* event)
{
    event->accept();
}

void CScenesTabWidget::dragMoveEvent(QDragMoveEvent* event)
{
    // Only the scenes and programs tabs switch.
    const int tabs = qMin(count(), 2);
    for (int i = 0; i < tabs; ++i) {
        // Tab rectangles are in the tab bar's coordinates; moved by the bar's position they meet
        // the event's point.
        const QRect r = tabBar()->tabRect(i).translated(tabBar()->pos());
        if (r.contains(event->pos())) {
            if (i != currentIndex())
                setCurrentIndex(i);
            break;
        }
    }
    event->accept();
}

void CScenesTabWidget::dragLeaveEvent(QDragLeaveEvent* event)
{
    event->accept();
}

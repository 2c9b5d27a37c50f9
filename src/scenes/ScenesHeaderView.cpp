/*
 * Horizontal header that turns a right click into a menuHeader signal with the section and screen
 * position.
 */
#include "ScenesHeaderView.h"

#include <QContextMenuEvent>

CScenesHeaderView::CScenesHeaderView(QWidget* parent) : QHeaderView(Qt::Horizontal, parent)
{
}

CScenesHeaderView::~CScenesHeaderView() = default;

void CScenesHeaderView::contextMenuEvent(QContextMenuEvent* event)
{
    emit menuHeader(logicalIndexAt(event->pos()), event->globalPos());
}

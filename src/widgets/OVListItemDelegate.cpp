/*
 * Paints each item as the base delegate does, then, for a selected item only, adds a frame in the
 * selection colour whose width and inset depend on the flag given at construction.
 */
#include "OVListItemDelegate.h"

#include "ControlLook.h"

#include <QPainter>

COVListItemDelegate::COVListItemDelegate(bool wideFrame, QObject* parent)
    : QItemDelegate(parent), m_wideFrame(wideFrame)
{
}

COVListItemDelegate::~COVListItemDelegate() = default;

void COVListItemDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                const QModelIndex& index) const
{
    QItemDelegate::paint(painter, option, index);
    if (!(option.state & QStyle::State_Selected))
        return;
    // save and restore keep the pen and brush changes from reaching later items drawn with the
    // same painter.
    painter->save();
    painter->setBrush(Qt::NoBrush);
    if (m_wideFrame) {
        painter->setPen(QPen(kSelectedColor, 2, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
        // The 2 px pen straddles the path, so the insets of 3 px at the sides and 1 to 2 px at the
        // top and bottom keep it from being cut off at the cell's edges.
        painter->drawRect(option.rect.adjusted(3, 1, -3, -2));
    } else {
        painter->setPen(QPen(kSelectedColor, 1));
        painter->drawRect(option.rect.adjusted(0, 0, -1, -1));
    }
    painter->restore();
}

/*
 * Paints a fixed picture as the folded menu's tab, and emits tabPressed only for presses that fall
 * inside the widget's rectangle.
 */
#include "PopupTab.h"

#include "RemoteUi.h"

#include <QMouseEvent>
#include <QPainter>

namespace nimbra {

CPopupTab::CPopupTab(QWidget* parent)
    : QWidget(parent)
{
}

void CPopupTab::mousePressEvent(QMouseEvent* event)
{
    if (rect().contains(RoundedPos(event->localPos())))
        emit tabPressed();
}

void CPopupTab::paintEvent(QPaintEvent*)
{
    // Loaded on the first paint and shared by every tab after that.
    static const QImage picture = Picture(QStringLiteral("MenuTab"));
    QPainter p(this);
    p.setBackgroundMode(Qt::TransparentMode);
    p.drawImage(0, 0, picture);
}

} // namespace nimbra

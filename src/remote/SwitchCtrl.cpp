/*
 * Draws one of two shared pictures for the on flag and flips the flag on any press, signalling the
 * new state before asking for a repaint.
 */
#include "SwitchCtrl.h"

#include "RemoteUi.h"

#include <QPainter>

namespace nimbra {

CSwitchCtrl::CSwitchCtrl(QWidget* parent)
    : QWidget(parent)
{
    setFixedSize(70, 26);
}

void CSwitchCtrl::mousePressEvent(QMouseEvent*)
{
    on = !on;
    emit stateChanged(on);
    update();
}

void CSwitchCtrl::paintEvent(QPaintEvent*)
{
    // Loaded on the first paint and shared by every switch.
    static const QImage onPicture = Picture(QStringLiteral("SwitchOn"));
    static const QImage offPicture = Picture(QStringLiteral("SwitchOff"));
    QPainter p(this);
    p.drawImage(0, 0, on ? onPicture : offPicture);
}

} // namespace nimbra

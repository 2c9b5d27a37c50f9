/*
 * A settings row that draws its picture at the top-left and one of two switch pictures at the
 * switch rectangle. Only presses inside that rectangle flip the on flag and signal it.
 */
#include "SwitchIconCtrl.h"

#include "RemoteUi.h"

#include <QMouseEvent>
#include <QPainter>

namespace nimbra {

CSwitchIconCtrl::CSwitchIconCtrl(const QString& iconPath, QWidget* parent)
    : QWidget(parent)
    , m_icon(LoadPicture(iconPath))
{
    setFixedSize(320, 32);
}

void CSwitchIconCtrl::mousePressEvent(QMouseEvent* event)
{
    // The press position is rounded and must fall inside the switch rectangle, so presses on the
    // picture do nothing.
    if (!m_switchRect.contains(RoundedPos(event->localPos())))
        return;
    on = !on;
    emit stateChanged(on);
    update();
}

void CSwitchIconCtrl::paintEvent(QPaintEvent*)
{
    static const QImage onPicture = Picture(QStringLiteral("SwitchOn"));
    static const QImage offPicture = Picture(QStringLiteral("SwitchOff"));
    QPainter p(this);
    p.drawImage(0, 0, m_icon);
    p.drawImage(m_switchRect.topLeft(), on ? onPicture : offPicture);
}

} // namespace nimbra

#include "TimeWidget.h"

#include "ControlLook.h"

#include <QPainter>

CTimeWidget::CTimeWidget(QWidget* parent) : QWidget(parent)
{
    setFont(QFont(QStringLiteral("Arial"), 26));
}

CTimeWidget::~CTimeWidget() = default;

void CTimeWidget::SetTime(int ms)
{
    if (m_time == ms)
        return;
    m_time = ms;
    update();
}

QString CTimeWidget::Text(int ms)
{
    const int minutes = ms / 60000;
    const int seconds = (ms - minutes * 60000) / 1000;
    const int hundredths = (ms - (minutes * 60 + seconds) * 1000) / 10;
    return QString::asprintf("%.2d:%.2d:%.2d", minutes, seconds, hundredths);
}

void CTimeWidget::paintEvent(QPaintEvent* event)
{
    Q_UNUSED(event)
    QPainter painter(this);
    painter.setFont(font());
    painter.setPen(kOutlineColor);
    painter.drawText(rect(), Qt::AlignCenter, Text(m_time));
}

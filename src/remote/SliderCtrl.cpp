/*
 * Wraps one CSlider in a fixed 54-pixel column with a read-out on top, a Max button above the
 * track and, when asked for, a 50% button below it. The slider's own changes pass straight through
 * as valueChanged. Presses on the buttons set the slider and are reported the same way, even when
 * the level does not change. SetValue shows a received level without emitting.
 */
#include "SliderCtrl.h"

#include "RemoteUi.h"
#include "Slider.h"

#include <QBoxLayout>
#include <QMouseEvent>
#include <QPainter>

namespace nimbra {

namespace {

const int kCtrlWidth = 54;
// 128 reads back as 50 percent: 128 × 100 / 255 = 50, truncated.
const int kHalfLevel = 128;

QColor TextColor(int type)
{
    switch (type) {
    case kSliderRed: return QColor(255, 0, 0);
    case kSliderGreen: return QColor(0, 255, 0);
    case kSliderBlue: return QColor(0, 0, 255);
    default: return QColor(100, 100, 100);
    }
}

QString MaxName(int type)
{
    switch (type) {
    case kSliderRed: return QStringLiteral("MaxRed");
    case kSliderGreen: return QStringLiteral("MaxGreen");
    case kSliderBlue: return QStringLiteral("MaxBlue");
    default: return QStringLiteral("MaxGrey");
    }
}

} // namespace

CSliderCtrl::CSliderCtrl(int type, bool withHalfButton, QWidget* parent)
    : QWidget(parent)
    , m_withHalfButton(withHalfButton)
    , m_textPen(TextColor(type))
    , m_maxPicture(Picture(MaxName(type)))
    , m_slider(new CSlider(type, this))
{
    setFixedWidth(kCtrlWidth);
    connect(m_slider, &CSlider::valueChanged, this, &CSliderCtrl::OnSliderValueChanged);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // Leaves room above the track for everything down to the Max button's bottom, plus 10.
    column->addSpacing(m_maxRect.bottom() + 10);
    auto* track = new QHBoxLayout;
    track->setContentsMargins(0, 0, 0, 0);
    track->addWidget(m_slider, 0, Qt::AlignHCenter);
    column->addLayout(track);
    // Room below the track for the 50% button and its label, which paintEvent draws in the bottom
    // 49 pixels.
    if (m_withHalfButton)
        column->addSpacing(60);
}

int CSliderCtrl::Value() const
{
    return m_slider->Value();
}

void CSliderCtrl::SetValue(int value)
{
    m_slider->SetValue(value);
    update();
}

void CSliderCtrl::SetPercent(bool percent)
{
    m_percent = percent;
    update();
}

void CSliderCtrl::SetIcon(const QImage& icon)
{
    m_icon = icon;
    m_withIcon = true;
    update();
}

QString CSliderCtrl::Text() const
{
    // In percent mode, level 200 reads 78; otherwise the read-out shows the level itself.
    return QString::number(m_percent ? LevelToPercent(Value()) : Value());
}

void CSliderCtrl::OnSliderValueChanged(int value)
{
    update();
    emit valueChanged(value);
}

QRect CSliderCtrl::HalfRect() const
{
    const int h = height() - 1;
    // Measured from the bottom edge, so the button moves with the control's height; it shows the
    // Max picture with "50%" beneath it.
    return QRect(QPoint(7, h - 49), QPoint(45, h - 30));
}

void CSliderCtrl::mousePressEvent(QMouseEvent* event)
{
    const QPoint pos = RoundedPos(event->localPos());
    int result;
    // Presses anywhere else are ignored here; presses on the track go to the slider, which is a
    // child widget.
    if (m_maxRect.contains(pos))
        result = kMaxLevel;
    else if (m_withHalfButton && HalfRect().contains(pos))
        result = kHalfLevel;
    else
        return;
    // The slider is set without emitting, so the control emits once, here, with the button's
    // level.
    if (Value() != result)
        m_slider->SetValue(result);
    update();
    emit valueChanged(result);
}

void CSliderCtrl::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setFont(QFont(QStringLiteral("Comic"), 12, QFont::Bold));
    p.setPen(m_textPen);
    // With an icon, the read-out moves to the right of it, to x 20–53.
    if (m_withIcon) {
        p.drawImage(0, 0, m_icon);
        p.drawText(QRect(QPoint(20, 0), QPoint(53, 19)), Qt::AlignCenter, Text());
    } else {
        p.drawText(QRect(QPoint(0, 0), QPoint(53, 19)), Qt::AlignCenter, Text());
    }
    p.drawImage(m_maxRect.topLeft(), m_maxPicture);
    if (m_withHalfButton) {
        const int h = height() - 1;
        p.drawImage(7, h - 49, m_maxPicture);
        p.drawText(QRect(QPoint(7, h - 24), QPoint(45, h - 5)), Qt::AlignCenter, QStringLiteral("50%"));
    }
}

} // namespace nimbra

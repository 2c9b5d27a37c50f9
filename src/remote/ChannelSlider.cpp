/*
 * Builds the channel pop-up: a slider above OK and Off buttons, whose presses become the ok(level)
 * and off() signals. paintEvent draws a background picture with the channel number in the top-left
 * corner.
 */
#include "ChannelSlider.h"

#include "RemoteUi.h"
#include "SliderCtrl.h"

#include <QBoxLayout>
#include <QPainter>
#include <QPushButton>

namespace nimbra {

namespace {
constexpr int kBlueSlider = 3;
}

CChannelSlider::CChannelSlider(QWidget* parent)
    : QWidget(parent)
    , m_slider(new CSliderCtrl(kBlueSlider, false, this))
{
    m_slider->SetPercent(false);
    auto* okButton = new QPushButton(QStringLiteral("OK"), this);
    auto* offButton = new QPushButton(QStringLiteral("Off"), this);
    // Connected to pressed, not clicked, so the choice takes effect as the button goes down.
    connect(okButton, &QPushButton::pressed, this, &CChannelSlider::OnSliderOk);
    connect(offButton, &QPushButton::pressed, this, &CChannelSlider::OnSliderOff);

    auto* sliderRow = new QHBoxLayout;
    sliderRow->setContentsMargins(0, 0, 0, 0);
    sliderRow->addWidget(m_slider);
    auto* column = new QVBoxLayout;
    column->setContentsMargins(0, 0, 0, 0);
    column->addSpacing(10);
    column->addLayout(sliderRow);
    column->addSpacing(10);
    column->addWidget(okButton);
    column->addWidget(offButton);
    auto* outer = new QHBoxLayout(this);
    outer->addLayout(column);
}

void CChannelSlider::OnSliderOk()
{
    // Sends the slider's value at the moment of the press.
    emit ok(m_slider->Value());
}

void CChannelSlider::OnSliderOff()
{
    emit off();
}

void CChannelSlider::paintEvent(QPaintEvent*)
{
    // Loaded once, on the first paint of any pop-up, and shared by all of them.
    static const QImage back = Picture(QStringLiteral("MenuBack"));
    QPainter p(this);
    p.drawImage(rect(), back);
    p.setPen(QColor(60, 60, 60));
    // Drawn to width - 2 and height - 2 so the outline's right and bottom edges stay inside the
    // widget.
    p.drawRect(0, 0, width() - 2, height() - 2);
    QFont font(QStringLiteral("Arial"), 12);
    font.setBold(true);
    p.setFont(font);
    p.setPen(QColor(255, 0, 0));
    // The 1-based channel field set by the grid before the pop-up is shown.
    p.drawText(QRect(QPoint(6, 6), QPoint(width() - 1, height() - 1)), Qt::AlignLeft | Qt::AlignTop,
               QStringLiteral("#%1").arg(channel));
}

} // namespace nimbra

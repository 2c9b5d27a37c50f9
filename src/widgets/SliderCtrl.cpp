/*
 * Pairs a vertical COVSlider with a frameless spin box in a column with an optional caption label.
 * Two slots copy each value across, so both parts show the same level. Value and SetValue go
 * through the spin box. FitWidth sizes the whole control from the spin box's width whenever the
 * range changes. Painting draws the background gradient and the frame the spin box lacks.
 */
#include "SliderCtrl.h"

#include "ControlLook.h"
#include "FittedText.h"
#include "OVSlider.h"
#include "WideSliderStyle.h"

#include <QBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QSpinBox>

#include <algorithm>

namespace {

// The default top level of both parts.
constexpr int kMaxLevel = 255;
constexpr int kSpinBoxWidth = 40;
constexpr int kWideSliderWidth = 40;
constexpr int kSliderWidth = 20;
// Below this a fader squeezed by its window has no track left to drag along.
constexpr int kMinTrack = 64;

} // namespace

CSliderCtrl::CSliderCtrl(const QString& caption, bool wide, QWidget* parent) : QWidget(parent), m_caption(caption)
{
    m_spinBox = new QSpinBox(this);
    m_spinBox->setFrame(false);
    m_spinBox->setRange(0, kMaxLevel);
    m_spinBox->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);

    m_slider = new COVSlider(Qt::Vertical, this);
    m_slider->setRange(0, kMaxLevel);
    m_slider->setTickPosition(QSlider::NoTicks);
    m_slider->setMinimumHeight(kMinTrack);
    if (wide) {
        // The style is owned here rather than by the slider; the destructor relies on that.
        m_wideStyle = std::make_unique<CWideSliderStyle>();
        m_slider->setStyle(m_wideStyle.get());
        m_slider->setFixedWidth(kWideSliderWidth);
    } else {
        m_slider->setFixedWidth(kSliderWidth);
    }

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(2, 2, 2, 2);
    column->setSpacing(4);
    // This is the top padding; without a caption, a matching 2 px pad closes the column at the
    // bottom.
    column->addSpacing(2);
    auto* spinRow = new QHBoxLayout;
    spinRow->setContentsMargins(0, 0, 0, 0);
    spinRow->addWidget(m_spinBox);
    column->addLayout(spinRow);
    auto* sliderRow = new QHBoxLayout;
    sliderRow->setContentsMargins(0, 0, 0, 0);
    sliderRow->addWidget(m_slider);
    column->addLayout(sliderRow);
    if (caption.isEmpty()) {
        column->addSpacing(2);
    } else {
        m_label = new QLabel(this);
        m_label->setAlignment(Qt::AlignCenter);
        m_label->setFrameStyle(QFrame::StyledPanel | QFrame::Plain);
        column->addWidget(m_label);
    }
    FitWidth();

    // The slots are connected only after the parts are set up, so nothing done in the constructor
    // reaches them.
    connect(m_spinBox, QOverload<int>::of(&QSpinBox::valueChanged), this, &CSliderCtrl::OnSpinBoxValueChanged);
    connect(m_slider, &QSlider::valueChanged, this, &CSliderCtrl::OnSliderValueChanged);
}

CSliderCtrl::CSliderCtrl(const QString& caption, QWidget* parent) : CSliderCtrl(caption, false, parent)
{
}

// Members are destroyed before the QWidget base deletes its children, so without the explicit
// delete the slider would be destroyed after m_wideStyle had freed its style.
CSliderCtrl::~CSliderCtrl()
{
    // The slider must not outlive the style it draws with.
    delete m_slider;
}

void CSliderCtrl::SetValue(int v)
{
    // The spin box clamps out-of-range values; skipping an unchanged value sends no signal.
    if (m_spinBox->value() != v)
        m_spinBox->setValue(v);
}

int CSliderCtrl::Value() const
{
    return m_spinBox->value();
}

void CSliderCtrl::SetRange(int minimum, int maximum)
{
    m_spinBox->setRange(minimum, maximum);
    m_slider->setRange(minimum, maximum);
    FitWidth();
}

void CSliderCtrl::FitWidth()
{
    // Only ever wider: a preset's narrower range must not move the faders beside it.
    SetFixedSpinBoxWidthForFonts(m_spinBox, std::max(kSpinBoxWidth, m_spinBox->minimumWidth()));
    // If the spin box ends up 46 px at most, the control becomes 48 + 46 - 40 = 54 px wide.
    const int width = kWidth + m_spinBox->maximumWidth() - kSpinBoxWidth;
    setFixedWidth(width);
    // The caption gets the width less the layout's 2 px margin on each side and the label's frame
    // on both sides.
    if (m_label)
        SetFittedText(m_label, m_caption, width - 4 - 2 * m_label->frameWidth());
}

void CSliderCtrl::SetColors(const QColor& bottom, const QColor& top)
{
    m_bottomColor = bottom;
    m_topColor = top;
    update();
}

void CSliderCtrl::OnSpinBoxValueChanged(int v)
{
    // The slider's echo back through OnSliderValueChanged carries the same value, which the spin
    // box does not report again, so the exchange stops after one round.
    m_slider->setValue(v);
    emit valueChanged(v);
}

void CSliderCtrl::OnSliderValueChanged(int v)
{
    m_spinBox->setValue(v);
    emit valueChanged(v);
}

void CSliderCtrl::paintEvent(QPaintEvent* event)
{
    Q_UNUSED(event)
    QPainter painter(this);
    const QRect r = rect().adjusted(0, 0, -1, -1);
    // Top-left takes m_topColor and bottom-right m_bottomColor.
    QLinearGradient gradient(r.topLeft(), r.bottomRight());
    gradient.setColorAt(0, m_topColor);
    gradient.setColorAt(1, m_bottomColor);
    painter.setPen(kOutlineColor);
    painter.setBrush(gradient);
    painter.drawRect(r);
    painter.setBrush(Qt::NoBrush);
    // Moving the top-left out by 1 puts this 1 px line just outside the spin box on all four
    // sides.
    painter.drawRect(m_spinBox->geometry().adjusted(-1, -1, 0, 0));
}

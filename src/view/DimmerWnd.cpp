#include "DimmerWnd.h"

#include "LivePanel.h"
#include "Project.h"
#include "SliderCtrl.h"
#include "TextList.h"
#include "TitleWnd.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QKeyEvent>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "OVSlider.h"

namespace {
constexpr int kTextDimmer = 143;
constexpr int kTextSpeed = 110;
constexpr int kDefaultWidth = 40;
constexpr int kUsableSliderHeight = 120;   // a handle that can be dragged with some precision

bool IsEnterKey(int key)
{
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}
} // namespace

CLiveFaderWnd::CLiveFaderWnd(int titleText, int& level, QWidget* parent)
    : QWidget(parent), m_titleText(titleText), m_level(level)
{
    m_title = new CTitleWnd(GetText(titleText), this);
    m_fader = new CSliderCtrl(QString(), true, this);
    m_fader->SetRange(0, 100);
    m_fader->SetValue(m_level);   // the level outlives the board
    m_fader->Slider()->setMinimumHeight(kUsableSliderHeight);
    m_default = new QPushButton(this);
    m_default->setIcon(QIcon(LivePicture(QStringLiteral(":/Orvane/Images/Icons/Default.png"))));
    m_default->setFixedWidth(kDefaultWidth);

    auto* buttonColumn = new QVBoxLayout;
    buttonColumn->setContentsMargins(0, 0, 0, 0);
    buttonColumn->addSpacing(20);
    buttonColumn->addWidget(m_default);
    buttonColumn->addStretch(1);
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->addLayout(buttonColumn);
    row->addWidget(m_fader);
    m_column = new QVBoxLayout(this);
    m_column->addWidget(m_title);
    m_column->addLayout(row);

    connect(m_fader, &CSliderCtrl::valueChanged, this, &CLiveFaderWnd::OnFaderChanged);
    connect(m_default, &QPushButton::pressed, this, &CLiveFaderWnd::OnDefault);
    connect(m_fader->SpinBox(), &QAbstractSpinBox::editingFinished, this, &CLiveFaderWnd::OnValueEntered);
    m_fader->SpinBox()->installEventFilter(this);
}

void CLiveFaderWnd::OnValueEntered()
{
    // Return keeps the focus in the box, where the next scene key would
    // become a level: once a typed level is in, the board's keys are the
    // board's again. Return itself belongs to the level, so the keys go back
    // when it is released, and neither its press nor its release reaches the
    // board's triggers.
    QSpinBox* box = m_fader->SpinBox();
    if (box->hasFocus()) {
        m_returnEntered = true;
        return;
    }
    // The box lost the focus (the board was left meanwhile): it must not
    // take the keys back when the board comes to the front.
    m_returnEntered = false;
    QWidget* board = window();
    if (board->focusWidget() == box)
        board->setFocus(Qt::OtherFocusReason);
}

bool CLiveFaderWnd::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_fader->SpinBox() && event->type() == QEvent::KeyRelease && m_returnEntered) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (IsEnterKey(key->key()) && !key->isAutoRepeat()) {
            m_returnEntered = false;
            window()->setFocus(Qt::OtherFocusReason);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void CLiveFaderWnd::keyPressEvent(QKeyEvent* event)
{
    // The box passes on the Return that entered its level.
    if (IsEnterKey(event->key()))
        event->accept();
    else
        QWidget::keyPressEvent(event);
}

int CLiveFaderWnd::Value() const
{
    return m_level;
}

void CLiveFaderWnd::Apply(int value)
{
    // The engine renders every playing step with the live level at each
    // tick, so the next tick shows it.
    m_level = value;
}

void CLiveFaderWnd::OnFaderChanged(int value)
{
    // The fader reports a user change twice (spin box and slider), and
    // follows the changes made here: each level is reported once.
    if (value == m_level)
        return;
    Apply(value);
    Report(value);
}

void CLiveFaderWnd::OnDefault()
{
    Step(kNeutral - m_level);
}

void CLiveFaderWnd::StepUp()
{
    Step(kStep);
}

void CLiveFaderWnd::StepDown()
{
    Step(-kStep);
}

void CLiveFaderWnd::Step(int delta)
{
    // Reported even when held at a bound.
    const int value = qBound(0, m_level + delta, 100);
    Apply(value);
    Report(value);
    if (m_fader->Value() != value)
        m_fader->SetValue(value);
}

void CLiveFaderWnd::SetValue(int value)
{
    value = qBound(0, value, 100);
    if (m_fader->Value() != value)
        m_fader->SetValue(value);   // reports through OnFaderChanged
    else if (value != m_level)
        Apply(value);
}

void CLiveFaderWnd::UpdateTexts()
{
    auto* title = new CTitleWnd(GetText(m_titleText), this);
    delete m_column->replaceWidget(m_title, title);
    delete m_title;
    m_title = title;
}

void CLiveFaderWnd::paintEvent(QPaintEvent*)
{
    PaintLivePanel(this);
}

CDimmerWnd::CDimmerWnd(CProject& project, QWidget* parent)
    : CLiveFaderWnd(kTextDimmer, project.m_render.m_liveLevel, parent)
{
}

CSpeedWnd::CSpeedWnd(CProject& project, QWidget* parent)
    : CLiveFaderWnd(kTextSpeed, project.m_render.m_liveSpeed, parent)
{
}

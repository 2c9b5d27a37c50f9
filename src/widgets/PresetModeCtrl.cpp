/*
 * Shows the on, off or mixed state of a preset group as a painted toggle and lets a click flip it.
 * SetState takes any int from the owner. A click is acted on only while IsEditingProgram holds; it
 * turns the state into on or off and emits modeChanged with the result.
 */
#include "PresetModeCtrl.h"

#include "ControlLook.h"
#include "ProgramEditing.h"
#include "Project.h"

#include <QMouseEvent>
#include <QPainter>

namespace {

const QColor kMixedColor(247, 182, 131);

} // namespace

CPresetModeCtrl::CPresetModeCtrl(QWidget* parent) : QWidget(parent)
{
    setFixedHeight(kHeight);
}

CPresetModeCtrl::~CPresetModeCtrl() = default;

void CPresetModeCtrl::SetState(int state)
{
    // An unchanged state skips the repaint.
    if (m_state == state)
        return;
    m_state = state;
    update();
}

void CPresetModeCtrl::mousePressEvent(QMouseEvent* event)
{
    Q_UNUSED(event)
    if (!IsEditingProgram(g_project))
        return;
    // A mixed toggle is switched on.
    m_state = (m_state == kOn) ? kOff : kOn;
    // Only on becomes off; off and mixed both become on.
    emit modeChanged(m_state == kOn);
    update();
}

void CPresetModeCtrl::paintEvent(QPaintEvent* event)
{
    Q_UNUSED(event)
    QPainter painter(this);
    switch (m_state) {
    case kOn:
        PaintToggle(painter, rect(), kControlTopColor, kControlBottomColor, tr("on"), kToggleOnColor);
        break;
    case kOff:
        PaintToggle(painter, rect(), kControlTopColor, kControlBottomColor, tr("off"), kToggleOffColor);
        break;
    // Any value other than kOn and kOff, kMixed included, is painted with the mixed label and
    // colour.
    default:
        PaintToggle(painter, rect(), kControlTopColor, kControlBottomColor, tr("on / off"), kMixedColor);
        break;
    }
    painter.setPen(kOutlineColor);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

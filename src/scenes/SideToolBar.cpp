#include "SideToolBar.h"

#include <QActionEvent>

namespace {

constexpr int kIconSide = 32;
// The style pads a 32 px icon to 39; 3 px leave room for the hover frame.
constexpr int kButtonHeight = kIconSide + 3;

} // namespace

CSideToolBar::CSideToolBar(QWidget* parent) : QToolBar(parent)
{
    setOrientation(Qt::Vertical);
    setToolButtonStyle(Qt::ToolButtonIconOnly);
    setIconSize(QSize(kIconSide, kIconSide));
}

CSideToolBar::~CSideToolBar() = default;

void CSideToolBar::actionEvent(QActionEvent* event)
{
    QToolBar::actionEvent(event);
    if (event->type() != QEvent::ActionAdded || event->action()->isSeparator())
        return;
    if (QWidget* button = widgetForAction(event->action()))
        button->setFixedHeight(kButtonHeight);
}

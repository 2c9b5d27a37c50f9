#include "FittedText.h"

#include "TextWidths.h"

#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {

// The scroll area a window's contents go into where the desktop is too small for them.
const char kDesktopScroll[] = "desktopScroll";

// What the layout of widget needs at least width wide: its least size, a
// wrapped text on as many lines as it takes.
QSize Needed(QWidget* widget, int width)
{
    const QSize least = widget->minimumSizeHint();
    const int needWidth = std::max(width, least.width());
    QLayout* layout = widget->layout();
    const int needHeight = layout && layout->hasHeightForWidth()
                               ? std::max(least.height(), layout->totalHeightForWidth(needWidth))
                               : least.height();
    return QSize(needWidth, needHeight);
}

// The window's layout, with every control in it, moves onto a page that
// scrolls within the window.
QScrollArea* ScrollContents(QWidget* window)
{
    auto* page = new QWidget;
    page->setLayout(window->layout());   // takes it off the window, with its controls
    auto* scroll = new QScrollArea(window);
    scroll->setObjectName(QLatin1String(kDesktopScroll));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setFocusPolicy(Qt::NoFocus);   // the keys stay the dialog's
    scroll->setWidgetResizable(true);
    scroll->setWidget(page);
    auto* column = new QVBoxLayout(window);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(scroll);
    return scroll;
}

} // namespace

void SetFixedSizeForFonts(QWidget* widget, int width, int height)
{
    InvalidateLayouts(widget);
    auto* scroll = widget->findChild<QScrollArea*>(QLatin1String(kDesktopScroll), Qt::FindDirectChildrenOnly);
    const QSize need = Needed(scroll ? scroll->widget() : widget, width).expandedTo(QSize(0, height));
    const QSize room = DesktopSize(widget->isWindow() ? widget->parentWidget() : widget);
    if (!scroll && widget->isWindow() && widget->layout()
        && (need.width() > room.width() || need.height() > room.height()))
        scroll = ScrollContents(widget);
    QSize size = need;
    if (scroll) {
        // Room for the bar that scrolls the other way.
        const int bar = scroll->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, scroll->verticalScrollBar());
        if (size.height() > room.height())
            size.rwidth() += bar;
        if (size.width() > room.width())
            size.rheight() += bar;
    }
    widget->setFixedSize(size.boundedTo(room));
}

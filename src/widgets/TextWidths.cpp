#include "TextWidths.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QHeaderView>
#include <QScreen>
#include <QStyle>
#include <QTableWidget>

#include <algorithm>
#include <cmath>

namespace {

// Whole pixels that hold the text: the layouts place glyphs at fractions of one.
int Advance(const QFont& font, const QString& text)
{
    return int(std::ceil(QFontMetricsF(font).horizontalAdvance(text)));
}

} // namespace

int CellWidthForText(const QAbstractItemView* view, const QFont& font, const QString& text)
{
    const int margin = view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1;
    const auto* table = qobject_cast<const QTableView*>(view);
    return Advance(font, text) + 2 * margin + (table && table->showGrid() ? 1 : 0);
}

int ColumnWidthForTexts(const QTableWidget* table, int column, int width)
{
    // As the header lays its text out: between two margins.
    const int headerMargin = table->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, table);
    if (const QTableWidgetItem* header = table->horizontalHeaderItem(column))
        width = std::max(width, Advance(table->horizontalHeader()->font(), header->text()) + 2 * headerMargin);
    for (int row = 0; row < table->rowCount(); ++row)
        if (const QTableWidgetItem* item = table->item(row, column)) {
            const QFont font = item->data(Qt::FontRole).isValid() ? item->font() : table->font();
            width = std::max(width, CellWidthForText(table, font, item->text()));
        }
    return width;
}

QSize DesktopSize(const QWidget* parent)
{
    const QWidget* window = parent ? parent->window() : nullptr;
    const QScreen* screen = window ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    QSize room = screen->availableGeometry().size();
    if (!window)
        return room;
    // The windows it opens from, down to the main window, may span screens.
    for (const QWidget* opener = window; opener;
         opener = opener->parentWidget() ? opener->parentWidget()->window() : nullptr)
        room = room.expandedTo(opener->frameGeometry().size());
    // A dialog gets the frame the window manager gave its parent.
    return room - (window->frameGeometry().size() - window->size());
}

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

int ColumnWidthForTexts(const QTableWidget* table, int column, int width)
{
    const QStyle* style = table->style();
    // As the header and the item delegate lay their texts out: between two margins.
    const int headerMargin = style->pixelMetric(QStyle::PM_HeaderMargin, nullptr, table);
    const int cellMargin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, table) + 1;
    if (const QTableWidgetItem* header = table->horizontalHeaderItem(column))
        width = std::max(width, Advance(table->horizontalHeader()->font(), header->text()) + 2 * headerMargin);
    for (int row = 0; row < table->rowCount(); ++row)
        if (const QTableWidgetItem* item = table->item(row, column)) {
            const QFont font = item->data(Qt::FontRole).isValid() ? item->font() : table->font();
            width = std::max(width, Advance(font, item->text()) + 2 * cellMargin + (table->showGrid() ? 1 : 0));
        }
    return width;
}

int DesktopHeight(const QWidget* parent)
{
    const QScreen* screen = parent ? parent->window()->screen() : QGuiApplication::primaryScreen();
    int height = screen ? screen->availableGeometry().height() : 0;
    if (parent)
        height = std::max(height, parent->window()->height());
    return height;
}

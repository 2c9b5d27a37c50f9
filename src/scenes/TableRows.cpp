/*
 * Free helpers that give the scenes, programs and steps tables their shared look and behaviour.
 * Each one works on a QTableWidget passed in by the caller and keeps no state between calls. The
 * row, drop-index and column helpers change or read only that table. The width helpers add up
 * sizes that the table and its headers report.
 */
#include "TableRows.h"

#include "TextWidths.h"

#include <QHeaderView>
#include <QScrollBar>
#include <QStringList>
#include <QStyle>
#include <QTableWidget>

#include <algorithm>
#include <functional>

void RemoveTableRows(QTableWidget& table, QList<int> rows)
{
    // Sorting descending puts equal positions next to each other, so unique can drop them. For
    // example {2, 5, 2} becomes {5, 2, 2} and then {5, 2}. Row 5 goes first, so row 2 is still at
    // position 2 when its turn comes.
    std::sort(rows.begin(), rows.end(), std::greater<int>());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    for (const int row : qAsConst(rows))
        if (row >= 0 && row < table.rowCount())
            table.removeRow(row);
}

void SetUpListTable(QTableWidget& table, int columns, const QColor& alternate)
{
    constexpr int kRowHeight = 20;
    table.setColumnCount(columns);
    table.horizontalHeader()->setStretchLastSection(true);
    table.horizontalHeader()->setMinimumSectionSize(20);
    table.horizontalHeader()->setHighlightSections(false);
    table.verticalHeader()->hide();
    table.verticalHeader()->setMinimumSectionSize(kRowHeight);
    table.verticalHeader()->setDefaultSectionSize(kRowHeight);
    table.setAlternatingRowColors(true);
    QPalette colors = table.palette();
    // The colour is set for all three groups, so alternate rows keep it when the window is
    // inactive or disabled.
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        colors.setColor(group, QPalette::AlternateBase, alternate);
    table.setPalette(colors);
    table.setSelectionBehavior(QAbstractItemView::SelectRows);
    table.setSelectionMode(QAbstractItemView::SingleSelection);
    // Together with the single, whole-row selection above, this makes a drag carry one whole row.
    table.setDragDropMode(QAbstractItemView::DragDrop);
}

int ListDropIndex(const QTableWidget& table, const QPoint& pos, int listSize)
{
    // rowAt gives -1 below the last row and on an empty table, so both cases append at listSize.
    const int row = table.rowAt(pos.y());
    if (row < 0)
        return listSize;
    // Dropping after the row under the pointer could never reach the top.
    if (row == 0 && pos.y() < table.visualRect(table.model()->index(0, 0)).center().y())
        return 0;
    // For example, a drop over row 2 inserts at index 3, and a drop over the lower half of row 0
    // inserts at index 1.
    return row + 1;
}

bool ToggleColumn(QTableWidget& table, int column)
{
    if (table.isColumnHidden(column)) {
        table.setColumnHidden(column, false);
        return true;
    }
    // Counts every shown column, the one asked for included, so a value of 1 means this column is
    // the only one left.
    int shown = 0;
    for (int c = 0; c < table.columnCount(); ++c)
        shown += table.isColumnHidden(c) ? 0 : 1;
    // The column stays shown, and true reports that it is shown.
    if (shown < 2)
        return true;
    table.setColumnHidden(column, true);
    return false;
}

int ColumnNeed(const QTableWidget& table, int column, const QStringList& texts)
{
    // Starts from the header's hint, so a column is never narrower than its title even when texts
    // is empty.
    int need = table.horizontalHeader()->sectionSizeHint(column);
    for (const QString& text : texts)
        need = std::max(need, CellWidthForText(&table, table.font(), text));
    return need;
}

int TableWidth(const QTableWidget& table, const std::function<int(int)>& need)
{
    int width = 2 * table.frameWidth() + table.verticalScrollBar()->sizeHint().width();
    // Before the window is shown every child reads hidden: only an explicit
    // hide takes the row numbers away. They take three digits at least, the
    // rows to come included.
    const QHeaderView* rows = table.verticalHeader();
    if (!rows->isHidden() || !rows->testAttribute(Qt::WA_WState_ExplicitShowHide))
        width += std::max(rows->sizeHint().width(),
                          rows->fontMetrics().horizontalAdvance(QStringLiteral("000"))
                              + 2 * rows->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, rows));
    // need is called only for shown columns, so a hidden column adds nothing to the width.
    for (int column = 0; column < table.columnCount(); ++column)
        if (!table.isColumnHidden(column))
            width += need(column);
    return width;
}

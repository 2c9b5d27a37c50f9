// Row removal shared by the editors' tables: the document hands back the list
// positions of what it removed in selection order, and the table follows it.
#pragma once

#include <QList>

#include <functional>

class QTableWidget;

// Removes the rows at these positions, highest first, so that no removal
// shifts a row still to be removed; positions outside the table or given
// twice are passed over.
void RemoveTableRows(QTableWidget& table, QList<int> rows);

class QColor;
class QPoint;

// The look shared by the scenes and programs tables: whole-row single
// selection, row dragging, no row numbers, 20-pixel rows, the last column
// stretched, every other row in the given colour.
void SetUpListTable(QTableWidget& table, int columns, const QColor& alternate);
// The list index a drop at pos (viewport) inserts at: after the row under it,
// the end (listSize) below the last row, the start over the upper half of the
// first row.
int ListDropIndex(const QTableWidget& table, const QPoint& pos, int listSize);
// Shows a hidden column, or hides a shown one unless it is the last one
// shown; true when the column is shown afterwards.
bool ToggleColumn(QTableWidget& table, int column);

class QString;
class QStringList;

// What a column needs to show whole its header in this language and each of
// texts in a cell: the text beside the item delegates' margins and the grid
// line the cell gives up.
int ColumnNeed(const QTableWidget& table, int column, const QStringList& texts);
// The least width that shows the table's shown columns at their needs (need
// gives one column's) beside its row numbers, frame and vertical scroll bar.
int TableWidth(const QTableWidget& table, const std::function<int(int)>& need);

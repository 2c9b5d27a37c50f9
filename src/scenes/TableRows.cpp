#include "TableRows.h"

#include <QTableWidget>

#include <algorithm>
#include <functional>

void RemoveTableRows(QTableWidget& table, QList<int> rows)
{
    std::sort(rows.begin(), rows.end(), std::greater<int>());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    for (const int row : qAsConst(rows))
        if (row >= 0 && row < table.rowCount())
            table.removeRow(row);
}

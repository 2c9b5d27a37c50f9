/*
 * Checks that RemoveTableRows removes exactly the listed rows from a five-row table labelled A to
 * E. The order of the list does not matter, duplicates and rows outside the table are ignored, and
 * an empty list leaves every row in place.
 */
#include "TableRows.h"

#include <QTableWidget>
#include <gtest/gtest.h>

namespace {

// Builds the table with row r labelled 'A' + r, removes the given rows, and returns the labels
// that remain from top to bottom. For example, removing {3, 1} leaves A, C, E.
QStringList RowsLeft(const QList<int>& removed)
{
    QTableWidget table(5, 1);
    for (int row = 0; row < 5; ++row)
        table.setItem(row, 0, new QTableWidgetItem(QString(QLatin1Char(char('A' + row)))));
    RemoveTableRows(table, removed);
    QStringList left;
    for (int row = 0; row < table.rowCount(); ++row)
        left << table.item(row, 0)->text();
    return left;
}

TEST(RemoveTableRows, RemovesExactlyTheGivenRowsWhateverTheirOrder)
{
    struct Case { const char* what; QList<int> removed; QStringList left; };
    const Case cases[] = {
        {"selection order low to high", {1, 3}, {"A", "C", "E"}},
        {"selection order high to low", {3, 1}, {"A", "C", "E"}},
        {"mixed order with the last row", {4, 0, 2}, {"B", "D"}},
        {"twice the same, and rows that are not there", {2, 2, -1, 5}, {"A", "B", "D", "E"}},
        {"nothing", {}, {"A", "B", "C", "D", "E"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RowsLeft(c.removed), c.left) << c.what;
}

} // namespace

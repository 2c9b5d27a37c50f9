// Row removal shared by the editors' tables: the document hands back the list
// positions of what it removed in selection order, and the table follows it.
#pragma once

#include <QList>

class QTableWidget;

// Removes the rows at these positions, highest first, so that no removal
// shifts a row still to be removed; positions outside the table or given
// twice are passed over.
void RemoveTableRows(QTableWidget& table, QList<int> rows);

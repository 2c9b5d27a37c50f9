/*
 * Maps key texts (digits, capital letters, F1-F12, Space) to Qt key codes in one table that is
 * built lazily, the first time either lookup runs.
 */
#include "KeyNames.h"

#include <QHash>

namespace {

QHash<QString, int>& Table()
{
    static QHash<QString, int> table;
    return table;
}

} // namespace

void InitKeyNames()
{
    QHash<QString, int>& table = Table();
    if (!table.isEmpty())
        return;
    for (int i = 0; i <= 9; ++i)
        table.insert(QString::number(i), Qt::Key_0 + i);
    for (char c = 'A'; c <= 'Z'; ++c)
        table.insert(QString(QLatin1Char(c)), Qt::Key_A + (c - 'A'));
    for (int i = 1; i <= 12; ++i)
        table.insert(QStringLiteral("F%1").arg(i), Qt::Key_F1 + (i - 1));
    table.insert(QStringLiteral("Space"), Qt::Key_Space);
}

int FindKeyCode(const QString& text)
{
    InitKeyNames();
    return Table().value(text, -1);
}

QString FindKeyName(int code)
{
    InitKeyNames();
    // key() searches the values one by one; each code appears once in the table, so the answer is
    // unique.
    return Table().key(code);
}

// The remote's modal steps (context menus, the rename and colour dialogs)
// reached through replaceable functions, so tests drive them without
// blocking. The defaults run the real menus and dialogs.
#pragma once

#include <QColor>
#include <QPoint>
#include <QString>

#include <functional>

class QAction;
class QMenu;
class QWidget;

namespace nimbra {

struct RemoteSeams
{
    // Runs a menu at a global position; the chosen action is triggered and
    // returned (nullptr when the menu is dismissed).
    std::function<QAction*(QMenu& menu, const QPoint& globalPos)> execMenu;
    // A line-input dialog; false when cancelled.
    std::function<bool(QWidget* parent, const QString& title, const QString& label, QString& text)> askText;
    // The colour dialog; an invalid colour when cancelled.
    std::function<QColor(QWidget* parent, const QColor& initial)> askColor;
};

RemoteSeams& Seams();
// Puts the real menus and dialogs back.
void ResetSeams();

} // namespace nimbra

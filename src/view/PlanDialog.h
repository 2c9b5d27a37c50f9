// The fixtures window's tool dialogs share their frame: the main window's
// palette and a tight column.
#pragma once

#include <QDialog>
#include <QVBoxLayout>

inline QVBoxLayout* PlanDialogColumn(QDialog* dialog, const QString& title, QWidget* parent)
{
    dialog->setWindowTitle(title);
    if (parent && parent->window())
        dialog->setPalette(parent->window()->palette());
    dialog->setAutoFillBackground(true);
    auto* layout = new QVBoxLayout(dialog);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(2);
    return layout;
}

// What a user does in item views and in the trigger dialogs, for the tests
// of the scene editors and of the main window around them: clicks on cells,
// a tool bar button, the editor a double-click opens, a pick in an open list, a text typed into
// a cell, and the key dialog filled in.
#pragma once

#include "TextList.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolBar>

#include <gtest/gtest.h>

// Clicks the tool bar button of the action whose text starts so.
inline void PressTool(QToolBar* bar, const QString& text)
{
    for (QAction* action : bar->actions()) {
        if (!action->text().startsWith(text))
            continue;
        ASSERT_TRUE(action->isEnabled()) << text.toStdString();
        QWidget* button = bar->widgetForAction(action);
        ASSERT_NE(button, nullptr) << text.toStdString();
        QTest::mouseClick(button, Qt::LeftButton);
        return;
    }
    FAIL() << "no tool " << text.toStdString();
}

inline QPoint CellCentre(QAbstractItemView* view, int row, int column)
{
    return view->visualRect(view->model()->index(row, column)).center();
}

inline void ClickCell(QAbstractItemView* view, int row, int column)
{
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, CellCentre(view, row, column));
}

inline void DoubleClickCell(QAbstractItemView* view, int row, int column)
{
    const QPoint at = CellCentre(view, row, column);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, at);
}

// The editor the view opened over a cell at a double-click, if any.
template <class Editor> Editor* OpenEditor(QAbstractItemView* view, int row, int column)
{
    // An editor closed before is gone first, so it is not found again.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    DoubleClickCell(view, row, column);
    return qobject_cast<Editor*>(view->indexWidget(view->model()->index(row, column)));
}

// A click on one row of a combo box's open list picks it.
inline void PickInList(QComboBox* combo, int index)
{
    QAbstractItemView* list = combo->view();
    list->scrollTo(list->model()->index(index, 0));
    const QPoint at(list->viewport()->width() / 2, CellCentre(list, index, 0).y());
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
}

// text typed over what a text cell held, and confirmed; false when the
// cell opened no text editor.
inline bool TypeIntoCell(QAbstractItemView* view, int row, int column, const QString& text)
{
    auto* edit = OpenEditor<QLineEdit>(view, row, column);
    if (!edit)
        return false;
    edit->selectAll();
    QTest::keyClicks(edit, text);
    QTest::keyClick(edit, Qt::Key_Return);
    return true;
}

// The key dialog of a scene or program as a user fills it in any language:
// F5 pressed, a MIDI note 61 and a DMX scale from 10 to 200 on input channel
// 120, then OK. Its result.
inline int SetKeyMidiAndDmx(QDialog* dialog)
{
    dialog->show();
    QTest::keyClick(dialog, Qt::Key_F5);
    const auto choose = [dialog](int text) {
        for (QRadioButton* radio : dialog->findChildren<QRadioButton*>())
            if (radio->text() == GetText(text))
                QTest::mouseClick(radio, Qt::LeftButton, {}, QPoint(6, radio->height() / 2));
    };
    // The lists of a group, top to bottom.
    const auto pick = [dialog](const QString& group, int list, const QString& text) {
        for (QGroupBox* box : dialog->findChildren<QGroupBox*>())
            if (box->title() == group)
                if (QComboBox* combo = box->findChildren<QComboBox*>().value(list))
                    combo->setCurrentIndex(combo->findText(text));
    };
    choose(318);   // "Midi Note"
    pick(GetText(316), 1, QStringLiteral("61"));   // "Midi trigger": the value
    choose(391);   // "DMX Scale"
    const QString dmx = QStringLiteral("DMX");
    pick(dmx, 1, QStringLiteral("120"));
    pick(dmx, 3, QStringLiteral("10"));
    pick(dmx, 4, QStringLiteral("200"));
    QTest::mouseClick(dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok), Qt::LeftButton);
    return dialog->result();
}

// What the scene editor tests share: a shell that answers modal runs and file
// dialogs without blocking, and user gestures on item views.
#pragma once

#include "EditShell.h"

#include <QAbstractItemView>
#include <QDialog>
#include <QTest>
#include <functional>

class TestEditShell : public CEditShell
{
public:
    TestEditShell() { SetEditShell(this); }
    ~TestEditShell() override { SetEditShell(nullptr); }

    int Exec(QDialog* dialog) override
    {
        ++m_execs;
        m_openKeyDlg = m_keyDlg;
        return m_onExec ? m_onExec(dialog) : int(QDialog::Rejected);
    }
    QString GetOpenFileName(QWidget*, const QString&, const QString&) override { return m_file; }

    std::function<int(QDialog*)> m_onExec;   // plays the user; null cancels
    int m_execs = 0;
    CSceneKeyDlg* m_openKeyDlg = nullptr;    // the key dialog registered while exec ran
    QString m_file;
};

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

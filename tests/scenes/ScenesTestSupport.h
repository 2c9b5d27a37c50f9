// What the scene editor tests share: a shell that answers modal runs and file
// dialogs without blocking, and user gestures on item views.
#pragma once

#include "EditShell.h"
#include "UserGestures.h"

#include <QAction>
#include <QDialog>
#include <QMenu>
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
    // Notes the entries of each popup menu and picks the one at m_menuPick
    // (triggered as a click would), or dismisses it when that is -1.
    QAction* ExecMenu(QMenu* menu, const QPoint&) override
    {
        m_menuTexts.clear();
        const QList<QAction*> actions = menu->actions();
        for (const QAction* action : actions)
            m_menuTexts << action->text();
        ++m_menus;
        QAction* chosen = actions.value(m_menuPick);
        if (chosen)
            chosen->trigger();
        return chosen;
    }

    std::function<int(QDialog*)> m_onExec;   // plays the user; null cancels
    int m_execs = 0;
    CSceneKeyDlg* m_openKeyDlg = nullptr;    // the key dialog registered while exec ran
    QString m_file;
    int m_menus = 0;                         // popup menus run
    QStringList m_menuTexts;                 // entries of the last one, top first
    int m_menuPick = -1;
};

/*
 * Gives dialogs and popup menus their real modal runs, and hands out the installed shell, or a
 * static default when none is installed.
 */
#include "EditShell.h"

#include "FileDialog.h"

#include <QDialog>
#include <QMenu>

namespace {
CEditShell* g_installed = nullptr;
}

CEditShell::~CEditShell() = default;

int CEditShell::Exec(QDialog* dialog)
{
    // A null dialog counts as rejected.
    return dialog ? dialog->exec() : QDialog::Rejected;
}

QString CEditShell::GetOpenFileName(QWidget* parent, const QString& caption, const QString& filter)
{
    return AskFileName([this](QDialog* dialog) { return Exec(dialog); }, parent, caption, QString(), filter,
                       FileDialogKind::kOpen);
}

QAction* CEditShell::ExecMenu(QMenu* menu, const QPoint& globalPos)
{
    return menu ? menu->exec(globalPos) : nullptr;
}

CEditShell& EditShell()
{
    static CEditShell fallback;
    // The function-local default makes EditShell never return null, even before any install.
    return g_installed ? *g_installed : fallback;
}

void SetEditShell(CEditShell* shell)
{
    g_installed = shell;
}

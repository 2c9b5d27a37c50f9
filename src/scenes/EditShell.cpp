#include "EditShell.h"

#include <QDialog>
#include <QFileDialog>
#include <QMenu>

namespace {
CEditShell* g_installed = nullptr;
}

CEditShell::~CEditShell() = default;

int CEditShell::Exec(QDialog* dialog)
{
    return dialog ? dialog->exec() : QDialog::Rejected;
}

QString CEditShell::GetOpenFileName(QWidget* parent, const QString& caption, const QString& filter)
{
    return QFileDialog::getOpenFileName(parent, caption, QString(), filter);
}

QAction* CEditShell::ExecMenu(QMenu* menu, const QPoint& globalPos)
{
    return menu ? menu->exec(globalPos) : nullptr;
}

CEditShell& EditShell()
{
    static CEditShell fallback;
    return g_installed ? *g_installed : fallback;
}

void SetEditShell(CEditShell* shell)
{
    g_installed = shell;
}

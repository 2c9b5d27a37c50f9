/*
 * The default seams forward straight to Qt's blocking exec calls; ControlSeams hands out an
 * installed replacement when one is set, else one static real instance.
 */
#include "ControlSeams.h"

#include <QDialog>
#include <QDrag>
#include <QMenu>

namespace {

std::shared_ptr<CControlSeams>& Installed()
{
    static std::shared_ptr<CControlSeams> seams;
    return seams;
}

} // namespace

CControlSeams::~CControlSeams() = default;

int CControlSeams::Exec(QDialog* dialog)
{
    return dialog->exec();
}

QAction* CControlSeams::ExecMenu(QMenu* menu, const QPoint& globalPos)
{
    return menu->exec(globalPos);
}

Qt::DropAction CControlSeams::ExecDrag(QDrag* drag, Qt::DropActions actions)
{
    return drag->exec(actions);
}

CControlSeams& ControlSeams()
{
    static CControlSeams real;
    const std::shared_ptr<CControlSeams>& installed = Installed();
    // Looked up on each call, so installing or clearing seams takes effect at once.
    return installed ? *installed : real;
}

void SetControlSeams(std::shared_ptr<CControlSeams> seams)
{
    Installed() = std::move(seams);
}

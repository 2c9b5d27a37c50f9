// What the shared controls do that would block a test: modal dialogs (the
// colour dimmer dialog, run by its caller through here), context menus and
// drags. The program uses the real ones; a test installs its own answers so
// an offscreen run never waits for a user. The main window's own seams live
// above this library and cannot be reached from here.
#pragma once

#include <Qt>

#include <memory>

class QAction;
class QDialog;
class QDrag;
class QMenu;
class QPoint;

class CControlSeams
{
public:
    virtual ~CControlSeams();

    // The dialog's exec() result.
    virtual int Exec(QDialog* dialog);
    // Shows the menu at a global position; the chosen action, already
    // triggered, or null when the menu was dismissed.
    virtual QAction* ExecMenu(QMenu* menu, const QPoint& globalPos);
    // Runs the drag until it is dropped or abandoned.
    virtual Qt::DropAction ExecDrag(QDrag* drag, Qt::DropActions actions);
};

// The seams in force: the real ones unless a test installed its own.
CControlSeams& ControlSeams();
// Installs seams for the controls; null goes back to the real ones.
void SetControlSeams(std::shared_ptr<CControlSeams> seams);

// What the scene editors need of the main window without linking it: its
// modal runs and file dialogs, and the drag kind, drag source and open key
// dialog shared by the scenes and programs tables. The program uses the
// default (real dialogs); tests install one that answers without blocking.
#pragma once

#include <QString>

class CSceneKeyDlg;
class CTriggerDlg;
class QAction;
class QDialog;
class QMenu;
class QPoint;
class QWidget;

enum : int {
    kDragNone = 0,       // nothing of ours is dragged
    kDragScene = 1,      // a row of the scenes table
    kDragProgram = 2,    // a row of the programs table
};

class CEditShell
{
public:
    virtual ~CEditShell();

    // Runs a modal dialog; the dialog's exec() result.
    virtual int Exec(QDialog* dialog);
    // An empty text when the user chooses no file.
    virtual QString GetOpenFileName(QWidget* parent, const QString& caption, const QString& filter);
    // Runs a popup menu at a global position; the action chosen (already
    // triggered), null when the menu was dismissed.
    virtual QAction* ExecMenu(QMenu* menu, const QPoint& globalPos);

    int m_dragKind = kDragNone;
    int m_dragSource = -1;                   // list index of the dragged item, -1 none
    CSceneKeyDlg* m_keyDlg = nullptr;        // open while its exec runs: MIDI learn goes to it
    CTriggerDlg* m_triggerDlg = nullptr;     // open while its exec runs: MIDI and DMX learn go to it
};

// The shell in use; never null.
CEditShell& EditShell();
// Installs shell (not owned); null goes back to the default.
void SetEditShell(CEditShell* shell);

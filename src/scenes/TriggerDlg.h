// Edits one free-standing live trigger (a live-board command's): shortcut
// key, MIDI and DMX input triggers and auto release. Run modally by the
// options dialog's live page; the trigger changes only on OK.
#pragma once

#include "TriggerEditDlg.h"

#include <QtGlobal>

class CTrigger;
class QCheckBox;

class CTriggerDlg : public CTriggerEditDlg
{
    Q_OBJECT

public:
    // trigger is not owned and outlives the dialog.
    CTriggerDlg(CTrigger* trigger, QWidget* parent);
    ~CTriggerDlg() override;

public slots:
    void OnOk();

private:
    CTrigger* m_trigger;                     // not owned
    QCheckBox* m_autoRelease = nullptr;
};

// DMX learn for the open trigger dialog (EditShell): the first channel of
// the universe whose input differs from previous goes to it. Nothing when
// no trigger dialog is open or nothing changed.
void LearnDmxInput(int universe, const quint8* previous, const quint8* current);

/*
 * Shows one trigger and writes the user's changes back into it. The constructor builds the
 * shortcut, MIDI and DMX groups and the auto-release box, then calls ShowTrigger. ShowTrigger
 * comes last because it fills and sizes the controls just built. OK stores every group and the
 * check box, then accepts; Cancel only rejects. LearnDmxInput feeds incoming DMX changes to the
 * dialog that EditShell holds open.
 */
#include "TriggerDlg.h"

#include "EditShell.h"
#include "Project.h"
#include "TextList.h"
#include "Trigger.h"
#include "Universe.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QVBoxLayout>

namespace {
constexpr int kTextTriggers = 208;
constexpr int kTextAutoRelease = 321;
}

CTriggerDlg::CTriggerDlg(CTrigger* trigger, QWidget* parent)
    : CTriggerEditDlg(trigger, parent), m_trigger(trigger)
{
    setWindowTitle(GetText(kTextTriggers));
    setFixedSize(400, 400);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    BuildShortcut(layout);
    BuildMidi(layout);
    // Without a project the universe list gets the default count of entries.
    BuildDmx(layout, g_project ? g_project->m_universeCount : kDefaultUniverseCount);
    m_autoRelease = new QCheckBox(GetText(kTextAutoRelease), this);
    m_autoRelease->setChecked(trigger->m_autoRelease != 0);
    layout->addWidget(m_autoRelease);
    layout->addStretch();
    connect(AddButtons(layout), &QDialogButtonBox::accepted, this, &CTriggerDlg::OnOk);
    ShowTrigger();
}

CTriggerDlg::~CTriggerDlg() = default;

void CTriggerDlg::OnOk()
{
    // The trigger is written only here, so Cancel leaves it as it was.
    StoreTrigger(*m_trigger);
    m_trigger->m_autoRelease = m_autoRelease->isChecked() ? 1 : 0;
    accept();
}

void LearnDmxInput(int universe, const quint8* previous, const quint8* current)
{
    CTriggerDlg* dialog = EditShell().m_triggerDlg;
    if (!dialog || !previous || !current)
        return;
    // The channel loop stops at the first difference. For example, previous[5] = 0 and current[5]
    // = 200 gives SetDmxTrigger(universe, 5, 200), and later changes in the same frame are
    // ignored.
    for (int channel = 0; channel < kUniverseSize; ++channel)
        if (previous[channel] != current[channel]) {
            dialog->SetDmxTrigger(universe, channel, current[channel]);
            return;
        }
}

// The effects window in the main window: created with the other central
// windows; what it asks of the main window (editing locks, the open editor's
// preview on the tick, the steps windows after Generate) is answered here.
#include "Orvane.h"

#include "ChannelsWnd.h"
#include "EffectWnd.h"
#include "EffectsWnd.h"
#include "PresetsWnd.h"
#include "StepsWnd.h"

void Orvane::CreateEffectsWnd()
{
    m_effectsWnd = new CEffectsWnd(m_project, this, nullptr);
    m_effectsWnd->setObjectName(QStringLiteral("effectsWnd"));
}

void Orvane::RefreshEffectsAndPresets()
{
    if (!m_effectsWnd || !m_presetsWnd)
        return;   // the stand-alone window is the centre
    m_effectsWnd->UpdateEffectList();
    m_presetsWnd->Refresh();
}

void Orvane::SetOpenEditor(CEffectWnd* editor)
{
    if (editor)
        SetEffectPreview([editor](int elapsedMs) { editor->UpdateFromEffect(elapsedMs); });
    else
        SetEffectPreview(nullptr);
}

CDmxPresetsWnd* Orvane::PresetsPanel() const
{
    return m_presetsWnd ? m_presetsWnd->DmxPresets() : nullptr;
}

void Orvane::UpdateDuration(bool programs)
{
    if (CStepsWnd* steps = programs ? m_programStepsWnd : m_sceneStepsWnd)
        steps->UpdateDuration();
}

void Orvane::FillSteps(bool programs, int row)
{
    if (CStepsWnd* steps = programs ? m_programStepsWnd : m_sceneStepsWnd)
        steps->Fill(row);
}

void Orvane::RefreshProgramLevels()
{
    if (!m_programsSide || !m_presetsWnd)
        return;
    if (m_presetsTabCurrent)
        m_presetsWnd->Refresh();
    else
        m_channelsWnd->Refresh();
}

void Orvane::ReselectSteps(bool programs)
{
    if (CStepsWnd* steps = programs ? m_programStepsWnd : m_sceneStepsWnd)
        steps->OnSelChanged();
}

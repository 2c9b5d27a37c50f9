// What the effects window needs of the main window: the editing locks, the
// preview tick of the open editor, the current tab, and the scene and program
// windows it refreshes after writing steps. Kept narrow so the window's tests
// run against a double.
#pragma once

class CDmxPresetsWnd;
class CEffectWnd;

class CEffectsHost
{
public:
    virtual ~CEffectsHost() = default;

    // effectsOnly: only the editing outside the effects side changes.
    virtual void SetEditEnabled(bool enable, bool effectsOnly) = 0;
    // The editor whose preview the tick runs instead of playback; null for none.
    virtual void SetOpenEditor(CEffectWnd* editor) = 0;
    // The programs tab is current (else the scenes tab).
    virtual bool IsProgramsTab() const = 0;
    // The presets panel the editors borrow their colour editor from; may be null.
    virtual CDmxPresetsWnd* PresetsPanel() const = 0;
    // After new steps: the item's duration, the steps list (row selected) and,
    // on the programs tab, the program levels.
    virtual void UpdateDuration(bool programs) = 0;
    virtual void FillSteps(bool programs, int row) = 0;
    virtual void RefreshProgramLevels() = 0;
    // The steps window selects its current step again (after Close).
    virtual void ReselectSteps(bool programs) = 0;
};

// The presets panel of the main window's lower area: the channel presets of
// the selected fixtures. Preset editing grows it; the main window switches it
// between scene and program mode and refreshes it.
#pragma once

#include "ListPanel.h"

class CPresetsWnd : public CListPanel
{
    Q_OBJECT

public:
    explicit CPresetsWnd(QWidget* parent);
    ~CPresetsWnd() override;

    void SetProgramMode(bool program) { m_programMode = program; }
    bool IsProgramMode() const { return m_programMode; }

private:
    bool m_programMode = false;
};

// The channels panel of the main window's lower area: the faders of the
// selected fixtures' channels. Channel editing grows it; the main window
// switches it between scene and program mode and refreshes it.
#pragma once

#include "ListPanel.h"

class CChannelsWnd : public CListPanel
{
    Q_OBJECT

public:
    explicit CChannelsWnd(QWidget* parent);
    ~CChannelsWnd() override;

    void SetProgramMode(bool program) { m_programMode = program; }
    bool IsProgramMode() const { return m_programMode; }

private:
    bool m_programMode = false;
};

// The programs window: the show's programs in list order, on the programs
// side of the main window's scenes/programs tab. Program editing grows it.
#pragma once

#include "ListPanel.h"

class CProgramsWnd : public CListPanel
{
    Q_OBJECT

public:
    explicit CProgramsWnd(QWidget* parent);
    ~CProgramsWnd() override;

    void Refresh() override;
    // Re-selects the current program (refills its steps window).
    void OnSelChanged();
};

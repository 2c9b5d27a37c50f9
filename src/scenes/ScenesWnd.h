// The scenes window: the show's scenes in list order, one of the main
// window's central windows. Scene editing grows it; the main window asks it to
// refresh and to re-select the current scene.
#pragma once

#include "ListPanel.h"

class CScenesWnd : public CListPanel
{
    Q_OBJECT

public:
    explicit CScenesWnd(QWidget* parent);
    ~CScenesWnd() override;

    void Refresh() override;
    // Re-selects the current scene (refills its steps window).
    void OnSelChanged();
};

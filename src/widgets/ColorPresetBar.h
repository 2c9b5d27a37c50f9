// A bar of colour cells under or over the RGB picker's wheel: the fixed
// colours, or the user's saved colours, which a right click saves the wheel's
// colour into. A click gives the wheel the cell's colour; with dragging
// enabled a cell drags its colour into the profile editor's preset lists.
#pragma once

#include "ColorCellBar.h"

class CColorPicker;

class CColorPresetBar : public CColorCellBar
{
    Q_OBJECT

public:
    // Rows of 8 cells. parent: the owning picker, whose wheel the bar sets and reads.
    CColorPresetBar(int count, bool userBar, bool dragEnabled, CColorPicker* parent);
    ~CColorPresetBar() override;

    int SelectedCell() const { return m_selected; }

public slots:
    // The selected cell, and for the first 16 the saved colour of the
    // settings, take the wheel's colour.
    void OnSaveColor() override;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    int m_selected = -1;
    bool m_dragEnabled;
    CColorPicker* m_picker;   // parent
};

// One row of colour cells of the RGBW editor: its fixed colours, or the
// first of the user's saved colours (the same ones the RGB picker shows),
// which a right click saves the wheel's colour into. A click gives the
// wheel the cell's colour and keeps its white level.
#pragma once

#include "ColorCellBar.h"

class CColorPresetCtrl;

class CColorBar : public CColorCellBar
{
    Q_OBJECT

public:
    static constexpr int kHeight = 23;

    // parent: the owning editor, whose wheel the bar sets and reads.
    CColorBar(int count, bool userBar, CColorPresetCtrl* parent);
    ~CColorBar() override;

public slots:
    // Run by the "Save" action, which carries the cell index: the cell, and
    // for the first 16 the saved colour of the settings, take the wheel's colour.
    void OnSaveColor() override;

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    CColorPresetCtrl* m_editor;   // parent
};

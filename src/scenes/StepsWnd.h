// The steps window of a scene or of a program, below its list in the main
// window. Step editing grows it.
#pragma once

#include "ListPanel.h"

class CStepsWnd : public CListPanel
{
    Q_OBJECT

public:
    // program: the steps of programs, else of scenes.
    CStepsWnd(bool program, QWidget* parent);
    ~CStepsWnd() override;

    bool IsProgram() const { return m_program; }

private:
    bool m_program;
};

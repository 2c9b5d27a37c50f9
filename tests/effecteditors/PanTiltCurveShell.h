// The editors' modal runs answered without blocking: each dialog is noted
// and handed to the test's answer (none cancels).
#pragma once

#include "EditShell.h"

#include <QDialog>
#include <functional>

class PanTiltCurveShell : public CEditShell
{
public:
    PanTiltCurveShell() { SetEditShell(this); }
    ~PanTiltCurveShell() override { SetEditShell(nullptr); }

    int Exec(QDialog* dialog) override
    {
        ++m_execs;
        return m_answer ? m_answer(dialog) : int(QDialog::Rejected);
    }

    std::function<int(QDialog*)> m_answer;
    int m_execs = 0;
};

// The DMX levels tool window of the main window: opened and closed from the
// levels action, refreshed by the tick while open (OrvaneTick.cpp).
#include "Orvane.h"

#include "DMXLevelsDlg.h"

#include <QAction>

void Orvane::OnDmxLevels()
{
    if (m_dmxLevelsOpen && m_dmxLevelsDlg) {
        m_dmxLevelsDlg->close();   // its closeEvent clears the flag and the check
        return;
    }
    if (!m_dmxLevelsDlg) {
        m_dmxLevelsDlg = new CDMXLevelsDlg(this);
        m_dmxLevelsDlg->setPalette(m_palette);
        connect(m_dmxLevelsDlg, &CDMXLevelsDlg::closed, this, &Orvane::OnDmxLevelsClosed);
    }
    m_dmxLevelsDlg->show();
    m_dmxLevelsDlg->UpdateLevels();
    if (m_dmxLevelsAct)
        m_dmxLevelsAct->setChecked(true);
    m_dmxLevelsOpen = true;
}

void Orvane::OnDmxLevelsClosed()
{
    m_dmxLevelsOpen = false;
    if (m_dmxLevelsAct)
        m_dmxLevelsAct->setChecked(false);
}

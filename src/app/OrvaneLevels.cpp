// The DMX levels tool window of the main window: opened and closed from the
// levels action, refreshed by the tick while open (OrvaneTick.cpp).
#include "Orvane.h"

#include "DMXLevelsDlg.h"
#include "LiveWnd.h"
#include "WindowRoom.h"

#include <QAction>

void Orvane::OnDmxLevels()
{
    if (m_dmxLevelsOpen && m_dmxLevelsDlg) {
        m_dmxLevelsDlg->close();   // its closeEvent clears the flag and the check
        return;
    }
    if (!RoomFor(WindowRoom::DmxLevels(), m_dmxLevelsAct)) {
        m_dmxLevelsAct->setChecked(false);
        return;
    }
    if (!m_dmxLevelsDlg)
        MakeDmxLevelsDlg(this);
    m_dmxLevelsDlg->show();
    m_dmxLevelsDlg->UpdateLevels();
    if (m_dmxLevelsAct)
        m_dmxLevelsAct->setChecked(true);
    m_dmxLevelsOpen = true;
    if (m_liveOpen && LiveBoard() && m_dmxLevelsDlg->parentWidget() != LiveBoard())
        AdoptDmxLevels(LiveBoard());
}

void Orvane::MakeDmxLevelsDlg(QWidget* parent)
{
    m_dmxLevelsDlg = new CDMXLevelsDlg(parent);
    m_dmxLevelsDlg->setPalette(m_palette);
    connect(m_dmxLevelsDlg, &CDMXLevelsDlg::closed, this, &Orvane::OnDmxLevelsClosed);
}

// A tool window stays above its parent only: the open levels window moves to
// the live board while it is up and back to the main window after.
void Orvane::AdoptDmxLevels(QWidget* parent)
{
    if (!m_dmxLevelsOpen || !m_dmxLevelsDlg)
        return;
    const QRect geometry = m_dmxLevelsDlg->geometry();
    CDMXLevelsDlg* old = m_dmxLevelsDlg;
    disconnect(old, nullptr, this, nullptr);
    old->hide();
    old->deleteLater();
    MakeDmxLevelsDlg(parent);
    m_dmxLevelsDlg->setGeometry(geometry);
    m_dmxLevelsDlg->show();
    m_dmxLevelsDlg->UpdateLevels();
    m_dmxLevelsOpen = true;
}

void Orvane::OnDmxLevelsClosed()
{
    m_dmxLevelsOpen = false;
    // Closed over the board: the board's child is let go, the next open makes one here.
    if (m_dmxLevelsDlg && m_dmxLevelsDlg->parentWidget() != this) {
        m_dmxLevelsDlg->deleteLater();
        m_dmxLevelsDlg = nullptr;
    }
    if (m_dmxLevelsAct)
        m_dmxLevelsAct->setChecked(false);
}

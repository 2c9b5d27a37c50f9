/*
 * Builds the live board's row of four command buttons and keeps their icons in step with the
 * project's black-out, beam-on and pause flags. Each press toggles one flag through its setter,
 * which changes the project, swaps the icon and emits the matching signal. SetExclusive keeps
 * black-out and beam-on from being on together.
 */
#include "LiveToolBarWnd.h"

#include "LivePanel.h"
#include "PlayingScene.h"
#include "Project.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QPushButton>

namespace {

enum { kBlackOut = 0, kBeamOn = 1, kNext = 2, kPause = 3 };

// Off and on icons per command, in the order of the enum; Next shows the same picture in both
// states.
const char* const kIcons[4][2] = {
    {":/Orvane/Images/Live/BlackOut.png", ":/Orvane/Images/Live/BlackOutSel.png"},
    {":/Orvane/Images/Live/BeamOn.png", ":/Orvane/Images/Live/BeamOnSel.png"},
    {":/Orvane/Images/Live/Next.png", ":/Orvane/Images/Live/Next.png"},
    {":/Orvane/Images/Live/Pause.png", ":/Orvane/Images/Live/PauseSel.png"},
};

} // namespace

CLiveToolBarWnd::CLiveToolBarWnd(CProject& project, QWidget* parent) : QWidget(parent), m_project(project)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    for (int i = 0; i < 4; ++i) {
        m_buttons[i] = new QPushButton(this);
        m_buttons[i]->setIconSize(QSize(kIconSize, kIconSize));
        m_buttons[i]->setFixedSize(kButtonSize, kButtonSize);
        row->addWidget(m_buttons[i]);
    }
    // Icons start from the project's state, which may already be set before the bar is built.
    SetIcon(kBlackOut, m_project.m_render.m_blackOut != 0);
    SetIcon(kBeamOn, m_project.m_render.m_beamOn != 0);
    SetIcon(kNext, false);
    SetIcon(kPause, m_project.m_paused != 0);
    setFixedHeight(kHeight);
    // pressed, not clicked, so a command acts as soon as the button goes down.
    connect(m_buttons[kBlackOut], &QPushButton::pressed, this, &CLiveToolBarWnd::OnBlackOut);
    connect(m_buttons[kBeamOn], &QPushButton::pressed, this, &CLiveToolBarWnd::OnBeamOn);
    connect(m_buttons[kNext], &QPushButton::pressed, this, &CLiveToolBarWnd::OnNext);
    connect(m_buttons[kPause], &QPushButton::pressed, this, &CLiveToolBarWnd::OnPause);
}

void CLiveToolBarWnd::SetIcon(int button, bool on)
{
    m_buttons[button]->setIcon(QIcon(LivePicture(QString::fromLatin1(kIcons[button][on ? 1 : 0]))));
}

void CLiveToolBarWnd::OnBlackOut()
{
    SetBlackOut(!m_project.m_render.m_blackOut);
}

void CLiveToolBarWnd::OnBeamOn()
{
    SetBeamOn(!m_project.m_render.m_beamOn);
}

void CLiveToolBarWnd::OnPause()
{
    SetPause(!m_project.m_paused);
}

void CLiveToolBarWnd::OnNext()
{
    Next();
}

void CLiveToolBarWnd::SetExclusive(int button, bool on)
{
    CRenderParams& render = m_project.m_render;
    quint8& flag = button == kBlackOut ? render.m_blackOut : render.m_beamOn;
    quint8& other = button == kBlackOut ? render.m_beamOn : render.m_blackOut;
    // Switching one on clears the other flag and its icon without emitting the other's signal;
    // switching off leaves the other untouched.
    if (on && other) {
        other = 0;
        SetIcon(button == kBlackOut ? kBeamOn : kBlackOut, false);
    }
    flag = on ? 1 : 0;
    SetIcon(button, on);
}

void CLiveToolBarWnd::SetBlackOut(bool on)
{
    SetExclusive(kBlackOut, on);
    emit boChanged(on);
}

void CLiveToolBarWnd::SetBeamOn(bool on)
{
    SetExclusive(kBeamOn, on);
    emit whiteChanged(on);
}

void CLiveToolBarWnd::SetPause(bool on)
{
    m_project.m_paused = on ? 1 : 0;
    SetIcon(kPause, on);
    emit pauseChanged(on);
}

void CLiveToolBarWnd::Next()
{
    // Only when the playing entry has a scene; nextChanged is emitted in every case.
    if (CPlayingScene* entry = m_project.m_playingEntry; entry && entry->m_scene)
        m_project.PlayNextScene(entry->m_scene, false, true);
    emit nextChanged(true);
}

void CLiveToolBarWnd::paintEvent(QPaintEvent*)
{
    PaintLivePanel(this);
}

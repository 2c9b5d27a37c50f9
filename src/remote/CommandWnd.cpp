/*
 * Draws the four playback buttons as pictures stacked in a fixed column and turns presses on them
 * into state changes and signals. A press first emits mousePressed, then toggles white, black-out
 * or pause, or lights next; turning white or black-out on clears the other. Next stays lit only
 * until the mouse is released. SetState shows received states without emitting anything, and every
 * change repaints from one set of pictures shared by all instances.
 */
#include "CommandWnd.h"

#include "RemoteUi.h"

#include <QMouseEvent>
#include <QPainter>

namespace nimbra {

namespace {

// Rows follow the Button values, so paintEvent can index them by button; column 0 is the normal
// picture and column 1 the selected one.
struct CommandPictures
{
    // Per button: normal, selected.
    QImage pictures[4][2] = {
        {Picture(QStringLiteral("White")), Picture(QStringLiteral("WhiteSel"))},
        {Picture(QStringLiteral("Black")), Picture(QStringLiteral("BlackSel"))},
        {Picture(QStringLiteral("Next")), Picture(QStringLiteral("NextSel"))},
        {Picture(QStringLiteral("Pause")), Picture(QStringLiteral("PauseSel"))},
    };
};

const CommandPictures& Shared()
{
    // A function-local static, so the eight pictures are loaded once, on the first paint, and
    // shared by every instance.
    static const CommandPictures pictures;
    return pictures;
}

} // namespace

CCommandWnd::CCommandWnd(QWidget* parent)
    : QWidget(parent)
{
    setFixedSize(110, 320);
    // QRect's corners are inclusive, so each button is 60×60 with 20 pixels between buttons; i = 3
    // spans y 250..309, inside the 320-pixel height.
    for (int i = 0; i < 4; ++i)
        m_buttons[size_t(i)] = QRect(QPoint(25, 10 + 80 * i), QPoint(84, 69 + 80 * i));
}

// Next is left alone, so a held next stays lit.
void CCommandWnd::SetState(bool white, bool black, bool pause)
{
    m_white = white;
    m_black = black;
    m_pause = pause;
    update();
}

void CCommandWnd::mousePressEvent(QMouseEvent* event)
{
    const QPoint pos = RoundedPos(event->localPos());
    // Emitted before any hit test, so a press outside every button still reports; Nimbra hides its
    // menu on it.
    emit mousePressed();
    if (m_buttons[kWhite].contains(pos)) {
        m_white = !m_white;
        if (m_white)
            m_black = false;
        emit whiteChanged(m_white);
    } else if (m_buttons[kBlack].contains(pos)) {
        m_black = !m_black;
        if (m_black)
            m_white = false;
        emit blackChanged(m_black);
    } else if (m_buttons[kNext].contains(pos)) {
        // Next is not toggled: each press sends true, and the release clears it without a signal.
        m_next = true;
        emit nextChanged(true);
    } else if (m_buttons[kPause].contains(pos)) {
        m_pause = !m_pause;
        emit pauseChanged(m_pause);
    }
    update();
}

void CCommandWnd::mouseReleaseEvent(QMouseEvent*)
{
    // Cleared on every release, even one after a press that missed the buttons.
    m_next = false;
    update();
}

void CCommandWnd::paintEvent(QPaintEvent*)
{
    const CommandPictures& shared = Shared();
    // Same order as the Button values and the picture rows.
    const bool on[4] = {m_white, m_black, m_next, m_pause};
    QPainter p(this);
    for (size_t i = 0; i < 4; ++i)
        p.drawImage(m_buttons[i].topLeft(), shared.pictures[i][on[i] ? 1 : 0]);
}

} // namespace nimbra

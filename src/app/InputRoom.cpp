#include "InputRoom.h"

#include "MemoryRoom.h"
#include "Orvane.h"
#include "WindowRoom.h"

#include <QApplication>
#include <QEvent>
#include <QMessageBox>
#include <QTimer>

namespace {

// What a user starts actions with; moves, releases and the wheel open nothing.
bool StartsAction(QEvent::Type type)
{
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::KeyPress:
    case QEvent::Shortcut:
    case QEvent::ContextMenu:
    case QEvent::Drop:
        return true;
    default:
        return false;
    }
}

} // namespace

CInputRoom::CInputRoom(Orvane* window) : QObject(window), m_window(window)
{
    QCoreApplication::instance()->installEventFilter(this);
}

bool CInputRoom::eventFilter(QObject* watched, QEvent* event)
{
    if (!m_telling && MemoryRoom::IsLowNoticeDue()) {
        m_telling = true;
        QTimer::singleShot(0, this, [this] {
            m_telling = false;
            m_window->TellMemoryLow();
        });
    }
    // A box's buttons only close it, which gives room back: a box is never
    // left without a way out.
    if (StartsAction(event->type()) && !qobject_cast<QMessageBox*>(QApplication::activeModalWidget())
        && !MemoryRoom::For(WindowRoom::Input())) {
        // Nothing of what it would open is built; the user hears why from
        // the event loop, with the room the reserve left.
        event->accept();
        return true;
    }
    return QObject::eventFilter(watched, event);
}

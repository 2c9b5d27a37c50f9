#include "InputRoom.h"

#include "MemoryRoom.h"
#include "Orvane.h"
#include "WindowRoom.h"

#include <QApplication>
#include <QEvent>
#include <QMessageBox>

#include <new>

namespace {

// Posted to the application when the reserve was given back.
const QEvent::Type kLowEvent = QEvent::Type(QEvent::registerEventType());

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
    // Posts to the application, which outlives every window.
    MemoryRoom::SetLowListener(&CInputRoom::OnLow);
}

void CInputRoom::OnLow()
{
    // From any thread, even inside operator new: the reserve's room is free.
    try {
        QCoreApplication::postEvent(QCoreApplication::instance(), new QEvent(kLowEvent));
    } catch (const std::bad_alloc&) {
    }
}

bool CInputRoom::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == kLowEvent) {
        m_window->TellMemoryLow();
        return true;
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

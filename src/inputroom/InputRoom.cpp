/*
 * Asks, before the toolkit handles a user's input, whether there is room for what that input may
 * open, and refuses the input whole when there is not. CInputRoom is installed as a filter on the
 * application, so every event passes through eventFilter. RoomFor maps each event to the room it
 * needs, and zero lets the event pass untouched. The filter also lets through kept inputs, a
 * repeat of the input that last passed, and anything while a message box is modal. Any other input
 * is swallowed, and a zero-interval timer runs Tell from the event loop. Keep and KeepArea set the
 * dynamic properties that Marked and IsKept read.
 */
#include "InputRoom.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDialogButtonBox>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMouseEvent>
#include <QToolButton>

namespace InputRoom {

namespace {

// These are dynamic property names. The first holds int(Kept) and the second a QRect in the
// widget's own coordinates.
const char* const kKeptProperty = "inputRoomKept";
const char* const kKeptAreaProperty = "inputRoomKeptArea";

// A kAlways mark keeps the object in every state. A kWhileChecked mark keeps only a checked action
// or button, so a toggle passes while it is on (to close what it opened) and asks for room while
// it is off. Null or unmarked objects are not kept.
bool Marked(const QObject* object)
{
    if (!object)
        return false;
    const QVariant kept = object->property(kKeptProperty);
    if (!kept.isValid())
        return false;
    if (Kept(kept.toInt()) == Kept::kAlways)
        return true;
    if (const auto* action = qobject_cast<const QAction*>(object))
        return action->isChecked();
    if (const auto* button = qobject_cast<const QAbstractButton*>(object))
        return button->isChecked();
    return false;
}

// Returns true for a button with its own mark, for a tool button whose default action is marked,
// or for a button whose direct parent is a QDialogButtonBox that gives it RejectRole. The
// const_cast is only there because buttonRole takes a non-const pointer.
bool ButtonKept(const QAbstractButton* button)
{
    if (Marked(button))
        return true;
    if (const auto* tool = qobject_cast<const QToolButton*>(button); tool && Marked(tool->defaultAction()))
        return true;
    const auto* box = qobject_cast<const QDialogButtonBox*>(button->parentWidget());
    return box && box->buttonRole(const_cast<QAbstractButton*>(button)) == QDialogButtonBox::RejectRole;
}

} // namespace

// Adds 4 MB for the box or dialog itself to the size of a picture of the screen, which covers the
// 0.8 to 1.8 MB measured.
size_t Room()
{
    return MemoryRoom::ScreenPictureBytes() + 4 * MemoryRoom::kMB;
}

void Keep(QObject* object, Kept when)
{
    object->setProperty(kKeptProperty, int(when));
}

void KeepArea(QWidget* widget, const QRect& area)
{
    widget->setProperty(kKeptAreaProperty, area);
}

// Escape is kept whatever has focus. Return, Enter and Space are judged by the menu's active
// action or the focused button, and every other key is not kept. A press is judged by the menu
// action under the pointer, a kept area, or the button pressed.
bool IsKept(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::Shortcut:
        return Marked(watched);
    case QEvent::KeyPress: {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Escape)
            return true;
        if (key != Qt::Key_Return && key != Qt::Key_Enter && key != Qt::Key_Space)
            return false;
        if (const auto* menu = qobject_cast<QMenu*>(watched))
            return Marked(menu->activeAction());
        const auto* button = qobject_cast<QAbstractButton*>(watched);
        return button && ButtonKept(button);
    }
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
        const QPoint at = static_cast<QMouseEvent*>(event)->pos();
        if (const auto* menu = qobject_cast<QMenu*>(watched))
            return Marked(menu->actionAt(at));
        // The area is compared with pos(), which is relative to the watched widget, so the area
        // must be given in that widget's coordinates.
        if (const QVariant area = watched->property(kKeptAreaProperty); area.isValid() && area.toRect().contains(at))
            return true;
        const auto* button = qobject_cast<QAbstractButton*>(watched);
        return button && ButtonKept(button);
    }
    default:
        return false;
    }
}

} // namespace InputRoom

namespace {

// What a user starts actions with; moves, releases and the wheel open
// nothing. The room a refusal of it names: 0 for none.
size_t RoomFor(const QObject* watched, const QEvent* event)
{
    // A shortcut can open anything its action opens, so it asks the full Room.
    switch (event->type()) {
    case QEvent::Shortcut:
        return InputRoom::Room();
    case QEvent::KeyPress:
        // A modifier held down opens nothing: the key it goes with is asked.
        switch (static_cast<const QKeyEvent*>(event)->key()) {
        case Qt::Key_Shift:
        case Qt::Key_Control:
        case Qt::Key_Alt:
        case Qt::Key_AltGr:
        case Qt::Key_Meta:
        case Qt::Key_Super_L:
        case Qt::Key_Super_R:
        case Qt::Key_CapsLock:
        case Qt::Key_NumLock:
            return 0;
        default:
            break;
        }
        // Any key other than a modifier is judged like a press.
        Q_FALLTHROUGH();
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::Drop:
        // The window gets an input before the widget it is for, which is
        // asked about it.
        if (!watched->isWidgetType())
            return 0;
        // A press on a menu bar opens only a menu, so it asks no more than kMenuRoom.
        return qobject_cast<const QMenuBar*>(watched) ? InputRoom::kMenuRoom : InputRoom::Room();
    case QEvent::ContextMenu:
        return InputRoom::kMenuRoom;
    default:
        return 0;
    }
}

// Chooses between the click text and the key text. A context menu opened from the keyboard counts
// as a key.
MemoryTelling::Input InputOf(const QEvent* event)
{
    switch (event->type()) {
    case QEvent::Shortcut:
    case QEvent::KeyPress:
        return MemoryTelling::Input::kKey;
    case QEvent::ContextMenu:
        return static_cast<const QContextMenuEvent*>(event)->reason() == QContextMenuEvent::Keyboard
                   ? MemoryTelling::Input::kKey
                   : MemoryTelling::Input::kClick;
    default:
        return MemoryTelling::Input::kClick;
    }
}

} // namespace

CInputRoom::CInputRoom(QObject* parent) : QObject(parent)
{
    // A single shot with zero interval runs Tell once, after the current event has been handled.
    m_tell.setSingleShot(true);
    m_tell.setInterval(0);
    connect(&m_tell, &QTimer::timeout, this, &CInputRoom::Tell);
    QCoreApplication::instance()->installEventFilter(this);
}

bool CInputRoom::eventFilter(QObject* watched, QEvent* event)
{
    // The tick passes here too: one atomic read, unless a word is due.
    if (MemoryRoom::IsLowNoticeDue() && !m_tell.isActive())
        m_tell.start();
    const size_t room = RoomFor(watched, event);
    if (room == 0)
        return QObject::eventFilter(watched, event);
    const Passed input = PassedOf(event);
    // A box's buttons only close it, which gives room back: a box is never
    // left without a way out.
    if ((input.timestamp != 0 && input == m_passed) || qobject_cast<QMessageBox*>(QApplication::activeModalWidget())
        || InputRoom::IsKept(watched, event) || MemoryRoom::For(room)) {
        m_passed = input;
        return QObject::eventFilter(watched, event);
    }
    // Nothing of what it would open is built; the user hears of it from the
    // event loop, on the word's room.
    event->accept();
    m_refused = true;
    m_input = InputOf(event);
    // Starting an active timer restarts it, so several refusals before it fires give a single
    // word.
    m_tell.start();
    return true;
}

// Only a press or a key press gets a timestamp. Any other type keeps timestamp 0 and so never
// counts as a repeat.
CInputRoom::Passed CInputRoom::PassedOf(const QEvent* event)
{
    Passed passed;
    passed.type = int(event->type());
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
        const auto* mouse = static_cast<const QMouseEvent*>(event);
        passed.timestamp = mouse->timestamp();
        passed.global = mouse->globalPos();
        break;
    }
    case QEvent::KeyPress: {
        const auto* key = static_cast<const QKeyEvent*>(event);
        passed.timestamp = key->timestamp();
        passed.key = key->key();
        break;
    }
    default:
        break;
    }
    return passed;
}

void CInputRoom::Tell()
{
    // A refusal is told first. Without a refusal, a low notice is told only if one is due.
    if (!m_refused) {
        MemoryTelling::TellLowIfDue();
        return;
    }
    // The flag is cleared before the box opens, so a refusal during the box leads to a word of its
    // own.
    m_refused = false;
    MemoryTelling::InputRefused(m_input);
}

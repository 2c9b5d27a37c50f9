// The room asked before the toolkit handles a user's input. A click or a key
// may open a menu, a box or a small dialog, which the toolkit builds without
// checking what it got: short of room for that, the input is refused before
// it reaches the toolkit, the reserve is given back for what follows, and
// the user is told, every time. Larger windows ask for their own room as
// they are built. What saves or leaves (an action kept here, Escape, a
// dialog's Cancel or Close, a box's buttons) is never refused: it does its
// work, or is refused whole by its own room and told. Each program's main
// window installs it on the application, so every window of the run is
// covered; it also looks, at each event, whether an allocation elsewhere
// gave the reserve back, and tells the user from the event loop.
#pragma once

#include "MemoryRoom.h"
#include "MemoryWords.h"

#include <QObject>
#include <QPoint>
#include <QTimer>

class QEvent;
class QRect;
class QWidget;

namespace InputRoom {

// What an input may open before its window asks for its own: a box or a
// small dialog (a box, the shortcuts, About or a rename dialog were seen to
// take 0.8 to 1.8 MB on a 1600 x 1000 display) with its picture, at most the
// screen's.
size_t Room();
// What a press on a menu bar or a context menu opens: a menu, measured at
// 0.1 MB, and its picture.
constexpr size_t kMenuRoom = 2 * MemoryRoom::kMB;

enum class Kept
{
    kAlways,         // saves, or leaves a window or the program
    kWhileChecked,   // a toggle that closes what it opened while it is on
};
// object (an action, a shortcut or a button) saves or leaves: its input is
// never refused for room.
void Keep(QObject* object, Kept when = Kept::kAlways);
// A press inside area of widget (a close mark drawn on the widget) leaves.
void KeepArea(QWidget* widget, const QRect& area);
// The event on watched saves or leaves: a kept action, shortcut or button
// (a menu's entry, a tool button's action), Escape, a dialog's reject button.
bool IsKept(QObject* watched, QEvent* event);

} // namespace InputRoom

class CInputRoom : public QObject
{
public:
    explicit CInputRoom(QObject* parent);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Tell();
    // The input that passed, which the toolkit hands on to the parents of a
    // widget that ignored it.
    struct Passed
    {
        int type = 0;
        ulong timestamp = 0;
        QPoint global;
        int key = 0;
        bool operator==(const Passed& other) const
        {
            return type == other.type && timestamp == other.timestamp && global == other.global && key == other.key;
        }
    };
    static Passed PassedOf(const QEvent* event);

    Passed m_passed;
    // Made once: a refusal short of memory posts nothing new.
    QTimer m_tell;
    bool m_refused = false;   // an input was refused since the last word
    MemoryTelling::Input m_input = MemoryTelling::Input::kClick;
};

// The room asked before the toolkit handles a user's input. A click or a key
// may open a menu, a dialog or the live board, which the toolkit builds
// without checking what it got: short of room, the input is refused before it
// reaches the toolkit, the reserve is given back for what follows, and the
// user is told once that memory is low. The main window installs it on the
// application, so every window of the run is covered; it also looks, at each
// event, whether an allocation elsewhere gave the reserve back, and has the
// window tell the user from the event loop.
#pragma once

#include <QObject>

class Orvane;

class CInputRoom : public QObject
{
public:
    explicit CInputRoom(Orvane* window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Orvane* m_window;
    bool m_telling = false;   // the window's word is due
};

// Mouse steps for the remote's self-painted controls: press, drag and release
// at exact positions, as a finger would, with the button held during moves
// (QTest's moves carry no buttons).
#pragma once

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QWidget>

namespace remotetest {

inline void Send(QWidget* w, QEvent::Type type, const QPointF& pos, Qt::MouseButton button,
                 Qt::MouseButtons buttons)
{
    QMouseEvent event(type, pos, w->mapToGlobal(pos.toPoint()), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(w, &event);
}

inline void Press(QWidget* w, const QPointF& pos, Qt::MouseButton button = Qt::LeftButton)
{
    Send(w, QEvent::MouseButtonPress, pos, button, button);
}

inline void Drag(QWidget* w, const QPointF& pos)
{
    Send(w, QEvent::MouseMove, pos, Qt::NoButton, Qt::LeftButton);
}

inline void Release(QWidget* w, const QPointF& pos, Qt::MouseButton button = Qt::LeftButton)
{
    Send(w, QEvent::MouseButtonRelease, pos, button, Qt::NoButton);
}

inline void Click(QWidget* w, const QPointF& pos, Qt::MouseButton button = Qt::LeftButton)
{
    Press(w, pos, button);
    Release(w, pos, button);
}

// What the user sees of a widget.
inline QImage Shot(QWidget* w)
{
    return w->grab().toImage().convertToFormat(QImage::Format_ARGB32);
}

} // namespace remotetest

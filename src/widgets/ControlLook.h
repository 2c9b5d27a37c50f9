// The common look of the shared controls: grey outlines, the orange of the
// selected element, the blue-grey gradient of control backgrounds, the small
// bold caption font, and the pictures compiled into this library.
#pragma once

#include <QColor>
#include <QFont>
#include <QPixmap>
#include <QString>

class QPainter;
class QRect;

inline const QColor kOutlineColor(160, 160, 160);
inline const QColor kSelectedColor(229, 121, 72);
inline const QColor kControlTopColor(240, 240, 255);
inline const QColor kControlBottomColor(200, 200, 215);
inline const QColor kToggleOnColor(0, 255, 0);      // "on" of the activation toggles
inline const QColor kToggleOffColor(50, 50, 50);     // "off"

// "Arial" 8 points bold, made once and shared by every control.
const QFont& CaptionFont();

// A picture of this library's resources (":/Orvane/Images/Icons/..."), loaded
// once per path and kept until the end.
const QPixmap& ControlPicture(const QString& path);

// An on/off toggle face: a vertical gradient from top to bottom and the
// caption text centred in the given colour.
void PaintToggle(QPainter& painter, const QRect& rect, const QColor& top, const QColor& bottom,
                 const QString& text, const QColor& textColor);

// The common look of the shared controls: grey outlines, the orange of the
// selected element, the blue-grey gradient of control backgrounds, the small
// bold caption font, and the pictures compiled into this library. Also the
// rule that decides when a channel-mode toggle may be clicked, which the
// channel fader and the pan/tilt panel apply as well.
#pragma once

#include <QColor>
#include <QFont>
#include <QPixmap>
#include <QString>

class CProject;
class QPainter;
class QRect;

const QColor kOutlineColor(160, 160, 160);
const QColor kSelectedColor(229, 121, 72);
const QColor kControlTopColor(240, 240, 255);
const QColor kControlBottomColor(200, 200, 215);
const QColor kToggleOnColor(0, 255, 0);      // "on" of the activation toggles
const QColor kToggleOffColor(50, 50, 50);     // "off"

// "Arial" 8 points bold, made once and shared by every control.
const QFont& CaptionFont();

// A picture of this library's resources (":/Orvane/Images/Icons/..."), loaded
// once per path and kept until the end.
const QPixmap& ControlPicture(const QString& path);

// True while a program is being edited: the document has a current item that
// is a program, is not rendering, and either an effect editor is open
// (editing blocked) or the program has a step. Only then do activation
// toggles react to clicks.
bool IsEditingProgram(const CProject* project);

// An on/off toggle face: a vertical gradient from top to bottom and the
// caption text centred in the given colour.
void PaintToggle(QPainter& painter, const QRect& rect, const QColor& top, const QColor& bottom,
                 const QString& text, const QColor& textColor);

// The colour level faders of the RGB picker and the RGBW editor: their
// tints and how one is made.
#pragma once

#include <QColor>

class CSliderCtrl;
class QWidget;

// Bottom and top of each fader's background.
inline const QColor kRedFaderBottom(255, 58, 74);
inline const QColor kRedFaderTop(255, 166, 176);
inline const QColor kGreenFaderBottom(102, 255, 64);
inline const QColor kGreenFaderTop(176, 255, 150);
inline const QColor kBlueFaderBottom(80, 112, 255);
inline const QColor kBlueFaderTop(152, 176, 255);
inline const QColor kCyanFaderBottom(122, 230, 255);
inline const QColor kCyanFaderTop(188, 240, 255);
inline const QColor kMagentaFaderBottom(255, 96, 236);
inline const QColor kMagentaFaderTop(255, 176, 255);
inline const QColor kYellowFaderBottom(255, 246, 88);
inline const QColor kYellowFaderTop(255, 242, 192);
inline const QColor kWhiteFaderBottom(220, 220, 220);
inline const QColor kWhiteFaderTop(255, 255, 255);

// A captionless 0 to 255 fader in those tints; wide for the live board.
CSliderCtrl* MakeLevelFader(const QColor& bottom, const QColor& top, QWidget* parent, bool wide = false);

// The swatch of a colour preset with one to four colours, as the profile's
// preset pictures, the preset panels and the profile editor show it. A pure
// painting function so the model and the shell draw it the same way.
#pragma once

#include <QColor>
#include <QRect>
#include <array>

class QPainter;

// Count 1 fills the rectangle; 2 halves left/right; 3 halves with colour 2 as a
// triangle from the top corners to the bottom middle; 4 quadrants. A count
// outside 1..4 (a damaged profile) is held to that range.
void PaintPresetColors(QPainter& painter, const QRect& rect, int count,
                       const std::array<QColor, 4>& colors);

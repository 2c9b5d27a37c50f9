// The colour wheel's arithmetic: RGB and HSV in whole numbers, and the hue
// and saturation of a point of the wheel (radius 190, 0° to the right, hue
// growing counter-clockwise, saturation growing outward). The picture tool
// draws the wheel with these same functions, so a pick always gives the
// colour under the finger. Needs no widget.
#pragma once

#include <QPoint>

namespace nimbra {

constexpr int kWheelRadius = 190;

struct Hsv
{
    int hue = 0;           // 0 to 359
    int saturation = 0;    // 0 to 255
    int value = 0;         // 0 to 255
};

struct Rgb
{
    int r = 0;
    int g = 0;
    int b = 0;
};

Hsv HsvFromRgb(int r, int g, int b);
Rgb RgbFromHsv(int hue, int saturation, int value);

// Degrees of p around centre, counter-clockwise from the right, -180 to 180.
double WheelAngle(const QPoint& centre, const QPoint& p);
// Whole-pixel distance of p from centre.
int WheelDistance(const QPoint& centre, const QPoint& p);
// Hue and saturation at p (saturation held to 255 outside the wheel).
Hsv WheelPick(const QPoint& centre, const QPoint& p, int value);
// Where a hue and saturation lie on the wheel.
QPoint WheelPoint(const QPoint& centre, int hue, int saturation);

} // namespace nimbra

/*
 * Converts colours between RGB and HSV in whole numbers, and maps points of the colour wheel to
 * hue and saturation and back. WheelPick builds on WheelAngle and WheelDistance, and WheelPoint
 * inverts it, so a picked hue and saturation lead back close to the point they were picked at.
 */
#include "RemoteColor.h"

#include <algorithm>
#include <cmath>

namespace nimbra {

namespace {
const double kPi = 3.14159265358979323846;
}

Hsv HsvFromRgb(int r, int g, int b)
{
    const int max = std::max({r, g, b});
    const int min = std::min({r, g, b});
    Hsv hsv;
    hsv.value = max;
    if (max == min)
        return hsv;
    const double d = max - min;
    // Worked: (0, 128, 255) gives max 255, min 0 and d 255, so saturation 255; the blue branch
    // then gives hue 60 × (−128/255 + 4) ≈ 209.9, which is truncated to 209.
    hsv.saturation = int(d / max * 255);
    double hue;
    if (r == max)
        hue = 60 * (g - b) / d;
    else if (g == max)
        hue = 60 * ((b - r) / d + 2);
    else
        hue = 60 * ((r - g) / d + 4);
    int h = int(hue);
    // The red branch gives −60 to 60, so a negative hue is moved into 300 to 359.
    if (h < 0)
        h += 360;
    hsv.hue = h == 360 ? 0 : h;
    return hsv;
}

Rgb RgbFromHsv(int hue, int saturation, int value)
{
    const double d = double(value) * saturation / 255;
    const double c = value - d;
    const double h = hue;
    double r, g, b;
    if (hue <= 0) {
        r = value; g = c; b = c;
    } else if (hue <= 60) {
        r = value; g = c + d * h / 60; b = c;
    } else if (hue < 120) {
        r = c - d * (h / 60 - 2); g = value; b = c;
    } else if (hue < 180) {
        r = c; g = value; b = c + d * (h / 60 - 2);
    } else if (hue < 240) {
        r = c; g = c - d * (h / 60 - 4); b = value;
    } else if (hue <= 300) {
        r = c + d * (h / 60 - 4); g = c; b = value;
    } else {
        r = value; g = c; b = c + d * (360 - h) / 60;
    }
    return Rgb{int(r), int(g), int(b)};
}

double WheelAngle(const QPoint& centre, const QPoint& p)
{
    // Screen y grows downward, so y is subtracted the other way round to make angles grow
    // counter-clockwise: a point straight above the centre gives 90.
    const int dy = centre.y() - p.y();
    const int dx = p.x() - centre.x();
    if (dx == 0 && dy == 0)
        return 0;
    return std::atan2(double(dy), double(dx)) * 180 / kPi;
}

int WheelDistance(const QPoint& centre, const QPoint& p)
{
    const double dx = p.x() - centre.x();
    const double dy = p.y() - centre.y();
    return int(std::sqrt(dx * dx + dy * dy));
}

Hsv WheelPick(const QPoint& centre, const QPoint& p, int value)
{
    Hsv hsv;
    hsv.hue = int(WheelAngle(centre, p));
    if (hsv.hue < 0)
        hsv.hue += 360;
    // Scaled to the radius and capped: a point 95 pixels out gives 95 × 255 / 190 = 127, and any
    // point past 190 gives 255.
    hsv.saturation = std::min(255, WheelDistance(centre, p) * 255 / kWheelRadius);
    hsv.value = value;
    return hsv;
}

QPoint WheelPoint(const QPoint& centre, int hue, int saturation)
{
    const double r = double(kWheelRadius) * saturation / 255;
    const double a = hue * kPi / 180;
    // The sine is subtracted because screen y grows downward, as in WheelAngle.
    return QPoint(centre.x() + int(r * std::cos(a)), centre.y() - int(r * std::sin(a)));
}

} // namespace nimbra

/*
 * Converts between whole-number RGB and HSV, derives an RGBW white level from saturation and
 * value, maps wheel points to hues and back, and mixes colours. WheelPick and WheelPoint share one
 * convention: angles run counter-clockwise from 3 o'clock with screen y flipped, and distance over
 * radius is scaled to 0 to 255.
 */
#include "ColorMath.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr int kFull = 255;

quint8 ClampByte(int v)
{
    return quint8(std::clamp(v, 0, kFull));
}

} // namespace

HsvColor RgbToHsv(const RgbColor& rgb)
{
    const int r = rgb.red;
    const int g = rgb.green;
    const int b = rgb.blue;
    const int max = std::max({r, g, b});
    const int min = std::min({r, g, b});
    HsvColor hsv;
    hsv.value = max;
    const double delta = max - min;
    if (delta == 0)
        return hsv;   // greys and black: nothing to divide by
    // Example: (255, 128, 0) gives max 255 and delta 255, so saturation is 255; red is max, so h =
    // 128 / 255, times 60, truncated to hue 30.
    hsv.saturation = int(delta / max * 255);
    double h;
    if (r == max)
        h = (g - b) / delta;
    else if (g == max)
        h = (b - r) / delta + 2;
    else
        h = (r - g) / delta + 4;
    h *= 60;
    if (h < 0)
        h += 360;
    // Folds 360 back to 0, so hue stays within 0 to 359.
    if (h == 360)
        h = 0;
    hsv.hue = int(h);
    return hsv;
}

RgbColor HsvToRgb(const HsvColor& hsv)
{
    const int h = hsv.hue;
    const double V = hsv.value;
    const double C = hsv.saturation * V / 255;
    const double m = V - C;
    RgbColor rgb;
    // Each branch covers one 60 degree sector; C is the chroma and m the smallest component.
    // Example: hue 90, saturation 255, value 255 gives C 255 and m 0, so red = 0 - 255 x (1.5 - 2)
    // = 127, green 255, blue 0.
    if (h <= 60) {
        rgb.red = int(V);
        rgb.green = int(m + C * h / 60);
        rgb.blue = int(m);
    } else if (h < 120) {
        rgb.red = int(m - C * (h / 60.0 - 2));
        rgb.green = int(V);
        rgb.blue = int(m);
    } else if (h < 180) {
        rgb.red = int(m);
        rgb.green = int(V);
        rgb.blue = int(m + C * (h / 60.0 - 2));
    } else if (h < 240) {
        rgb.red = int(m);
        rgb.green = int(m - C * (h / 60.0 - 4));
        rgb.blue = int(V);
    } else if (h <= 300) {
        rgb.red = int(m + C * (h / 60.0 - 4));
        rgb.green = int(m);
        rgb.blue = int(V);
    } else {
        rgb.red = int(V);
        rgb.green = int(m);
        rgb.blue = int(-((h - 360) / 60.0 * C - m));
    }
    return rgb;
}

quint8 WhiteFromRgb(quint8 red, quint8 green, quint8 blue, int curve)
{
    const HsvColor hsv = RgbToHsv({red, green, blue});
    // x runs from 0 to 1 and reaches 1 only for full white. Grey 204 gives x 0.8, so linear gives
    // 204 and threshold gives (0.8 - 0.5) x 510 = 153; x 0.5 on the exponential curve gives
    // exp(-3) x 255 = 12.
    const float x = float((kFull - hsv.saturation) * hsv.value) / 65025;   // 255 x 255
    int w;
    switch (curve) {
    case kWhiteThreshold:
        w = (x < 0.5f) ? 0 : int((x - 0.5f) * 255 * 2);
        break;
    case kWhiteExponential:
        w = int(std::exp(double(x) * 6 - 6) * 255);
        break;
    default:
        w = int(x * 255);
        break;
    }
    return ClampByte(w);
}

quint8 WhiteFromColor(const QColor& color, int curve)
{
    return WhiteFromRgb(quint8(color.red()), quint8(color.green()), quint8(color.blue()), curve);
}

double WheelAngle(const QPoint& point, const QPoint& centre)
{
    const int dx = point.x() - centre.x();
    const int dy = centre.y() - point.y();
    if (dx == 0 && dy == 0)
        return 0.0;
    return std::atan2(double(dy), double(dx));
}

int PointDistance(const QPoint& a, const QPoint& b)
{
    const int dx = a.x() - b.x();
    const int dy = a.y() - b.y();
    return int(std::sqrt(double(dx * dx + dy * dy)));
}

QPoint WheelPoint(double angle, double level, int radius, const QPoint& centre)
{
    const double a = angle * kPi / 180;
    const double rho = radius * level / 255;
    return QPoint(centre.x() + int(std::cos(a) * rho), centre.y() - int(std::sin(a) * rho));
}

HsvColor WheelPick(const QPoint& point, const QPoint& centre, int radius, int value)
{
    int hue = int(WheelAngle(point, centre) * 180 / kPi);
    if (hue < 0)
        hue += 360;
    // Example: radius 100 and a point 50 right of centre give angle 0, so hue 0 and saturation 50
    // x 255 / 100 = 127; at 100 or more the saturation stays 255.
    const int saturation = std::min(PointDistance(point, centre) * kFull / radius, kFull);
    return {hue, saturation, value};
}

QColor MixColors(const QColor& a, const QColor& b, int mode)
{
    const int ca[3] = {a.red(), a.green(), a.blue()};
    const int cb[3] = {b.red(), b.green(), b.blue()};
    int c[3];
    if (mode == 0) {
        for (int i = 0; i < 3; ++i)
            c[i] = kFull - std::min((kFull - ca[i]) + (kFull - cb[i]), kFull);
        return QColor(c[0], c[1], c[2]);
    }
    for (int i = 0; i < 3; ++i) {
        // Example: red plus green gives 127 + 255 = 382 for red and for green; times 0.75 that is
        // 286, and rescaling to the largest turns the result into 255, 255, 0.
        const int t = (ca[i] + cb[i]) / 2 + std::max(ca[i], cb[i]);
        c[i] = int(t * 0.75);
    }
    const int largest = std::max({c[0], c[1], c[2]});
    if (largest > kFull)   // keeps the hue: the brightest component ends at 255
        for (int& v : c)
            v = int(unsigned(v) * unsigned(kFull) / unsigned(largest));
    return QColor(c[0], c[1], c[2]);
}

QColor MixWithGrey(const QColor& color, int level)
{
    return MixColors(color, QColor(level, level, level), 1);
}

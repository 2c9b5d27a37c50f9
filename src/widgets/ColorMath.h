// The colour arithmetic every colour wheel shares: whole-number RGB and HSV,
// the automatic white level of RGBW fixtures, colour mixing and the geometry
// of a hue/saturation wheel. The picture tool compiles this file too, so the
// wheel pictures show exactly the colour a pick gives.
//
// Results are truncated, never rounded, and each step keeps the precision
// (float or double) it has here: the values reach DMX output and the white
// channel of stored steps, so a changed rounding would change shows.
#pragma once

#include <QColor>
#include <QPoint>
#include <QtGlobal>

struct RgbColor
{
    int red = 0;     // 0 to 255
    int green = 0;
    int blue = 0;
};

struct HsvColor
{
    int hue = 0;          // whole degrees, 0 to 359 (360 accepted as 0)
    int saturation = 0;   // 0 to 255
    int value = 0;        // brightness, 0 to 255
};

inline bool operator==(const RgbColor& a, const RgbColor& b)
{
    return a.red == b.red && a.green == b.green && a.blue == b.blue;
}
inline bool operator==(const HsvColor& a, const HsvColor& b)
{
    return a.hue == b.hue && a.saturation == b.saturation && a.value == b.value;
}

// The curve of the automatic white level.
enum WhiteCurve
{
    kWhiteManual = 0,        // no automatic white; the wheels do not ask
    kWhiteLinear = 1,        // any value other than 2 and 3 counts as linear
    kWhiteThreshold = 2,     // nothing below half white, then twice as steep
    kWhiteExponential = 3,
};

// Greys (any hue) give hue 0 and saturation 0.
HsvColor RgbToHsv(const RgbColor& rgb);
RgbColor HsvToRgb(const HsvColor& hsv);

// The white level an RGBW fixture adds for this colour: 255 for full white,
// 0 for black and for any fully saturated colour.
quint8 WhiteFromRgb(quint8 red, quint8 green, quint8 blue, int curve);
quint8 WhiteFromColor(const QColor& color, int curve);

// Angle of point around centre in radians, counter-clockwise from 3 o'clock
// with y pointing up on the screen; 0 at the centre itself.
double WheelAngle(const QPoint& point, const QPoint& centre);
int PointDistance(const QPoint& a, const QPoint& b);
// The point at angle (degrees) and at radius * level / 255 from centre.
QPoint WheelPoint(double angle, double level, int radius, const QPoint& centre);

// What a pick at point gives on a wheel of that radius around centre: hue
// from the angle, saturation from the distance (full at the rim and beyond),
// and the value given. The wheel pictures are computed with it.
HsvColor WheelPick(const QPoint& point, const QPoint& centre, int radius, int value);

// Mode 0 mixes like two filters (white leaves the other colour as it is);
// any other mode adds light, scaled back so the brightest component is at
// most 255. Alpha 255.
QColor MixColors(const QColor& a, const QColor& b, int mode);
// The swatch of a white-capable wheel: the colour lit by its white level.
QColor MixWithGrey(const QColor& color, int level);

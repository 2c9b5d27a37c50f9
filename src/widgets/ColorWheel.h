// The hue/saturation wheel with its value bar and colour swatch that both
// colour wheels build on: the RGB picker's CColorCircle and the RGBW editor's
// CColorCircleCtrl. It keeps the colour as RGB and HSV in step, turns mouse
// picks into HSV with the shared colour maths and paints the picture the
// picture tool computed with the same maths. What the faders do with a new
// colour, and what the swatch does when pressed, is the derived wheel's.
#pragma once

#include "ColorMath.h"

#include <QColor>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QWidget>

class CColorWheel : public QWidget
{
    Q_OBJECT

public:
    // What a mouse press started.
    enum TrackingMode
    {
        kTrackNone = 0,
        kTrackWheel = 1,      // hue and saturation
        kTrackValue = 2,      // the value bar
        kTrackSwatch = 3,     // the colour swatch
    };

    ~CColorWheel() override;

    // Takes the colour and tells the faders. Does nothing while a silent
    // change runs, which absorbs the calls the faders make back during it.
    void SetColor(const QColor& color, bool silent);

    // The current colour, alpha 255.
    QColor Color() const { return QColor(m_rgb.red, m_rgb.green, m_rgb.blue); }
    RgbColor Rgb() const { return m_rgb; }
    HsvColor Hsv() const { return m_hsv; }
    bool IsPressed() const { return m_pressed; }
    bool IsSilent() const { return m_silent; }
    int Radius() const { return m_radius; }

    // Geometry, in widget pixels (inclusive rectangles), for owners and tests.
    QPoint Centre() const { return m_centre; }
    QPoint CursorPoint() const { return m_cursor; }
    QRect WheelArea() const { return m_wheelArea; }
    QRect SwatchRect() const { return m_swatch; }
    QRect ValueBarRect() const { return m_valueBar; }
    QRect ValueMarkerRect() const { return m_valueMarker; }
    // Every pixel the marker paints: a press there drags the value.
    QRect ValueMarkerArea() const;

protected:
    // picture: the wheel picture's resource path, radius * 2 pixels square.
    CColorWheel(int radius, const QString& picture, QWidget* parent);

    // The faders show the current colour; then, unless silent, the owner
    // hears of it.
    virtual void FollowFaders() = 0;
    // What the swatch shows.
    virtual QColor SwatchColor() const { return Color(); }
    // A press on the swatch; the plain wheel only repaints.
    virtual void PressSwatch() {}

    // RGB = rgb, HSV from it; the faders follow, the markers move, repaint.
    void ApplyRgb(const RgbColor& rgb);
    // The faders follow, the markers move, repaint.
    void Refresh();
    // Ends the press (a drag's drop swallows the release).
    void EndPress() { m_pressed = false; m_mode = kTrackNone; }

    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

    bool m_silent = false;   // a silent change runs

private:
    void LayOut();
    void PlaceMarkers();
    void HandlePoint(const QPoint& point);

    int m_mode = kTrackNone;
    int m_radius;
    bool m_pressed = false;
    QString m_picture;
    QPoint m_centre;
    QPoint m_cursor;          // hue and saturation on the wheel
    QRect m_wheelArea;        // A
    QRect m_swatch;           // B
    QRect m_valueBar;         // C
    QRect m_valueMarker;      // D
    RgbColor m_rgb{255, 255, 255};
    HsvColor m_hsv{0, 0, 255};
};

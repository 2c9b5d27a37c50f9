// The colour page's wheel: hue by angle and saturation by distance from the
// centre, with the live-colour switch, a preview disc and the two tabs that
// choose the page's left column. Picks are computed from the position, never
// read from the picture.
#pragma once

#include "RemoteColor.h"

#include <QColor>
#include <QRect>
#include <QWidget>

namespace nimbra {

class CSliderCtrl;

class CColorCircle : public QWidget
{
    Q_OBJECT

public:
    explicit CColorCircle(QWidget* parent = nullptr);

    // The page's red, green and blue sliders, which follow every pick.
    void SetSliders(CSliderCtrl* red, CSliderCtrl* green, CSliderCtrl* blue);

    // Sets the current colour; fromOutside (a received state) emits nothing.
    void SetColor(int r, int g, int b, bool fromOutside);
    // The fourth slider in RGB mode: the value of every later pick, and the
    // current colour at the same hue and saturation.
    void SetBrightness(int value);
    // Switch toggled as by the user (with signals) or for a received state.
    void ToggleSwitch(bool withSignals);

    bool IsOn() const { return m_on; }
    bool IsPressed() const { return m_pressed; }
    bool SlidersView() const { return m_slidersView; }
    QColor CurrentColor() const { return QColor(m_red, m_green, m_blue); }
    const Hsv& CurrentHsv() const { return m_hsv; }
    QPoint Cursor() const { return m_cursor; }
    QPoint Centre() const { return m_centre; }

    QRect WheelRect() const { return m_wheelRect; }
    QRect SwitchRect() const { return m_switchRect; }
    QRect SlidersTabRect() const { return m_slidersTabRect; }
    QRect CommandsTabRect() const { return m_commandsTabRect; }

signals:
    void mousePressed();
    // Only with false: the user switched the live colour off.
    void colorStateChanged(bool on);
    // A colour to send (pick, brightness, slider, switch on); the page adds
    // the fourth slider and the white level.
    void colorApplied();
    // A tab was pressed: true while the colour sliders are to show.
    void viewChanged(bool slidersView);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void Pick(const QPoint& pos);
    void Apply(const Rgb& rgb);

    int m_picking = 0;
    int m_radius = kWheelRadius;
    bool m_pressed = false;
    bool m_updatingFromOutside = false;
    bool m_on = false;
    bool m_slidersView = true;
    int m_brightness = 255;
    QPoint m_centre;
    QPoint m_cursor;
    QRect m_wheelRect;
    QRect m_switchRect;
    QRect m_previewRect;
    QRect m_slidersTabRect;
    QRect m_commandsTabRect;
    CSliderCtrl* m_redSlider = nullptr;
    CSliderCtrl* m_greenSlider = nullptr;
    CSliderCtrl* m_blueSlider = nullptr;
    int m_red = 255;
    int m_green = 255;
    int m_blue = 255;
    Hsv m_hsv;
};

} // namespace nimbra

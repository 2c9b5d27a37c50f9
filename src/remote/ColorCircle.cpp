/*
 * Keeps the live colour as RGB and HSV together, turns presses and drags on the wheel into picks,
 * and mirrors every colour into the page's red, green and blue sliders. Each colour change goes
 * through Apply. Apply stores the colour and updates the sliders, and unless the change came from
 * a received state it also switches the live colour on and emits colorApplied. The cursor is
 * recomputed from hue and saturation after each change, and picks take their value from the
 * brightness set through SetBrightness.
 */
#include "ColorCircle.h"

#include "RemoteUi.h"
#include "SliderCtrl.h"

#include <QMouseEvent>
#include <QPainter>

namespace nimbra {

namespace {

const int kSize = 420;
const QColor kOutlinePen(50, 50, 50);

struct WheelPictures
{
    QImage wheel = Picture(QStringLiteral("ColorPicker"));
    QImage switchOn = Picture(QStringLiteral("SwitchOn"));
    QImage switchOff = Picture(QStringLiteral("SwitchOff"));
    QImage slidersTab = Picture(QStringLiteral("RGBSliders"));
    QImage slidersTabSel = Picture(QStringLiteral("RGBSlidersSel"));
    QImage commandsTab = Picture(QStringLiteral("Commands"));
    QImage commandsTabSel = Picture(QStringLiteral("CommandsSel"));
};

// Built on the first call and shared by every wheel.
const WheelPictures& Shared()
{
    static const WheelPictures pictures;
    return pictures;
}

void SetSilently(CSliderCtrl* slider, int value)
{
    // Skips a slider not yet given by SetSliders, and one that already shows the value.
    if (slider && slider->Value() != value)
        slider->SetValue(value);
}

} // namespace

CColorCircle::CColorCircle(QWidget* parent)
    : QWidget(parent)
{
    setFixedSize(kSize, kSize);
    m_centre = QPoint(width() / 2, height() / 2);
    const int w = width() - 1;
    const int h = height() - 1;
    const int cx = m_centre.x();
    const int cy = m_centre.y();
    // A square around the centre, 2 × radius pixels wide, given by inclusive corners.
    m_wheelRect = QRect(QPoint(cx - m_radius, cy - m_radius), QPoint(cx + m_radius - 1, cy + m_radius - 1));
    m_switchRect = QRect(QPoint(10, 10), QPoint(79, 35));
    m_previewRect = QRect(QPoint(w - 70, 10), QPoint(w - 11, 69));
    m_slidersTabRect = QRect(QPoint(10, h - 45), QPoint(69, h - 11));
    m_commandsTabRect = QRect(QPoint(w - 70, h - 45), QPoint(w - 11, h - 11));
    m_hsv = HsvFromRgb(m_red, m_green, m_blue);
    m_cursor = WheelPoint(m_centre, m_hsv.hue, m_hsv.saturation);
}

void CColorCircle::SetSliders(CSliderCtrl* red, CSliderCtrl* green, CSliderCtrl* blue)
{
    m_redSlider = red;
    m_greenSlider = green;
    m_blueSlider = blue;
}

void CColorCircle::Apply(const Rgb& rgb)
{
    m_red = rgb.r;
    m_green = rgb.g;
    m_blue = rgb.b;
    SetSilently(m_redSlider, m_red);
    SetSilently(m_greenSlider, m_green);
    SetSilently(m_blueSlider, m_blue);
    // A received colour stops here: the sliders follow it, but the switch and the signal are left
    // alone.
    if (m_updatingFromOutside)
        return;
    if (!m_on)
        m_on = true;
    emit colorApplied();
}

void CColorCircle::SetColor(int r, int g, int b, bool fromOutside)
{
    // Raised only for the length of this call, so Apply can tell where the colour came from.
    m_updatingFromOutside = fromOutside;
    const Rgb rgb{ClampLevel(r), ClampLevel(g), ClampLevel(b)};
    m_hsv = HsvFromRgb(rgb.r, rgb.g, rgb.b);
    Apply(rgb);
    m_cursor = WheelPoint(m_centre, m_hsv.hue, m_hsv.saturation);
    update();
    m_updatingFromOutside = false;
}

void CColorCircle::SetBrightness(int value)
{
    m_brightness = ClampLevel(value);
    // Hue and saturation stay and only the value changes; every later pick uses the same
    // brightness.
    m_hsv.value = m_brightness;
    Apply(RgbFromHsv(m_hsv.hue, m_hsv.saturation, m_hsv.value));
    update();
}

void CColorCircle::ToggleSwitch(bool withSignals)
{
    m_on = !m_on;
    if (withSignals) {
        // Switching on sends the current colour; switching off sends only
        // colorStateChanged(false).
        if (m_on)
            emit colorApplied();
        else
            emit colorStateChanged(false);
    }
    update();
}

void CColorCircle::Pick(const QPoint& pos)
{
    m_hsv = WheelPick(m_centre, pos, m_brightness);
    Apply(RgbFromHsv(m_hsv.hue, m_hsv.saturation, m_hsv.value));
    m_cursor = WheelPoint(m_centre, m_hsv.hue, m_hsv.saturation);
    update();
}

void CColorCircle::mousePressEvent(QMouseEvent* event)
{
    const QPoint pos = RoundedPos(event->localPos());
    emit mousePressed();
    m_pressed = true;
    if (m_switchRect.contains(pos)) {
        ToggleSwitch(true);
    } else if (m_slidersTabRect.contains(pos) || m_commandsTabRect.contains(pos)) {
        m_slidersView = !m_slidersView;
        emit viewChanged(m_slidersView);
        update();
    } else if (m_wheelRect.contains(pos)) {
        // The wheel rectangle is square, so a press in its corners, farther than the radius from
        // the centre, starts no pick.
        m_picking = WheelDistance(m_centre, pos) > m_radius ? 0 : 1;
        if (m_picking)
            Pick(pos);
    }
}

void CColorCircle::mouseMoveEvent(QMouseEvent* event)
{
    // Once a pick has started, the drag keeps picking even outside the wheel until release.
    if (m_pressed && m_picking)
        Pick(RoundedPos(event->localPos()));
}

void CColorCircle::mouseReleaseEvent(QMouseEvent*)
{
    m_pressed = false;
    m_picking = 0;
}

void CColorCircle::paintEvent(QPaintEvent*)
{
    const WheelPictures& shared = Shared();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.drawImage(m_wheelRect.topLeft(), shared.wheel);
    p.drawImage(m_switchRect.topLeft(), m_on ? shared.switchOn : shared.switchOff);
    p.setPen(kOutlinePen);
    p.setBrush(CurrentColor());
    // The preview shows the current colour whether the switch is on or off.
    p.drawEllipse(m_previewRect);
    p.drawImage(m_slidersTabRect.topLeft(), m_slidersView ? shared.slidersTabSel : shared.slidersTab);
    // Each tab draws its selected picture while its view is current.
    p.drawImage(m_commandsTabRect.topLeft(), m_slidersView ? shared.commandsTab : shared.commandsTabSel);
    // An 8 by 8 pixel ring around the cursor.
    p.drawEllipse(QRect(QPoint(m_cursor.x() - 4, m_cursor.y() - 4), QPoint(m_cursor.x() + 3, m_cursor.y() + 3)));
}

} // namespace nimbra

/*
 * Lays the wheel, swatch and value bar out around the widget's centre, keeps RGB and HSV of one
 * colour in step and turns presses and drags into colour. A press picks a tracking mode once, and
 * each later move runs that mode again through HandlePoint, which sets HSV and derives RGB;
 * SetColor goes the other way. Every change ends in Refresh: the derived wheel's FollowFaders,
 * then the markers, then a repaint.
 */
#include "ColorWheel.h"

#include "ControlLook.h"

#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace {

constexpr int kFull = 255;
constexpr int kCursorRadius = 4;
// The antialiased outline of a rectangle reaches one pixel past its corners.
constexpr int kOutlineReach = 1;

// Inclusive corners, as the geometry is given.
QRect Corners(int x1, int y1, int x2, int y2)
{
    return QRect(QPoint(x1, y1), QPoint(x2, y2));
}

} // namespace

CColorWheel::CColorWheel(int radius, const QString& picture, QWidget* parent)
    : QWidget(parent), m_radius(radius), m_picture(picture)
{
    LayOut();
}

CColorWheel::~CColorWheel() = default;

void CColorWheel::SetColor(const QColor& color, bool silent)
{
    // A call made while a silent change runs returns at once; m_silent is held for the whole
    // ApplyRgb so FollowFaders can read it, then cleared.
    if (m_silent)
        return;
    m_silent = silent;
    ApplyRgb({color.red(), color.green(), color.blue()});
    m_silent = false;
}

void CColorWheel::ApplyRgb(const RgbColor& rgb)
{
    m_rgb = rgb;
    m_hsv = RgbToHsv(m_rgb);
    Refresh();
}

void CColorWheel::Refresh()
{
    FollowFaders();
    PlaceMarkers();
    update();
}

void CColorWheel::LayOut()
{
    const int w = width() / 2;
    const int h = height() / 2;
    const int r = m_radius;
    m_centre = QPoint(w - 15, h);
    m_wheelArea = Corners(w - r - 15, h - r, w + r + 14, h + r - 1);
    m_swatch = Corners(w + r - 11, h - r, w + r + 18, h - r + 29);
    m_valueBar = Corners(w + r - 6, h - r + 39, w + r + 13, h + r - 2);
    PlaceMarkers();
}

void CColorWheel::PlaceMarkers()
{
    m_cursor = WheelPoint(m_hsv.hue, m_hsv.saturation, m_radius, m_centre);
    const int x1 = m_valueBar.left();
    // The marker is 8 pixels tall and roughly centred on the level: with radius 100 the bar is 160
    // high, so value 255 centres it on the bar's top row and value 0 on its bottom row.
    const int y1 = m_valueBar.bottom() - (m_valueBar.height() * m_hsv.value / kFull) - 3;
    m_valueMarker = Corners(x1, y1, m_valueBar.right(), y1 + 7);
}

QRect CColorWheel::ValueMarkerArea() const
{
    return m_valueMarker.adjusted(-kOutlineReach, -kOutlineReach, kOutlineReach, kOutlineReach);
}

void CColorWheel::HandlePoint(const QPoint& point)
{
    switch (m_mode) {
    case kTrackWheel:
        m_hsv = WheelPick(point, m_centre, m_radius, m_hsv.value);
        break;
    case kTrackValue: {
        // With a bar 160 high, a point 80 above the bottom gives 80 * 255 / 160 = 127; points
        // above or below the bar clamp to 255 or 0.
        const int v = (m_valueBar.bottom() - point.y()) * kFull / m_valueBar.height();
        m_hsv.value = std::clamp(v, 0, kFull);
        break;
    }
    case kTrackSwatch:
        // The swatch changes no colour here, so RGB is not derived again.
        PressSwatch();
        update();
        return;
    default:
        update();
        return;
    }
    m_rgb = HsvToRgb(m_hsv);
    Refresh();
}

void CColorWheel::mousePressEvent(QMouseEvent* event)
{
    m_pressed = true;
    const QPoint p = event->pos();
    m_mode = kTrackNone;
    // The marker overhangs the bar by half its height at either end (at 0
    // past the wheel area too), and the user grabs what is drawn.
    if (ValueMarkerArea().contains(p)) {
        m_mode = kTrackValue;
    } else if (m_wheelArea.contains(p)) {
        // Inside the circle wins over the bar and the swatch; a press outside the wheel area
        // starts nothing.
        if (PointDistance(p, m_centre) <= m_radius)
            m_mode = kTrackWheel;
        else if (m_valueBar.contains(p))
            m_mode = kTrackValue;
        else if (m_swatch.contains(p))
            m_mode = kTrackSwatch;
    }
    if (m_mode != kTrackNone)
        HandlePoint(p);
}

void CColorWheel::mouseReleaseEvent(QMouseEvent* event)
{
    Q_UNUSED(event)
    m_pressed = false;
}

void CColorWheel::mouseMoveEvent(QMouseEvent* event)
{
    if (m_pressed && m_mode != kTrackNone)
        HandlePoint(event->pos());
}

void CColorWheel::paintEvent(QPaintEvent* event)
{
    Q_UNUSED(event)
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.drawPixmap(m_wheelArea.topLeft(), ControlPicture(m_picture));

    painter.setBrush(SwatchColor());
    painter.drawRect(m_swatch);

    // The bar runs from the current hue and saturation at full value down to black.
    const RgbColor top = HsvToRgb({m_hsv.hue, m_hsv.saturation, kFull});
    QLinearGradient gradient(m_valueBar.topLeft(), m_valueBar.bottomRight());
    gradient.setColorAt(0, QColor(top.red, top.green, top.blue));
    gradient.setColorAt(1, Qt::black);
    painter.setBrush(gradient);
    painter.drawRect(m_valueBar);

    painter.setBrush(Qt::NoBrush);
    painter.drawRect(m_valueMarker);
    painter.drawEllipse(m_cursor, kCursorRadius, kCursorRadius);
}

void CColorWheel::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Every rectangle hangs off the widget's centre, so a new size lays them all out again.
    LayOut();
}

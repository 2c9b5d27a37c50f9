/*
 * Paints a vertical level track from picture pieces and sets its level from presses and drags. A
 * press grabs the mouse, and each move until release goes through ValueAt, which maps the y
 * position onto 0–255. paintEvent maps the level back to the same cursor position. SetValue shows
 * a received level without emitting.
 */
#include "Slider.h"

#include "RemoteUi.h"

#include <QMouseEvent>
#include <QPainter>

namespace nimbra {

namespace {

const int kTrackWidth = 34;
const int kCursorHalf = 17;        // the cursor picture is 34 high
const int kEndHeight = 10;         // top and bottom caps of the track

struct TrackPictures
{
    QImage top = Picture(QStringLiteral("sliderTop"));
    QImage center = Picture(QStringLiteral("sliderCenter"));
    QImage bottom = Picture(QStringLiteral("sliderBot"));
    QImage cursor = Picture(QStringLiteral("sliderCursor"));
};

const TrackPictures& Track()
{
    static const TrackPictures pictures;
    return pictures;
}

QString VariantName(int type)
{
    // Unknown types fall back to the grey pictures.
    switch (type) {
    case kSliderRed: return QStringLiteral("Red");
    case kSliderGreen: return QStringLiteral("Green");
    case kSliderBlue: return QStringLiteral("Blue");
    default: return QStringLiteral("Grey");
    }
}

} // namespace

CSlider::CSlider(int type, QWidget* parent)
    : QWidget(parent)
    , m_fillBottom(Picture(QStringLiteral("slider") + VariantName(type) + QStringLiteral("Bot")))
    , m_fillCenter(Picture(QStringLiteral("slider") + VariantName(type) + QStringLiteral("Center")))
{
    setFixedWidth(kTrackWidth);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
}

void CSlider::SetValue(int value)
{
    m_value = ClampLevel(value);
    update();
}

// The top 17 pixels give 255 and the last 16 give 0. Between them the level falls linearly over h
// − 33 pixels, truncated. At height 300 (h 299), y 17 gives 255, y 150 gives 133 × 255 / 266 =
// 127, and y 284 gives 0.
int CSlider::ValueAt(int y, int height)
{
    const int h = height - 1;
    if (y <= kCursorHalf)
        return kMaxLevel;
    if (y > h - 16)
        return 0;
    return (h - 16 - y) * kMaxLevel / (h - 33);
}

void CSlider::Follow(const QPointF& pos)
{
    m_value = ValueAt(RoundedPos(pos).y(), height());
    emit valueChanged(m_value);
    update();
}

void CSlider::mousePressEvent(QMouseEvent* event)
{
    m_dragging = true;
    // Grabbed so that a drag which leaves the track keeps steering it until release.
    grabMouse();
    Follow(event->localPos());
}

void CSlider::mouseMoveEvent(QMouseEvent* event)
{
    if (m_dragging)
        Follow(event->localPos());
}

void CSlider::mouseReleaseEvent(QMouseEvent*)
{
    if (m_dragging)
        releaseMouse();
    m_dragging = false;
}

void CSlider::paintEvent(QPaintEvent*)
{
    const TrackPictures& track = Track();
    const int h = height() - 1;
    QPainter p(this);
    p.drawImage(0, 0, track.top);
    p.drawImage(QRect(0, kEndHeight, width(), h - 19), track.center);
    p.drawImage(0, h - kEndHeight, track.bottom);
    // The inverse of ValueAt: 255 puts the cursor's centre at 17 and 0 puts it at h − 16. The
    // coloured fill runs from the cursor down to the bottom cap, and only when the level is above
    // 0.
    const int cursor = h - 16 - (h - 33) * m_value / kMaxLevel;
    if (m_value > 0) {
        p.drawImage(QRect(0, cursor, kTrackWidth, h - cursor - 9), m_fillCenter);
        p.drawImage(0, h - kEndHeight, m_fillBottom);
    }
    p.drawImage(0, cursor - kCursorHalf, track.cursor);
}

} // namespace nimbra

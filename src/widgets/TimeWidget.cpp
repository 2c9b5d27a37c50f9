/*
 * Draws the read-out while keeping each tick's repaint small. paintEvent lays the text out once
 * through LayOutGlyphs, then only swaps glyph indexes in the cached run; it falls back to drawText
 * when that layout is unusable or the text holds a sign. SetTime asks Changed for the area where
 * the two times' inks differ. What the parent paints under the clock is kept as a picture by
 * KeepBeneath after a paint and drawn back later; geometry, parent, palette, style, activation or
 * enable changes drop it.
 */
#include "TimeWidget.h"

#include "ControlLook.h"

#include <QEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QRawFont>
#include <QTextLayout>

namespace {

// The glyph index slot of a clock character; -1 for anything else (a sign).
int GlyphSlot(ushort u)
{
    if (u == ':')
        return 10;
    return u >= '0' && u <= '9' ? int(u - '0') : -1;
}

} // namespace

CTimeWidget::CTimeWidget(QWidget* parent) : QWidget(parent)
{
    setFont(QFont(QStringLiteral("Arial"), 26));
    // Later parents are picked up through ParentChange in event.
    WatchParent();
}

CTimeWidget::~CTimeWidget() = default;

void CTimeWidget::SetTime(int ms)
{
    if (m_time == ms)
        return;
    // Taken before m_time is overwritten, since the old time is one of the two texts compared.
    const QRect changed = Changed(m_time, ms);
    m_time = ms;
    update(changed);
}

QRect CTimeWidget::Changed(int beforeMs, int afterMs) const
{
    const Glyphs& g = m_glyphs;
    Chars before;
    Chars after;
    const int length = Format(beforeMs, before);
    // A layout cached for another size or font counts as not laid out.
    if (!g.usable || g.rect != rect() || g.font != font() || length != g.length
        || Format(afterMs, after) != length)
        return rect();
    const QVector<QPointF> positions = g.run.positions();
    QRectF changed;
    for (int i = 0; i < length; ++i) {
        if (before[size_t(i)] == after[size_t(i)])
            continue;
        const int from = GlyphSlot(ushort(before[size_t(i)]));
        const int to = GlyphSlot(ushort(after[size_t(i)]));
        // A sign has no cached ink, so its change repaints everything.
        if (from < 0 || to < 0 || i >= positions.size())
            return rect();
        const QPointF pen = g.origin + positions[i];
        // Both inks sit at the character's pen position: the old glyph's pixels must be cleared
        // and the new glyph's drawn.
        changed |= g.inks[size_t(from)].translated(pen) | g.inks[size_t(to)].translated(pen);
    }
    // A pixel's worth around the ink for its smoothed edges.
    return changed.isNull() ? QRect() : changed.toAlignedRect().adjusted(-1, -1, 1, 1) & rect();
}

void CTimeWidget::WatchParent()
{
    QWidget* parent = parentWidget();
    if (parent == m_watched)
        return;
    if (m_watched)
        m_watched->removeEventFilter(this);
    m_watched = parent;
    if (m_watched)
        m_watched->installEventFilter(this);
    // A new parent paints something else beneath, so the kept picture goes.
    ForgetBeneath();
}

bool CTimeWidget::event(QEvent* event)
{
    if (event->type() == QEvent::ParentChange) {
        WatchParent();
        update();
    }
    return QWidget::event(event);
}

bool CTimeWidget::eventFilter(QObject* watched, QEvent* event)
{
    // What the parent paints may follow its size (a gradient over its height);
    // its palette and style reach the clock as its own changes. Rendering the
    // parent sends it its pending resize events: only a new size counts, or
    // each picture taken would ask for the next.
    if (watched == m_watched && event->type() == QEvent::Resize && !m_beneath.isNull()
        && m_watched->size() != m_beneathParentSize) {
        ForgetBeneath();
        update();
    }
    return false;
}

void CTimeWidget::changeEvent(QEvent* event)
{
    switch (event->type()) {
    case QEvent::PaletteChange:
    case QEvent::StyleChange:
    case QEvent::ActivationChange:   // a palette may differ in an inactive window
    case QEvent::EnabledChange:
        ForgetBeneath();
        update();
        break;
    default:
        break;
    }
    QWidget::changeEvent(event);
}

void CTimeWidget::moveEvent(QMoveEvent* event)
{
    // The picture holds the parent's pixels at the old place, so it goes stale.
    ForgetBeneath();
    QWidget::moveEvent(event);
}

void CTimeWidget::resizeEvent(QResizeEvent* event)
{
    ForgetBeneath();
    QWidget::resizeEvent(event);
}

void CTimeWidget::KeepBeneath()
{
    // Cleared first so that, after an early return, a later paint can schedule another try.
    m_keepPending = false;
    QWidget* parent = parentWidget();
    if (!m_beneath.isNull() || !isVisible() || !parent)
        return;
    const qreal ratio = devicePixelRatioF();
    // The image is in device pixels: at ratio 2 a 100 x 40 clock takes 200 x 80.
    QImage beneath((QSizeF(size()) * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
    beneath.setDevicePixelRatio(ratio);
    beneath.fill(palette().window().color());
    m_beneathParentSize = parent->size();
    // The clock's geometry is in parent coordinates, so this renders the part of the parent the
    // clock covers into the image.
    parent->render(&beneath, QPoint(), QRegion(geometry()), QWidget::DrawWindowBackground);
    m_beneath = beneath;
    // With every pixel covered by the picture, Qt stops painting the parent beneath first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void CTimeWidget::ForgetBeneath()
{
    m_beneath = QImage();
    setAttribute(Qt::WA_OpaquePaintEvent, false);
}

int CTimeWidget::Format(int ms, Chars& out)
{
    // For 75123 ms the fields are 1, 15 and 12, written "01:15:12". Division truncates toward
    // zero, so each field keeps the sign: -1500 ms gives 0, -1 and -50, written "00:-01:-50".
    const int minutes = ms / 60000;
    const int seconds = (ms - minutes * 60000) / 1000;
    const int hundredths = (ms - (minutes * 60 + seconds) * 1000) / 10;
    // As "%.2d:%.2d:%.2d" writes them, without the allocation: this runs on
    // every tick.
    int n = 0;
    auto field = [&](int value) {
        if (value < 0)
            out[size_t(n++)] = '-';
        // Negated as unsigned so that INT_MIN gets a magnitude without overflow.
        const unsigned magnitude = value < 0 ? 0u - unsigned(value) : unsigned(value);
        char digits[10];
        int count = 0;
        // At least two digits, collected backwards: 5 gives "05", 123 gives "123".
        for (unsigned v = magnitude; v > 0 || count < 2; v /= 10)
            digits[count++] = char('0' + v % 10);
        while (count > 0)
            out[size_t(n++)] = digits[--count];
    };
    field(minutes);
    out[size_t(n++)] = ':';
    field(seconds);
    out[size_t(n++)] = ':';
    field(hundredths);
    return n;
}

QString CTimeWidget::Text(int ms)
{
    Chars chars;
    return QString::fromLatin1(chars.data(), Format(ms, chars));
}

void CTimeWidget::LayOutGlyphs(QPainter& painter, const QString& text)
{
    Glyphs& g = m_glyphs;
    g.font = font();
    g.rect = rect();
    g.length = text.size();
    g.usable = false;
    QTextLayout layout(text, g.font, this);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    const QList<QGlyphRun> runs = layout.glyphRuns();
    // More than one run, or a glyph count other than the character count, leaves the text to
    // drawText.
    if (runs.size() != 1 || runs[0].glyphIndexes().size() != text.size())
        return;
    const QRawFont raw = runs[0].rawFont();
    const QString chars = QStringLiteral("0123456789:");
    const QVector<quint32> glyphs = raw.glyphIndexesForString(chars);
    if (glyphs.size() != chars.size())
        return;
    // Only the ten digits need one advance: a digit swapped for another then leaves every later
    // glyph in place.
    const QVector<QPointF> advances = raw.advancesForGlyphIndexes(glyphs.mid(0, 10));
    for (const QPointF& advance : advances)
        if (advance != advances[0])
            return;
    std::copy(glyphs.begin(), glyphs.end(), g.glyphs.begin());
    // Ink rectangles are relative to the pen, which Changed places at origin plus the glyph's
    // position.
    for (size_t i = 0; i < g.glyphs.size(); ++i)
        g.inks[i] = raw.boundingRect(g.glyphs[i]);
    g.run = runs[0];
    g.indexes = g.run.glyphIndexes();
    // Where the centred text starts, as drawText places it; a text wider than
    // the clock is left to drawText.
    const QRectF bounds = painter.boundingRect(QRectF(g.rect), Qt::AlignCenter, text);
    g.origin = bounds.topLeft();
    g.usable = bounds.left() >= g.rect.left() && bounds.right() <= g.rect.right() + 1;
}

void CTimeWidget::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    if (!m_beneath.isNull()) {
        const QRect area = event->rect();
        const qreal ratio = m_beneath.devicePixelRatio();
        // Only the event's rectangle is copied, scaled into the picture's device pixels.
        painter.drawImage(QRectF(area), m_beneath,
                          QRectF(area.x() * ratio, area.y() * ratio, area.width() * ratio, area.height() * ratio));
    } else if (!m_keepPending) {
        // Qt painted the parent beneath this time; the picture of it is
        // taken once the paint is over, never inside one.
        m_keepPending = true;
        QMetaObject::invokeMethod(this, [this] { KeepBeneath(); }, Qt::QueuedConnection);
    }
    painter.setFont(font());
    painter.setPen(kOutlineColor);
    const QString text = Text(m_time);
    Glyphs& g = m_glyphs;
    // A new time of the same length reuses the run laid out before.
    if (g.length != text.size() || g.rect != rect() || g.font != font())
        LayOutGlyphs(painter, text);
    if (!g.usable) {
        painter.drawText(rect(), Qt::AlignCenter, text);
        return;
    }
    for (int i = 0; i < text.size(); ++i) {
        const int slot = GlyphSlot(text[i].unicode());
        if (slot < 0) {   // a negative time: its sign
            painter.drawText(rect(), Qt::AlignCenter, text);
            return;
        }
        // Positions stay those of the first layout.
        g.indexes[i] = g.glyphs[size_t(slot)];
    }
    g.run.setGlyphIndexes(g.indexes);
    painter.drawGlyphRun(g.origin, g.run);
}

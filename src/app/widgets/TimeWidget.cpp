/*
 * Formats a millisecond count as minutes, seconds and hundredths and paints it centred, keeping a
 * glyph layout so that later repaints only swap glyph indexes. paintEvent lays the glyphs out
 * again whenever the cached font, widget rect or text length differs from the current one.
 * LayOutGlyphs decides whether the cached run can be used. If it cannot, or the text holds a
 * character other than a digit or colon, the text is drawn with drawText.
 */
#include "TimeWidget.h"

#include "ControlLook.h"

#include <QPainter>
#include <QRawFont>
#include <QTextLayout>

CTimeWidget::CTimeWidget(QWidget* parent) : QWidget(parent)
{
    setFont(QFont(QStringLiteral("Arial"), 26));
}

CTimeWidget::~CTimeWidget() = default;

void CTimeWidget::SetTime(int ms)
{
    if (m_time == ms)
        return;
    m_time = ms;
    update();
}

// Worked example: 75123 ms gives minutes 1, seconds 15 and hundredths 123 / 10 = 12, so
// "01:15:12". For a negative time the truncating divisions give negative fields, so the text holds
// minus signs.
QString CTimeWidget::Text(int ms)
{
    const int minutes = ms / 60000;
    const int seconds = (ms - minutes * 60000) / 1000;
    const int hundredths = (ms - (minutes * 60 + seconds) * 1000) / 10;
    return QString::asprintf("%.2d:%.2d:%.2d", minutes, seconds, hundredths);
}

void CTimeWidget::LayOutGlyphs(QPainter& painter, const QString& text)
{
    Glyphs& g = m_glyphs;
    g.font = font();
    g.rect = rect();
    g.length = text.size();
    // Cleared first, so that each early return below leaves paintEvent on drawText.
    g.usable = false;
    QTextLayout layout(text, g.font, this);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    const QList<QGlyphRun> runs = layout.glyphRuns();
    // Character i must map to glyph i, which needs one run with exactly one glyph per character.
    if (runs.size() != 1 || runs[0].glyphIndexes().size() != text.size())
        return;
    const QRawFont raw = runs[0].rawFont();
    const QString chars = QStringLiteral("0123456789:");
    const QVector<quint32> glyphs = raw.glyphIndexesForString(chars);
    if (glyphs.size() != chars.size())
        return;
    // Only the ten digits must share one advance. The colon always sits at the same places for a
    // given text length.
    const QVector<QPointF> advances = raw.advancesForGlyphIndexes(glyphs.mid(0, 10));
    for (const QPointF& advance : advances)
        if (advance != advances[0])
            return;
    std::copy(glyphs.begin(), glyphs.end(), g.glyphs.begin());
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
    Q_UNUSED(event)
    QPainter painter(this);
    painter.setFont(font());
    painter.setPen(kOutlineColor);
    const QString text = Text(m_time);
    Glyphs& g = m_glyphs;
    if (g.length != text.size() || g.rect != rect() || g.font != font())
        LayOutGlyphs(painter, text);
    if (!g.usable) {
        painter.drawText(rect(), Qt::AlignCenter, text);
        return;
    }
    for (int i = 0; i < text.size(); ++i) {
        const ushort c = text[i].unicode();
        if (c != ':' && (c < '0' || c > '9')) {   // a negative time: its sign
            painter.drawText(rect(), Qt::AlignCenter, text);
            return;
        }
        // Index 10 of the cached glyphs holds the colon, and digit d sits at index d.
        g.indexes[i] = g.glyphs[c == ':' ? 10 : size_t(c - '0')];
    }
    g.run.setGlyphIndexes(g.indexes);
    painter.drawGlyphRun(g.origin, g.run);
}

/*
 * Generates pixel-matrix animations into one flat byte buffer. Each Make entry checks its
 * parameters, works out a frame count and calls Begin to size and zero the buffer. It then paints
 * each frame through Slot, which can store frames in reverse order to flip playback, and calls
 * Finish, which can append a mirrored copy so the animation plays forward then back. Band and
 * Band2 map a phase value onto the colour list, while the text modes render a QImage with Qt and
 * sample it row by row into cells. Each call replaces the colours, sizes and frames left by the
 * previous one.
 */
#include "MatrixPattern.h"

#include "EffectRandom.h"

#include <QPainter>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

constexpr float kPi = 3.14159265358979f;

// Centre of an axis of n cells: a cell index for odd n, between two for even.
float Centre(int n)
{
    // Example: n = 4 gives 1.5, between cells 1 and 2; n = 5 gives 2, the middle cell.
    return float(n - 1) / 2;
}

} // namespace

SColor CMatrixPattern::Blend(const SColor& x, const SColor& y, float f)
{
    return BlendColors(x, y, f);
}

void CMatrixPattern::Put(quint8* frame, int cell, const SColor& c)
{
    PutFrameColor(frame, cell, c);
}

SColor CMatrixPattern::At(const quint8* frame, int cell)
{
    // Cell i occupies bytes 4i to 4i + 3, read in the order red, green, blue, white.
    const quint8* p = frame + 4 * cell;
    return {p[0], p[1], p[2], p[3]};
}

SColor CMatrixPattern::GetCell(int f, int row, int column) const
{
    // Cells are row-major: in a 5-column matrix, row 2, column 3 is cell 13.
    return At(GetFrame(f), row * m_columns + column);
}

SColor CMatrixPattern::Color(int i) const
{
    // An index outside the colour list yields a default SColor instead of failing, so patterns
    // that ask for colour 1 or 2 still run with a shorter list.
    return i >= 0 && i < int(m_colors.size()) ? m_colors[i] : SColor{};
}

SColor CMatrixPattern::Band(float t, bool fade) const
{
    // The whole part of the phase picks the colour, wrapping every m_number colours, and with fade
    // the fractional part blends toward the next colour. Example: 3 colours, t = 4.25 gives whole
    // 4, k = 1, and a blend of colours 1 and 2 with weight 0.75. m_number must be at least 1;
    // every caller of Band rejects number < 1 before Begin.
    const int whole = int(t);
    const int k = whole % m_number;
    if (!fade)
        return Color(k);
    return Blend(Color(k), Color((k + 1) % m_number), 1 - (t - float(whole)));
}

SColor CMatrixPattern::Band2(float t, bool fade) const
{
    // The period is 2 * m_number phases, with colour 0 between every other colour: with 3 colours,
    // whole phases 0 to 5 give colours 0, 0, 1, 0, 2, 0. With fade, an even phase blends toward
    // colour 0 and an odd one toward the colour after it, e.g. phase 3 toward colour 2.
    const int whole = int(t);
    const int m = whole % (2 * m_number);
    const SColor color = m % 2 == 0 ? Color(m / 2) : Color(0);
    if (!fade)
        return color;
    const SColor partner = m % 2 == 0 ? Color(0) : Color((m / 2 + 1) % m_number);
    return Blend(color, partner, 1 - (t - float(whole)));
}

bool CMatrixPattern::Begin(int rows, int columns, int size, int number, int repeat, int frames,
                           bool comeBack, const std::vector<SColor>& colors)
{
    m_colors = colors;
    // Negative dimensions become 0, so m_cells is never negative and an empty matrix gives
    // zero-sized frames.
    m_rows = qMax(0, rows);
    m_columns = qMax(0, columns);
    m_cells = m_rows * m_columns;
    m_size = size;
    m_number = number;
    m_repeat = repeat;
    m_cursor = 0;
    // Come-back reserves a second half that Finish fills; a zero or negative count is not doubled.
    m_frameCount = frames > 0 && comeBack ? 2 * frames : frames;
    // The buffer keeps its capacity from call to call: regenerating after
    // every control change reuses it.
    m_frames.assign(size_t(qMax(0, m_frameCount)) * m_cells * 4, 0);
    return frames > 0;
}

quint8* CMatrixPattern::Slot(int cursor, int frames, bool reverse)
{
    // Reverse stores the cursor-th computed frame at slot frames - 1 - cursor, so those frames
    // play in the opposite order; frames is the first-half count, which keeps reversed writes out
    // of the come-back half. Example: frames = 6 sends cursor 0 to slot 5.
    const int slot = reverse ? frames - 1 - cursor : cursor;
    return m_frames.data() + size_t(slot) * m_cells * 4;
}

void CMatrixPattern::Finish(bool comeBack, int frames)
{
    m_cursor = frames;
    if (!comeBack || frames <= 0)
        return;
    const size_t bytes = size_t(m_cells) * 4;
    // Slot s of the second half copies slot 2F - 1 - s: with F = 3, slots 3, 4 and 5 take 2, 1 and
    // 0, so frame 2 shows twice at the turn.
    for (int s = frames; s < 2 * frames; ++s)
        std::memcpy(m_frames.data() + s * bytes, m_frames.data() + (2 * frames - 1 - s) * bytes,
                    bytes);
}

int CMatrixPattern::MakeCircles(int rows, int columns, int size, int number, int repeat,
                                bool direction, bool fade, bool comeBack, bool,
                                const std::vector<SColor>& colors)
{
    if (size < 1 || number < 1 || repeat < 1)
        return 0;
    // One full colour cycle: after F frames the phase has moved by repeat * F = number * size
    // cells, i.e. number bands of size cells, when repeat divides number * size. Example: number
    // 3, size 4, repeat 2 gives 6 frames. Integer division can give 0, in which case Begin fails
    // and 0 is returned.
    const int frames = number * size / repeat;
    if (!Begin(rows, columns, size, number, repeat, frames, comeBack, colors))
        return m_frameCount;
    const float cr = Centre(m_rows);
    const float cc = Centre(m_columns);
    for (m_cursor = 0; m_cursor < frames; ++m_cursor) {
        // In computed order the rings move inward, since the colour at distance d in frame k + 1
        // is the one at d + repeat in frame k; direction false stores the frames reversed so
        // playback moves them outward.
        quint8* frame = Slot(m_cursor, frames, !direction);
        for (int r = 0; r < m_rows; ++r)
            for (int c = 0; c < m_columns; ++c) {
                // Euclidean distance from the matrix centre, so each band is a ring size cells
                // wide, shifted repeat cells per frame.
                const float d = std::sqrt((c - cc) * (c - cc) + (r - cr) * (r - cr));
                Put(frame, r * m_columns + c,
                    Band((d + float(repeat * m_cursor)) / float(size), fade));
            }
    }
    Finish(comeBack, frames);
    return m_frameCount;
}

int CMatrixPattern::MakeRhombus(int rows, int columns, int size, int number, int repeat,
                                bool direction, bool fade, bool comeBack, bool,
                                const std::vector<SColor>& colors)
{
    if (size < 1 || number < 1 || repeat < 1)
        return 0;
    const int frames = number * size / repeat;
    if (!Begin(rows, columns, size, number, repeat, frames, comeBack, colors))
        return m_frameCount;
    const int R = m_rows;
    const int C = m_columns;
    const int hr = R / 2;
    const int hc = C / 2;
    for (m_cursor = 0; m_cursor < frames; ++m_cursor) {
        // Only the top-left quadrant is computed, with phase from r + c counted from the corner,
        // so in computed order bands move toward the corners; reversing on direction here, where
        // MakeCircles reverses on !direction, gives both patterns the same motion for the same
        // flag.
        quint8* frame = Slot(m_cursor, frames, direction);
        for (int r = 0; r < hr; ++r) {
            for (int c = 0; c < hc; ++c)
                Put(frame, r * C + c, Band(float(r + c + repeat * m_cursor) / float(size), fade));
            // The right half mirrors the left within the row: column c reads column C - 1 - c. For
            // odd C the middle column reads itself here and is set further down.
            for (int c = hc; c < C; ++c)
                Put(frame, r * C + c, At(frame, r * C + (C - 1 - c)));
        }
        // Bottom rows copy their mirror rows from the top whole; for odd R the middle row copies
        // itself here and is set below.
        for (int r = hr; r < R; ++r)
            std::memcpy(frame + 4 * r * C, frame + 4 * (R - 1 - r) * C, size_t(4) * C);
        // The middle column and row repeat their neighbour (none in a single line).
        if (C % 2 == 1 && hc >= 1)
            for (int r = 0; r < R; ++r)
                Put(frame, r * C + hc, At(frame, r * C + hc - 1));
        if (R % 2 == 1 && hr >= 1)
            std::memcpy(frame + 4 * hr * C, frame + 4 * (hr - 1) * C, size_t(4) * C);
    }
    Finish(comeBack, frames);
    return m_frameCount;
}

int CMatrixPattern::MakeFountain(int rows, int columns, int size, int drops, int repeat, bool,
                                 bool, bool, bool vertical, const std::vector<SColor>& colors)
{
    if (size < 1 || drops < 1 || repeat < 1)
        return 0;
    // Drops travel across the axis of length travel, away from the head line.
    const int travel = vertical ? rows : columns;
    // Enough frames for the last drops to cross and fade: size 3, travel 5, repeat 1 gives (3 +
    // 30) / 1 = 33 frames. Repeat only divides the count; drops still move one cell per frame.
    const int frames = (size + 6 * travel) / repeat;
    if (!Begin(rows, columns, size, drops, repeat, frames, false, colors))
        return m_frameCount;
    EffectRandom::Reseed();
    const int R = m_rows;
    const int C = m_columns;
    // The head line is row 0 when vertical (cell p) and column 0 otherwise (cell p * C);
    // headLength is its number of cells.
    const int headLength = vertical ? C : R;
    auto headCell = [&](int p) { return vertical ? p : p * C; };
    std::vector<SColor> trail(size);
    float a = 1;
    // The weight falls by 1 / size per step: size 4 gives 1, 0.75, 0.5, 0.25 for blending colour 1
    // with colour 0; trail[0] doubles as the drop head.
    for (int i = 0; i < size; ++i) {
        trail[i] = Blend(Color(1), Color(0), a);
        a -= 1.0f / float(size);
    }
    const SColor head = trail[0];
    const SColor background = Color(0);
    std::vector<bool> isHead(headLength);
    for (m_cursor = 0; m_cursor < frames; ++m_cursor) {
        quint8* frame = Slot(m_cursor, frames, false);
        std::fill(isHead.begin(), isHead.end(), false);
        // New drops stop after frame frames - travel - size, leaving time for the last ones to
        // cross and fade; frame 0 always spawns. Several draws can hit the same cell, so a frame
        // may hold fewer heads than drops.
        const bool spawn = m_cursor == 0 || m_cursor < frames - travel - size;
        if (spawn)
            for (int d = 0; d < drops; ++d)
                isHead[EffectRandom::Index(headLength)] = true;
        if (m_cursor == 0) {
            for (int cell = 0; cell < m_cells; ++cell)
                Put(frame, cell, background);
            for (int p = 0; p < headLength; ++p)
                if (isHead[p])
                    Put(frame, headCell(p), head);
            continue;
        }
        const quint8* previous = Slot(m_cursor - 1, frames, false);
        for (int p = 0; p < headLength; ++p) {
            if (isHead[p]) {
                Put(frame, headCell(p), head);
                continue;
            }
            const SColor before = At(previous, headCell(p));
            SColor next = background;
            // A head-line cell that does not spawn again steps one entry down the trail by
            // matching its previous colour; the last entry, or any colour not in the trail,
            // becomes background. If two trail entries are equal, the first match wins.
            for (int j = 0; j + 1 < size; ++j)
                if (before == trail[j]) {
                    next = trail[j + 1];
                    break;
                }
            Put(frame, headCell(p), next);
        }
        // Every other cell copies the previous frame's cell one step back along the travel axis
        // (the row above when vertical, the cell to the left otherwise), so drops and trails move
        // one cell per frame away from the head line.
        for (int r = vertical ? 1 : 0; r < R; ++r)
            for (int c = vertical ? 0 : 1; c < C; ++c) {
                const int from = vertical ? (r - 1) * C + c : r * C + c - 1;
                Put(frame, r * C + c, At(previous, from));
            }
    }
    Finish(false, frames);
    return m_frameCount;
}

int CMatrixPattern::MakeHeadlight(int rows, int columns, float halfAngle, bool direction,
                                  bool fade, bool comeBack, bool,
                                  const std::vector<SColor>& colors)
{
    const int frames = 20;
    Begin(rows, columns, 0, 0, 0, frames, comeBack, colors);
    const float cr = Centre(m_rows);
    const float cc = Centre(m_columns);
    const bool hasCentre = m_rows % 2 == 1 && m_columns % 2 == 1;
    const SColor centre = fade ? Blend(Color(0), Color(1), 0.5f) : Color(1);
    for (m_cursor = 0; m_cursor < frames; ++m_cursor) {
        quint8* frame = Slot(m_cursor, frames, direction);
        // Twenty steps of pi / 20 turn the axis through half a turn; since the beam is tested in
        // both directions along its axis, a frame 20 would equal frame 0 and the sequence loops.
        const float theta = float(m_cursor) * kPi / 20;
        const float ux = std::cos(theta);
        const float uy = std::sin(theta);
        for (int r = 0; r < m_rows; ++r)
            for (int c = 0; c < m_columns; ++c) {
                const int cell = r * m_columns + c;
                // vx points up (centre row minus row) and vy right, matching cos and sin of theta,
                // which starts along vx.
                const float vx = cr - float(r);
                const float vy = float(c) - cc;
                const float d = std::sqrt(vx * vx + vy * vy);
                // Only the exact centre cell has no direction; it exists when both dimensions are
                // odd and gets a fixed colour.
                if (d == 0) {
                    if (hasCentre)
                        Put(frame, cell, centre);
                    continue;
                }
                // Rounding can push an on-axis cosine past 1; acos would give NaN.
                const float dot = std::max(-1.0f, std::min(1.0f, (vx * ux + vy * uy) / d));
                float angle = std::acos(dot);
                // Outside the beam on one side, the cell is tested against the other half of the
                // axis: acos(-dot) is pi minus the first angle.
                if (angle > halfAngle)
                    angle = std::acos(-dot);
                if (angle > halfAngle) {
                    Put(frame, cell, Color(0));
                    continue;
                }
                // f runs from 0 on the axis to 1 at the beam edge; halfAngle is in radians, as
                // acos returns. A zero half angle keeps only cells exactly on the axis, with f =
                // 0.
                const float f = halfAngle > 0 ? angle / halfAngle : 0;
                Put(frame, cell, fade ? Blend(Color(0), Color(1), f) : Color(1));
            }
    }
    Finish(comeBack, frames);
    return m_frameCount;
}

int CMatrixPattern::MakeBorderLines(int rows, int columns, int size, int number, bool direction,
                                    bool, bool comeBack, bool,
                                    const std::vector<SColor>& colors)
{
    if (size < 1 || number < 1)
        return 0;
    // Line i starts at frame size * (number - i), so lines start size frames apart and the last
    // starts at number * size; half the longer side more lets it reach the middle. Example: R = 4,
    // C = 6, size 2, number 2 gives 4 + 3 = 7 frames.
    const int frames = number * size + (qMax(rows, columns) + 1) / 2;
    if (!Begin(rows, columns, size, number, 1, frames, comeBack, colors))
        return m_frameCount;
    const int R = m_rows;
    const int C = m_columns;
    const float cr = Centre(R);
    const float cc = Centre(C);
    for (m_cursor = 0; m_cursor < frames; ++m_cursor) {
        quint8* frame = Slot(m_cursor, frames, !direction);
        for (int cell = 0; cell < m_cells; ++cell)
            Put(frame, cell, Color(0));
        for (int i = 0; i < number; ++i) {
            // p is how far line i has moved in from the border, one cell per frame. Columns p and
            // C - 1 - p take colour 1 and rows p and R - 1 - p colour 2 until p passes the centre;
            // rows are drawn last, so colour 2 wins where they cross.
            const int p = m_cursor - size * (number - i);
            if (p >= 0 && float(p) <= cc)
                for (int r = 0; r < R; ++r) {
                    Put(frame, r * C + p, Color(1));
                    Put(frame, r * C + C - 1 - p, Color(1));
                }
            if (p >= 0 && float(p) <= cr)
                for (int c = 0; c < C; ++c) {
                    Put(frame, p * C + c, Color(2));
                    Put(frame, (R - 1 - p) * C + c, Color(2));
                }
        }
    }
    Finish(comeBack, frames);
    return m_frameCount;
}

int CMatrixPattern::MakeRainbow(int rows, int columns, int size, int number, int repeat,
                                bool direction, bool fade, bool comeBack, bool vertical,
                                const std::vector<SColor>& colors)
{
    if (size < 1 || number < 1 || repeat < 1)
        return 0;
    // At least two frames even when number * size / repeat rounds lower, so Begin always succeeds
    // here.
    const int frames = qMax(2, number * size / repeat);
    Begin(rows, columns, size, number, repeat, frames, comeBack, colors);
    for (m_cursor = 0; m_cursor < frames; ++m_cursor) {
        quint8* frame = Slot(m_cursor, frames, !direction);
        for (int i = 0; i < m_cells; ++i) {
            // Vertical walks the cells column by column: with 3 rows, i = 4 is row 1, column 1.
            // The modulo never sees m_rows = 0, since m_cells is then 0 and the loop does not run.
            const int cell = vertical ? (i % m_rows) * m_columns + i / m_rows : i;
            Put(frame, cell, Band(float(i + repeat * m_cursor) / float(size), fade));
        }
    }
    Finish(comeBack, frames);
    return m_frameCount;
}

int CMatrixPattern::Stripes(bool second, int rows, int columns, int size, int number,
                            int repeat, bool direction, bool fade, bool comeBack, bool vertical,
                            const std::vector<SColor>& colors)
{
    if (size < 1 || number < 1 || repeat < 1)
        return 0;
    // Band2 repeats every 2 * number phases, so Wave 2 needs twice the frames for one full cycle.
    const int frames = (second ? 2 : 1) * number * size / repeat;
    if (!Begin(rows, columns, size, number, repeat, frames, comeBack, colors))
        return m_frameCount;
    const int across = vertical ? m_rows : m_columns;
    std::vector<SColor> stripe(across);
    for (m_cursor = 0; m_cursor < frames; ++m_cursor) {
        quint8* frame = Slot(m_cursor, frames, !direction);
        // One colour per position across the chosen axis, computed once per frame and copied to
        // every cell of that row or column.
        for (int k = 0; k < across; ++k) {
            const float t = float(k + repeat * m_cursor) / float(size);
            stripe[k] = second ? Band2(t, fade) : Band(t, fade);
        }
        for (int r = 0; r < m_rows; ++r)
            for (int c = 0; c < m_columns; ++c)
                Put(frame, r * m_columns + c, stripe[vertical ? r : c]);
    }
    Finish(comeBack, frames);
    return m_frameCount;
}

int CMatrixPattern::MakeWave(int rows, int columns, int size, int number, int repeat,
                             bool direction, bool fade, bool comeBack, bool vertical,
                             const std::vector<SColor>& colors)
{
    return Stripes(false, rows, columns, size, number, repeat, direction, fade, comeBack,
                   vertical, colors);
}

int CMatrixPattern::MakeWave2(int rows, int columns, int size, int number, int repeat,
                              bool direction, bool fade, bool comeBack, bool vertical,
                              const std::vector<SColor>& colors)
{
    return Stripes(true, rows, columns, size, number, repeat, direction, fade, comeBack,
                   vertical, colors);
}

QImage CMatrixPattern::RenderText(int rows, int columns, const QString& text, const QFont& font,
                                  const SColor& textColor, const SColor& backColor, bool tight)
{
    constexpr int kAlign = Qt::AlignLeft | Qt::AlignVCenter;
    QRect bounds;
    {
        // The painter needs a non-empty device just to measure, so the scratch image is at least 1
        // x 1; boundingRect uses the same rectangle and alignment as the final draw.
        QImage scratch(qMax(1, columns), qMax(1, rows), QImage::Format_RGB16);
        QPainter p(&scratch);
        p.setFont(font);
        bounds = p.boundingRect(QRect(0, 0, columns, rows), kAlign, text);
    }
    // The image is never narrower than the matrix; a non-tight one is also never shorter, so the
    // text sits vertically centred in the rows.
    const int width = qMax(columns, bounds.width());
    const int height = tight ? bounds.height() : qMax(rows, bounds.height());
    QImage image(qMax(0, width), qMax(0, height), QImage::Format_RGB16);
    // A zero-sized result comes back null without painting.
    if (image.isNull())
        return image;
    image.fill(QColor(backColor.r, backColor.g, backColor.b));
    QPainter p(&image);
    p.setFont(font);
    p.setPen(QColor(textColor.r, textColor.g, textColor.b));
    p.drawText(QRect(0, 0, width, height), kAlign, text);
    return image;
}

void CMatrixPattern::SampleRow(quint8* frame, int r, const QImage& image, int y, int shift,
                               const SColor& backColor) const
{
    const int C = m_columns;
    // out points at the start of row r, so Put's cell index c addresses column c of that row.
    quint8* out = frame + size_t(r) * C * 4;
    // An empty QImage has height 0, so any y sends the whole row to backColor; MakeText relies on
    // this for rows outside the text.
    if (y < 0 || y >= image.height()) {
        for (int c = 0; c < C; ++c)
            Put(out, c, backColor);
        return;
    }
    // One line pointer per row: the 5-6-5 pixels are widened as the image's
    // own pixel() would, by repeating the top bits.
    const auto* line = reinterpret_cast<const quint16*>(image.constScanLine(y));
    const int width = image.width();
    for (int c = 0; c < C; ++c) {
        const int x = c + shift;
        if (x < 0 || x >= width) {
            Put(out, c, backColor);
            continue;
        }
        const quint16 v = line[x];
        // Each channel is widened to 8 bits by shifting up and refilling the low bits with its top
        // bits: r5 = 31 gives 248 | 7 = 255, r5 = 16 gives 128 | 4 = 132. The white byte is always
        // 0. The scan line is read as 5-6-5 pixels, the format RenderText produces.
        const int r5 = (v >> 11) & 0x1f;
        const int g6 = (v >> 5) & 0x3f;
        const int b5 = v & 0x1f;
        Put(out, c, {quint8((r5 << 3) | (r5 >> 2)), quint8((g6 << 2) | (g6 >> 4)),
                     quint8((b5 << 3) | (b5 >> 2)), 0});
    }
}

int CMatrixPattern::MakeText(int rows, int columns, const QString& text, const QFont& font,
                             int hOffset, int vOffset, int direction, const SColor& textColor,
                             const SColor& backColor)
{
    const int R = qMax(0, rows);
    const int C = qMax(0, columns);
    // An empty matrix still calls Begin, so the buffer and counts from an earlier call are
    // cleared.
    if (R < 1 || C < 1) {
        Begin(R, C, 0, 0, 0, 0, false, {});
        return 0;
    }
    if (direction == 3 || direction == 4) {
        // One word per line; consecutive spaces make empty words.
        const QStringList words = text.split(QLatin1Char(' '));
        std::vector<QImage> lines;
        lines.reserve(size_t(words.size()));
        // Tight rendering keeps each word's own height; the common line pitch is set afterwards.
        for (const QString& word : words)
            lines.push_back(RenderText(R, C, word, font, textColor, backColor, true));
        // For downward scrolling the words are stacked in reverse and the frames stored in
        // reverse, so the first word still enters first.
        if (direction == 4 && lines.size() >= 2)
            std::reverse(lines.begin(), lines.end());
        // Every line is as high as the tallest word: an empty word (no height
        // of its own) keeps its line instead of collapsing the line pitch to
        // nothing, which would leave the whole display on that empty word.
        int h = 0;
        for (const QImage& line : lines)
            h = qMax(h, line.height());
        if (h == 0)     // no word has a height: the line of a blank
            h = RenderText(R, C, QStringLiteral(" "), font, textColor, backColor, true).height();
        for (QImage& line : lines) {
            if (line.height() == h)
                continue;
            // Shorter lines are padded at the bottom with background to height h; the copy is 2
            // bytes per 5-6-5 pixel and keeps the line's width.
            QImage even(qMax(C, line.width()), h, QImage::Format_RGB16);
            even.fill(QColor(backColor.r, backColor.g, backColor.b));
            for (int y = 0; y < line.height(); ++y)
                std::memcpy(even.scanLine(y), line.constScanLine(y), size_t(line.width()) * 2);
            line = std::move(even);
        }
        const int total = h * int(lines.size());
        // Row r of frame k shows line y = k - R + r of the word stack: frame 0 is blank, the text
        // rises in from the bottom row, and the last frame shows only the stack's final pixel row
        // at the top. Example: R = 8 and two words of height 10 give 8 + 20 = 28 frames.
        const int frames = R + total;
        Begin(R, C, 0, 0, 0, frames, false, {});
        for (int k = 0; k < frames; ++k) {
            quint8* frame = Slot(k, frames, direction == 4);
            for (int r = 0; r < R; ++r) {
                const int y = k - R + r;
                // For negative y, y / h truncates toward zero, so j can be 0 while y is still
                // negative; SampleRow then gives background because y - j * h is out of range.
                // Passing -hOffset makes image x = c - hOffset, so a positive offset moves the
                // text right.
                const int j = h > 0 ? y / h : 0;
                if (j < 0 || j >= int(lines.size()))
                    SampleRow(frame, r, QImage(), -1, 0, backColor);
                else
                    SampleRow(frame, r, lines[size_t(j)], y - j * h, -hOffset, backColor);
            }
        }
        Finish(false, frames);
        return frames;
    }

    const QImage image = RenderText(R, C, text, font, textColor, backColor, false);
    if (direction == 1 || direction == 2) {
        // The text enters at the right edge and leaves at the left: at frame 0, image x = c - C is
        // off the image, and at the last frame only column 0 shows the image's last column.
        // Example: C = 10 and a 30-pixel-wide image give 40 frames; direction 2 stores them
        // reversed.
        const int frames = C + image.width();
        Begin(R, C, 0, 0, 0, frames, false, {});
        for (int k = 0; k < frames; ++k) {
            quint8* frame = Slot(k, frames, direction == 2);
            // Row r samples image line r + vOffset, so a positive vOffset moves the text up.
            for (int r = 0; r < R; ++r)
                SampleRow(frame, r, image, r + vOffset, k - C, backColor);
        }
        Finish(false, frames);
        return frames;
    }
    // Direction 0, or any value outside 1 to 4, gives a single still frame.
    Begin(R, C, 0, 0, 0, 1, false, {});
    quint8* frame = Slot(0, 1, false);
    for (int r = 0; r < R; ++r)
        SampleRow(frame, r, image, r + vOffset, -hOffset, backColor);
    Finish(false, 1);
    return 1;
}

/*
 * Generates one-dimensional animations for a strip of count positions into a flat buffer of
 * frames, 4 bytes per position. Each Make entry rejects non-positive sizes with a frame count of
 * 0, calls Begin to replace the colours and zero the buffer, and draws each frame into a Slot, in
 * reverse order for some directions. The frames are then mirrored into a second half by Mirror, or
 * within the frame count in MakeHalfWave. Colour 0 serves as background, and NextColor cycles
 * through the other indices.
 */
#include "MatrixSequence.h"

#include "EffectRandom.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

SColor CMatrixSequence::Blend(const SColor& x, const SColor& y, float f)
{
    // f weights x and 1 - f weights y, each channel truncated: f = 0.25, x.r = 200, y.r = 100
    // gives 50 + 75 = 125.
    const float g = 1 - f;
    return {quint8(int(x.r * f + y.r * g)), quint8(int(x.g * f + y.g * g)),
            quint8(int(x.b * f + y.b * g)), quint8(int(x.w * f + y.w * g))};
}

void CMatrixSequence::Put(quint8* frame, int position, const SColor& c)
{
    quint8* p = frame + 4 * position;
    p[0] = c.r;     // red
    p[1] = c.g;     // green
    p[2] = c.b;     // blue
    p[3] = c.w;     // white
}

void CMatrixSequence::Fill(quint8* frame, int count, const SColor& c)
{
    for (int i = 0; i < count; ++i)
        Put(frame, i, c);
}

SColor CMatrixSequence::GetColor(int f, int position) const
{
    const quint8* p = GetFrame(f) + 4 * position;
    return {p[0], p[1], p[2], p[3]};
}

SColor CMatrixSequence::Color(int i) const
{
    return i >= 0 && i < int(m_colors.size()) ? m_colors[size_t(i)] : SColor{};
}

int CMatrixSequence::NextColor(int c, int number)
{
    // Cycles colour indices while skipping 0: with number 4 the order is 1, 2, 3, 1; with number 2
    // or less it stays at 1.
    const int next = number > 0 ? (c + 1) % number : 0;
    return next < 2 ? 1 : next;
}

SColor CMatrixSequence::Band(int t) const
{
    // Whole phases: the fade weight 1 - (t - floor t) is always 1.
    return Color(t % m_number);
}

void CMatrixSequence::Begin(int count, int size, int number, int repeat, int frames, bool loop,
                            const std::vector<SColor>& colors)
{
    m_colors = colors;
    m_count = count;
    m_size = size;
    m_number = number;
    m_repeat = repeat;
    m_cursor = 0;
    // loop reserves a second half for Mirror; count and frames are not clamped, so callers check
    // them first.
    m_frameCount = loop ? 2 * frames : frames;
    // The buffer keeps its capacity: every control change regenerates.
    m_frames.assign(size_t(m_frameCount) * size_t(m_count) * 4, 0);
}

quint8* CMatrixSequence::Slot(int cursor, int frames, bool reverse)
{
    const int slot = reverse ? frames - 1 - cursor : cursor;
    return m_frames.data() + size_t(slot) * size_t(m_count) * 4;
}

void CMatrixSequence::Mirror(int frames)
{
    const size_t bytes = size_t(m_count) * 4;
    // Slot s of the second half takes slot 2F - 1 - s: with F = 2, slots 2 and 3 take 1 and 0.
    for (int s = frames; s < 2 * frames; ++s)
        std::memcpy(m_frames.data() + size_t(s) * bytes,
                    m_frames.data() + size_t(2 * frames - 1 - s) * bytes, bytes);
}

int CMatrixSequence::MakeRainbow(int count, int size, int number, int repeat, bool direction,
                                 bool, bool loop, bool, const std::vector<SColor>& colors)
{
    if (count < 1 || size < 1 || number < 1 || repeat < 1)
        return m_frameCount = 0;
    const int frames = std::max(2, size * number / repeat);
    Begin(count, size, number, repeat, frames, loop, colors);
    for (m_cursor = 0; m_cursor < frames; ++m_cursor) {
        quint8* frame = Slot(m_cursor, frames, !direction);
        // Integer phase, so no fading: size 3 changes colour every 3 positions, with the pattern
        // moving repeat positions per frame.
        for (int i = 0; i < count; ++i)
            Put(frame, i, Band((i + repeat * m_cursor) / size));
    }
    if (loop)
        Mirror(frames);
    return m_frameCount;
}

int CMatrixSequence::MakeWave(int count, int size, int repeat, bool direction, bool fade,
                              bool loop, bool cont, const std::vector<SColor>& colors)
{
    // With fade, a size below 3, including 0 or less, becomes 2 and then passes the check below.
    if (fade && size < 3)
        size = 2;
    if (count < 1 || size < 1 || repeat < 1)
        return m_frameCount = 0;
    // cont wraps the block around the strip, so count / repeat frames bring it back to the start;
    // otherwise size extra positions let it run off the end. Example: count 10, size 3, repeat 1
    // gives 13 frames.
    const int frames = std::max(2, (count + (cont ? 0 : size)) / repeat);
    Begin(count, size, 2, repeat, frames, loop, colors);
    const SColor back = Color(0);
    const SColor lit = Color(1);
    const int half = size / 2;
    // Weight 0 is the block's colour, 1 the background's.
    auto shade = [&](int distance) {
        if (!fade)
            return lit;
        // Integer division makes f only 0 or 1: cells closer than half to the middle get the lit
        // colour, the rest the background. Example: size 4, half 2, distances -2, -1, 0, 1 give f
        // = 1, 0, 0, 0.
        const int f = half > 0 ? std::min(1, std::abs(distance) / half) : 0;
        return Blend(back, lit, float(f));
    };
    for (m_cursor = 0; m_cursor < frames; ++m_cursor) {
        quint8* frame = Slot(m_cursor, frames, direction);
        Fill(frame, count, back);
        const int p = repeat * m_cursor;
        if (cont) {
            const int middle = (2 * p + size) / 2;
            for (int j = p; j < p + size; ++j) {
                // The block starts at p and wraps modulo count.
                int at = j % count;
                if (at < 0)
                    at += count;
                Put(frame, at, shade(j - middle));
            }
        } else {
            // Without cont the block ends at p, covering p - size to p - 1 clipped to the strip,
            // so it slides in from position 0.
            const int middle = (2 * p - size) / 2;
            for (int j = std::max(0, p - size); j < std::min(count, p); ++j)
                Put(frame, j, shade(j - middle));
        }
    }
    if (loop)
        Mirror(frames);
    return m_frameCount;
}

int CMatrixSequence::MakeHalfWave(int count, int size, int number, int repeat, bool, bool, bool,
                                  bool, const std::vector<SColor>& colors)
{
    if (count < 1 || size < 1 || number < 1 || repeat < 1)
        return m_frameCount = 0;
    // The run grows from the middle outward, and the remaining frames replay those in reverse.
    // Example: count 10, repeat 1 gives 9 frames, h = 5, mid = 5; frames 0 to 4 are drawn and 5 to
    // 8 copy 3, 2, 1, 0.
    const int frames = std::max(2, std::max(1, count - 1) / repeat);
    const int h = (count + 1) / 2;
    const int mid = count / 2;
    Begin(count, size, number, repeat, frames, false, colors);
    int computed = 0;
    for (m_cursor = 0; repeat * m_cursor < h && m_cursor < frames; ++m_cursor) {
        quint8* frame = Slot(m_cursor, frames, false);
        Fill(frame, count, Color(0));
        // The run reaches k = repeat * cursor, or h - 1 on the last drawn frame.
        const int last = repeat * (m_cursor + 1) >= h ? h - 1 : repeat * m_cursor;
        int a = 1;
        int b = NextColor(1, number);
        for (int k = 0; k <= last; ++k) {
            const int j = k % size;
            if (k > 0 && j == 0) {
                // Colours change every size cells, with a and b advancing through NextColor.
                a = NextColor(a, number);
                b = NextColor(a, number);
            }
            // Whole steps of j / size: the block's first colour throughout.
            const SColor c = Blend(Color(a), Color(b), float(1 - j / size));
            const int pos = mid + k;
            if (pos < count)
                Put(frame, pos, c);
            int mirror = -1;
            // Left mirror of pos: with even count 6 (mid 3), pos 3 maps to 2 and pos 5 to 0; with
            // odd count 5 (mid 2), pos 2 maps to itself and pos 4 to 0, skipped on frame 0.
            if (count % 2 == 0)
                mirror = 2 * mid - 1 - pos;
            else if (m_cursor != 0)
                mirror = 2 * mid - pos;
            if (mirror >= 0 && mirror < count)
                Put(frame, mirror, c);
        }
        ++computed;
    }
    const size_t bytes = size_t(count) * 4;
    // Each undrawn slot copies slot frames - 1 - s, so the run shrinks back.
    for (int s = computed; s < frames; ++s)
        std::memcpy(Slot(s, frames, false), Slot(frames - 1 - s, frames, false), bytes);
    return m_frameCount;
}

int CMatrixSequence::MakeRandom(int count, int size, int number, bool, bool, bool, bool,
                                const std::vector<SColor>& colors)
{
    if (count < 1 || size < 1 || number < 1)
        return m_frameCount = 0;
    constexpr int kFrames = 40;
    Begin(count, size, number, 1, kFrames, false, colors);
    EffectRandom::Reseed();
    std::vector<bool> marked(static_cast<size_t>(count));
    int c = 1;
    for (m_cursor = 0; m_cursor < kFrames; ++m_cursor) {
        quint8* frame = Slot(m_cursor, kFrames, false);
        Fill(frame, count, Color(0));
        std::fill(marked.begin(), marked.end(), false);
        for (int n = 0; n < size; ++n) {
            const double r = double(EffectRandom::Next()) / EffectRandom::kMax;
            // The clamp keeps r = 1 within the strip.
            int idx = std::min(int(r * count), count - 1);
            // A taken cell moves the drop to the next free one, wrapping; after count probes the
            // search stops, so when size exceeds count some cells are painted again.
            for (int probe = 0; probe < count && marked[size_t(idx)]; ++probe)
                idx = (idx + 1) % count;
            Put(frame, idx, Color(c));
            marked[size_t(idx)] = true;
            // c carries across frames, so colours keep cycling from one frame to the next.
            c = NextColor(c, number);
        }
    }
    return m_frameCount;
}

int CMatrixSequence::MakeWagons(int count, int size, int block, int cycle, int repeat, bool,
                                bool, bool, bool, const std::vector<SColor>& colors)
{
    if (count < 1 || size < 1 || block < 1 || cycle < 1 || repeat < 1)
        return m_frameCount = 0;
    // Begin is given loop true and Mirror always runs, so wagons always go out and back over 2 *
    // frames frames.
    const int frames = std::max(2, block / repeat);
    Begin(count, size, cycle, repeat, frames, true, colors);
    for (m_cursor = 0; m_cursor < frames; ++m_cursor) {
        quint8* frame = Slot(m_cursor, frames, false);
        Fill(frame, count, Color(0));
        const int p = repeat * m_cursor;
        // Each pair of blocks holds a lit run of size cells starting at p % block in the first
        // block, mirrored into the second across their shared edge. Example: block 5, size 2, p =
        // 1 lights cells 1 and 2, mirrored to 8 and 7; the next pair starts at 10 with cells 11
        // and 12 in the next colour.
        int pos = p % block;
        int base = 0;
        int c = 1;
        while (pos < count) {
            const int len = std::min({size, count - pos, block});
            for (int i = pos; i < pos + len; ++i)
                Put(frame, i, Color(c));
            base += block;
            if (base >= count)
                break;
            // The next block mirrors this one.
            for (int k = 0; k < block && base + k < count; ++k)
                std::memcpy(frame + 4 * (base + k), frame + 4 * (base - 1 - k), 4);
            base += block;
            // Each pair takes the next colour through NextColor over cycle colours.
            c = NextColor(c, cycle);
            pos = base + p % block;
        }
    }
    Mirror(frames);
    return m_frameCount;
}

// The frames of the three-colour ("Sequencer") effect: its targets taken as
// one line of N positions, each frame one colour per position. The generator
// calls one of the five mode entries and copies frame f, position i into
// target i, step f; the sequence knows no fixtures, steps or times.
#pragma once

#include "Effect.h"

#include <QtGlobal>
#include <vector>

class CMatrixSequence
{
public:
    // Each entry returns the frame count (at least 2, or 0 for a count,
    // size, number or repeat below 1: nothing to generate). colours[0] is the
    // background of every mode but the rainbow.
    int MakeRainbow(int count, int size, int number, int repeat, bool direction, bool fade,
                    bool loop, bool cont, const std::vector<SColor>& colors);
    int MakeWave(int count, int size, int repeat, bool direction, bool fade, bool loop, bool cont,
                 const std::vector<SColor>& colors);
    int MakeHalfWave(int count, int size, int number, int repeat, bool direction, bool fade,
                     bool loop, bool cont, const std::vector<SColor>& colors);
    int MakeRandom(int count, int size, int number, bool direction, bool fade, bool loop,
                   bool cont, const std::vector<SColor>& colors);
    int MakeWagons(int count, int size, int block, int cycle, int repeat, bool direction,
                   bool fade, bool loop, bool cont, const std::vector<SColor>& colors);

    int GetFrameCount() const { return m_frameCount; }
    int GetCount() const { return m_count; }
    // Frame f: count positions of 4 bytes (red, green, blue, white).
    const quint8* GetFrame(int f) const { return m_frames.data() + size_t(f) * m_count * 4; }
    SColor GetColor(int f, int position) const;

private:
    // Replaces the colours, frees the old frames and makes `frames` (twice as
    // many with loop) zero-filled ones.
    void Begin(int count, int size, int number, int repeat, int frames, bool loop,
               const std::vector<SColor>& colors);
    // Loop: the second half plays the first backwards.
    void Mirror(int frames);
    quint8* Slot(int cursor, int frames, bool reverse);
    SColor Color(int i) const;
    // Colour of the band at phase t (whole positions per band already divided out).
    SColor Band(int t) const;
    static SColor Blend(const SColor& x, const SColor& y, float f);
    static void Put(quint8* frame, int position, const SColor& c);
    static void Fill(quint8* frame, int count, const SColor& c);
    // The next colour index of a cycle that skips the background.
    static int NextColor(int c, int number);

    std::vector<quint8> m_frames;   // frame count x count x 4 bytes
    int m_cursor = 0;
    int m_frameCount = 0;
    int m_count = 0;
    int m_size = 0;
    int m_number = 0;
    int m_repeat = 0;
    std::vector<SColor> m_colors;
};

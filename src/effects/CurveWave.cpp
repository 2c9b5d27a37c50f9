/*
 * Fills a caller-supplied 200-sample table with one of four wave shapes, scaled to 0 .. 65535.
 * Generate tells each shape routine whether the ratio differs from the last one it produced.
 * Sinus, square and triangle then search for a ratio that loops and write it back through the
 * reference. Generate keeps that raised value, so a later call with it skips the search, and a
 * change of shape clears it. Clamp and LevelShift give every shape the same output range and
 * offset.
 */
#include "CurveWave.h"

#include <cmath>
#include <cstring>

namespace {

constexpr double kTwoPi = 6.283185307179586;

} // namespace

void CurveWave::Generate(int shape, int amplitude, int phase, int offset, float& ratio)
{
    if (!m_samples)
        return;
    // A new shape forgets the last ratio, so the search runs again even if the ratio has not
    // changed.
    if (shape != m_lastShape) {
        m_lastShape = shape;
        m_lastRatio = 0;
    }
    const bool ratioChanged = ratio != m_lastRatio;
    switch (shape) {
    case 0: Sinus(amplitude, phase, offset, ratio, ratioChanged); break;
    case 1: SquareOrTriangle(false, amplitude, phase, offset, ratio, ratioChanged); break;
    case 2: SquareOrTriangle(true, amplitude, phase, offset, ratio, ratioChanged); break;
    case 3: Pulse(amplitude, phase, offset, ratio); break;
    default:
        std::memset(m_samples, m_minimum & 0xFF, kSamples * sizeof(quint32));
        break;
    }
    m_lastRatio = ratio;
}

// Anything under 1, negatives included, becomes 0, and anything at or over m_maximum becomes
// m_maximum; with scale 1 and minimum 0 the rest is truncated, so 1234.9 gives 1234.
quint32 CurveWave::Clamp(float v) const
{
    if (v < 1)
        return 0;
    if (v >= float(m_maximum))
        return quint32(m_maximum);
    return quint32(int(v * m_scale) + m_minimum);
}

// Offset 0 .. 255 becomes -50 .. +50 percent of the full range: offset 127 gives 49 percent, a
// shift of -655.35, and offset 255 gives +32767.5.
float CurveWave::LevelShift(int offset) const
{
    const int offsetPercent = int(float(offset) * m_offsetScale);
    return float(offsetPercent - 50) * (m_centre * 2 / 100);
}

void CurveWave::Sinus(int amplitude, int phase, int offset, float& ratio, bool ratioChanged)
{
    // Amplitude 255 gives 50 percent, so amp equals m_centre and the swing is 0 .. 65535; ratio 5
    // turns one cycle across the 200 samples.
    const int amplitudePercent = int(float(amplitude) * m_amplitudeScale);
    const float amp = float(amplitudePercent) * 0.02f * m_centre;
    const float base = float(int(LevelShift(offset) + m_centre));
    const float ph = float(phase) * 0.2f;
    auto omega = [](float r) { return float(double(r * 0.2f) * kTwoPi / kSamples); };
    auto value = [&](int i, float w) { return int(std::sin(float(i) * w + ph) * amp + base); };
    float w = omega(ratio);
    if (ratioChanged) {
        // Raise the ratio until the last sample meets the first: a seamless loop.
        // The bound only guards against a float that stops moving.
        const int first = value(0, w);
        for (int n = 0; n < 10000000 && value(kSamples - 1, w) != first; ++n) {
            ratio += 0.00001f;
            w = omega(ratio);
        }
    }
    for (int i = 0; i < kSamples; ++i)
        m_samples[i] = Clamp(float(value(i, w)));
}

void CurveWave::SquareOrTriangle(bool triangle, int amplitude, int phase, int offset,
                                 float& ratio, bool ratioChanged)
{
    const int amplitudePercent = int(float(amplitude) * m_amplitudeScale);
    const int high = int(float(amplitudePercent) / 100 * 131070);
    const int low = int(LevelShift(offset));
    // A ratio past 800 would leave no sample per half wave.
    auto halfOf = [](float r) { return qMax(1, int(kSamples / (r * 0.25f))); };
    int half = halfOf(ratio);
    if (ratioChanged) {
        // Ratio 5 gives a half of 160 samples; the ratio climbs through 6 and 7 to 8, where the
        // half is 100 and 2 × 100 divides 200.
        while (kSamples % (2 * half) != 0) {
            ratio += 1.0f;
            half = halfOf(ratio);
        }
    }
    // The first 2 × phase samples are computed and dropped, which shifts the wave left.
    const int delay = 2 * phase;
    int level = 0;
    float slope = float(high) / float(half);
    int segmentStart = 0;
    int nextTurn = half;
    float segmentBase = float(low);
    int previous = low;
    for (int i = 0; i < delay + kSamples; ++i) {
        int v;
        if (triangle) {
            if (i == nextTurn) {
                segmentStart = i;
                nextTurn += half;
                slope = -slope;
                segmentBase = float(previous);
            }
            v = int(float(i - segmentStart) * slope + segmentBase);
            previous = v;
        } else {
            if (i > 0 && i % half == 0)
                level = level ? 0 : high;
            v = low + level;
        }
        if (i >= delay)
            m_samples[i - delay] = Clamp(float(v));
    }
}

void CurveWave::Pulse(int amplitude, int phase, int offset, float ratio)
{
    // amplitude / 2 is integer division: 255 gives 127, 24 percent, 786.42 per envelope unit.
    const float amp = float(int(float(amplitude / 2) * m_amplitudeScale)) * 0.001f * m_centre;
    const float base = float(int(LevelShift(offset) + m_centre));
    const float ph = float(phase) * 0.2f;
    const float w = float(double(ratio * 0.4f) * kTwoPi / kSamples);
    // The envelope rises by 0.5 to 50 at sample 100 and falls back to 0.5 at sample 199; ratio ×
    // 0.4 doubles the sinus frequency, and the ratio is never raised.
    float envelope = 0;
    float step = 0.5f;
    for (int i = 0; i < kSamples; ++i) {
        m_samples[i] = Clamp(float(int(std::sin(float(i) * w + ph) * (envelope * amp) + base)));
        envelope += step;
        if (i == kSamples / 2 - 1)
            step = -0.5f;
    }
}

// One period table of a curve effect: 200 samples 0 .. 65535 of a sine,
// square, triangle or pulse. The generator aims it at the sample buffer of
// the curve it renders; the curve editor draws the same buffer. Sinus, square
// and triangle raise the ratio until the table loops without a seam.
#pragma once

#include <QtGlobal>

class CurveWave
{
public:
    static constexpr int kSamples = 200;

    // The 200-sample buffer the next Generate fills (not owned).
    void SetSamples(quint32* samples) { m_samples = samples; }
    // shape 0 Sinus, 1 Square, 2 Triangle, 3 Pulse; ratio may be raised.
    void Generate(int shape, int amplitude, int phase, int offset, float& ratio);

private:
    void Sinus(int amplitude, int phase, int offset, float& ratio, bool ratioChanged);
    void SquareOrTriangle(bool triangle, int amplitude, int phase, int offset, float& ratio,
                          bool ratioChanged);
    void Pulse(int amplitude, int phase, int offset, float ratio);
    quint32 Clamp(float v) const;
    float LevelShift(int offset) const;

    int m_minimum = 0;
    int m_maximum = 65535;
    int m_lastShape = 0;
    float m_scale = 1.0f;
    float m_lastRatio = 0;
    float m_centre = 32767.5f;
    float m_amplitudeScale = 50.0f / 255.0f;
    float m_offsetScale = 100.0f / 255.0f;
    quint32* m_samples = nullptr;
};

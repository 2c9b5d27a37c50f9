#include "CurveWave.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>

namespace {

struct Wave
{
    std::array<quint32, 200> samples{};
    CurveWave wave;
    Wave() { wave.SetSamples(samples.data()); }
    float Run(int shape, float ratio, int amplitude = 255, int phase = 0, int offset = 127)
    {
        wave.Generate(shape, amplitude, phase, offset, ratio);
        return ratio;
    }
};

} // namespace

TEST(CurveWaveTest, SinusWithDefaultsLoopsWithoutASeam)
{
    Wave w;
    const float ratio = w.Run(0, 5.0f);
    EXPECT_EQ(w.samples[0], 32112u);
    EXPECT_EQ(w.samples[199], 32112u);
    EXPECT_NEAR(ratio, 1000.0f / 199.0f, 0.001f);
    // The lower half of the default wave is clipped at 0.
    EXPECT_EQ(*std::min_element(w.samples.begin(), w.samples.end()), 0u);
    EXPECT_GT(*std::max_element(w.samples.begin(), w.samples.end()), 64000u);

    // The same ratio again is no change: it is kept as it is.
    EXPECT_EQ(w.Run(0, ratio), ratio);
}

TEST(CurveWaveTest, SquareAndTriangleRaiseTheRatioToWholeWaves)
{
    Wave square;
    EXPECT_EQ(square.Run(1, 5.0f), 8.0f);
    for (int i = 0; i < 200; ++i)
        EXPECT_EQ(square.samples[i], i < 100 ? 0u : 64880u) << i;

    Wave triangle;
    EXPECT_EQ(triangle.Run(2, 5.0f), 8.0f);
    EXPECT_EQ(triangle.samples[0], 0u);
    EXPECT_TRUE(std::is_sorted(triangle.samples.begin() + 1, triangle.samples.begin() + 100));
    EXPECT_TRUE(std::is_sorted(triangle.samples.rbegin(), triangle.samples.rbegin() + 100));
    EXPECT_GT(triangle.samples[99], 63000u);
}

TEST(CurveWaveTest, PhaseShiftsTheSquare)
{
    Wave w;
    // Phase 10 skips the first 20 samples of the wave (ratio 8: halves of 100).
    w.Run(1, 8.0f, 255, 10);
    for (int i = 0; i < 200; ++i)
        EXPECT_EQ(w.samples[i], i >= 80 && i < 180 ? 64880u : 0u) << i;
}

TEST(CurveWaveTest, PulseSwellsAndFadesAndKeepsItsRatio)
{
    Wave w;
    EXPECT_EQ(w.Run(3, 5.0f), 5.0f);
    EXPECT_EQ(w.samples[0], 32112u);        // no swing yet
    int peak = 0;
    for (int i = 0; i < 200; ++i)
        peak = std::max(peak, std::abs(int(w.samples[i]) - 32112));
    EXPECT_GT(peak, 500);
    EXPECT_LT(std::abs(int(w.samples[199]) - 32112), 50);   // faded out
}

TEST(CurveWaveTest, OffsetAndShapeEdges)
{
    Wave high;
    high.Run(0, 5.0f, 255, 0, 255);
    EXPECT_EQ(*std::max_element(high.samples.begin(), high.samples.end()), 65535u);

    Wave unknown;
    unknown.samples.fill(77);
    unknown.Run(4, 5.0f);
    for (quint32 s : unknown.samples)
        ASSERT_EQ(s, 0u);
}

TEST(CurveWaveTest, AChangedShapeAdjustsTheRatioAgain)
{
    Wave w;
    EXPECT_EQ(w.Run(1, 5.0f), 8.0f);
    // Same ratio as the last one, but a new shape: the sine seam is searched.
    EXPECT_NE(w.Run(0, 8.0f), 8.0f);
}

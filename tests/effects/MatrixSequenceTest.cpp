#include "MatrixSequence.h"

#include "FixedSeed.h"

#include <gtest/gtest.h>

namespace {

// Colours told apart by red alone: colour k is (10 k, 0, 0, k).
std::vector<SColor> Palette(int n = 10)
{
    std::vector<SColor> colors;
    for (int k = 0; k < n; ++k)
        colors.push_back({quint8(10 * k), 0, 0, quint8(k)});
    return colors;
}

// The palette index of each position of frame f (-1 for a colour off the palette).
std::vector<int> Indices(const CMatrixSequence& s, int f)
{
    std::vector<int> out;
    for (int i = 0; i < s.GetCount(); ++i) {
        const SColor c = s.GetColor(f, i);
        out.push_back(c.r == 10 * c.w && c.g == 0 && c.b == 0 ? c.w : -1);
    }
    return out;
}

using V = std::vector<int>;

} // namespace

TEST(MatrixSequenceTest, RainbowBandsMoveOnePositionPerFrame)
{
    CMatrixSequence s;
    // Forward (direction on): frame f shows colours[(i + f) / 2 mod 3].
    ASSERT_EQ(s.MakeRainbow(6, 2, 3, 1, true, true, false, false, Palette()), 6);
    for (int f = 0; f < 6; ++f)
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(Indices(s, f)[size_t(i)], (i + f) / 2 % 3) << f << "," << i;
    // Direction off fills the slots backwards; loop appends the way back.
    CMatrixSequence r;
    ASSERT_EQ(r.MakeRainbow(6, 2, 3, 1, false, false, true, false, Palette()), 12);
    for (int f = 0; f < 6; ++f) {
        EXPECT_EQ(Indices(r, f), Indices(s, 5 - f)) << f;
        EXPECT_EQ(Indices(r, 6 + f), Indices(r, 5 - f)) << f;
    }
    EXPECT_EQ(s.MakeRainbow(6, 1, 1, 4, true, false, false, false, Palette()), 2) << "at least 2";
}

TEST(MatrixSequenceTest, WaveBlockTravels)
{
    CMatrixSequence s;
    // Continue off, size 3, repeat 2, N 10: F = 13 / 2 = 6; direction off is forward.
    ASSERT_EQ(s.MakeWave(10, 3, 2, false, false, false, false, Palette()), 6);
    EXPECT_EQ(Indices(s, 0), V(10, 0));
    EXPECT_EQ(Indices(s, 1), (V{1, 1, 0, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(Indices(s, 4), (V{0, 0, 0, 0, 0, 1, 1, 1, 0, 0}));
    // Direction on reverses the slots.
    CMatrixSequence r;
    r.MakeWave(10, 3, 2, true, false, false, false, Palette());
    EXPECT_EQ(Indices(r, 1), Indices(s, 4));
    // Continue on wraps round the end: F = 10 / 2 = 5, block at p .. p + 2.
    ASSERT_EQ(s.MakeWave(10, 3, 2, false, false, false, true, Palette()), 5);
    EXPECT_EQ(Indices(s, 4), (V{1, 0, 0, 0, 0, 0, 0, 0, 1, 1}));
}

TEST(MatrixSequenceTest, WaveFadeShadesTheBlockEnds)
{
    CMatrixSequence s;
    // Fade with size 1 works as size 2: F = (8 + 2) / 1 = 10.
    ASSERT_EQ(s.MakeWave(8, 1, 1, false, true, false, false, Palette()), 10);
    ASSERT_EQ(s.MakeWave(8, 0, 1, false, true, false, false, Palette()), 10);
    // Size 4 continue on, p = 0: middle 2, weights |j - 2| / 2 = 1, 0, 0, 0.
    s.MakeWave(8, 4, 1, false, true, false, true, Palette());
    EXPECT_EQ(Indices(s, 0), (V{0, 1, 1, 1, 0, 0, 0, 0}));
    // The frame list with loop is the way there and back.
    ASSERT_EQ(s.MakeWave(8, 4, 1, false, true, true, true, Palette()), 16);
    EXPECT_EQ(Indices(s, 8), Indices(s, 7));
    EXPECT_EQ(Indices(s, 15), Indices(s, 0));
}

TEST(MatrixSequenceTest, HalfWaveGrowsFromTheMiddle)
{
    CMatrixSequence s;
    // 7 positions, repeat 1: mid 3, h 4, F 6; blocks of size 2 paint 1, then 2.
    ASSERT_EQ(s.MakeHalfWave(7, 2, 3, 1, false, false, false, false, Palette()), 6);
    EXPECT_EQ(Indices(s, 0), (V{0, 0, 0, 1, 0, 0, 0}));
    EXPECT_EQ(Indices(s, 1), (V{0, 0, 1, 1, 1, 0, 0}));
    EXPECT_EQ(Indices(s, 2), (V{0, 2, 1, 1, 1, 2, 0}));
    EXPECT_EQ(Indices(s, 3), (V{2, 2, 1, 1, 1, 2, 2}));
    EXPECT_EQ(Indices(s, 4), Indices(s, 1));
    EXPECT_EQ(Indices(s, 5), Indices(s, 0));
    // Even count: position mid and its mirror mid - 1 from the first frame.
    s.MakeHalfWave(6, 1, 2, 1, false, false, false, false, Palette());
    EXPECT_EQ(Indices(s, 0), (V{0, 0, 1, 1, 0, 0}));
    EXPECT_EQ(Indices(s, 2), (V{1, 1, 1, 1, 1, 1})) << "number 2 keeps colour 1";
}

TEST(MatrixSequenceTest, RandomLightsSizePositionsPerFrame)
{
    FixedSeed seed(123);
    CMatrixSequence s;
    ASSERT_EQ(s.MakeRandom(10, 3, 4, false, false, false, false, Palette()), 40);
    for (int f = 0; f < 40; ++f) {
        const V idx = Indices(s, f);
        EXPECT_EQ(std::count_if(idx.begin(), idx.end(), [](int k) { return k != 0; }), 3) << f;
    }
    // Colours 1, 2, 3 cycle across the frames, never the background.
    const V first = Indices(s, 0);
    V lit;
    for (int k : first)
        if (k)
            lit.push_back(k);
    std::sort(lit.begin(), lit.end());
    EXPECT_EQ(lit, (V{1, 2, 3}));
    // Size at or above the count lights every position.
    for (int size : {10, 15}) {
        s.MakeRandom(10, size, 3, false, false, false, false, Palette());
        for (int f = 0; f < 40; ++f)
            for (int k : Indices(s, f))
                EXPECT_NE(k, 0) << size << " frame " << f;
    }
}

TEST(MatrixSequenceTest, RandomRepeatsForOneSeed)
{
    CMatrixSequence a, b;
    {
        FixedSeed seed(7);
        a.MakeRandom(12, 2, 3, false, false, false, false, Palette());
    }
    {
        FixedSeed seed(7);
        b.MakeRandom(12, 2, 3, false, false, false, false, Palette());
    }
    for (int f = 0; f < 40; ++f)
        EXPECT_EQ(Indices(a, f), Indices(b, f)) << f;
}

TEST(MatrixSequenceTest, WagonsMirrorBlocks)
{
    CMatrixSequence s;
    // 12 positions, number 2: block 3; size 2, repeat 1: F = 3, 6 frames.
    ASSERT_EQ(s.MakeWagons(12, 2, 3, 2, 1, false, false, false, false, Palette()), 6);
    EXPECT_EQ(Indices(s, 0), (V{1, 1, 0, 0, 1, 1, 1, 1, 0, 0, 1, 1}));
    EXPECT_EQ(Indices(s, 1), (V{0, 1, 1, 1, 1, 0, 0, 1, 1, 1, 1, 0}));
    EXPECT_EQ(Indices(s, 3), Indices(s, 2));
    EXPECT_EQ(Indices(s, 5), Indices(s, 0));
    // Number 3 cycles colours 1 and 2 over the wagon pairs.
    s.MakeWagons(12, 1, 2, 3, 1, false, false, false, false, Palette());
    EXPECT_EQ(Indices(s, 0), (V{1, 0, 0, 1, 2, 0, 0, 2, 1, 0, 0, 1}));
}

TEST(MatrixSequenceTest, NothingBelowOne)
{
    CMatrixSequence s;
    EXPECT_EQ(s.MakeRainbow(0, 2, 3, 1, false, false, false, false, Palette()), 0);
    EXPECT_EQ(s.MakeRainbow(5, 0, 3, 1, false, false, false, false, Palette()), 0);
    EXPECT_EQ(s.MakeWave(5, 2, 0, false, false, false, false, Palette()), 0);
    EXPECT_EQ(s.MakeHalfWave(5, 1, 0, 1, false, false, false, false, Palette()), 0);
    EXPECT_EQ(s.MakeRandom(5, 0, 2, false, false, false, false, Palette()), 0);
    EXPECT_EQ(s.MakeWagons(5, 1, 0, 2, 1, false, false, false, false, Palette()), 0);
    EXPECT_EQ(s.GetFrameCount(), 0);
    // A short palette reads black past its end rather than beyond it.
    ASSERT_EQ(s.MakeRainbow(4, 1, 5, 1, true, false, false, false, Palette(2)), 5);
    EXPECT_EQ(s.GetColor(0, 3).r, 0);
}

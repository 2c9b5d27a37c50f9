/*
 * Checks CMatrixPattern, whose Make calls fill a series of frames of rows × columns cells with
 * colours from a list and return the frame count, 0 when there is nothing to show. GetCell(frame,
 * row, column) reads a cell back, and each Make call replaces the frames of the call before. Cells
 * left unlit take the list's first colour. Fountain drops are random, and FixedSeed pins the seed
 * so that runs repeat.
 */
#include "MatrixPattern.h"

#include "EffectRandom.h"
#include "FixedSeed.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

const SColor kBlack{0, 0, 0, 0};
const SColor kRed{255, 0, 0, 0};
const SColor kGreen{0, 255, 0, 0};
const SColor kBlue{0, 0, 255, 0};
// Black comes first, so it is the colour unlit cells are expected to take.
const std::vector<SColor> kColors{kBlack, kRed, kGreen, kBlue};

// True when rows a and b of frame f match in every column; SameColumn does the same for two
// columns.
bool SameRow(const CMatrixPattern& p, int f, int a, int b)
{
    for (int c = 0; c < p.GetColumns(); ++c)
        if (p.GetCell(f, a, c) != p.GetCell(f, b, c))
            return false;
    return true;
}

bool SameColumn(const CMatrixPattern& p, int f, int a, int b)
{
    for (int r = 0; r < p.GetRows(); ++r)
        if (p.GetCell(f, r, a) != p.GetCell(f, r, b))
            return false;
    return true;
}


} // namespace

TEST(MatrixPatternTest, BorderLinesMeetInTheMiddle)
{
    CMatrixPattern p;
    // Direction on: frame f is cursor f.
    ASSERT_EQ(p.MakeBorderLines(8, 8, 2, 3, true, false, false, false, kColors), 10);
    // Cursor 2: only the last line, columns 0 and 7 under rows 0 and 7.
    for (int r = 0; r < 8; ++r)
        for (int c = 0; c < 8; ++c) {
            // Where a lit row and a lit column cross the row colour is expected, so the cell shows
            // green.
            const bool row = r == 0 || r == 7;
            const bool column = c == 0 || c == 7;
            EXPECT_EQ(p.GetCell(2, r, c), row ? kGreen : column ? kRed : kBlack) << r << "," << c;
        }
    // Cursor 9: the first line stands in columns and rows 3 and 4.
    for (int r = 0; r < 8; ++r)
        for (int c = 0; c < 8; ++c) {
            const bool row = r == 3 || r == 4;
            const bool column = c == 3 || c == 4;
            EXPECT_EQ(p.GetCell(9, r, c), row ? kGreen : column ? kRed : kBlack) << r << "," << c;
        }
    // Direction off plays the same frames backwards.
    ASSERT_EQ(p.MakeBorderLines(8, 8, 2, 3, false, false, false, false, kColors), 10);
    // With direction off, frame f is cursor 9 − f: frame 0 shows the rows and columns 3 and 4 that
    // direction on shows at frame 9.
    EXPECT_EQ(p.GetCell(0, 3, 0), kGreen);
    EXPECT_EQ(p.GetCell(0, 0, 3), kRed);
}

TEST(MatrixPatternTest, RhombusMiddleLinesRepeatTheirNeighbour)
{
    CMatrixPattern p;
    // A 5-row, 6-column rhombus with 4 frames: rows 2 and 3 repeat row 1, row 4 repeats row 0, and
    // column 5 repeats column 0.
    const int frames = p.MakeRhombus(5, 6, 1, 4, 1, false, false, false, false, kColors);
    ASSERT_EQ(frames, 4);
    for (int f = 0; f < frames; ++f) {
        EXPECT_TRUE(SameRow(p, f, 2, 1)) << f;
        EXPECT_TRUE(SameRow(p, f, 3, 1)) << f;
        EXPECT_TRUE(SameRow(p, f, 4, 0)) << f;
        EXPECT_TRUE(SameColumn(p, f, 5, 0)) << f;
    }
    ASSERT_EQ(p.MakeRhombus(6, 5, 1, 4, 1, false, false, false, false, kColors), 4);
    for (int f = 0; f < 4; ++f)
        EXPECT_TRUE(SameColumn(p, f, 2, 1)) << f;
    // A single row has no quadrant: no fault, cells stay zero.
    EXPECT_EQ(p.MakeRhombus(1, 1, 1, 4, 1, false, false, false, false, kColors), 4);
}

TEST(MatrixPatternTest, ComeBackPlaysTheFramesBackwards)
{
    CMatrixPattern p;
    // Come-back doubles the 4 forward frames to 8, and frame s ≥ 4 mirrors frame 7 − s, e.g. frame
    // 4 equals frame 3.
    ASSERT_EQ(p.MakeWave(1, 5, 1, 4, 1, true, false, true, false, kColors), 8);
    for (int s = 4; s < 8; ++s)
        for (int c = 0; c < 5; ++c)
            EXPECT_EQ(p.GetCell(s, 0, c), p.GetCell(7 - s, 0, c)) << s;
    // Wave: column c at cursor f shows colour (c + f) mod number.
    for (int f = 0; f < 4; ++f)
        for (int c = 0; c < 5; ++c)
            EXPECT_EQ(p.GetCell(f, 0, c), kColors[(c + f) % 4]);
}

// Each count is taken when the table is built, so only the return values are compared; come-back
// doubles a count, as with circles 6 → 12 and headlight 20 → 40.
TEST(MatrixPatternTest, FrameCountsOfEveryKind)
{
    CMatrixPattern p;
    struct Case { const char* what; int frames; int expected; };
    const Case cases[] = {
        {"circles 3 x 4 / 2", p.MakeCircles(4, 4, 4, 3, 2, false, true, false, false, kColors), 6},
        {"circles come-back", p.MakeCircles(4, 4, 4, 3, 2, false, true, true, false, kColors), 12},
        {"rhombus", p.MakeRhombus(4, 4, 2, 3, 1, false, true, false, false, kColors), 6},
        {"fountain (2 + 6 x 8) / 2", p.MakeFountain(3, 8, 2, 1, 2, false, false, false, false, kColors), 25},
        {"fountain vertical", p.MakeFountain(3, 8, 2, 1, 2, false, false, false, true, kColors), 10},
        {"headlight", p.MakeHeadlight(4, 4, 0.5f, false, false, false, false, kColors), 20},
        {"headlight come-back", p.MakeHeadlight(4, 4, 0.5f, false, false, true, false, kColors), 40},
        {"border lines 3 x 2 + 4", p.MakeBorderLines(7, 8, 2, 3, false, false, false, false, kColors), 10},
        {"rainbow at least 2", p.MakeRainbow(2, 2, 1, 1, 5, false, false, false, false, kColors), 2},
        {"wave 2 x 3", p.MakeWave(2, 2, 3, 2, 1, false, false, false, false, kColors), 6},
        {"wave 2 doubles", p.MakeWave2(2, 2, 3, 2, 1, false, false, false, false, kColors), 12},
        {"wave below one frame", p.MakeWave(2, 2, 1, 1, 3, false, false, true, false, kColors), 0},
        {"size 0 is nothing", p.MakeCircles(2, 2, 0, 1, 1, false, false, false, false, kColors), 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.frames, c.expected) << c.what;
}

TEST(MatrixPatternTest, WaveRepeatsAfterTheLastFrame)
{
    CMatrixPattern p;
    // Frame 0 repeats after 6 columns, so a seventh cursor step would bring back frame 0; that is
    // why 6 frames are enough.
    ASSERT_EQ(p.MakeWave(1, 12, 3, 2, 1, true, true, false, false, kColors), 6);
    // One more cursor step after the last frame would be the first again:
    // frame f column c equals frame 0 column c + f.
    for (int f = 0; f < 6; ++f)
        for (int c = 0; c + f < 12; ++c)
            EXPECT_EQ(p.GetCell(f, 0, c), p.GetCell(0, 0, c + f)) << f << "," << c;
    EXPECT_EQ(p.GetCell(0, 0, 6), p.GetCell(0, 0, 0));
}

TEST(MatrixPatternTest, Wave2SeparatesStripesWithTheFirstColour)
{
    CMatrixPattern p;
    ASSERT_EQ(p.MakeWave2(1, 6, 1, 3, 1, true, false, false, false, kColors), 6);
    // Colours 0, 1 and 2 each fill one column, and each is followed by a column of colour 0.
    const std::vector<SColor> expected{kBlack, kBlack, kRed, kBlack, kGreen, kBlack};
    for (int c = 0; c < 6; ++c)
        EXPECT_EQ(p.GetCell(0, 0, c), expected[c]) << c;
}

TEST(MatrixPatternTest, CirclesAreSymmetricAboutTheMiddle)
{
    CMatrixPattern p;
    const int frames = p.MakeCircles(4, 4, 2, 3, 1, false, true, false, false, kColors);
    for (int f = 0; f < frames; ++f)
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 4; ++c) {
                EXPECT_EQ(p.GetCell(f, r, c), p.GetCell(f, 3 - r, c));
                EXPECT_EQ(p.GetCell(f, r, c), p.GetCell(f, r, 3 - c));
                // A square pattern is expected to match itself mirrored top to bottom, left to
                // right, and across the diagonal.
                EXPECT_EQ(p.GetCell(f, r, c), p.GetCell(f, c, r));
            }
}

TEST(MatrixPatternTest, HeadlightCentreAndBeam)
{
    CMatrixPattern p;
    p.MakeHeadlight(5, 5, 0.3f, false, false, false, false, kColors);
    EXPECT_EQ(p.GetCell(0, 2, 2), kRed);
    // Cursor 0 points up and down the middle column.
    for (int r = 0; r < 5; ++r) {
        EXPECT_EQ(p.GetCell(0, r, 2), kRed) << r;
        EXPECT_EQ(p.GetCell(0, r, 0), kBlack) << r;
    }
    // With the fifth flag set the centre drops to 127, while cells on the axis keep full red.
    p.MakeHeadlight(5, 5, 0.3f, false, true, false, false, kColors);
    EXPECT_EQ(p.GetCell(0, 2, 2), (SColor{127, 0, 0, 0}));
    EXPECT_EQ(p.GetCell(0, 0, 2), kRed);    // on the axis: full colour

    p.MakeHeadlight(4, 4, 0.5f, false, false, false, false, kColors);
    // In a 4 × 4 pattern each cell matches the cell opposite it through the centre, in every
    // frame.
    for (int f = 0; f < 20; ++f)
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 4; ++c)
                EXPECT_EQ(p.GetCell(f, r, c), p.GetCell(f, 3 - r, 3 - c));
}

TEST(MatrixPatternTest, HeadlightKeepsOnAxisCellsLit)
{
    // Here the rounded cosine of an on-axis corner cell comes out past 1.
    CMatrixPattern p;
    p.MakeHeadlight(28, 54, 0.05f, false, false, false, false, kColors);
    const int cursor = 7;
    // The beam angle for cursor 7 is 7π/20. The corners lie on the beam because 26.5 / 13.5 ≈
    // 1.963 ≈ tan(63°).
    const float theta = cursor * 3.14159265358979f / 20;
    for (int r = 0; r < 28; ++r)
        for (int c = 0; c < 54; ++c) {
            // The offsets are measured from the centre between the middle cells, vx upwards from
            // row 13.5 and vy rightwards from column 26.5.
            const float vx = 13.5f - r, vy = c - 26.5f;
            // The clamp keeps acos defined when rounding pushes the cosine past ±1.
            const double angle = std::acos(std::max(-1.0, std::min(1.0,
                (double(vx) * std::cos(theta) + double(vy) * std::sin(theta)) /
                std::sqrt(double(vx) * vx + double(vy) * vy))));
            if (angle < 1e-4 || angle > 3.14159 - 1e-4) {
                EXPECT_EQ(p.GetCell(cursor, r, c), kRed) << r << "," << c;
            }
        }
    EXPECT_EQ(p.GetCell(cursor, 0, 53), kRed);
    EXPECT_EQ(p.GetCell(cursor, 27, 0), kRed);
}

TEST(MatrixPatternTest, FountainDropsLeaveTheMatrixByTheLastFrame)
{
    // The same seed for the whole loop, so both orientations draw the same random sequence.
    FixedSeed seed(42);
    for (bool vertical : {false, true}) {
        CMatrixPattern p;
        // Few rows, many columns: the drops travel across the columns.
        const int rows = vertical ? 10 : 2;
        const int columns = vertical ? 2 : 10;
        const int frames = p.MakeFountain(rows, columns, 3, 1, 1, false, false, false, vertical,
                                          kColors);
        // Both orientations give 63 frames, and every cell of the last frame is back to black.
        ASSERT_EQ(frames, 63);
        bool anyDrop = false;
        for (int f = 0; f < frames; ++f)
            for (int r = 0; r < rows; ++r)
                for (int c = 0; c < columns; ++c)
                    anyDrop = anyDrop || p.GetCell(f, r, c) != kBlack;
        EXPECT_TRUE(anyDrop);
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < columns; ++c)
                EXPECT_EQ(p.GetCell(frames - 1, r, c), kBlack) << vertical << " " << r << "," << c;
    }
}

TEST(MatrixPatternTest, FountainTrailAndSeed)
{
    // Both patterns read the same fixed seed, so their frames must match cell for cell.
    FixedSeed seed(5);
    CMatrixPattern a, b;
    const int frames = a.MakeFountain(6, 6, 1, 2, 1, false, false, false, false, kColors);
    b.MakeFountain(6, 6, 1, 2, 1, false, false, false, false, kColors);
    for (int f = 0; f < frames; ++f)
        for (int r = 0; r < 6; ++r)
            for (int c = 0; c < 6; ++c) {
                ASSERT_EQ(a.GetCell(f, r, c), b.GetCell(f, r, c));
                const SColor cell = a.GetCell(f, r, c);
                ASSERT_TRUE(cell == kBlack || cell == kRed);
                // Size 1: a drop moves one column a frame and leaves no trail.
                if (c > 0 && f > 0) {
                    ASSERT_EQ(cell, a.GetCell(f - 1, r, c - 1));
                }
            }
}

/*
 * Tests the line and matrix preview widgets against hand-written step tables. A rig binds a
 * gradient effect with the wanted number of steps to the generator, then overwrites the output
 * tables directly, so each expected colour is known exactly. Tick advances the preview by elapsed
 * milliseconds and cross-fades between the current and next step. It paints one cell per target
 * into the preview's picture and, for targets with a fixture, writes the mixed colour into the
 * show's computed levels in that fixture's own channel types. Start and Stop decide whether ticks
 * do anything, and the layout tests check how cell size and drawing rectangle follow the widget
 * size.
 */
#include "MatrixPreviewWnd.h"
#include "TrichroPreviewWnd.h"

#include "ChannelTypes.h"
#include "Effect.h"
#include "EffectGenerator.h"
#include "Fixture.h"
#include "TestShow.h"

#include <gtest/gtest.h>

namespace {

using CT = TestChannel;

// A generator bound to a record with `steps` steps over the given targets;
// the tests then write the output tables they want to see.
struct PreviewRig
{
    // Targets are assigned before Bind, so the generated tables have one entry per target.
    PreviewRig(std::vector<CFixture*> fixtures, std::vector<int> subs, int steps, bool white = false)
    {
        const int n = int(fixtures.size());
        generator.SetTargetCount(n);
        generator.SetTargets(std::move(fixtures), std::move(subs));
        Bind(steps, white);
    }
    // Builds a gradient with one blank colour per step at evenly spaced positions from 0 to 1, or
    // a single one at 0, so regeneration yields exactly `steps` steps. Calling it again rebinds
    // the generator and replaces anything Put wrote.
    void Bind(int steps, bool white)
    {
        auto* g = new CGradientEffect(generator.GetTargetCount(), false, white, false, 40 * steps * 10);
        g->m_mode = 1;
        g->m_colors.clear();
        g->m_positions.clear();
        for (int s = 0; s < steps; ++s) {
            g->m_colors.push_back({});
            g->m_positions.push_back(steps > 1 ? double(s) / (steps - 1) : 0.0);
        }
        EXPECT_TRUE(generator.SetEffect(g, EffectGenerator::kModeColor));
        EXPECT_TRUE(generator.Regenerate());
        EXPECT_EQ(generator.GetStepCount(), steps);
    }
    // Writes the output tables the previews read, bypassing regeneration; the next Regenerate
    // overwrites them. Target and step must be in range.
    void Put(int target, int step, SColor c)
    {
        CEffectTarget& t = *generator.GetColorTargets()[size_t(target)];
        t.m_red[size_t(step)] = c.r;
        t.m_green[size_t(step)] = c.g;
        t.m_blue[size_t(step)] = c.b;
        t.m_white[size_t(step)] = c.w;
    }
    EffectGenerator generator;
};

// Samples the middle of a cell in the picture, away from its edges; row 0 suits a line preview.
QRgb CellPixel(const CTrichroPreviewWnd& w, int column, int row = 0)
{
    const int half = w.GetCellSize() / 2;
    return w.GetPicture().pixel(column * w.GetCellSize() + half, row * w.GetCellSize() + half);
}

// Computed level of one channel in one universe.
int Level(TestShow& show, int universe, int channel)
{
    return show.project.m_computedLevels[size_t(universe)][size_t(channel)];
}

} // namespace

TEST(TrichroPreviewWndTest, CrossFadesStepsIntoCellsAndFixtures)
{
    TestShow show;
    CProfile* rgb = show.AddProfile({ChannelType::Red, ChannelType::Green, ChannelType::Blue});
    CFixture* a = show.PatchSelected(rgb, 0, 0, 1);
    // The second fixture sits on universe 1 at channel 10.
    CFixture* b = show.PatchSelected(rgb, 1, 10, 2);
    PreviewRig rig({a, b}, {0, 0}, 2);
    rig.Put(0, 0, {200, 0, 100, 0});
    rig.Put(0, 1, {0, 200, 0, 0});
    rig.Put(1, 0, {10, 20, 30, 0});
    rig.Put(1, 1, {110, 120, 130, 0});
    CTrichroPreviewWnd w(&rig.generator, false);
    w.show();
    w.resize(80, 20);
    w.Start(true);

    struct Case { int elapsed; int current; int next; QRgb a; QRgb b; };
    // Ticks add up to 0, 10, 30, 40 and 80 ms, which the cases fit with a 40 ms step. At t = 0.25
    // red is 200 × 0.75 + 0 × 0.25 = 150 and blue 100 × 0.75 = 75. At 40 ms the preview moves to
    // step 1 and shows it unmixed; at 80 ms it is back on step 0.
    for (const Case& c : {Case{0, 0, 1, qRgb(200, 0, 100), qRgb(10, 20, 30)},
                          Case{10, 0, 1, qRgb(150, 50, 75), qRgb(35, 45, 55)},   // t = 0.25
                          Case{20, 0, 1, qRgb(50, 150, 25), qRgb(85, 95, 105)},  // t = 0.75
                          Case{10, 1, 0, qRgb(0, 200, 0), qRgb(110, 120, 130)},  // step change
                          Case{40, 0, 1, qRgb(200, 0, 100), qRgb(10, 20, 30)}}) {
        w.Tick(c.elapsed);
        EXPECT_EQ(w.GetCurrent(), c.current) << c.elapsed;
        EXPECT_EQ(w.GetNext(), c.next) << c.elapsed;
        EXPECT_EQ(CellPixel(w, 0), c.a) << c.elapsed;
        EXPECT_EQ(CellPixel(w, 1), c.b) << c.elapsed;
        EXPECT_EQ(Level(show, 0, 0), qRed(c.a));
        EXPECT_EQ(Level(show, 0, 1), qGreen(c.a));
        EXPECT_EQ(Level(show, 0, 2), qBlue(c.a));
        EXPECT_EQ(Level(show, 1, 10), qRed(c.b));
        EXPECT_EQ(Level(show, 1, 12), qBlue(c.b));
    }
}

TEST(TrichroPreviewWndTest, LiveOutputFollowsTheFixtureKind)
{
    TestShow show;
    CProfile* cmy = show.AddProfile({ChannelType::Cyan, ChannelType::Magenta, ChannelType::Yellow});
    CProfile* rgbw = show.AddProfile({ChannelType::Red, ChannelType::Green, ChannelType::Blue,
                                      ChannelType::White});
    CT dimmerChannel(ChannelType::Dimmer);
    dimmerChannel.dimmerStart = 0;
    CProfile* dimmer = show.AddProfile({dimmerChannel});
    CFixture* c = show.PatchSelected(cmy, 0, 0, 1);
    CFixture* w = show.PatchSelected(rgbw, 0, 10, 2);
    CFixture* d = show.PatchSelected(dimmer, 0, 20, 3);
    {
        // The rig builds white tables, so the RGBW fixture can take its white channel.
        PreviewRig rig({c, w}, {0, 0}, 1, true);
        rig.Put(0, 0, {200, 100, 0, 77});
        rig.Put(1, 0, {1, 2, 3, 44});
        CTrichroPreviewWnd preview(&rig.generator, false);
        preview.Start(true);
        preview.Tick(25);
        EXPECT_EQ(Level(show, 0, 0), 55) << "cyan = 255 - red";
        EXPECT_EQ(Level(show, 0, 1), 155);
        EXPECT_EQ(Level(show, 0, 2), 255);
        EXPECT_EQ(Level(show, 0, 10), 1);
        EXPECT_EQ(Level(show, 0, 13), 44) << "white from the white table";
    }
    {
        PreviewRig rig({d, w}, {0, 0}, 1);
        rig.Put(0, 0, {30, 60, 91, 0});
        rig.Put(1, 0, {90, 90, 90, 0});
        // The first block left levels behind; clearing them gives the zero check below its
        // meaning.
        show.project.m_computedLevels[0].fill(0);
        // Built with true, this preview drives the dimmer fixture with (30 + 60 + 91) / 3 = 60,
        // truncated.
        CTrichroPreviewWnd preview(&rig.generator, true);
        preview.Start(true);
        preview.Tick(25);
        EXPECT_EQ(Level(show, 0, 20), 60) << "dimmer = (r + g + b) / 3";
        EXPECT_EQ(Level(show, 0, 10), 0) << "an RGB fixture has no dimmer to take it";
    }
}

TEST(TrichroPreviewWndTest, WritesOnlyColouredCellsInsideTheUniverses)
{
    TestShow show(1);
    CProfile* rgb = show.AddProfile({ChannelType::Red, ChannelType::Green, ChannelType::Blue});
    CFixture* edge = show.PatchSelected(rgb, 0, 510, 1);    // blue would be channel 512
    CFixture* plain = show.PatchSelected(rgb, 0, 0, 2);
    // A null fixture with cell -1 still gets a drawn cell but writes no levels.
    PreviewRig rig({edge, plain, nullptr}, {0, 3, -1}, 1);
    for (int t = 0; t < 3; ++t)
        rig.Put(t, 0, {9, 9, 9, 0});
    CTrichroPreviewWnd w(&rig.generator, false);
    w.Start(true);
    w.Tick(25);
    // Red and green land at 510 and 511; blue, past the universe, is left out.
    EXPECT_EQ(Level(show, 0, 510), 9);
    EXPECT_EQ(Level(show, 0, 511), 9);
    EXPECT_EQ(Level(show, 0, 0), 0) << "cell 3 of a one-cell fixture is not coloured";
    EXPECT_EQ(CellPixel(w, 2), qRgb(9, 9, 9)) << "an empty cell is still drawn";
}

TEST(TrichroPreviewWndTest, OneStepStandsStill)
{
    // With one step, current and next are both 0 and the cell never changes.
    PreviewRig rig({nullptr, nullptr}, {0, 0}, 1);
    rig.Put(0, 0, {1, 2, 3, 0});
    CTrichroPreviewWnd w(&rig.generator, false);
    w.Start(true);
    for (int i = 0; i < 5; ++i) {
        w.Tick(25);
        EXPECT_EQ(w.GetCurrent(), 0);
        EXPECT_EQ(w.GetNext(), 0);
        EXPECT_EQ(CellPixel(w, 0), qRgb(1, 2, 3));
    }
}

TEST(TrichroPreviewWndTest, StartWithoutResetRestartsOnlyWhenAStepIsGone)
{
    PreviewRig rig({nullptr}, {0}, 3);
    CTrichroPreviewWnd w(&rig.generator, false);
    w.Start(true);
    // 40 ms moves the preview one step on.
    w.Tick(40);
    ASSERT_EQ(w.GetCurrent(), 1);
    ASSERT_EQ(w.GetNext(), 2);

    w.Start(true);
    EXPECT_EQ(w.GetCurrent(), 1) << "a running preview ignores Start";
    w.Stop();
    EXPECT_FALSE(w.IsRunning());
    w.Start(false);
    EXPECT_EQ(w.GetCurrent(), 1) << "steps still there: carry on";

    // Two steps now: current 1 exists, next 2 does not.
    w.Stop();
    rig.Bind(2, false);
    w.Start(false);
    // Start(false) keeps the position only while both indices still exist; here it falls back to 0
    // and 1.
    EXPECT_EQ(w.GetCurrent(), 0);
    EXPECT_EQ(w.GetNext(), 1);
    // 10 ms is under a step, so the preview stays on 0.
    w.Tick(10);
    EXPECT_EQ(w.GetCurrent(), 0);
}

TEST(TrichroPreviewWndTest, StoppedOrEmptyPreviewDoesNothing)
{
    TestShow show;
    CProfile* rgb = show.AddProfile({ChannelType::Red, ChannelType::Green, ChannelType::Blue});
    CFixture* f = show.PatchSelected(rgb, 0, 0, 1);
    PreviewRig rig({f}, {0}, 2);
    rig.Put(0, 0, {50, 50, 50, 0});
    CTrichroPreviewWnd w(&rig.generator, false);
    // Before Start a tick moves nothing and writes no levels, and the picture keeps the stopped
    // grey 60,60,60.
    w.Tick(100);
    EXPECT_EQ(w.GetCurrent(), 0) << "not started";
    EXPECT_EQ(Level(show, 0, 0), 0);
    EXPECT_EQ(CellPixel(w, 0), qRgb(60, 60, 60));

    // With no steps, even a started preview writes nothing.
    rig.generator.Clear();
    w.Start(true);
    w.Tick(100);
    EXPECT_EQ(Level(show, 0, 0), 0) << "no steps";
}

TEST(TrichroPreviewWndTest, LineLayout)
{
    PreviewRig rig(std::vector<CFixture*>(8, nullptr), std::vector<int>(8, 0), 1);
    CTrichroPreviewWnd w(&rig.generator, false);
    // The minimum width is 8 cells of 4, and the height is fixed at 20.
    EXPECT_EQ(w.minimumWidth(), 32);
    EXPECT_EQ(w.minimumHeight(), 20);
    w.show();
    EXPECT_EQ(w.maximumHeight(), 20);
    struct Case { int width; int cell; QRect rect; };
    // Cell size is the largest that fits both width / 8 and the height of 20, never below 4, and
    // the row is centred. 100 gives 12 (96 wide at x 2, y 4). 400 is capped at 20 (160 wide at x
    // 120). 10 is clamped up to the 32 minimum, giving cell 4 at x 0, y 8.
    for (const Case& c : {Case{100, 12, {2, 4, 96, 12}}, Case{400, 20, {120, 0, 160, 20}},
                          Case{10, 4, {0, 8, 32, 4}}}) {
        w.resize(c.width, 20);
        EXPECT_EQ(w.GetCellSize(), c.cell) << c.width;
        EXPECT_EQ(w.GetDrawRect(), c.rect) << c.width;
        EXPECT_EQ(w.GetPicture().size(), c.rect.size()) << c.width;
    }
}

TEST(TrichroPreviewWndTest, MatrixLayout)
{
    // 300 targets as 10 rows by 30 columns; the minimum size is 30 × 4 by 10 × 4.
    PreviewRig rig(std::vector<CFixture*>(300, nullptr), std::vector<int>(300, -1), 1);
    rig.generator.SetMatrixSize(10, 30);
    CMatrixPreviewWnd w(&rig.generator, false);
    EXPECT_EQ(w.minimumSize(), QSize(120, 40));
    w.show();
    struct Case { QSize size; int cell; QRect rect; };
    // 200×100: min(200/30, 100/10) = 6, a 180×60 grid at (10, 20). 300×300: min(10, 30) = 10,
    // 300×100 at (0, 100). 50×20 is clamped to the 120×40 minimum, giving cell 4.
    for (const Case& c : {Case{{200, 100}, 6, {10, 20, 180, 60}}, Case{{300, 300}, 10, {0, 100, 300, 100}},
                          Case{{50, 20}, 4, {0, 0, 120, 40}}}) {
        w.resize(c.size);
        EXPECT_EQ(w.GetCellSize(), c.cell) << c.size.width();
        EXPECT_EQ(w.GetDrawRect(), c.rect) << c.size.width();
    }
}

TEST(TrichroPreviewWndTest, MatrixCellsAreRowMajor)
{
    PreviewRig rig(std::vector<CFixture*>(6, nullptr), std::vector<int>(6, -1), 1);
    rig.generator.SetMatrixSize(2, 3);
    // Target r × 3 + c belongs at row r, column c, and its red is 40 times that index.
    for (int i = 0; i < 6; ++i)
        rig.Put(i, 0, {quint8(i * 40), 0, 0, 0});
    CMatrixPreviewWnd w(&rig.generator, false);
    w.show();
    w.resize(60, 40);
    w.Start(true);
    w.Tick(25);
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 3; ++c)
            EXPECT_EQ(qRed(CellPixel(w, c, r)), (r * 3 + c) * 40) << r << "," << c;
}

// A tick may come before the widget was ever laid out, and a grid may be
// larger than the widget or empty: nothing is drawn outside the picture.
TEST(TrichroPreviewWndTest, TickBeforeLayoutAndOnOddGrids)
{
    PreviewRig rig(std::vector<CFixture*>(6, nullptr), std::vector<int>(6, -1), 2);
    rig.Put(5, 0, {7, 7, 7, 0});
    rig.generator.SetMatrixSize(2, 3);
    CMatrixPreviewWnd matrix(&rig.generator, false);
    matrix.Start(true);
    // Even unshown, a tick gives the picture a cell of at least 1 and a 3 by 2 grid, with target 5
    // at column 2, row 1.
    matrix.Tick(0);
    const int cell = matrix.GetCellSize();
    EXPECT_GE(cell, 1);
    EXPECT_EQ(matrix.GetPicture().size(), QSize(3 * cell, 2 * cell));
    EXPECT_EQ(CellPixel(matrix, 2, 1), qRgb(7, 7, 7));

    CTrichroPreviewWnd line(&rig.generator, false);
    line.Start(true);
    line.Tick(0);
    // A line preview lays the six targets out in a single row.
    EXPECT_EQ(line.GetPicture().size(), QSize(6 * line.GetCellSize(), line.GetCellSize()));
    line.show();
    line.resize(3, 3);
    line.Tick(1);
    EXPECT_TRUE(line.rect().contains(line.GetDrawRect())) << "kept to the minimum size";

    // A 0 by 0 grid still gets a cell size of at least 1 and an empty draw rect.
    rig.generator.SetMatrixSize(0, 0);
    CMatrixPreviewWnd empty(&rig.generator, false);
    empty.show();
    empty.resize(50, 50);
    empty.Start(true);
    empty.Tick(25);
    EXPECT_GE(empty.GetCellSize(), 1);
    EXPECT_TRUE(empty.GetDrawRect().isEmpty());
}

TEST(TrichroPreviewWndTest, ShowsCellsInABlackFrame)
{
    PreviewRig rig({nullptr, nullptr}, {0, 0}, 1);
    rig.Put(0, 0, {255, 0, 0, 0});
    rig.Put(1, 0, {0, 0, 255, 0});
    CTrichroPreviewWnd w(&rig.generator, false);
    w.show();
    w.resize(44, 20);
    w.Start(true);
    w.Tick(25);
    const QImage shot = w.grab().toImage();
    const QRect r = w.GetDrawRect();
    // Two cells of 20 in 44 pixels, centred at x 2. The outermost columns of the rect are black
    // frame, and the cell middles carry the colours.
    EXPECT_EQ(r, QRect(2, 0, 40, 20));
    EXPECT_EQ(shot.pixel(r.left(), 10), qRgb(0, 0, 0));
    EXPECT_EQ(shot.pixel(r.right(), 10), qRgb(0, 0, 0));
    EXPECT_EQ(shot.pixel(r.left() + 10, 10), qRgb(255, 0, 0));
    EXPECT_EQ(shot.pixel(r.left() + 30, 10), qRgb(0, 0, 255));
    // Once stopped, the widget paints grey, even after a resize.
    w.Stop();
    w.resize(46, 20);
    EXPECT_EQ(w.grab().toImage().pixel(23, 10), qRgb(60, 60, 60)) << "stopped: grey";
}

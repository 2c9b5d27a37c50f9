// The fixture symbol: its layout from the profile's beams, and the colours
// the fixture's levels give it, read back from an image.
#include "ViewTestSupport.h"

#include "FixturePainter.h"

#include <gtest/gtest.h>

using namespace view_test;

namespace {

const QColor kPlain(138, 168, 228);

// Paints only the colour fills onto a white 20 by 20 image at the origin and zoom 1, then reads
// the centre pixel. With the 20 by 20 symbols used here, that pixel lies inside the first beam.
QColor PixelOf(FixturePainter& painter, int level = -1, const QList<bool>& selection = {})
{
    const QImage image = Painted(QSize(20, 20), [&](QPainter& p) {
        painter.PaintColors(p, QPoint(0, 0), 1.0, selection, level);
    });
    return image.pixelColor(10, 10);
}

} // namespace

TEST(FixturePainterTest, BeamLayoutFollowsTheProfile)
{
    TestShow show;
    FixturePainter none;
    // With no profile, Init gives one beam filling the symbol. QRect's bottom-right corner is
    // inclusive, so (0,0) to (19,19) is the whole 20-pixel square.
    none.Init(0, 5, nullptr, 20, 20);
    EXPECT_EQ(none.GetBeamCount(), 1);
    EXPECT_EQ(none.m_symbolRect, QRect(QPoint(0, 0), QPoint(19, 19)));
    EXPECT_EQ(none.GetBeamRects(), QList<QRect>{QRect(QPoint(0, 0), QPoint(19, 19))});

    // A profile with only a dimmer channel and no beam positions still lays out as one
    // symbol-sized rectangle.
    CProfile* empty = show.AddProfile({ChannelType::Dimmer});
    FixturePainter plain;
    plain.Init(empty->m_shapeType, 1, empty, 20, 20);
    EXPECT_EQ(plain.m_symbolRect, QRect(QPoint(0, 0), QPoint(19, 19)));

    // Beam cells at x 0, 1 and 2, the third half a cell down. At 20 pixels a cell, the symbol is 3
    // × 20 = 60 wide and 20 + 0.5 × 20 = 30 high, and the third beam starts at (40, 10).
    CProfile* bar = BeamsProfile(show, {{0, 0}, {1, 0}, {2, 0.5}});
    FixturePainter painter;
    painter.Init(bar->m_shapeType, 1, bar, 20, 20);
    EXPECT_EQ(painter.GetBeamCount(), 3);
    EXPECT_EQ(painter.m_symbolRect, QRect(0, 0, 60, 30));
    EXPECT_EQ(painter.GetBeamRects()[2], QRect(40, 10, 20, 20));
    EXPECT_EQ(painter.m_colors, QList<QColor>({kPlain, kPlain, kPlain}));

    // A new profile replaces the layout rather than adding to it.
    painter.SetProfile(empty);
    // The beam count and the colour list both drop back to one.
    EXPECT_EQ(painter.GetBeamCount(), 1);
    EXPECT_EQ(painter.m_colors.size(), 1);
}

// Each case patches one fixture at its address, writes the case's levels into computed-level row 0
// from that address on, and reads the centre pixel of the colour fill. For red at half dimmer, red
// 255 through a dimmer at 128 gives 128. For CMY each component is 255 minus its filter's level,
// so full cyan removes red and leaves (0, 255, 255).
TEST(FixturePainterTest, ColoursComeFromTheComputedLevels)
{
    struct Case
    {
        const char* what;
        QList<TestChannel> channels;
        QList<int> levels;
        QColor expected;
        // Passed to PaintColors; in the two cases that set 50, every component doubled (100 to
        // 200, 40 to 80) and capped at 255.
        int level = -1;
        // Slot of the first channel. At 510, only two levels are given, and the case names place
        // the third channel past the universe's end.
        int address = 10;
    };
    // A dimmer whose range starts at 0; in the cases, level 128 through it alone gives grey 128.
    TestChannel dimmer(ChannelType::Dimmer);
    dimmer.dimmerStart = 0;
    // A dimmer whose range is the single value 200: level 200 gives full white, and 100 falls
    // outside it and gives black.
    TestChannel single(ChannelType::Dimmer);
    single.dimmerStart = 200;
    single.dimmerEnd = 200;
    const QList<TestChannel> rgb{ChannelType::Red, ChannelType::Green, ChannelType::Blue};
    const QList<TestChannel> cmy{ChannelType::Cyan, ChannelType::Magenta, ChannelType::Yellow};
    const Case cases[] = {
        {"red at half dimmer", {ChannelType::Red, ChannelType::Green, ChannelType::Blue, dimmer}, {255, 0, 0, 128},
         QColor(128, 0, 0)},
        {"RGB alone", rgb, {10, 200, 30}, QColor(10, 200, 30)},
        {"CMY at 0 lets all light through", cmy, {0, 0, 0}, QColor(255, 255, 255)},
        {"CMY full cyan", cmy, {255, 0, 0}, QColor(0, 255, 255)},
        {"dimmer alone is grey", {dimmer}, {128}, QColor(128, 128, 128)},
        {"single-value dimmer range is full", {single}, {200}, QColor(255, 255, 255)},
        {"level outside every dimmer preset", {single}, {100}, QColor(0, 0, 0)},
        {"neither colour nor dimmer is black", {ChannelType::Shutter}, {255}, QColor(0, 0, 0)},
        {"a colour wheel never colours", {ChannelType::ColorWheel}, {90}, QColor(0, 0, 0)},
        {"effect intensity brightens", rgb, {100, 40, 0}, QColor(200, 80, 0), 50},
        // Brightened past full, a component stays at full.
        {"brightened past 255 stays at 255", rgb, {200, 100, 0}, QColor(255, 200, 0), 50},
        {"a blue past the universe's end reads 0", rgb, {10, 20}, QColor(10, 20, 0), -1, 510},
        {"CMY with its yellow past the end lets all blue through", cmy, {255, 0}, QColor(0, 255, 255), -1, 510},
    };
    for (const Case& c : cases) {
        TestShow show;
        CProfile* profile = show.AddProfile(c.channels);
        CFixture* fixture = show.Patch(profile, 0, c.address, 1);
        // Row 0 is indexed with size_t, so the int address plus offset is cast first.
        for (int i = 0; i < c.levels.size(); ++i)
            show.project.m_computedLevels[0][size_t(c.address + i)] = quint8(c.levels[i]);
        FixturePainter painter;
        painter.Init(profile->m_shapeType, 1, profile, 20, 20);
        // Init takes no fixture, so one is assigned afterwards; without it nothing is drawn, as
        // the next test shows.
        painter.m_fixture = fixture;
        EXPECT_EQ(PixelOf(painter, c.level), c.expected) << c.what;
    }
}

TEST(FixturePainterTest, NothingIsDrawnWithoutAFixture)
{
    TestShow show;
    FixturePainter painter;
    // With no fixture, PaintColors and PaintPicture both leave the white background under the
    // symbol.
    painter.Init(0, 3, nullptr, 20, 20);
    EXPECT_EQ(PixelOf(painter), QColor(Qt::white));
    const QImage picture = Painted(QSize(20, 20), [&](QPainter& p) {
        painter.PaintPicture(p, QPoint(0, 0), 1.0, {true});
    });
    EXPECT_EQ(picture.pixelColor(10, 10), QColor(Qt::white));
}

TEST(FixturePainterTest, PerBeamColoursAndSelectedPicturesPaintTheirOwnBeams)
{
    TestShow show;
    // Two dimmer channels, each tied to its own beam through its one-byte beams list, both ranges
    // starting at 0.
    QList<TestChannel> channels;
    for (int beam = 0; beam < 2; ++beam) {
        TestChannel dimmer(ChannelType::Dimmer);
        dimmer.beams = QByteArray(1, char(beam));
        dimmer.dimmerStart = 0;
        channels.append(dimmer);
    }
    CProfile* profile = show.AddProfile(channels, 2);
    // The second beam moves one cell right, and the extent is recomputed before Init reads the
    // profile, as BeamsProfile does. The symbol becomes 40 pixels wide.
    profile->m_beams[1]->m_x = 1;
    profile->UpdateBeamExtent();
    CFixture* fixture = show.Patch(profile, 0, 0, 1);
    // First beam's dimmer full and second's at 0: the left beam fills white, the right one black.
    show.project.m_computedLevels[0][0] = 255;
    show.project.m_computedLevels[0][1] = 0;
    FixturePainter painter;
    painter.Init(0, 1, profile, 20, 20);
    painter.m_fixture = fixture;
    const QImage image = Painted(QSize(40, 20), [&](QPainter& p) {
        painter.PaintColors(p, QPoint(0, 0), 1.0, {false, true}, -1);
    });
    // Pixel x 10 lies in beam 0 (x 0 to 19), x 30 in beam 1 (x 20 to 39), and x 39 is beam 1's
    // right edge.
    EXPECT_EQ(image.pixelColor(10, 10), QColor(255, 255, 255));
    EXPECT_EQ(image.pixelColor(30, 10), QColor(0, 0, 0));
    // The selected beam is outlined in orange.
    EXPECT_EQ(image.pixelColor(39, 10), QColor(229, 121, 72));

    // With only the second beam selected, the first beam's picture leaves the background white and
    // only the selected beam is painted.
    const QImage picture = Painted(QSize(40, 20), [&](QPainter& p) {
        painter.PaintPicture(p, QPoint(0, 0), 1.0, {false, true});
    });
    EXPECT_EQ(picture.pixelColor(10, 10), QColor(Qt::white));
    EXPECT_EQ(picture.pixelColor(30, 10), QColor(250, 232, 151));
}

TEST(FixturePainterTest, ZoomScalesTheSymbolAndTopLeftIsInSymbolUnits)
{
    TestShow show;
    FixturePainter painter;
    // No profile and no fixture, so the colour is set directly in m_colors.
    painter.Init(SymbolShape::Rectangle, 1, nullptr, 20, 20);
    painter.m_colors[0] = QColor(10, 20, 30);
    // At zoom 2 the 20-pixel symbol is 40 pixels, and top-left (10, 10) in symbol units lands at
    // (20, 20). Pixels 19 and 62 fall outside it, and 25 and 55 inside.
    const QImage image = Painted(QSize(100, 100), [&](QPainter& p) { painter.Paint(p, QPoint(10, 10), 2.0); });
    EXPECT_EQ(image.pixelColor(19, 19), QColor(Qt::white));
    EXPECT_EQ(image.pixelColor(25, 25), QColor(10, 20, 30));
    EXPECT_EQ(image.pixelColor(55, 55), QColor(10, 20, 30));
    EXPECT_EQ(image.pixelColor(62, 62), QColor(Qt::white));
}

// Three lines of the label are taller than a symbol: at every zoom that shows
// them, the label is drawn smaller so all three show whole inside the symbol,
// and a long name ends early rather than running over the neighbours.
TEST(FixturePainterTest, TheLabelsThreeLinesShowInsideTheSymbol)
{
    for (const double zoom : {2.0, 3.0}) {
        TestShow show;
        CProfile* profile = show.AddProfile({ChannelType::Dimmer});
        CFixture* fixture = show.Patch(profile, 0, 10, 1);
        fixture->m_name = QStringLiteral("A fixture with a very long name indeed");
        FixturePainter painter;
        painter.Init(SymbolShape::Rectangle, 1, profile, 20, 20);
        painter.m_fixture = fixture;
        // A white fill, so the dark label ink stands out from the symbol.
        painter.m_colors[0] = QColor(Qt::white);
        // Top-left 20 in symbol units times the zoom equals side, so the symbol sits at (side,
        // side), the middle cell of a 3 × side image.
        const int side = int(20 * zoom);
        const QImage image =
            Painted(QSize(3 * side, 3 * side), [&](QPainter& p) { painter.Paint(p, QPoint(20, 20), zoom); });
        const QRect symbol(side, side, side, side);
        // Rows of ink inside the outline, gathered into the text lines they form.
        int lines = 0;
        bool inLine = false;
        // A row has ink if any dark pixel lies at least one pixel inside the outline. A run of ink
        // rows is one text line, so lines counts each change from a blank row to an ink row.
        for (int y = 0; y < image.height(); ++y) {
            bool ink = false;
            for (int x = 0; x < image.width(); ++x) {
                const bool dark = image.pixelColor(x, y).lightness() < 128;
                const bool inside = symbol.adjusted(1, 1, -1, -1).contains(x, y);
                if (dark && inside)
                    ink = true;
                // Dark pixels may sit on the outline or one pixel around it; any farther out is a
                // failure.
                if (dark && !symbol.adjusted(-1, -1, 1, 1).contains(x, y))
                    ADD_FAILURE() << "ink at " << x << "," << y << " outside the symbol at zoom " << zoom;
            }
            if (ink && !inLine)
                ++lines;
            inLine = ink;
        }
        EXPECT_EQ(lines, 3) << "id, name and address at zoom " << zoom;
    }
}

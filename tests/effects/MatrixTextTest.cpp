// The text entry of the pattern generator: still, horizontal and vertical
// text as frames of cells, colours read back from a 5-6-5 picture.
#include "Effect.h"
#include "EffectGenerator.h"
#include "MatrixPattern.h"

#include <QFont>
#include <QFontMetrics>

#include <gtest/gtest.h>

namespace {

const SColor kWhite{255, 255, 255, 0};
const SColor kBlack{0, 0, 0, 0};

// Tests draw with the Liberation fonts wherever "Arial" is asked for.
QFont Arial(int points, bool bold = false)
{
    QFont::insertSubstitution(QStringLiteral("Arial"), QStringLiteral("Liberation Sans"));
    QFont font(QStringLiteral("Arial"), points);
    font.setBold(bold);
    return font;
}

bool FrameIsAll(const CMatrixPattern& p, int f, const SColor& c)
{
    for (int r = 0; r < p.GetRows(); ++r)
        for (int col = 0; col < p.GetColumns(); ++col)
            if (p.GetCell(f, r, col) != c)
                return false;
    return true;
}

bool FramesEqual(const CMatrixPattern& a, int fa, const CMatrixPattern& b, int fb)
{
    const size_t bytes = size_t(a.GetRows()) * a.GetColumns() * 4;
    return std::equal(a.GetFrame(fa), a.GetFrame(fa) + bytes, b.GetFrame(fb));
}

SColor Pixel(const QImage& image, int x, int y, const SColor& back)
{
    if (x < 0 || y < 0 || x >= image.width() || y >= image.height())
        return back;
    const QRgb rgb = image.pixel(x, y);
    return {quint8(qRed(rgb)), quint8(qGreen(rgb)), quint8(qBlue(rgb)), 0};
}

} // namespace

TEST(MatrixTextTest, EmptyTextStillGivesFramesOfBackground)
{
    // The background comes back through the picture: 5-6-5, white byte 0.
    const SColor back{10, 20, 30, 7};
    const SColor readBack{8, 20, 24, 0};
    CMatrixPattern p;
    ASSERT_EQ(p.MakeText(4, 6, QString(), Arial(8), 0, 0, 0, kWhite, back), 1);
    EXPECT_TRUE(FrameIsAll(p, 0, readBack));

    // An empty text is no wider than the matrix: it scrolls over 2 C frames.
    EXPECT_EQ(p.MakeText(4, 6, QString(), Arial(8), 0, 0, 1, kWhite, back), 12);
    for (int f = 0; f < 12; ++f) {
        // The cells off the picture take the background with all its bytes.
        EXPECT_EQ(p.GetCell(f, 0, 0), f < 6 ? back : readBack) << f;
    }
}

TEST(MatrixTextTest, NarrowTextScrollsOverTwiceTheColumns)
{
    const int C = 40;
    ASSERT_LT(QFontMetrics(Arial(8)).horizontalAdvance(QStringLiteral("i")), C);
    CMatrixPattern left, right;
    ASSERT_EQ(left.MakeText(10, C, QStringLiteral("i"), Arial(8), 0, 0, 1, kWhite, kBlack), 2 * C);
    ASSERT_EQ(right.MakeText(10, C, QStringLiteral("i"), Arial(8), 0, 0, 2, kWhite, kBlack), 2 * C);
    // The text enters at the right edge and leaves at the left; right plays it backwards.
    EXPECT_TRUE(FrameIsAll(left, 0, kBlack));
    EXPECT_FALSE(FrameIsAll(left, C + 1, kBlack));
    for (int f = 0; f < 2 * C; ++f)
        EXPECT_TRUE(FramesEqual(left, f, right, 2 * C - 1 - f)) << f;
}

TEST(MatrixTextTest, TextColourComesBackQuantisedToFiveSixFive)
{
    CMatrixPattern p;
    ASSERT_EQ(p.MakeText(20, 20, QStringLiteral("I"), Arial(20, true), 0, 0, 0, {100, 100, 100, 9}, kBlack), 1);
    const SColor quantised{99, 101, 99, 0};
    int solid = 0;
    for (int r = 0; r < 20; ++r)
        for (int c = 0; c < 20; ++c) {
            const SColor cell = p.GetCell(0, r, c);
            EXPECT_LE(cell.r, quantised.r);
            solid += cell == quantised;
        }
    EXPECT_GT(solid, 4);
}

// Every cell is the picture's own pixel: the line-by-line reading widens
// 5-6-5 exactly as the picture does, and the offsets move the right way.
TEST(MatrixTextTest, CellsMatchThePictureAtTheirOffsets)
{
    const QFont font = Arial(9);
    const QString text = QStringLiteral("Orvane 42");
    const SColor fore{250, 130, 10, 0};
    const SColor back{20, 40, 200, 0};
    const int R = 12, C = 30;
    const QImage image = CMatrixPattern::RenderText(R, C, text, font, fore, back, false);
    ASSERT_GE(image.width(), C);
    ASSERT_EQ(image.format(), QImage::Format_RGB16);

    struct Case { int h, v; };
    for (const Case& o : {Case{0, 0}, Case{3, -2}, Case{-5, 4}}) {
        CMatrixPattern p;
        ASSERT_EQ(p.MakeText(R, C, text, font, o.h, o.v, 0, fore, back), 1);
        for (int r = 0; r < R; ++r)
            for (int c = 0; c < C; ++c)
                ASSERT_EQ(p.GetCell(0, r, c), Pixel(image, c - o.h, r + o.v, back))
                    << o.h << "," << o.v << " cell " << r << "," << c;
    }
    CMatrixPattern scroll;
    const int frames = scroll.MakeText(R, C, text, font, 7, 1, 1, fore, back);
    ASSERT_EQ(frames, C + image.width());
    for (int k : {0, C / 2, C, frames - 1})
        for (int r = 0; r < R; ++r)
            for (int c = 0; c < C; ++c)
                ASSERT_EQ(scroll.GetCell(k, r, c), Pixel(image, k - C + c, r + 1, back))
                    << "frame " << k << " cell " << r << "," << c;
}

TEST(MatrixTextTest, VerticalScrollPutsOneWordPerLine)
{
    const QFont font = Arial(8);
    const int R = 8, C = 20;
    const int h = CMatrixPattern::RenderText(R, C, QStringLiteral("A"), font, kWhite, kBlack, true).height();
    ASSERT_GT(h, 0);
    auto lit = [&](const CMatrixPattern& p, int frame) { return !FrameIsAll(p, frame, kBlack); };
    // Frame R - 1 + line x h + h / 2 shows the middle of that line on the last row.
    auto lineShown = [&](const CMatrixPattern& p, int line) { return lit(p, R - 1 + line * h + h / 2); };

    struct Case { const char* text; int lines; std::vector<bool> shown; };
    const Case cases[] = {
        {"A B", 2, {true, true}},
        {"A  B", 3, {true, false, true}},      // two spaces: an empty middle word
        {" A", 2, {false, true}},              // an empty first word keeps its line
        {"", 1, {false}},
    };
    for (const Case& c : cases) {
        CMatrixPattern up;
        ASSERT_EQ(up.MakeText(R, C, QString::fromLatin1(c.text), font, 0, 0, 3, kWhite, kBlack), R + c.lines * h)
            << c.text;
        for (int line = 0; line < c.lines; ++line)
            EXPECT_EQ(lineShown(up, line), c.shown[size_t(line)]) << c.text << " line " << line;
        EXPECT_TRUE(FrameIsAll(up, 0, kBlack)) << c.text;
    }

    // Down with one word plays the same frames backwards; with two it also
    // swaps the words, which then come in the same order from the bottom.
    CMatrixPattern up, down;
    const int frames = up.MakeText(R, C, QStringLiteral("Hi"), font, 0, 0, 3, kWhite, kBlack);
    ASSERT_EQ(down.MakeText(R, C, QStringLiteral("Hi"), font, 0, 0, 4, kWhite, kBlack), frames);
    for (int f = 0; f < frames; ++f)
        ASSERT_TRUE(FramesEqual(up, f, down, frames - 1 - f)) << f;
    CMatrixPattern two, twoDown;
    const int n = two.MakeText(R, C, QStringLiteral("A W"), font, 0, 0, 3, kWhite, kBlack);
    ASSERT_EQ(twoDown.MakeText(R, C, QStringLiteral("W A"), font, 0, 0, 4, kWhite, kBlack), n);
    for (int f = 0; f < n; ++f)
        ASSERT_TRUE(FramesEqual(two, f, twoDown, n - 1 - f)) << f;
}

TEST(MatrixTextTest, GeneratorWritesTheFramesAsSteps)
{
    EffectGenerator gen;
    gen.SetTargetCount(6 * 10);
    auto* e = new CMatrixTextEffect(6, 10, 120, false, true, false, QString(), Arial(8), 0, 0, 1,
                                    kWhite, {0, 0, 0, 50});
    ASSERT_TRUE(gen.SetEffect(e, EffectGenerator::kModeColor));
    ASSERT_TRUE(gen.Regenerate());
    EXPECT_EQ(gen.GetStepCount(), 20);
    // Off the picture the background keeps its white byte; on it the picture has none.
    EXPECT_EQ(gen.GetColorTargets()[0]->m_white[0], 50);
    EXPECT_EQ(gen.GetColorTargets()[0]->m_white[19], 0);

    auto* still = new CMatrixTextEffect(6, 10, 120, false, false, false);
    EXPECT_EQ(still->m_text, QStringLiteral("Enter your text here"));
    ASSERT_TRUE(gen.SetEffect(still, EffectGenerator::kModeColor));
    ASSERT_TRUE(gen.Regenerate());
    EXPECT_EQ(gen.GetStepCount(), 1);
}

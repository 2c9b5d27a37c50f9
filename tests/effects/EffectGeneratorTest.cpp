/*
 * Checks EffectGenerator against each kind of effect record. SetTargetCount comes first, and
 * SetEffect then takes a heap-allocated CEffect subclass whose target count must match it.
 * Regenerate fills one table per target: colour, pan/tilt or curve, each GetStepCount() entries
 * long. ApplyIntensity re-scales the colour tables from the raw ones without building them again.
 * Most tests keep the raw pointer `e` after handing it over, so they can edit the record or read
 * what Regenerate wrote back into it.
 */
#include "EffectGenerator.h"

#include "Effect.h"

#include <QByteArray>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// A gradient record whose destruction is seen.
struct WatchedGradient : CGradientEffect
{
    // Passes fixed flags and a 10000 period to CGradientEffect; the destructor writes through
    // `deleted`, so that bool must outlive the record for the test to see whether the generator
    // deleted it.
    WatchedGradient(int targets, bool* deleted)
        : CGradientEffect(targets, false, true, false, 10000), m_deleted(deleted) {}
    ~WatchedGradient() override { *m_deleted = true; }
    bool* m_deleted;
};

// Copies a ByteTable into a vector<int> so a whole table can be compared in one expectation and
// printed on failure.
std::vector<int> Table(const ByteTable& t)
{
    return std::vector<int>(t.begin(), t.end());
}

// An animated GIF of frames 1 x 1 pixels alternating black and white.
QByteArray Gif(int frames)
{
    // Built in memory and written to a file by the animated-picture test, which expects frame f to
    // read 0 when f is even and 255 when it is odd.
    QByteArray gif("GIF89a");
    gif += QByteArray::fromHex("01000100" "80" "00" "00");  // 1 x 1, 2-colour table
    gif += QByteArray::fromHex("000000" "ffffff");
    for (int f = 0; f < frames; ++f) {
        gif += QByteArray::fromHex("21f904" "00" "0a00" "00" "00");  // 100 ms
        gif += QByteArray::fromHex("2c" "00000000" "01000100" "00");
        // LZW, code size 2: clear, index 0 or 1, end.
        gif += QByteArray::fromHex(f % 2 ? "02024c0100" : "0202440100");
    }
    gif += QByteArray::fromHex("3b");
    return gif;
}

} // namespace

// Each record reports its m_type and whether it is a colour or matrix effect; the matrix
// animation's target count is rows × columns (3 × 5 = 15), and CCurveEffect's third argument sizes
// both m_curves and m_samples.
TEST(EffectGeneratorTest, RecordsCarryTheirTypeAndCommonFields)
{
    CGradientEffect gradient(4, true, true, false, 10000);
    CTrichroEffect trichro(4, 120, false, false, true);
    CMatrixAnimEffect anim(3, 5, 120, false, true, false);
    CPanTiltEffect panTilt(2, true);
    CCurveEffect curve(2, false, 3, 10000);
    // Holds a reference, so the records above must stay alive while the loop runs.
    struct Case { const CEffect& e; int type; bool color; bool matrix; int targets; };
    for (const Case& c : {Case{gradient, 1, true, false, 4}, Case{trichro, 2, true, false, 4},
                          Case{anim, 10, true, true, 15}, Case{panTilt, 4, false, false, 2},
                          Case{curve, 3, false, false, 2}}) {
        EXPECT_EQ(c.e.m_type, c.type);
        EXPECT_EQ(c.e.IsColorEffect(), c.color) << c.type;
        EXPECT_EQ(c.e.IsMatrixEffect(), c.matrix) << c.type;
        EXPECT_EQ(c.e.m_targetCount, c.targets) << c.type;
        EXPECT_EQ(c.e.m_phase, 0);
    }
    // New records start at full intensity and zero saturation.
    EXPECT_EQ(anim.m_intensity, 100);
    EXPECT_EQ(anim.m_saturation, 0);
    EXPECT_EQ(gradient.m_intensity, 100);
    EXPECT_EQ(curve.m_curves.size(), 3u);
    EXPECT_EQ(curve.m_samples.size(), 3u);
}

// A refused record is deleted by SetEffect itself, and the record already held stays current; a
// null record is refused the same way, again without replacing the current one.
TEST(EffectGeneratorTest, ARecordForAnotherTargetCountIsRefusedAndDeleted)
{
    EffectGenerator gen;
    gen.SetTargetCount(4);
    bool firstDeleted = false, wrongDeleted = false;
    ASSERT_TRUE(gen.SetEffect(new WatchedGradient(4, &firstDeleted), EffectGenerator::kModeColor));
    CEffect* first = gen.GetEffect();
    EXPECT_FALSE(gen.SetEffect(new WatchedGradient(3, &wrongDeleted), EffectGenerator::kModeColor));
    EXPECT_TRUE(wrongDeleted);
    EXPECT_FALSE(firstDeleted);
    EXPECT_EQ(gen.GetEffect(), first);
    EXPECT_EQ(gen.GetColorTargets().size(), 4u);
    EXPECT_FALSE(gen.SetEffect(nullptr, EffectGenerator::kModeColor));
    EXPECT_EQ(gen.GetEffect(), first);
}

// With 4 targets the expected greys are 255 × t / 4 truncated, e.g. 255 × 3 / 4 = 191.25 → 191; a
// static gradient gives a single step.
TEST(EffectGeneratorTest, StaticGradientSpreadsOverTheTargets)
{
    EffectGenerator gen;
    gen.SetTargetCount(4);
    ASSERT_TRUE(gen.SetEffect(new CGradientEffect(4, false, false, false, 10000), 1));
    ASSERT_TRUE(gen.Regenerate());
    ASSERT_EQ(gen.GetStepCount(), 1);
    const int greys[] = {0, 63, 127, 191};
    for (int t = 0; t < 4; ++t) {
        const CEffectTarget& target = *gen.GetColorTargets()[t];
        EXPECT_EQ(Table(target.m_red), std::vector<int>{greys[t]}) << t;
        EXPECT_EQ(Table(target.m_green), std::vector<int>{greys[t]}) << t;
        EXPECT_EQ(Table(target.m_blue), std::vector<int>{greys[t]}) << t;
    }
}

// With 2 targets, target 1 sits at 0.5. In "close stops" that falls between green at 0.2 and blue
// at 1: (0.5 − 0.2) / 0.8 = 0.375, so green 200 × 0.625 = 125 and blue 200 × 0.375 = 75. Where
// stops coincide, target 0 at 0 takes the later stop's colour.
TEST(EffectGeneratorTest, StaticGradientWalksPastEveryStopItPasses)
{
    struct Case {
        const char* what;
        std::vector<double> positions;
        std::vector<SColor> colors;
        int targets;
        std::vector<int> reds, greens, blues;
    };
    // SColor holds red, green, blue and white in that order.
    const SColor black{0, 0, 0, 0}, red{200, 0, 0, 0}, green{0, 200, 0, 0}, blue{0, 0, 200, 0};
    const Case cases[] = {
        // Target 1 sits at 0.5, two stops past the first segment.
        {"close stops", {0, 0.1, 0.2, 1}, {black, red, green, blue}, 2, {0, 0}, {0, 125}, {0, 75}},
        // Two stops at one place: a hard edge, no division by zero.
        {"equal positions", {0, 0, 1}, {red, green, blue}, 2, {0, 0}, {200, 100}, {0, 100}},
        {"equal at the end", {0, 1, 1}, {red, green, blue}, 2, {200, 100}, {0, 100}, {0, 0}},
    };
    for (const Case& c : cases) {
        EffectGenerator gen;
        gen.SetTargetCount(c.targets);
        auto* e = new CGradientEffect(c.targets, false, false, false, 10000);
        // The stops are replaced after construction but before SetEffect, so Regenerate reads
        // these.
        e->m_positions = c.positions;
        e->m_colors = c.colors;
        ASSERT_TRUE(gen.SetEffect(e, 1));
        ASSERT_TRUE(gen.Regenerate());
        for (int t = 0; t < c.targets; ++t) {
            const CEffectTarget& target = *gen.GetColorTargets()[t];
            EXPECT_EQ(target.m_red[0], c.reds[t]) << c.what << " " << t;
            EXPECT_EQ(target.m_green[0], c.greens[t]) << c.what << " " << t;
            EXPECT_EQ(target.m_blue[0], c.blues[t]) << c.what << " " << t;
        }
    }
}

// With m_mode 1 each stop becomes a time step. The cases expect a close stop to be dropped, its
// time folded into the next step, and of two stops at one position only the later one's colour to
// be used.
TEST(EffectGeneratorTest, DynamicGradientStepTimes)
{
    struct Case {
        const char* what;
        std::vector<double> positions;
        std::vector<int> times;
        std::vector<int> reds;     // the stop colour of each step
    };
    const Case cases[] = {
        {"three stops", {0, 0.333, 1}, {40, 3320, 6680}, {0, 1, 2}},
        // The second stop is 10 ms after the first: no 0 ms fade, its time
        // goes to the next step.
        {"close stop carried", {0, 0.001, 0.5, 1}, {40, 5000, 5000}, {0, 2, 3}},
        {"last stop on the one before", {0, 0.5, 1, 1}, {40, 5000, 5000}, {0, 1, 3}},
    };
    for (const Case& c : cases) {
        EffectGenerator gen;
        gen.SetTargetCount(2);
        auto* e = new CGradientEffect(2, false, false, false, 10000);
        e->m_mode = 1;
        e->m_positions = c.positions;
        e->m_colors.clear();
        // Red carries the stop index, so each target's red table shows which stop each step came
        // from.
        for (size_t k = 0; k < c.positions.size(); ++k)
            e->m_colors.push_back({quint8(k), 0, 0, 0});
        ASSERT_TRUE(gen.SetEffect(e, 1));
        ASSERT_TRUE(gen.Regenerate());
        // Regenerate writes the step durations back into the record.
        EXPECT_EQ(e->m_stepTimes, c.times) << c.what;
        EXPECT_EQ(gen.GetStepCount(), int(c.times.size())) << c.what;
        for (const auto& target : gen.GetColorTargets())
            EXPECT_EQ(Table(target->m_red), c.reds) << c.what;
    }
}

// Base colour is {100, 200, 50, 80}. Intensity 50 halves every channel. Saturation 100 doubles
// red, green and blue, with green clipped at 255 (400 → 255), and leaves white at 80.
TEST(EffectGeneratorTest, IntensityAndSaturation)
{
    struct Case { int intensity, saturation; SColor expected; };
    const Case cases[] = {
        {100, 0, {100, 200, 50, 80}},
        {50, 0, {50, 100, 25, 40}},
        {100, 100, {200, 255, 100, 80}},
        {0, 0, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        EffectGenerator gen;
        gen.SetTargetCount(1);
        auto* e = new CGradientEffect(1, false, true, false, 10000);
        e->m_colors = {{100, 200, 50, 80}, {100, 200, 50, 80}};
        ASSERT_TRUE(gen.SetEffect(e, 1));
        ASSERT_TRUE(gen.Regenerate());
        // The record is still owned by the generator, and ApplyIntensity reads these fields from
        // it after Regenerate has run.
        e->m_intensity = c.intensity;
        e->m_saturation = c.saturation;
        gen.ApplyIntensity();
        const CEffectTarget& t = *gen.GetColorTargets()[0];
        EXPECT_EQ(t.m_red[0], c.expected.r) << c.intensity << "/" << c.saturation;
        EXPECT_EQ(t.m_green[0], c.expected.g) << c.intensity << "/" << c.saturation;
        EXPECT_EQ(t.m_blue[0], c.expected.b) << c.intensity << "/" << c.saturation;
        EXPECT_EQ(t.m_white[0], c.expected.w) << c.intensity << "/" << c.saturation;
        // The raw table keeps the unscaled value, so intensity can be applied again from it.
        EXPECT_EQ(t.m_rawRed[0], 100);
    }
}

// With phase 50 and 20 samples, each target lags the one before it by 10 samples, half the path.
TEST(EffectGeneratorTest, PanTiltTargetsLagByThePhase)
{
    EffectGenerator gen;
    gen.SetTargetCount(10);
    auto* e = new CPanTiltEffect(10, true);
    e->m_pointCount = 10;
    e->m_phase = 50;
    ASSERT_TRUE(gen.SetEffect(e, EffectGenerator::kModePanTilt));
    // SetEffect itself derives 20 samples from 10 points.
    ASSERT_EQ(e->m_sampleCount, 20);
    ASSERT_TRUE(gen.Regenerate());
    ASSERT_EQ(gen.GetStepCount(), 20);
    const auto& targets = gen.GetPanTiltTargets();
    for (int t = 0; t < 10; ++t)
        for (int s = 0; s < 20; ++s) {
            // The double modulo keeps a negative index in range, e.g. s = 3, t = 1: (3 − 10) % 20
            // = −7, then +20 gives 13.
            const int lagged = ((s - 10 * t) % 20 + 20) % 20;
            EXPECT_EQ(targets[t]->pan[s], targets[0]->pan[lagged]) << t << " " << s;
            EXPECT_EQ(targets[t]->tiltFine[s], targets[0]->tiltFine[lagged]) << t << " " << s;
        }
    // The coarse table holds the high byte of the 16-bit path value and the fine table holds the
    // low byte.
    EXPECT_EQ(targets[0]->pan[0], e->m_pathPan[0] >> 8);
    EXPECT_EQ(targets[0]->panFine[0], e->m_pathPan[0] & 0xFF);
}

// The path has 8 samples here; a start of 25 wraps to 25 % 8 = 1, and reverse walks the indices
// downwards.
TEST(EffectGeneratorTest, PanTiltStartDirectionAndFine)
{
    struct Case { const char* what; int start; bool reverse; std::vector<int> samples; };
    const Case cases[] = {
        {"forward from 2", 2, false, {2, 3, 4, 5, 6, 7, 0, 1}},
        {"backward from 2", 2, true, {2, 1, 0, 7, 6, 5, 4, 3}},
        // A start left over from a longer path wraps into this one.
        {"stale start forward", 25, false, {1, 2, 3, 4, 5, 6, 7, 0}},
        {"stale start backward", 25, true, {1, 0, 7, 6, 5, 4, 3, 2}},
    };
    for (const Case& c : cases) {
        EffectGenerator gen;
        gen.SetTargetCount(2);
        auto* e = new CPanTiltEffect(2, false);
        ASSERT_TRUE(gen.SetEffect(e, EffectGenerator::kModePanTilt));
        for (int i = 0; i < 8; ++i) {
            // The pan high byte is the index i and the low byte 0x55, so a wrong start or
            // direction shows in the coarse table; the tilt high byte is 100 + i.
            e->m_pathPan[i] = i << 8 | 0x55;
            e->m_pathTilt[i] = (100 + i) << 8;
        }
        e->m_startSample = c.start;
        e->m_direction = c.reverse;
        ASSERT_TRUE(gen.Regenerate());
        for (const auto& t : gen.GetPanTiltTargets()) {
            EXPECT_EQ(Table(t->pan), c.samples) << c.what;
            // Tilt follows the same path index as pan, so its first value is 100 plus the first
            // pan sample.
            EXPECT_EQ(t->tilt[0], 100 + c.samples[0]) << c.what;
            EXPECT_EQ(Table(t->panFine), std::vector<int>(8, 0)) << c.what;  // fine flag clear
        }
    }
}

// The lag is the shift per target that each spread should give in the 200-sample table: 0 for
// spread 0, 50 (a quarter) for spread 25, and 0 again for spread 100.
TEST(EffectGeneratorTest, CurveSpreadsThePeriodOverTheTargets)
{
    struct Case { int spread; int lag; };
    for (const Case& c : {Case{0, 0}, Case{25, 50}, Case{100, 0}}) {
        EffectGenerator gen;
        gen.SetTargetCount(3);
        auto* e = new CCurveEffect(3, true, 1, 10000);
        e->m_curves[0].phaseSpread = c.spread;
        e->m_curves[0].fine = true;
        ASSERT_TRUE(gen.SetEffect(e, EffectGenerator::kModeCurve));
        ASSERT_TRUE(gen.Regenerate());
        ASSERT_EQ(gen.GetStepCount(), 200);
        // The default sine starts at 32112, stored as coarse 32112 >> 8 = 125 and fine 32112 &
        // 0xFF = 112.
        EXPECT_EQ(gen.GetCurveTable()[0], 32112 >> 8);
        EXPECT_EQ(gen.GetCurveFineTable()[0], 32112 & 0xFF);
        // CurveWave adjusts the ratio 5 so the sine loops without a seam, and Regenerate stores
        // the adjusted value in the curve.
        EXPECT_GT(e->m_curves[0].ratio, 5.0f);     // written back
        const auto& targets = gen.GetCurveTargets();
        for (int t = 0; t < 3; ++t)
            for (int s = 0; s < 200; ++s) {
                const int source = ((s - t * c.lag) % 200 + 200) % 200;
                ASSERT_EQ(targets[t]->coarse[s], gen.GetCurveTable()[source]) << c.spread;
                ASSERT_EQ(targets[t]->fine[s], gen.GetCurveFineTable()[source]) << c.spread;
            }
    }
}

TEST(EffectGeneratorTest, CurveInAMatrixFollowsTheDirection)
{
    EffectGenerator gen;
    gen.SetTargetCount(6);
    // A 2 × 3 matrix puts target r × 3 + c at row r, column c; both rows are expected to carry the
    // same shift.
    gen.SetMatrixSize(2, 3);
    auto* e = new CCurveEffect(6, false, 1, 10000);
    e->m_matrixLayout = true;
    e->m_curves[0].phaseSpread = 50;     // shift = 3 x 50 / 100 = 1
    e->m_curves[0].direction = 1;        // left: column c leads by c
    ASSERT_TRUE(gen.SetEffect(e, EffectGenerator::kModeCurve));
    ASSERT_TRUE(gen.Regenerate());
    const auto& targets = gen.GetCurveTargets();
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 3; ++c)
            for (int s = 0; s < 200; ++s)
                ASSERT_EQ(targets[r * 3 + c]->coarse[s], gen.GetCurveTable()[(s + c) % 200]);
}

// The 8 × 8 border-lines pattern with size 2 and number 3 has 10 frames, so there are 10 steps.
TEST(EffectGeneratorTest, MatrixAnimationFillsTheCellTables)
{
    EffectGenerator gen;
    gen.SetTargetCount(64);
    auto* e = new CMatrixAnimEffect(8, 8, 120, false, true, false);
    e->m_kind = 4;      // Border Lines
    e->m_number = 3;
    e->m_size = 2;
    e->m_direction = true;
    e->m_colors[0] = {0, 0, 0, 0};
    e->m_colors[1] = {10, 20, 30, 40};
    e->m_colors[2] = {50, 60, 70, 80};
    ASSERT_TRUE(gen.SetEffect(e, EffectGenerator::kModeColor));
    EXPECT_EQ(gen.GetRows(), 8);
    EXPECT_EQ(gen.GetColumns(), 8);
    ASSERT_TRUE(gen.Regenerate());
    ASSERT_EQ(gen.GetStepCount(), 10);
    const auto& targets = gen.GetColorTargets();
    // At the last step rows 3 and 4 show colour 2 and columns 3 and 4 colour 1, with the row
    // colour taking precedence where they cross; all other cells show colour 0.
    EXPECT_EQ(targets[3 * 8 + 0]->m_red[9], 50);    // row 3 over column 0
    EXPECT_EQ(targets[0 * 8 + 4]->m_white[9], 40);  // column 4
    EXPECT_EQ(targets[1 * 8 + 1]->m_blue[9], 0);

    // Intensity alone re-applies to the same frames.
    e->m_intensity = 50;
    // Red halves from 50 to 25 while the raw value stays at 50, without Regenerate.
    gen.ApplyIntensity();
    EXPECT_EQ(targets[3 * 8 + 0]->m_red[9], 25);
    EXPECT_EQ(targets[3 * 8 + 0]->m_rawRed[9], 50);
}

// Each picture gives one step, and the pictures are taken out of the record once rendered. A later
// Regenerate with nothing to render returns false and empties the step count and every table.
TEST(EffectGeneratorTest, AnEmptyRenderClearsTheOldTablesAndSaysSo)
{
    EffectGenerator gen;
    gen.SetTargetCount(4);
    auto* e = new CMatrixMediaEffect(2, 2, 120, false, false, false);
    e->m_mediaKind = 2;
    QImage red(2, 2, QImage::Format_RGB32), blue(2, 2, QImage::Format_RGB32);
    red.fill(Qt::red);
    blue.fill(Qt::blue);
    e->m_pictures = {red, blue};
    ASSERT_TRUE(gen.SetEffect(e, EffectGenerator::kModeColor));
    ASSERT_TRUE(gen.Regenerate());
    ASSERT_EQ(gen.GetStepCount(), 2);
    // Target 3 reads 255 from the red picture and then 0 from the blue one.
    EXPECT_EQ(Table(gen.GetColorTargets()[3]->m_red), (std::vector<int>{255, 0}));
    EXPECT_TRUE(e->m_pictures.empty());

    // The pictures were used up: nothing to render, nothing stale left.
    EXPECT_FALSE(gen.Regenerate());
    EXPECT_EQ(gen.GetStepCount(), 0);
    for (const auto& t : gen.GetColorTargets()) {
        EXPECT_TRUE(t->m_red.empty());
        EXPECT_TRUE(t->m_rawRed.empty());
    }

    // A generator with no record also fails to regenerate.
    EffectGenerator unbound;
    EXPECT_FALSE(unbound.Regenerate());
}

// The temporary directory and its files last until the test ends; a file that can't be read is
// still accepted by SetEffect but makes Regenerate fail.
TEST(EffectGeneratorTest, EveryFrameOfAnAnimatedPictureIsAStep)
{
    QTemporaryDir dir;
    for (int frames : {1, 2, 5}) {
        // A separate file for each frame count.
        const QString path = dir.filePath(QString("anim%1.gif").arg(frames));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(Gif(frames));
        file.close();
        EffectGenerator gen;
        gen.SetTargetCount(1);
        auto* e = new CMatrixGifEffect(1, 1, 120, false, false, false);
        e->m_file = path;
        ASSERT_TRUE(gen.SetEffect(e, EffectGenerator::kModeColor));
        ASSERT_TRUE(gen.Regenerate()) << frames;
        EXPECT_EQ(gen.GetStepCount(), frames);
        for (int f = 0; f < frames; ++f)
            EXPECT_EQ(gen.GetColorTargets()[0]->m_red[f], f % 2 ? 255 : 0) << frames << " " << f;
    }
    EffectGenerator gen;
    gen.SetTargetCount(1);
    auto* e = new CMatrixGifEffect(1, 1, 120, false, false, false);
    e->m_file = dir.filePath("missing.gif");
    ASSERT_TRUE(gen.SetEffect(e, EffectGenerator::kModeColor));
    EXPECT_FALSE(gen.Regenerate());
}

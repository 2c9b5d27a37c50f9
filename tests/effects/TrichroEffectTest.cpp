/*
 * Tests CTrichroEffect's defaults and the colour steps EffectGenerator builds from it. The Trichro
 * helper sets the target count, hands a new effect to the generator in colour mode, and reads one
 * target's red, green and blue at a step. Each test changes the effect's fields through the
 * pointer it keeps, then calls Regenerate.
 */
#include "EffectGenerator.h"

#include "Effect.h"
#include "FixedSeed.h"

#include <gtest/gtest.h>

namespace {

struct Trichro
{
    explicit Trichro(int targets)
    {
        // The target count is set before the effect is handed over.
        generator.SetTargetCount(targets);
        effect = new CTrichroEffect(targets, 120, false, false, false);
        EXPECT_TRUE(generator.SetEffect(effect, EffectGenerator::kModeColor));
    }
    SColor At(int target, int step) const
    {
        const CEffectTarget& t = *generator.GetColorTargets()[size_t(target)];
        // The fourth colour component is always 0 here, as it is in the palette entries.
        return {t.m_red[size_t(step)], t.m_green[size_t(step)], t.m_blue[size_t(step)], 0};
    }
    EffectGenerator generator;
    CTrichroEffect* effect;     // owned by the generator
};

} // namespace

TEST(TrichroEffectTest, DefaultsAndPalette)
{
    CTrichroEffect e(5, 120, true, true, false);
    EXPECT_EQ(e.m_type, eEffectTrichro);
    EXPECT_EQ(e.m_mode, 0);
    EXPECT_EQ(e.m_number, 8);
    EXPECT_EQ(e.m_size, 2);
    EXPECT_EQ(e.m_stepTime, 120);
    EXPECT_FALSE(e.m_direction);
    EXPECT_TRUE(e.m_fade);
    EXPECT_FALSE(e.m_loop);
    EXPECT_FALSE(e.m_continue);
    EXPECT_EQ(e.m_intensity, 100);
    EXPECT_EQ(e.m_saturation, 0);
    EXPECT_EQ(e.m_colors[0], (SColor{0, 57, 229, 0}));
    EXPECT_EQ(e.m_colors[6], (SColor{255, 0, 255, 0}));
    EXPECT_EQ(e.m_colors[9], (SColor{76, 121, 254, 0}));
}

// Eight fixtures, the defaults, size 2: repeat 1, 16 steps; the fourth step
// (index 3) lights the fixtures in pairs with palette colours 6, 7, 0, 1.
TEST(TrichroEffectTest, RainbowOverEightFixtures)
{
    Trichro t(8);
    ASSERT_TRUE(t.generator.Regenerate());
    EXPECT_EQ(t.generator.GetStepCount(), 16);
    const SColor expected[] = {{255, 0, 255, 0}, {0, 128, 128, 0}, {0, 57, 229, 0}, {0, 229, 229, 0}};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(t.At(i, 3), expected[i / 2]) << "fixture " << i + 1;
}

TEST(TrichroEffectTest, ModesPassTheirArguments)
{
    // N, mode, size, number -> step count (repeat = max(N, N*10/size) / (N*10/size)).
    struct Case { int n; int mode; int size; int number; int steps; const char* what; };
    // Worked example: N 100, size 20 gives N*10/size = 50, repeat max(100, 50) / 50 = 2, and (100
    // + 20) / 2 = 60 steps.
    for (const Case& c : {Case{10, 1, 3, 8, 13, "wave: (N + size) / 1"},
                          Case{100, 1, 20, 2, 60, "wave: repeat 2"},
                          Case{7, 2, 2, 3, 6, "half wave: size halved, (N - 1) / repeat"},
                          Case{10, 3, 2, 4, 40, "random: always 40"},
                          Case{12, 4, 2, 2, 6, "wagons: block 3, 2 x 3"},
                          Case{10, 7, 2, 2, 0, "no such mode"}}) {
        // Each case reseeds, so random mode gives the same steps every run.
        FixedSeed seed(1);
        Trichro t(c.n);
        t.effect->m_mode = c.mode;
        t.effect->m_size = c.size;
        t.effect->m_number = c.number;
        // Regenerate succeeds exactly when steps are made; mode 7 fails with 0 steps.
        EXPECT_EQ(t.generator.Regenerate(), c.steps > 0) << c.what;
        EXPECT_EQ(t.generator.GetStepCount(), c.steps) << c.what;
    }
}

TEST(TrichroEffectTest, WaveLightsTheBlockWithIntensityApplied)
{
    Trichro t(10);
    t.effect->m_mode = 1;
    t.effect->m_number = 2;
    t.effect->m_size = 3;
    t.effect->m_fade = false;
    t.effect->m_intensity = 50;
    // Fade is off, so step 4 shows only the block, every colour scaled by the 50 intensity.
    ASSERT_TRUE(t.generator.Regenerate());
    // size 3 of 10: unit 33, repeat 1; step 4 lights 1 .. 3.
    const SColor back{0, 28, 114, 0};
    const SColor lit{0, 114, 114, 0};
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(t.At(i, 4), i >= 1 && i <= 3 ? lit : back) << i;
}

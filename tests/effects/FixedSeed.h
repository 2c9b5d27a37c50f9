// Fixes the seed that the random effect shapes take from the clock, for the
// life of the object.
#pragma once

#include "EffectRandom.h"

struct FixedSeed
{
    explicit FixedSeed(unsigned seed) { EffectRandom::SetSeedSource([seed] { return seed; }); }
    ~FixedSeed() { EffectRandom::SetSeedSource({}); }
};

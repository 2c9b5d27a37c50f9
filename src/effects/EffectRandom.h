// The effects' own random numbers: a 15-bit generator (0 to 32767) whatever
// the platform's rand() gives, so patterns and paths come out the same on
// every machine. Generations that need randomness reseed it from the clock
// seam (milliseconds of the time of day); tests fix the seed there.
#pragma once

#include <functional>

namespace EffectRandom {

constexpr int kMax = 32767;

// Next value in 0 .. kMax.
int Next();
void Seed(unsigned seed);
// Seeds from the seed source (the milliseconds 0 to 999 of the time of day).
void Reseed();
// A uniform index in 0 .. n - 1 that reaches every index (0 for n < 2).
int Index(int n);
// Replaces the seed source; an empty function restores the clock.
void SetSeedSource(std::function<unsigned()> source);

} // namespace EffectRandom

/*
 * Shared linear congruential state: Seed and Reseed overwrite it, Next advances it, and Index
 * scales one Next value into a range.
 */
#include "EffectRandom.h"

#include <QTime>

namespace {

unsigned g_state = 1;
std::function<unsigned()> g_seedSource;

} // namespace

namespace EffectRandom {

int Next()
{
    // The classic portable linear congruence, bits 16 to 30 kept.
    g_state = g_state * 1103515245u + 12345u;
    return int((g_state >> 16) & kMax);
}

void Seed(unsigned seed)
{
    g_state = seed;
}

void Reseed()
{
    Seed(g_seedSource ? g_seedSource() : unsigned(QTime::currentTime().msec()));
}

int Index(int n)
{
    if (n < 2)
        return 0;
    // Scales rather than taking a remainder, for example Next 32767 with n 3 gives 98301 / 32768 =
    // 2.
    return int((long long)Next() * n / (kMax + 1));
}

void SetSeedSource(std::function<unsigned()> source)
{
    g_seedSource = std::move(source);
}

} // namespace EffectRandom

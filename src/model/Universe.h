// The DMX universe as every part of the program holds it: 512 level bytes,
// channel 0 to 511 in memory (1 to 512 on screen). The project keeps one
// buffer per universe for computed, output, crossfade and DMX input levels.
#pragma once

#include <QtGlobal>
#include <array>
#include <vector>

constexpr int kUniverseSize = 512;   // channels in one DMX universe
constexpr int kMaxUniverses = 64;    // upper bound of the universe count read from settings or files

using UniverseBuffer = std::array<quint8, kUniverseSize>;
using UniverseBuffers = std::vector<UniverseBuffer>;   // indexed by universe, then channel

// True when count channels from start lie inside one universe. A range that
// ends exactly on the last channel (start + count == 512) fits: the patch and
// the matrix layouts share this one rule.
constexpr bool FitsInUniverse(int start, int count)
{
    return start >= 0 && count >= 0 && start + count <= kUniverseSize;
}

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

// Byte-wise work over whole universes on every tick, written so the
// compiler does many bytes at a time (the buffers never overlap).
#if defined(__GNUC__) && !defined(__clang__)
#define ORVANE_VECTORISED __attribute__((optimize("O3")))
#else
#define ORVANE_VECTORISED
#endif

// The bytes of `from` that `mask` marks, over `to`.
ORVANE_VECTORISED inline void WriteOver(const quint8* __restrict from, const quint8* __restrict mask,
                                        quint8* __restrict to)
{
    for (int c = 0; c < kUniverseSize; ++c)
        to[c] = quint8((from[c] & mask[c]) | (to[c] & ~mask[c]));
}

// Clears in `to` the bytes `mask` marks.
ORVANE_VECTORISED inline void ClearMarked(const quint8* __restrict mask, quint8* __restrict to)
{
    for (int c = 0; c < kUniverseSize; ++c)
        to[c] = quint8(to[c] & ~mask[c]);
}

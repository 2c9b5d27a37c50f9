// A scene or program being played: the item and the levels from which its
// running crossfade starts, one 512-byte buffer per universe. The playback
// engine creates and deletes these entries.
#pragma once

#include "Project.h"
#include "Universe.h"

#include <array>
#include <utility>
#include <vector>

class CFixture;
class CStep;

class CScene;

class CPlayingScene
{
public:
    // One start-level buffer per universe of the item (contents unspecified).
    explicit CPlayingScene(CScene* scene);

    // Copies the computed levels of the item's universes into the start levels.
    void TakeLevels(const UniverseBuffers& computed);

    // What the crossfade does to a byte of a universe.
    enum MixOp : quint8
    {
        kMixNone = 0,    // left as the entries before computed it
        kMixByte = 1,    // mixed alone
        kMixHigh = 2,    // coarse byte of a 16-bit pair (partner: its fine byte)
        kMixLow = 3,     // fine byte of a 16-bit pair (partner: its coarse byte)
    };
    struct MixPlan
    {
        std::vector<std::array<quint8, kUniverseSize>> ops;
        std::vector<std::array<qint16, kUniverseSize>> partners;
        std::vector<std::pair<qint16, qint16>> ranges;   // per universe, the bytes [first, second) it mixes
        std::vector<quint8> bytesOnly;   // per universe, 1: every byte of the range is kMixByte
        bool overlapping = false;        // two writers reach one byte: walk the patch instead
        bool built = false;
        const CStep* step = nullptr;     // the program step it was built for; null for a scene
        quint64 edits = 0;
        int patchSize = 0;
        int mixable = 0;
        int freeChannels = 0;
    };

    // Where each record of a step lands, kept from one step to the next: the
    // steps of an item mostly name the same fixtures in the same order (a
    // pixel wall's all do), so a new step only copies its levels; a record
    // of another fixture has its entry made again.
    struct RecordTarget
    {
        const CFixture* fixture = nullptr;
        int count = -1;          // levels the record holds for its channels
        qint16 universe = 0;
        qint16 at = 0;           // first byte written in the universe
        qint16 from = 0;         // first level written
        qint16 length = 0;       // 0: the record writes nothing
    };
    struct RecordPlan
    {
        std::vector<RecordTarget> targets;
        quint64 edits = 0;       // g_stepEdits when made
        int patchSize = -1;
        size_t universes = 0;
    };

    // Plain renderings of the item's steps as first made, so a step met again
    // (every step of a looping scene) is a copy of flat bytes rather than a
    // walk over its records, which lie all over memory. Dropped when the
    // show or the patch changes; up to kKeptBytes and kKeptSteps an item.
    struct KeptStep
    {
        const CStep* step = nullptr;
        UniverseBuffers levels;
        UniverseBuffers written;
        quint64 snapWrites = 0;          // the snap bytes the rendering cleared
    };
    struct KeptSteps
    {
        static constexpr size_t kKeptBytes = 8u << 20;
        static constexpr size_t kKeptSteps = 256;
        std::vector<KeptStep> steps;
        quint64 edits = 0;               // g_stepEdits when kept
        int patchSize = -1;
        size_t universes = 0;
        size_t bytes = 0;
    };

    // The current step rendered once into zeroed universes, and which bytes
    // that rendering wrote: the crossfade target and the held look, reused
    // tick after tick while nothing the rendering reads has changed.
    struct RenderedStep
    {
        UniverseBuffers levels;
        UniverseBuffers written;         // 0xFF = the rendering wrote the byte, else 0
        UniverseBuffers masks;           // a program's activation masks as rendered
        const CStep* step = nullptr;     // null: nothing rendered
        bool program = false;            // rendered as a program (masks apply)
        quint64 edits = 0;               // g_stepEdits then
        quint64 snapWrites = 0;          // the item's m_snapWrites then
        CRenderParams params;
        int patchSize = 0;
        MixPlan plan;                    // built on the first mix of the step
        RecordPlan records;
        KeptSteps kept;
    };

    CScene* m_scene = nullptr;           // not owned
    UniverseBuffers m_previousLevels;
    RenderedStep m_rendered;
    bool m_retired = false;              // dropped during a tick, freed when it ends
};

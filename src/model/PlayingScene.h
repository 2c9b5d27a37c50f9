// A scene or program being played: the item and the levels from which its
// running crossfade starts, one 512-byte buffer per universe. The playback
// engine creates and deletes these entries.
#pragma once

#include "Project.h"
#include "Universe.h"

class CStep;

class CScene;

class CPlayingScene
{
public:
    // One start-level buffer per universe of the item (contents unspecified).
    explicit CPlayingScene(CScene* scene);

    // Copies the computed levels of the item's universes into the start levels.
    void TakeLevels(const UniverseBuffers& computed);

    // The current step rendered once into zeroed universes, and which bytes
    // that rendering wrote: the crossfade target and the held look, reused
    // tick after tick while nothing the rendering reads has changed.
    struct RenderedStep
    {
        UniverseBuffers levels;
        UniverseBuffers written;         // 0xFF = the rendering wrote the byte, once hasWritten
        bool hasWritten = false;
        UniverseBuffers masks;           // a program's activation masks as rendered
        const CStep* step = nullptr;     // null: nothing rendered
        quint64 edits = 0;               // g_stepEdits then
        quint64 snapWrites = 0;          // the item's m_snapWrites then
        CRenderParams params;
        int patchSize = 0;
    };

    CScene* m_scene = nullptr;           // not owned
    UniverseBuffers m_previousLevels;
    RenderedStep m_rendered;
    bool m_retired = false;              // dropped during a tick, freed when it ends
};

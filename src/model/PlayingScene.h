// A scene or program being played: the item and the levels from which its
// running crossfade starts, one 512-byte buffer per universe. The playback
// engine creates and deletes these entries.
#pragma once

#include "Universe.h"

class CScene;

class CPlayingScene
{
public:
    // One start-level buffer per universe of the item (contents unspecified).
    explicit CPlayingScene(CScene* scene);

    // Copies the computed levels of the item's universes into the start levels.
    void TakeLevels(const UniverseBuffers& computed);

    CScene* m_scene = nullptr;           // not owned
    UniverseBuffers m_previousLevels;
    bool m_retired = false;              // dropped during a tick, freed when it ends
};

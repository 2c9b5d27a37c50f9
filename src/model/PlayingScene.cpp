/*
 * Builds one start-level buffer per universe of the scene, none for a null scene or a negative
 * count, and copies computed levels into as many buffers as both sides hold.
 */
#include "PlayingScene.h"

#include "Scene.h"

CPlayingScene::CPlayingScene(CScene* scene)
    : m_scene(scene),
      m_previousLevels(size_t(scene ? qMax(0, scene->m_universeCount) : 0))
{
}

void CPlayingScene::TakeLevels(const UniverseBuffers& computed)
{
    const size_t universes = qMin(m_previousLevels.size(), computed.size());
    for (size_t u = 0; u < universes; ++u)
        m_previousLevels[u] = computed[u];
}

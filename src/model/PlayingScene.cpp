#include "PlayingScene.h"

#include "Scene.h"

CPlayingScene::CPlayingScene(CScene* scene)
    : m_scene(scene),
      m_previousLevels(size_t(scene ? qMax(0, scene->m_universeCount) : 0))
{
}

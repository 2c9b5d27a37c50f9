#include "ScenesWnd.h"

#include "Project.h"
#include "Scene.h"

#include <QListWidget>

namespace {
constexpr int kScenesText = 26;   // "Scenes"
}

CScenesWnd::CScenesWnd(QWidget* parent) : CListPanel(kScenesText, parent)
{
    setObjectName(QStringLiteral("scenesWnd"));
}

CScenesWnd::~CScenesWnd() = default;

void CScenesWnd::Refresh()
{
    List()->clear();
    if (!g_project)
        return;
    for (const CScene* scene : g_project->m_scenes)
        List()->addItem(scene->m_name);
}

void CScenesWnd::OnSelChanged()
{
}

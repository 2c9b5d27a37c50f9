/*
 * Tests the project's current item and its render and editing flags; both mode toggles call it
 * before acting on a click.
 */
#include "ProgramEditing.h"

#include "Project.h"
#include "Scene.h"

bool IsEditingProgram(const CProject* project)
{
    if (!project || !project->m_currentItem || project->m_renderGuard)
        return false;
    const CScene* item = project->m_currentItem;
    return item->IsProgram() && (project->m_editingBlocked || !item->m_steps.isEmpty());
}

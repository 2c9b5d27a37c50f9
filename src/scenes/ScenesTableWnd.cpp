/*
 * Handles drops and duplicate triggers for the scenes table, working through the owning scenes
 * window for rows and through its project for the scene list. A drop from within the table moves
 * or copies a scene, and a drop from the programs table moves or copies a program into the scenes.
 * Both reset the scene positions afterwards.
 */
#include "ScenesTableWnd.h"

#include "EditShell.h"
#include "ProgramsWnd.h"
#include "Project.h"
#include "Scene.h"
#include "ScenesWnd.h"

CScenesTableWnd::CScenesTableWnd(CScenesWnd* owner)
    : CItemTableWnd(owner, owner->Project(), false, CScenesWnd::kColumnCount), m_owner(owner)
{
}

CScenesTableWnd::~CScenesTableWnd() = default;

void CScenesTableWnd::UpdateDuplicateTriggers(CScene* scene)
{
    // A null or trigger-less scene cannot clash with others.
    if (!scene || !scene->HasTrigger())
        return;
    CProject& project = m_owner->Project();
    QList<int> changed;
    // changed receives the indices of scenes whose trigger was cleared, and those indices match
    // table rows.
    project.ClearDuplicateTriggers(scene, changed);
    for (int row : qAsConst(changed))
        if (QTableWidgetItem* cell = item(row, CScenesWnd::kColKey))
            cell->setText(project.m_scenes[row]->m_trigger.GetText());
}

bool CScenesTableWnd::DropOwn(int destination, bool copy)
{
    CProject& project = m_owner->Project();
    const int source = EditShell().m_dragSource;
    // A bad drag index, or a drop onto the scene's own row, does nothing and reports false.
    if (source < 0 || source >= project.m_scenes.size() || destination == source)
        return false;
    CScene* scene = project.m_scenes[source];
    if (copy) {
        // The copy gets a new name, and the original stays in place.
        scene = new CScene(*scene, project.MakeSceneCopyName(scene->m_name));
    } else {
        // Removing a row above the drop point shifts the later rows up: source 2 and destination 5
        // insert at 4, which is the row the user dropped on.
        if (m_owner->RemoveSceneRow(source, false) && source < destination)
            --destination;
    }
    project.InsertScene(destination, scene);
    m_owner->InsertSceneRow(destination, scene);
    project.ResetScenePositions();
    return true;
}

bool CScenesTableWnd::DropOther(int destination, bool copy)
{
    CProject& project = m_owner->Project();
    const int source = EditShell().m_dragSource;
    if (source < 0 || source >= project.m_programs.size())
        return false;
    CScene* program = project.m_programs[source];
    CScene* scene = copy ? new CScene(*program, project.MakeSceneCopyName(program->m_name)) : program;
    if (!copy) {
        CProgramsWnd* programs = m_owner->ProgramsWnd();
        // The move goes through the programs window when there is one, so its row leaves too; a
        // failed removal aborts before anything is inserted.
        if (!(programs ? programs->RemoveProgramRow(source, false) : project.RemoveProgram(source, false)))
            return false;
    }
    project.InsertScene(destination, scene);
    m_owner->InsertSceneRow(destination, scene);
    // After the row is in, so the rows of the scenes that lose it are their own.
    UpdateDuplicateTriggers(scene);
    project.ResetScenePositions();
    return true;
}

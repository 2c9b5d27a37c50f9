/*
 * Handles drops on the programs table: DropOwn moves or copies a program within the list, and
 * DropOther turns a scene from the scenes list into a program. Both read the source index from the
 * edit shell's drag source. Each inserts into the document first and into the table second, then
 * renumbers the programs' positions.
 */
#include "ProgramsTableWnd.h"

#include "EditShell.h"
#include "ProgramsWnd.h"
#include "Project.h"
#include "Scene.h"
#include "ScenesWnd.h"

CProgramsTableWnd::CProgramsTableWnd(CProgramsWnd* owner)
    : CItemTableWnd(owner, owner->Project(), true, CProgramsWnd::kColumnCount), m_owner(owner)
{
}

CProgramsTableWnd::~CProgramsTableWnd() = default;

// Returns false and changes nothing when the source is out of range or dropped on its own row. A
// move removes the row without deleting the program. When the source lies above the destination,
// the rows below it shift up, so source 1 dropped at 4 is inserted at 3.
bool CProgramsTableWnd::DropOwn(int destination, bool copy)
{
    CProject& project = m_owner->Project();
    const int source = EditShell().m_dragSource;
    if (source < 0 || source >= project.m_programs.size() || destination == source)
        return false;
    CScene* program = project.m_programs[source];
    if (copy) {
        program = new CScene(*program, project.MakeProgramCopyName(program->m_name));
    } else {
        if (m_owner->RemoveProgramRow(source, false) && source < destination)
            --destination;
    }
    project.InsertProgram(destination, program);
    m_owner->InsertProgramRow(destination, program);
    project.ResetProgramPositions();
    return true;
}

// A move takes the scene out of the scenes list, through the scenes window when there is one so
// its table follows. If that removal fails, nothing is inserted and false is returned.
bool CProgramsTableWnd::DropOther(int destination, bool copy)
{
    CProject& project = m_owner->Project();
    const int source = EditShell().m_dragSource;
    if (source < 0 || source >= project.m_scenes.size())
        return false;
    CScene* scene = project.m_scenes[source];
    CScene* program = copy ? new CScene(*scene, project.MakeProgramCopyName(scene->m_name)) : scene;
    if (!copy) {
        const bool removed = m_owner->ScenesWnd() ? m_owner->ScenesWnd()->RemoveSceneRow(source, false)
                                                  : project.RemoveScene(source, nullptr, false);
        if (!removed)
            return false;
    }
    project.InsertProgram(destination, program);
    m_owner->InsertProgramRow(destination, program);
    project.ResetProgramPositions();
    return true;
}

#include "ProgramsTableWnd.h"

#include "EditShell.h"
#include "ProgramsWnd.h"
#include "Project.h"
#include "Scene.h"
#include "ScenesHeaderView.h"
#include "ScenesWnd.h"
#include "TableRows.h"

#include <QDropEvent>

CProgramsTableWnd::CProgramsTableWnd(CProgramsWnd* owner) : QTableWidget(owner), m_owner(owner)
{
    setHorizontalHeader(new CScenesHeaderView(this));
    SetUpListTable(*this, CProgramsWnd::kColumnCount, QColor(180, 255, 180));
}

CProgramsTableWnd::~CProgramsTableWnd() = default;

void CProgramsTableWnd::startDrag(Qt::DropActions supportedActions)
{
    CEditShell& shell = EditShell();
    shell.m_dragKind = kDragProgram;
    shell.m_dragSource = m_owner->Project().m_programs.indexOf(m_owner->Project().m_currentItem);
    QTableWidget::startDrag(supportedActions);
    shell.m_dragKind = kDragNone;
    shell.m_dragSource = -1;
}

void CProgramsTableWnd::dragEnterEvent(QDragEnterEvent* event)
{
    QTableWidget::dragEnterEvent(event);
    if (EditShell().m_dragKind != kDragNone)
        event->acceptProposedAction();
}

void CProgramsTableWnd::dragMoveEvent(QDragMoveEvent* event)
{
    QTableWidget::dragMoveEvent(event);
    if (EditShell().m_dragKind != kDragNone)
        event->acceptProposedAction();
}

int CProgramsTableWnd::DropIndex(const QPoint& pos) const
{
    return ListDropIndex(*this, pos, m_owner->Project().m_programs.size());
}

void CProgramsTableWnd::dropEvent(QDropEvent* event)
{
    CEditShell& shell = EditShell();
    const bool copy = event->keyboardModifiers() & Qt::ControlModifier;
    const int destination = DropIndex(event->pos());
    bool accepted = false;
    if (shell.m_dragKind == kDragProgram)
        accepted = DropProgram(destination, copy);
    else if (shell.m_dragKind == kDragScene)
        accepted = DropScene(destination, copy);
    if (accepted) {
        event->setDropAction(Qt::CopyAction);   // the rows are ours to move, not the view's
        event->accept();
    } else {
        event->ignore();
    }
    shell.m_dragKind = kDragNone;
    shell.m_dragSource = -1;
}

bool CProgramsTableWnd::DropProgram(int destination, bool copy)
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

bool CProgramsTableWnd::DropScene(int destination, bool copy)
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

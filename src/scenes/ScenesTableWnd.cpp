#include "ScenesTableWnd.h"

#include "EditShell.h"
#include "ProgramsWnd.h"
#include "Project.h"
#include "Scene.h"
#include "ScenesHeaderView.h"
#include "ScenesWnd.h"
#include "TableRows.h"

#include <QDropEvent>

namespace {
const QColor kAlternateRow(180, 180, 255);
}

CScenesTableWnd::CScenesTableWnd(CScenesWnd* owner) : QTableWidget(owner), m_owner(owner)
{
    setHorizontalHeader(new CScenesHeaderView(this));
    SetUpListTable(*this, CScenesWnd::kColumnCount, kAlternateRow);
}

CScenesTableWnd::~CScenesTableWnd() = default;

void CScenesTableWnd::UpdateDuplicateTriggers(CScene* scene)
{
    if (!scene || !scene->HasTrigger())
        return;
    CProject& project = m_owner->Project();
    QList<int> changed;
    project.ClearDuplicateTriggers(scene, changed);
    for (int row : qAsConst(changed))
        if (QTableWidgetItem* cell = item(row, CScenesWnd::kColKey))
            cell->setText(project.m_scenes[row]->m_trigger.GetText());
}

void CScenesTableWnd::startDrag(Qt::DropActions supportedActions)
{
    CEditShell& shell = EditShell();
    shell.m_dragKind = kDragScene;
    shell.m_dragSource = m_owner->Project().m_scenes.indexOf(m_owner->Project().m_currentItem);
    QTableWidget::startDrag(supportedActions);
    // A drop has been handled by now; a drag let go outside any table or
    // cancelled must not leave its kind for the next drop.
    shell.m_dragKind = kDragNone;
    shell.m_dragSource = -1;
}

void CScenesTableWnd::dragEnterEvent(QDragEnterEvent* event)
{
    QTableWidget::dragEnterEvent(event);
    if (EditShell().m_dragKind != kDragNone)
        event->acceptProposedAction();
}

void CScenesTableWnd::dragMoveEvent(QDragMoveEvent* event)
{
    QTableWidget::dragMoveEvent(event);
    if (EditShell().m_dragKind != kDragNone)
        event->acceptProposedAction();
}

int CScenesTableWnd::DropIndex(const QPoint& pos) const
{
    return ListDropIndex(*this, pos, m_owner->Project().m_scenes.size());
}

void CScenesTableWnd::dropEvent(QDropEvent* event)
{
    CEditShell& shell = EditShell();
    const bool copy = event->keyboardModifiers() & Qt::ControlModifier;
    const int destination = DropIndex(event->pos());
    bool accepted = false;
    if (shell.m_dragKind == kDragScene)
        accepted = DropScene(destination, copy);
    else if (shell.m_dragKind == kDragProgram)
        accepted = DropProgram(destination, copy);
    if (accepted) {
        event->setDropAction(Qt::CopyAction);   // the rows are ours to move, not the view's
        event->accept();
    } else {
        event->ignore();
    }
    shell.m_dragKind = kDragNone;
    shell.m_dragSource = -1;
}

bool CScenesTableWnd::DropScene(int destination, bool copy)
{
    CProject& project = m_owner->Project();
    const int source = EditShell().m_dragSource;
    if (source < 0 || source >= project.m_scenes.size() || destination == source)
        return false;
    CScene* scene = project.m_scenes[source];
    if (copy) {
        scene = new CScene(*scene, project.MakeSceneCopyName(scene->m_name));
    } else {
        if (m_owner->RemoveSceneRow(source, false) && source < destination)
            --destination;
    }
    project.InsertScene(destination, scene);
    m_owner->InsertSceneRow(destination, scene);
    project.ResetScenePositions();
    return true;
}

bool CScenesTableWnd::DropProgram(int destination, bool copy)
{
    CProject& project = m_owner->Project();
    const int source = EditShell().m_dragSource;
    if (source < 0 || source >= project.m_programs.size())
        return false;
    CScene* program = project.m_programs[source];
    CScene* scene = copy ? new CScene(*program, project.MakeSceneCopyName(program->m_name)) : program;
    if (!copy) {
        CProgramsWnd* programs = m_owner->ProgramsWnd();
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

/*
 * Carries row drags between and within the scenes and programs tables through the shared edit
 * shell. startDrag records the drag's kind and the current item's list index, drag enter and move
 * accept anything while a kind is set, and dropEvent hands the drop to DropOwn or DropOther by
 * comparing the kind with this table's own. Both startDrag and dropEvent reset the kind and source
 * afterwards.
 */
#include "ItemTableWnd.h"

#include "EditShell.h"
#include "Project.h"
#include "ScenesHeaderView.h"
#include "TableRows.h"

#include <QDropEvent>

CItemTableWnd::CItemTableWnd(QWidget* owner, CProject& project, bool program, int columns)
    : QTableWidget(owner), m_project(project), m_program(program)
{
    setHorizontalHeader(new CScenesHeaderView(this));
    // The row colour tells program tables from scene tables.
    SetUpListTable(*this, columns, program ? QColor(180, 255, 180) : QColor(180, 180, 255));
}

CItemTableWnd::~CItemTableWnd() = default;

const QList<CScene*>& CItemTableWnd::Items() const
{
    return m_program ? m_project.m_programs : m_project.m_scenes;
}

void CItemTableWnd::startDrag(Qt::DropActions supportedActions)
{
    CEditShell& shell = EditShell();
    shell.m_dragKind = m_program ? kDragProgram : kDragScene;
    // The source is the current item's index in this table's list, -1 when there is none.
    shell.m_dragSource = Items().indexOf(m_project.m_currentItem);
    // The base call runs the drag to its end, including any drop, before returning.
    QTableWidget::startDrag(supportedActions);
    // A drop has been handled by now; a drag let go outside any table or
    // cancelled must not leave its kind for the next drop.
    shell.m_dragKind = kDragNone;
    shell.m_dragSource = -1;
}

void CItemTableWnd::dragEnterEvent(QDragEnterEvent* event)
{
    QTableWidget::dragEnterEvent(event);
    if (EditShell().m_dragKind != kDragNone)
        event->acceptProposedAction();
}

void CItemTableWnd::dragMoveEvent(QDragMoveEvent* event)
{
    QTableWidget::dragMoveEvent(event);
    if (EditShell().m_dragKind != kDragNone)
        event->acceptProposedAction();
}

int CItemTableWnd::DropIndex(const QPoint& pos) const
{
    return ListDropIndex(*this, pos, Items().size());
}

void CItemTableWnd::dropEvent(QDropEvent* event)
{
    CEditShell& shell = EditShell();
    // Ctrl held at the moment of the drop means copy.
    const bool copy = event->keyboardModifiers() & Qt::ControlModifier;
    const int destination = DropIndex(event->pos());
    const int own = m_program ? kDragProgram : kDragScene;
    const int other = m_program ? kDragScene : kDragProgram;
    // A drag of any kind other than the two tables' is ignored.
    bool accepted = false;
    if (shell.m_dragKind == own)
        accepted = DropOwn(destination, copy);
    else if (shell.m_dragKind == other)
        accepted = DropOther(destination, copy);
    if (accepted) {
        event->setDropAction(Qt::CopyAction);   // the rows are ours to move, not the view's
        event->accept();
    } else {
        event->ignore();
    }
    // Cleared here as well, so a drop from a drag started elsewhere leaves no kind behind.
    shell.m_dragKind = kDragNone;
    shell.m_dragSource = -1;
}

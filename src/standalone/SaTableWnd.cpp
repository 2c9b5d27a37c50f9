/*
 * Sets up the stand-alone page's two scene tables and its interface list, and runs drag and drop
 * between the tables through the page. A drag started in a table records that table's code on the
 * page for as long as the drag lasts. The other table accepts the drag only while the recorded
 * code differs from its own and the page recognises the drag. On a drop it asks the page to move
 * the scene. The interface list refuses every drag.
 */
#include "SaTableWnd.h"

#include "ControlSeams.h"
#include "StandAloneWnd.h"

#include <QDrag>
#include <QDragEnterEvent>
#include <QHeaderView>
#include <QMimeData>

CSaTableWnd::CSaTableWnd(unsigned char kind, CStandAloneWnd* page)
    : QTableWidget(0, 3, page), m_kind(kind), m_page(page)
{
    setAlternatingRowColors(false);
    setDragDropMode(QAbstractItemView::DragDrop);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    verticalHeader()->setDefaultSectionSize(20);
    verticalHeader()->setMinimumSectionSize(20);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setStretchLastSection(true);
    horizontalHeader()->setDefaultSectionSize(100);
    horizontalHeader()->setMinimumSectionSize(20);
    horizontalHeader()->resizeSection(2, 235);
}

CSaTableWnd::~CSaTableWnd() = default;

void CSaTableWnd::startDrag(Qt::DropActions supportedActions)
{
    m_page->SetDragSource(OwnCode());
    QModelIndexList indexes = selectedIndexes();
    if (indexes.isEmpty())
        return;
    auto* drag = new QDrag(this);
    drag->setMimeData(model()->mimeData(indexes));
    // Runs the drag to its end. Meanwhile the page holds this table's code, which is how the
    // enter, move and drop handlers of both tables tell where the drag came from.
    ControlSeams().ExecDrag(drag, supportedActions);
    m_page->SetDragSource(0);   // over, wherever it ended
}

void CSaTableWnd::dragEnterEvent(QDragEnterEvent* event)
{
    if (m_page->DragSource() != OwnCode() && m_page->IsOwnDrag(event))
        event->accept();
    else
        event->ignore();
}

void CSaTableWnd::dragMoveEvent(QDragMoveEvent* event)
{
    if (m_page->DragSource() != OwnCode() && m_page->IsOwnDrag(event))
        event->accept();
    else
        event->ignore();
}

void CSaTableWnd::dropEvent(QDropEvent* event)
{
    // The view never moves rows itself: the scene changes side and both tables are refilled.
    if (m_page->DragSource() != OwnCode() && m_page->IsOwnDrag(event)) {
        m_page->SetDragSource(0);
        // True when the scene lands on the memory table, false when it lands on the available
        // table.
        m_page->MoveScene(m_kind == Memory);
        event->accept();
    } else {
        // The marker is cleared on a refused drop too.
        m_page->SetDragSource(0);
        event->ignore();
    }
}

CSaDeviceList::CSaDeviceList(QWidget* parent) : QListWidget(parent)
{
    setDragEnabled(false);
    setDropIndicatorShown(true);
    setAlternatingRowColors(true);
}

CSaDeviceList::~CSaDeviceList() = default;

void CSaDeviceList::dragEnterEvent(QDragEnterEvent* event)
{
    event->ignore();
}

void CSaDeviceList::dragMoveEvent(QDragMoveEvent* event)
{
    event->ignore();
}

void CSaDeviceList::dropEvent(QDropEvent* event)
{
    event->ignore();
}

/*
 * Sets up the programs window on the shared items window: its column layout, its table and the
 * tool-bar actions. The slots forward these actions to the generic item operations.
 */
#include "ProgramsWnd.h"

#include "ProgramsTableWnd.h"
#include "Project.h"

#include <iterator>

namespace {

// Cell kind and width of each column, in the order of the Column enum; the static assert keeps the
// length equal to kColumnCount.
constexpr CItemsWnd::Column kColumns[] = {
    {CItemsWnd::Cell::Name, 97},      {CItemsWnd::Cell::Fade, 117}, {CItemsWnd::Cell::Loops, 97},
    {CItemsWnd::Cell::Duration, 174}, {CItemsWnd::Cell::Key, 60},   {CItemsWnd::Cell::Live, 20},
};
static_assert(std::size(kColumns) == CProgramsWnd::kColumnCount, "one entry per column");

} // namespace

CProgramsWnd::CProgramsWnd(QWidget* parent, CProject* project)
    : CItemsWnd(parent, project, true, kColumns, kColumnCount)
{
    setObjectName(QStringLiteral("CProgramsWnd"));
    setWindowTitle(QStringLiteral("CProgramsWnd"));
    m_table = new CProgramsTableWnd(this);
    AddItemTools(&CProgramsWnd::NewProgram, &CProgramsWnd::DelProgram, &CProgramsWnd::PlayProgram,
                 &CProgramsWnd::CutProgram, &CProgramsWnd::CopyProgram, &CProgramsWnd::PasteProgram);
    // Double-clicks go to OnCelDoubleClicked, which edits only the key column.
    connect(m_table, &QTableWidget::cellDoubleClicked, this, &CProgramsWnd::OnCelDoubleClicked);
    PlaceTable(m_table);
    Retranslate();
}

// The table is a child and goes first, so the delegates outlive their view.
CProgramsWnd::~CProgramsWnd()
{
    delete m_table;
}

bool CProgramsWnd::RemoveProgramRow(int row, bool deleteProgram)
{
    // The document removes the program first. The table row goes only when that succeeded, so the
    // table and the list stay in step.
    if (!m_project.RemoveProgram(row, deleteProgram))
        return false;
    RemoveItemRow(row, deleteProgram);
    return true;
}

void CProgramsWnd::OnCelDoubleClicked(int row, int column)
{
    // Triggers shared with other programs or scenes are left as they are.
    if (column == kColKey)
        EditKey(row, column);
}

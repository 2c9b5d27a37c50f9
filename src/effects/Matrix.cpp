/*
 * Implements the fixture matrix: members and their plan-unit cell rectangles live in two parallel
 * vectors that AddMember, RemoveMember and SortCells change together, index for index. UpdateSize
 * derives the beam grid from the profile's beam extents, and GetBeamCell maps a member and a
 * channel onto that grid, using cell indices that SortCells stores in the fixtures. Free functions
 * in an unnamed namespace wrap the constructors and members into a MatrixHooks table, which
 * RegisterMatrixHooks passes to InstallMatrixHooks for code that works through those hooks.
 */
#include "Matrix.h"

#include "Fixture.h"
#include "MatrixHooks.h"
#include "Profile.h"

#include <algorithm>
#include <numeric>

namespace {

// Beam offsets are scaled by this, so a beam at x 0.75 lies 15 units into its cell.
constexpr int kCellUnits = 20;   // plan units per matrix cell
constexpr int kNoId = 65535;     // GetLowestId without members

} // namespace

CMatrix::CMatrix(CProfile* profile, int number, int columns, int rows, CPlanItem* item)
    : m_number(number), m_columns(columns), m_rows(rows), m_item(item), m_profile(profile)
{
    // The grid is computed only here and in UpdateSize calls, so it must be recomputed after
    // columns, rows or the profile's beams change.
    UpdateSize();
}

// Each draw flag keeps its own field, so saving and reopening keeps them apart.
CMatrix::CMatrix(CProfile* profile, int number, int columns, int rows, quint8 drawPicture,
                 quint8 drawFull, const QPoint& position)
    : m_number(number), m_columns(columns), m_rows(rows), m_drawPicture(drawPicture),
      m_drawFull(drawFull), m_position(position), m_profile(profile)
{
    UpdateSize();
}

void CMatrix::UpdateSize()
{
    // Multi-beam profiles widen the grid: extent 0.3 with 4 columns gives bx 130 and 130 * 4 / 100
    // = 5 cells across.
    if (m_profile && m_profile->m_beams.size() >= 2) {
        // Single precision on purpose: an extent of 0.3 must give 130, not 129.
        const int bx = int(100.0f * (m_profile->m_beamExtentX + 1.0f));
        const int by = int(100.0f * (m_profile->m_beamExtentY + 1.0f));
        m_cellsAcross = bx * m_columns / 100;
        m_cellsDown = by * m_rows / 100;
    } else {
        // No profile, or fewer than two beams, gives one cell per fixture.
        m_cellsAcross = m_columns;
        m_cellsDown = m_rows;
    }
}

// A cell rectangle not yet placed (0, 0, -1, -1) has no size; it counts as
// the first row or column instead of dividing by zero.
int CMatrix::GetCellIndex(int i) const
{
    // An out-of-range member index gives cell 0.
    if (i < 0 || i >= int(m_cells.size()))
        return 0;
    const QRect& cell = m_cells[size_t(i)];
    // Row and column come from dividing the corner by the cell's own size, so the index fits only
    // cells that tile from 0 at one size: a 20-unit cell at left 40 and top 20 in 4 columns gives
    // 4 * 1 + 2 = 6.
    const int height = cell.bottom() - cell.top() + 1;
    const int width = cell.right() - cell.left() + 1;
    const int row = height > 0 ? cell.top() / height : 0;
    const int column = width > 0 ? cell.left() / width : 0;
    return m_columns * row + column;
}

void CMatrix::SortCells()
{
    const size_t n = m_members.size();
    std::vector<int> index(n);
    for (size_t i = 0; i < n; ++i) {
        index[i] = GetCellIndex(int(i));
        // Written from the unsorted position i, so each value stays with its own fixture after the
        // reorder.
        m_members[i]->m_matrixCell = index[i];
    }
    std::vector<size_t> order(n);
    std::iota(order.begin(), order.end(), size_t(0));
    // A permutation is sorted rather than either vector, so each member keeps its own cell;
    // stability keeps equal indices in insertion order.
    std::stable_sort(order.begin(), order.end(),
                     [&index](size_t a, size_t b) { return index[a] < index[b]; });
    std::vector<CFixture*> members;
    std::vector<QRect> cells;
    members.reserve(n);
    cells.reserve(n);
    for (size_t k : order) {
        members.push_back(m_members[k]);
        cells.push_back(m_cells[k]);
    }
    m_members.swap(members);
    m_cells.swap(cells);
}

int CMatrix::GetBeamCell(int i, const CChannel* channel) const
{
    if (i < 0 || i >= int(m_members.size()))
        return 0;
    const int beams = m_profile ? int(m_profile->m_beams.size()) : 0;
    // Reads the index stored by SortCells, so SortCells must have run since the members last
    // changed.
    if (beams < 2)
        return m_members[size_t(i)]->m_matrixCell;

    int beam = 0;
    if (channel && !channel->m_beamIndexes.isEmpty()) {
        // Read as signed; a negative or out-of-range first beam index falls back to beam 0.
        const int first = qint8(channel->m_beamIndexes[0]);
        if (first >= 0 && first < beams)
            beam = first;
    }
    const CBeam& b = *m_profile->m_beams[size_t(beam)];
    const QRect& cell = m_cells[size_t(i)];
    // Held inside the matrix so the index never runs past a row.
    const int cx = qBound(0, (cell.left() + int(kCellUnits * b.m_x)) / kCellUnits,
                          std::max(0, m_cellsAcross - 1));
    const int cy = qBound(0, (cell.top() + int(kCellUnits * b.m_y)) / kCellUnits,
                          std::max(0, m_cellsDown - 1));
    // Row-major over the beam grid width, not over m_columns.
    return cy * m_cellsAcross + cx;
}

QPoint CMatrix::GetCellPos(const CFixture* fixture) const
{
    for (size_t i = 0; i < m_members.size(); ++i) {
        if (m_members[i] == fixture)
            return m_cells[i].topLeft();
    }
    return QPoint(0, 0);
}

int CMatrix::GetLowestId() const
{
    int lowest = kNoId;
    for (const CFixture* f : m_members)
        lowest = std::min(lowest, f->m_id);
    return lowest;
}

void CMatrix::AddMember(CFixture* fixture, const QRect& cell)
{
    // A null fixture is ignored, so both vectors keep the same length.
    if (!fixture)
        return;
    m_members.push_back(fixture);
    m_cells.push_back(cell);
}

bool CMatrix::RemoveMember(const CFixture* fixture)
{
    const auto it = std::find(m_members.begin(), m_members.end(), fixture);
    if (it == m_members.end())
        return false;
    // The cell is erased first, while the iterator still gives the member's position.
    m_cells.erase(m_cells.begin() + (it - m_members.begin()));
    m_members.erase(it);
    return true;
}

namespace {

// These wrappers give the hook table plain function pointers over the class.
CMatrix* Create(CProfile* profile, int number, int columns, int rows, CPlanItem* item)
{
    return new CMatrix(profile, number, columns, rows, item);
}

CMatrix* Load(CProfile* profile, int number, int columns, int rows, quint8 drawPicture,
              quint8 drawFull, const QPoint& position)
{
    return new CMatrix(profile, number, columns, rows, drawPicture, drawFull, position);
}

void Destroy(CMatrix* matrix)
{
    delete matrix;
}

int Number(const CMatrix* matrix)
{
    return matrix->m_number;
}

QPoint CellPos(const CMatrix* matrix, const CFixture* fixture)
{
    return matrix->GetCellPos(fixture);
}

QPoint ItemPos(const CMatrix* matrix)
{
    return matrix->GetItemPos();
}

void SetPosition(CMatrix* matrix, const QPoint& position)
{
    matrix->m_position = position;
}

void AddMember(CMatrix* matrix, CFixture* fixture, const QRect& cell)
{
    matrix->AddMember(fixture, cell);
}

void SortCells(CMatrix* matrix)
{
    matrix->SortCells();
}

MatrixDescription Describe(const CMatrix* matrix)
{
    MatrixDescription d;
    d.m_columns = matrix->m_columns;
    d.m_rows = matrix->m_rows;
    d.m_drawPicture = matrix->m_drawPicture;
    d.m_drawFull = matrix->m_drawFull;
    d.m_memberCount = matrix->GetFixtureCount();
    return d;
}

bool RemoveMember(CMatrix* matrix, const CFixture* fixture)
{
    return matrix->RemoveMember(fixture);
}

// In the order of MatrixHooks' fields.
const MatrixHooks kMatrixHooks = {Create,  Load,        Destroy,   Number,   CellPos,  ItemPos,
                                  SetPosition, AddMember, SortCells, Describe, RemoveMember};

} // namespace

void RegisterMatrixHooks()
{
    // The table is a static object, so its address stays valid after this returns.
    InstallMatrixHooks(&kMatrixHooks);
}

/*
 * Implements the plan item for a fixture matrix. The block's size comes from the far edges of its
 * cell rectangles, each member fixture is drawn at its cell's offset, and selection is kept per
 * beam in each member's m_selectedBeams. m_selected summarises whether any member has a selected
 * beam; methods that change beams either set it directly or recompute it with UpdateSelected. Hit
 * tests move the painter's one set of beam rectangles to each cell's origin, and PaintFrame
 * outlines the block while it is selected.
 */
#include "MatrixItem.h"

#include "Fixture.h"
#include "Matrix.h"

#include <QPainter>

namespace {

// The base item is built from the first member; a null or empty matrix gives null.
CFixture* FirstMember(const CMatrix* matrix)
{
    return matrix && !matrix->m_members.empty() ? matrix->m_members.front() : nullptr;
}

const QPen& FramePen()
{
    // Built on first use and shared by every frame drawn.
    static const QPen pen(QColor(229, 121, 72), 2, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
    return pen;
}

} // namespace

CMatrixItem::CMatrixItem(CMatrix* matrix) : CFixtureItem(FirstMember(matrix))
{
    // Without a first member, the painter still gets the matrix's profile.
    if (!m_fixture && matrix)
        m_painter.SetProfile(matrix->m_profile);
    SetMatrix(matrix);
}

// Profile-only item: no matrix, so MemberCount is 0 and every loop over members does nothing.
CMatrixItem::CMatrixItem(CProfile* profile) : CFixtureItem(profile) {}

int CMatrixItem::MemberCount() const
{
    return m_matrix ? int(m_matrix->m_members.size()) : 0;
}

CFixture* CMatrixItem::Member(int cell) const
{
    // Cells out of range, negative ones included, give null.
    return cell >= 0 && cell < MemberCount() ? m_matrix->m_members[size_t(cell)] : nullptr;
}

void CMatrixItem::SetMatrix(CMatrix* matrix)
{
    m_matrix = matrix;
    if (MemberCount() == 0) {
        // A null or empty matrix keeps its position but gets zero size and is never selected.
        m_rect = QRect(m_rect.topLeft(), QSize(0, 0));
        m_selected = false;
        return;
    }
    int width = 0;
    int height = 0;
    // Example: cells (0,0,10,10) and (10,0,10,10) give a 20x10 block.
    for (const QRect& cell : m_matrix->m_cells) {
        width = std::max(width, cell.x() + cell.width());
        height = std::max(height, cell.y() + cell.height());
    }
    m_rect = QRect(m_rect.topLeft(), QSize(width, height));
    UpdateSelected();
}

void CMatrixItem::UpdateSelected()
{
    m_selected = false;
    // True once any member has a beam selected, as AnyBeam decides per member.
    for (int i = 0; i < MemberCount(); ++i)
        m_selected = m_selected || AnyBeam(Member(i));
}

void CMatrixItem::SetAll(bool value)
{
    for (int i = 0; i < MemberCount(); ++i)
        SetAllBeams(Member(i), value);
}

void CMatrixItem::SelectAll()
{
    SetAll(true);
    m_selected = true;
}

void CMatrixItem::InvertSelection()
{
    for (int i = 0; i < MemberCount(); ++i)
        for (bool& beam : Member(i)->m_selectedBeams)
            beam = !beam;
    UpdateSelected();
}

// flag alternates across the beams of every member in order and carries from one member into the
// next. With flag true and two members of 3 beams each, the beams get T F T F T F and false is
// returned, so a caller can continue the pattern on another item.
bool CMatrixItem::SelectAlternate(bool flag)
{
    for (int i = 0; i < MemberCount(); ++i)
        for (bool& beam : Member(i)->m_selectedBeams) {
            beam = flag;
            flag = !flag;
        }
    UpdateSelected();
    return flag;
}

// When SetMarkedBeams reports failure, false is returned and m_selected is left as it was.
// Selecting sets the flag directly, while unselecting recomputes it because other beams may remain
// selected.
bool CMatrixItem::SelectCellBeams(int cell, const QList<bool>& marks)
{
    if (!SetMarkedBeams(Member(cell), marks, true))
        return false;
    m_selected = true;
    return true;
}

bool CMatrixItem::UnselectCellBeams(int cell, const QList<bool>& marks)
{
    if (!SetMarkedBeams(Member(cell), marks, false))
        return false;
    UpdateSelected();
    return true;
}

void CMatrixItem::Unselect(int cell)
{
    // A negative cell clears every member.
    if (cell >= 0) {
        SetAllBeams(Member(cell), false);
        UpdateSelected();
        return;
    }
    SetAll(false);
    m_selected = false;
}

bool CMatrixItem::HitTest(const QPoint& point, bool additive, bool wholeMatrix)
{
    // m_selected is cleared while scanning and restored when no beam lies under the point, so a
    // miss leaves the selection as it was.
    const bool was = m_selected;
    m_selected = false;
    int lastCell = -1;
    int lastBeam = -1;
    bool hit = false;
    for (int cell = 0; cell < MemberCount(); ++cell) {
        CFixture* member = Member(cell);
        const QPoint origin = m_rect.topLeft() + m_matrix->m_cells[size_t(cell)].topLeft();
        // All members share the painter's beam rectangles, each moved to its cell's origin.
        const QList<QRect>& beams = m_painter.GetBeamRects();
        for (int b = 0; b < beams.size(); ++b) {
            if (!beams[b].translated(origin).contains(point))
                continue;
            // With wholeMatrix, the first beam under the point selects everything and the scan
            // stops.
            if (wholeMatrix) {
                SelectAll();
                return true;
            }
            hit = true;
            // Only beams that HitBeam reports as selected mark the last hit; where beams overlap
            // the point, the last such beam wins.
            if (member->HitBeam(b, additive, true)) {
                lastCell = cell;
                lastBeam = b;
                m_selected = true;
            }
        }
    }
    if (!hit) {
        m_selected = was;
        return false;
    }
    // A plain click keeps only the last beam it selected and clears every other beam of every
    // member. If HitBeam selected none, lastCell stays -1 and every beam is cleared.
    if (!additive) {
        for (int cell = 0; cell < MemberCount(); ++cell) {
            QList<bool>& flags = Member(cell)->m_selectedBeams;
            for (int b = 0; b < flags.size(); ++b)
                if (cell != lastCell || b != lastBeam)
                    flags[b] = false;
        }
    } else if (!m_selected) {
        // An additive click that selected nothing recomputes the flag from the remaining beams.
        UpdateSelected();
    }
    return true;
}

bool CMatrixItem::HitRect(const QRect& band, bool additive, bool wholeMatrix)
{
    const bool was = m_selected;
    bool hit = false;
    for (int cell = 0; cell < MemberCount(); ++cell) {
        CFixture* member = Member(cell);
        const QPoint origin = m_rect.topLeft() + m_matrix->m_cells[size_t(cell)].topLeft();
        const QList<QRect>& beams = m_painter.GetBeamRects();
        // Beams beyond a member's flag list are skipped.
        for (int b = 0; b < beams.size() && b < member->m_selectedBeams.size(); ++b) {
            if (beams[b].translated(origin).intersects(band)) {
                if (wholeMatrix) {
                    SelectAll();
                    return true;
                }
                hit = true;
                member->HitBeam(b, additive, false);
            } else if (!additive) {
                member->m_selectedBeams[b] = false;
            }
        }
    }
    if (!hit) {
        m_selected = was;
        return false;
    }
    UpdateSelected();
    return true;
}

void CMatrixItem::Paint(QPainter& painter, float zoom, bool colours)
{
    for (int cell = 0; cell < MemberCount(); ++cell)
        PaintFixture(painter, Member(cell), m_rect.topLeft() + m_matrix->m_cells[size_t(cell)].topLeft(), zoom,
                     colours, m_matrix->m_drawPicture);
    PaintFrame(painter, zoom);
}

void CMatrixItem::PaintColors(QPainter& painter, float zoom, int level)
{
    for (int cell = 0; cell < MemberCount(); ++cell)
        PaintFixtureColors(painter, Member(cell), m_rect.topLeft() + m_matrix->m_cells[size_t(cell)].topLeft(),
                           zoom, level, m_matrix->m_drawFull);
    PaintFrame(painter, zoom);
}

void CMatrixItem::PaintFrame(QPainter& painter, float zoom) const
{
    if (!m_selected)
        return;
    // One pixel larger so the frame encloses the block's last row and column, then scaled by zoom
    // in floating point.
    const QRect r = m_rect.adjusted(0, 0, 1, 1);
    painter.save();
    painter.setPen(FramePen());
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(QRectF(r.left() * zoom, r.top() * zoom, r.width() * zoom, r.height() * zoom));
    painter.restore();
}

// One fixture matrix on the 2D plan: its member fixtures drawn as the cells of
// one block, selected beam by beam, cell by cell or (Shift) whole. The base
// painter holds the members' common profile and is pointed at each member in
// turn while the block draws.
#pragma once

#include "FixtureItem.h"

class CMatrix;

class CMatrixItem : public CFixtureItem
{
public:
    explicit CMatrixItem(CMatrix* matrix);
    explicit CMatrixItem(CProfile* profile);

    // Binds the matrix (null: none) and takes its size from the cells.
    void SetMatrix(CMatrix* matrix);
    CMatrix* GetMatrix() const { return m_matrix; }

    void SelectAll() override;
    void InvertSelection() override;
    bool SelectAlternate(bool flag) override;
    void Paint(QPainter& painter, float zoom, bool colours) override;
    void PaintColors(QPainter& painter, float zoom, int level) override;

    bool SelectCellBeams(int cell, const QList<bool>& marks);
    bool UnselectCellBeams(int cell, const QList<bool>& marks);
    // cell < 0: every member.
    void Unselect(int cell);
    void UpdateSelected();
    // A click; wholeMatrix (Shift) selects every beam of every member.
    bool HitTest(const QPoint& point, bool additive, bool wholeMatrix);
    // A rubber band, as HitTest.
    bool HitRect(const QRect& band, bool additive, bool wholeMatrix);

private:
    CFixture* Member(int cell) const;
    int MemberCount() const;
    void SetAll(bool value);
    void PaintFrame(QPainter& painter, float zoom) const;

    CMatrix* m_matrix = nullptr;   // not owned
};

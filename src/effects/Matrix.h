// A fixture matrix: a rectangle of patched fixtures of one profile laid out on
// the 2D plan, addressed cell by cell by the matrix effects. The document owns
// its matrices (through the hooks this library installs); the patch, the 2D
// view and the effects window read and change them.
#pragma once

#include "PlanItem.h"

#include <QPoint>
#include <QRect>
#include <QtGlobal>
#include <vector>

class CChannel;
class CFixture;
class CProfile;

class CMatrix
{
public:
    // As the patch or the 2D view makes it: no draw flags, position (0, 0).
    CMatrix(CProfile* profile, int number, int columns, int rows, CPlanItem* item);
    // As a project file describes it; no item yet.
    CMatrix(CProfile* profile, int number, int columns, int rows, quint8 drawPicture,
            quint8 drawFull, const QPoint& position);
    CMatrix(const CMatrix&) = delete;
    CMatrix& operator=(const CMatrix&) = delete;

    // Cells across and down: columns and rows, or more for multi-beam profiles.
    void UpdateSize();
    // The grid the effects address, one cell per beam; a matrix whose cells
    // were never computed has one cell per fixture.
    int CellRows() const { return m_cellsAcross * m_cellsDown > 0 ? m_cellsDown : m_rows; }
    int CellColumns() const { return m_cellsAcross * m_cellsDown > 0 ? m_cellsAcross : m_columns; }
    // Stores each member's cell index in the fixture and puts members and
    // cells in ascending cell order (stable).
    void SortCells();
    int GetCellIndex(int i) const;
    // Cell of the beam that channel drives in member i.
    int GetBeamCell(int i, const CChannel* channel) const;
    // Left and top of the fixture's cell; (0, 0) when it is no member.
    QPoint GetCellPos(const CFixture* fixture) const;
    // Smallest member id; 65535 without members.
    int GetLowestId() const;
    int GetFixtureCount() const { return int(m_members.size()); }
    void AddMember(CFixture* fixture, const QRect& cell);
    // Takes the fixture out of the members with its cell; false when it is none.
    bool RemoveMember(const CFixture* fixture);

    void SetItem(CPlanItem* item) { m_item = item; }
    CPlanItem* GetItem() const { return m_item; }
    // The item's rectangle (left, top, right, bottom, width, height); an empty
    // one at the stored position while there is no item.
    QRect ItemRect() const { return PlanRect(m_item, m_position); }
    QPoint GetItemPos() const { return ItemRect().topLeft(); }
    // Keeps the size.
    void MoveItemTo(const QPoint& topLeft) { MovePlanRect(m_item, m_position, topLeft); }

    int m_number = 0;
    int m_columns = 0;                  // fixtures across
    int m_rows = 0;                     // fixtures down
    int m_cellsAcross = 0;              // computed by UpdateSize
    int m_cellsDown = 0;
    quint8 m_drawPicture = 0;           // drawing options of the 2D item
    quint8 m_drawFull = 0;
    QPoint m_position;                  // on the 2D plan
    CPlanItem* m_item = nullptr;        // not owned
    CProfile* m_profile = nullptr;      // not owned
    std::vector<CFixture*> m_members;   // not owned; cell order after SortCells
    std::vector<QRect> m_cells;         // one per member, same order, plan units
};

// Installs the document's matrix hooks; the main window and tests call it once.
void RegisterMatrixHooks();

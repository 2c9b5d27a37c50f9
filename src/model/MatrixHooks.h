// The few matrix operations the show document needs. The matrix record lives in
// the effects library, which depends on the model and never the reverse, so the
// effects library installs these entry points at start (RegisterMatrixHooks)
// and the document calls through them. With nothing installed the document
// creates no matrix and finds none.
#pragma once

#include <QPoint>
#include <QRect>
#include <QtGlobal>

class CFixture;
class CMatrix;
class CPlanItem;
class CProfile;

// What the project file and the document's maintenance read of a matrix.
struct MatrixDescription
{
    int m_columns = 0;        // fixtures across
    int m_rows = 0;           // fixtures down
    quint8 m_drawPicture = 0; // drawing options of the 2D item
    quint8 m_drawFull = 0;
    int m_memberCount = 0;    // fixtures in the matrix
};

struct MatrixHooks
{
    // The matrix the patch makes (no draw flags, position (0, 0)).
    CMatrix* (*create)(CProfile* profile, int number, int columns, int rows, CPlanItem* item);
    // The matrix as a project file describes it.
    CMatrix* (*load)(CProfile* profile, int number, int columns, int rows, quint8 drawPicture,
                     quint8 drawFull, const QPoint& position);
    void (*destroy)(CMatrix* matrix);
    // The number fixtures name their matrix by (their matrix index).
    int (*number)(const CMatrix* matrix);
    // Left and top of the fixture's cell; (0, 0) when it is no member.
    QPoint (*cellPos)(const CMatrix* matrix, const CFixture* fixture);
    // Top-left of the matrix's 2D item; its stored position without an item.
    QPoint (*itemPos)(const CMatrix* matrix);
    void (*setPosition)(CMatrix* matrix, const QPoint& position);
    // Appends a member with its cell rectangle (the project reader); SortCells follows.
    void (*addMember)(CMatrix* matrix, CFixture* fixture, const QRect& cell);
    void (*sortCells)(CMatrix* matrix);
    MatrixDescription (*describe)(const CMatrix* matrix);
    // Takes the fixture out with its cell; false when it is no member.
    bool (*removeMember)(CMatrix* matrix, const CFixture* fixture);
};

// hooks must outlive every document; null uninstalls.
void InstallMatrixHooks(const MatrixHooks* hooks);
// Null while nothing is installed.
const MatrixHooks* GetMatrixHooks();

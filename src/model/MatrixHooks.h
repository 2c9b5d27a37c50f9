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
};

// hooks must outlive every document; null uninstalls.
void InstallMatrixHooks(const MatrixHooks* hooks);
// Null while nothing is installed.
const MatrixHooks* GetMatrixHooks();

// A stand-in for the effects library's matrices in model tests: the document
// only ever holds CMatrix pointers and reaches them through the hooks, so these
// hooks hand out FakeMatrix records instead. Installed for one scope.
#pragma once

#include <QPoint>
#include <map>

class CFixture;
class CMatrix;

struct FakeMatrix
{
    int number = 0;
    QPoint position;                             // the record's stored position
    QPoint itemPos;                              // what its 2D item reports
    std::map<const CFixture*, QPoint> cells;     // member cell positions
};

FakeMatrix* Fake(const CMatrix* matrix);

class FakeMatrixHooks
{
public:
    FakeMatrixHooks();    // installs the hooks and zeroes the count
    ~FakeMatrixHooks();   // uninstalls them

    static int destroyed;   // matrices destroyed through the hooks
};

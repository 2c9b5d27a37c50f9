// A stand-in for the effects library's matrices in model tests: the document
// only ever holds CMatrix pointers and reaches them through the hooks, so these
// hooks hand out FakeMatrix records instead. Installed for one scope.
#pragma once

#include <QPoint>
#include <QRect>
#include <QtGlobal>
#include <map>
#include <optional>
#include <utility>
#include <vector>

class CFixture;
class CMatrix;

struct FakeMatrix
{
    int number = 0;
    int columns = 0;
    int rows = 0;
    quint8 drawPicture = 0;
    quint8 drawFull = 0;
    QPoint position;                             // the record's stored position
    std::optional<QPoint> itemPos;               // what its 2D item reports; none: no item yet
    std::map<const CFixture*, QPoint> cells;     // cell positions set by a test, before members'
    std::vector<std::pair<CFixture*, QRect>> members;   // as added, with their cell rectangles
    bool sorted = false;                         // sortCells was called
};

FakeMatrix* Fake(const CMatrix* matrix);

class FakeMatrixHooks
{
public:
    FakeMatrixHooks();    // installs the hooks and zeroes the count
    ~FakeMatrixHooks();   // uninstalls them

    static int destroyed;   // matrices destroyed through the hooks
};

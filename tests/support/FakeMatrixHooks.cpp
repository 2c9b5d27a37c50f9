#include "FakeMatrixHooks.h"

#include "MatrixHooks.h"

int FakeMatrixHooks::destroyed = 0;

FakeMatrix* Fake(const CMatrix* matrix)
{
    return reinterpret_cast<FakeMatrix*>(const_cast<CMatrix*>(matrix));
}

namespace {

CMatrix* AsMatrix(FakeMatrix* fake)
{
    return reinterpret_cast<CMatrix*>(fake);
}

const MatrixHooks kFakeHooks = {
    [](CProfile*, int number, int, int, CPlanItem*) { return AsMatrix(new FakeMatrix{number, {}, {}, {}}); },
    [](CProfile*, int number, int, int, quint8, quint8, const QPoint& position) {
        return AsMatrix(new FakeMatrix{number, position, {}, {}});
    },
    [](CMatrix* matrix) {
        ++FakeMatrixHooks::destroyed;
        delete Fake(matrix);
    },
    [](const CMatrix* matrix) { return Fake(matrix)->number; },
    [](const CMatrix* matrix, const CFixture* fixture) {
        const auto& cells = Fake(matrix)->cells;
        const auto it = cells.find(fixture);
        return it == cells.end() ? QPoint() : it->second;
    },
    [](const CMatrix* matrix) { return Fake(matrix)->itemPos; },
    [](CMatrix* matrix, const QPoint& position) { Fake(matrix)->position = position; },
    [](CMatrix*, CFixture*, const QRect&) {},
    [](CMatrix*) {},
};

} // namespace

FakeMatrixHooks::FakeMatrixHooks()
{
    destroyed = 0;
    InstallMatrixHooks(&kFakeHooks);
}

FakeMatrixHooks::~FakeMatrixHooks()
{
    InstallMatrixHooks(nullptr);
}

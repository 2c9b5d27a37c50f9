/*
 * Supplies a MatrixHooks table whose matrices are FakeMatrix records, so model code that only
 * passes CMatrix pointers through the hooks can be tested without the effects library. Every
 * pointer the two create hooks return is a FakeMatrix cast to CMatrix, and Fake casts it back, so
 * Fake is only meaningful on pointers made here. Constructing FakeMatrixHooks installs the table
 * and zeroes the destroyed count; destroying it installs null again, so the hooks last for one
 * scope.
 */
#include "FakeMatrixHooks.h"

#include "MatrixHooks.h"

#include <algorithm>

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

CMatrix* Make(int number, int columns, int rows, quint8 picture, quint8 full, const QPoint& position)
{
    auto* fake = new FakeMatrix;
    fake->number = number;
    fake->columns = columns;
    fake->rows = rows;
    fake->drawPicture = picture;
    fake->drawFull = full;
    fake->position = position;
    return AsMatrix(fake);
}

// Aggregate initialisation is positional, so these lambdas must stay in the order of MatrixHooks'
// members.
const MatrixHooks kFakeHooks = {
    [](CProfile*, int number, int columns, int rows, CPlanItem*) {
        return Make(number, columns, rows, 0, 0, QPoint());
    },
    [](CProfile*, int number, int columns, int rows, quint8 picture, quint8 full, const QPoint& position) {
        return Make(number, columns, rows, picture, full, position);
    },
    [](CMatrix* matrix) {
        ++FakeMatrixHooks::destroyed;
        delete Fake(matrix);
    },
    [](const CMatrix* matrix) { return Fake(matrix)->number; },
    [](const CMatrix* matrix, const CFixture* fixture) {
        // Cells a test set take priority over members; a member's position is its cell rectangle's
        // top left, and an unknown fixture gets (0, 0).
        const FakeMatrix* m = Fake(matrix);
        const auto it = m->cells.find(fixture);
        if (it != m->cells.end())
            return it->second;
        for (const auto& member : m->members)
            if (member.first == fixture)
                return member.second.topLeft();
        return QPoint();
    },
    [](const CMatrix* matrix) { return Fake(matrix)->itemPos.value_or(Fake(matrix)->position); },
    [](CMatrix* matrix, const QPoint& position) { Fake(matrix)->position = position; },
    [](CMatrix* matrix, CFixture* fixture, const QRect& cell) { Fake(matrix)->members.emplace_back(fixture, cell); },
    [](CMatrix* matrix) { Fake(matrix)->sorted = true; },
    [](const CMatrix* matrix) {
        const FakeMatrix* m = Fake(matrix);
        MatrixDescription d;
        d.m_columns = m->columns;
        d.m_rows = m->rows;
        d.m_drawPicture = m->drawPicture;
        d.m_drawFull = m->drawFull;
        d.m_memberCount = int(m->members.size());
        return d;
    },
    [](CMatrix* matrix, const CFixture* fixture) {
        auto& members = Fake(matrix)->members;
        const auto it = std::find_if(members.begin(), members.end(),
                                     [fixture](const auto& member) { return member.first == fixture; });
        // Reports whether the fixture was a member or had a set cell; only the first matching
        // member is removed, along with any set cell.
        const bool found = it != members.end() || Fake(matrix)->cells.count(fixture);
        if (it != members.end())
            members.erase(it);
        Fake(matrix)->cells.erase(fixture);
        return found;
    },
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

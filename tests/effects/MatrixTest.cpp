/*
 * Tests CMatrix, which places fixtures into a grid of cells on the plan. The tests cover cell
 * counts taken from the profile's beam extent, row-major sorting of members, id and position
 * lookups, and mapping a channel's beam to a cell. They also check the hook table through which a
 * project creates, syncs, saves and reopens its matrices. The helpers build bare profiles and
 * fixtures, and the tests build the matrices themselves. The hook tests call RegisterMatrixHooks
 * first and install nullptr again at the end, so the global hooks are cleared.
 */
#include "Matrix.h"

#include "Fixture.h"
#include "MatrixHooks.h"
#include "PlanItem.h"
#include "Profile.h"
#include "Project.h"
#include "RecordingProjectHost.h"
#include "TestShow.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <ostream>
#include <vector>

namespace {

// A profile with beams at the given x positions (y 0), or none.
std::unique_ptr<CProfile> BeamProfile(std::initializer_list<float> xs)
{
    auto profile = std::make_unique<CProfile>();
    for (float x : xs) {
        auto beam = std::make_unique<CBeam>();
        beam->m_x = x;
        profile->m_beams.push_back(std::move(beam));
    }
    // The extent is recomputed once all beams are in, because the CMatrix constructor derives its
    // cell counts from it.
    profile->UpdateBeamExtent();
    return profile;
}

std::unique_ptr<CFixture> Fixture(int id)
{
    // Only the id varies. GetLowestId below returns 10 for fixtures 10 to 13, which ties the id to
    // the third argument.
    return std::make_unique<CFixture>(0, 0, id, 1, QString(), nullptr, false, false, nullptr);
}

QRect Cell(int left, int top, int size = 20)
{
    // The default side of 20 matches the cell pitch every test here assumes.
    return QRect(left, top, size, size);
}

} // namespace

TEST(MatrixTest, CellsFollowTheBeamExtent)
{
    struct Case {
        const char* name;
        std::initializer_list<float> beams;
        int columns, rows, across, down;
    };
    // With no beam or a single one, the grid is just columns by rows. With beams at 0 and 1.0, 3
    // columns give 3 x (1 + 1.0) = 6 cells across, while rows stay as given.
    const Case cases[] = {
        {"no beams", {}, 4, 2, 4, 2},
        {"one beam", {0.5f}, 4, 2, 4, 2},
        {"largest x 1.0", {0.0f, 1.0f}, 3, 2, 6, 2},
        // 100 x 1.7 is 170 in single precision (169 in double).
        {"largest x 0.7", {0.0f, 0.7f}, 10, 1, 17, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto profile = BeamProfile(c.beams);
        CMatrix matrix(profile.get(), 1, c.columns, c.rows, nullptr);
        EXPECT_EQ(matrix.m_cellsAcross, c.across);
        EXPECT_EQ(matrix.m_cellsDown, c.down);
    }
}

TEST(MatrixTest, LoadingKeepsBothDrawFlagsApart)
{
    const auto profile = BeamProfile({});
    // The loading constructor takes the picture and full flags as separate arguments, plus a
    // stored position. With no plan item, GetItemPos falls back to that position.
    const CMatrix loaded(profile.get(), 3, 2, 2, 1, 0, QPoint(40, 80));
    EXPECT_EQ(loaded.m_drawPicture, 1);
    EXPECT_EQ(loaded.m_drawFull, 0);
    EXPECT_EQ(loaded.GetItemPos(), QPoint(40, 80));
    EXPECT_EQ(loaded.GetItem(), nullptr);

    CPlanItem item(QRect(QPoint(5, 6), QPoint(44, 25)));
    CMatrix made(profile.get(), 4, 2, 1, &item);
    EXPECT_EQ(made.m_drawPicture, 0);
    EXPECT_EQ(made.m_drawFull, 0);
    EXPECT_EQ(made.GetItemPos(), QPoint(5, 6));
    // The item's inclusive corners (5,6) to (44,25) span 40 by 20, which is 2 by 1 cells of 20.
    EXPECT_EQ(made.ItemRect().width(), 40);
    EXPECT_EQ(made.ItemRect().height(), 20);
    // Moving keeps the size, so the inclusive bottom-right lands at (39,119).
    made.MoveItemTo(QPoint(0, 100));
    EXPECT_EQ(item.m_rect, QRect(QPoint(0, 100), QPoint(39, 119)));
}

TEST(MatrixTest, SortCellsPutsMembersInRowMajorOrder)
{
    const auto profile = BeamProfile({});
    CMatrix matrix(profile.get(), 1, 2, 2, nullptr);
    std::vector<std::unique_ptr<CFixture>> fixtures;
    // Given in reverse plan order.
    const QRect cells[] = {Cell(20, 20), Cell(0, 20), Cell(20, 0), Cell(0, 0)};
    for (int i = 0; i < 4; ++i) {
        fixtures.push_back(Fixture(10 + i));
        matrix.AddMember(fixtures.back().get(), cells[i]);
    }
    // Members and cells are reordered together, and each member's m_matrixCell is rewritten. For
    // example, cell (20,20) in a 2-column grid is row 1, column 1, so it gets index 1 x 2 + 1 = 3.
    matrix.SortCells();

    ASSERT_EQ(matrix.GetFixtureCount(), 4);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(matrix.m_members[size_t(i)], fixtures[size_t(3 - i)].get());
        EXPECT_EQ(matrix.m_cells[size_t(i)], cells[3 - i]);
        EXPECT_EQ(matrix.m_members[size_t(i)]->m_matrixCell, i);
        EXPECT_EQ(matrix.GetCellIndex(i), i);
    }
    // GetCellPos gives the top-left of the member's cell, here the first fixture's (20,20).
    EXPECT_EQ(matrix.GetCellPos(fixtures[0].get()), QPoint(20, 20));
    EXPECT_EQ(matrix.GetLowestId(), 10);
}

TEST(MatrixTest, SortCellsKeepsTheOrderOfEqualCellsAndSurvivesUnplacedOnes)
{
    const auto profile = BeamProfile({});
    CMatrix matrix(profile.get(), 1, 3, 1, nullptr);
    auto a = Fixture(1), b = Fixture(2), c = Fixture(3);
    matrix.AddMember(a.get(), Cell(40, 0));
    // A cell not yet placed has no size: it counts as cell 0, with no division by zero.
    matrix.AddMember(b.get(), QRect(QPoint(0, 0), QPoint(-1, -1)));
    matrix.AddMember(c.get(), Cell(0, 0));
    // Fixtures b and c both map to cell 0. The sort is stable, so b, which was added first, stays
    // ahead of c.
    matrix.SortCells();
    EXPECT_EQ(matrix.m_members, (std::vector<CFixture*>{b.get(), c.get(), a.get()}));
    EXPECT_EQ(a->m_matrixCell, 2);
}

TEST(MatrixTest, MembershipLookups)
{
    const auto profile = BeamProfile({});
    CMatrix matrix(profile.get(), 1, 2, 1, nullptr);
    auto member = Fixture(70000), outsider = Fixture(4);
    // With no members the lowest id reads 65535.
    EXPECT_EQ(matrix.GetLowestId(), 65535);
    matrix.AddMember(member.get(), Cell(20, 0));
    EXPECT_EQ(matrix.GetLowestId(), 65535);   // ids from 65535 up count as none
    // A fixture that is not a member gets (0,0) rather than a failure.
    EXPECT_EQ(matrix.GetCellPos(outsider.get()), QPoint(0, 0));
    EXPECT_FALSE(matrix.RemoveMember(outsider.get()));
    // Removing a member drops its cell rectangle along with it.
    EXPECT_TRUE(matrix.RemoveMember(member.get()));
    EXPECT_EQ(matrix.GetFixtureCount(), 0);
    EXPECT_TRUE(matrix.m_cells.empty());
}

TEST(MatrixTest, BeamCellPlacesEachBeamInTheCellGrid)
{
    // Two beams one cell apart: a 2 x 1 matrix has 4 cells across; members are 40 units wide.
    const auto profile = BeamProfile({0.0f, 1.0f});
    CMatrix matrix(profile.get(), 1, 2, 1, nullptr);
    auto left = Fixture(1), right = Fixture(2);
    matrix.AddMember(left.get(), QRect(0, 0, 40, 20));
    matrix.AddMember(right.get(), QRect(40, 0, 40, 20));
    matrix.SortCells();

    CChannel beam0, beam1, stray;
    beam0.m_beamIndexes = QByteArray(1, 0);
    beam1.m_beamIndexes = QByteArray(1, 1);
    stray.m_beamIndexes = QByteArray(1, 5);   // no such beam: beam 0
    struct Case { int member; const CChannel* channel; int cell; };
    // The result is the member's first cell plus its beam index, so member 1 starts at cell 2. A
    // beam index past the profile's beams, or a null channel, counts as beam 0, and an
    // out-of-range member index gives cell 0.
    for (const Case& c : {Case{0, &beam0, 0}, {0, &beam1, 1}, {1, &beam0, 2}, {1, &beam1, 3},
                          {1, &stray, 2}, {1, nullptr, 2}, {5, &beam0, 0}})
        EXPECT_EQ(matrix.GetBeamCell(c.member, c.channel), c.cell) << "member " << c.member;

    // A rectangle beyond the matrix stays on the last cell of its row.
    auto far = Fixture(3);
    matrix.AddMember(far.get(), QRect(200, 0, 40, 20));
    // Member 2 is the fixture just appended, with no re-sort. Its left edge of 200 would be cell
    // 10, but it is held at cell 3, the last of the 4 across.
    EXPECT_EQ(matrix.GetBeamCell(2, &beam1), 3);

    // Single-beam profiles use the member's own cell.
    const auto plain = BeamProfile({});
    CMatrix simple(plain.get(), 2, 2, 1, nullptr);
    simple.AddMember(right.get(), Cell(20, 0));
    simple.SortCells();
    // With no beams, the beam index is ignored: the member at (20,0) is cell 1 of a 2-by-1 grid.
    EXPECT_EQ(simple.GetBeamCell(0, &beam1), 1);
}

// The document reaches its matrices only through the installed hooks.
TEST(MatrixHooksTest, DocumentOwnsAndSyncsMatricesThroughTheHooks)
{
    // The project creates and syncs matrices only through these global hooks, so they must be
    // installed before AddMatrix.
    RegisterMatrixHooks();
    ASSERT_NE(GetMatrixHooks(), nullptr);

    RecordingProjectHost host;
    // The host reports a view, which lets SyncViewParams below copy positions.
    host.m_hasView = true;
    auto project = std::make_unique<CProject>();
    project->InitUniverses(1);
    project->SetHost(&host);
    auto* profile = new CProfile;
    project->m_profiles.append(profile);

    CPlanItem matrixItem(QRect(QPoint(100, 200), QPoint(139, 219)));
    CMatrix* matrix = project->AddMatrix(profile, 7, 2, 1, &matrixItem);
    ASSERT_NE(matrix, nullptr);
    EXPECT_EQ(project->FindMatrix(7), matrix);
    EXPECT_EQ(project->FindMatrix(8), nullptr);

    CFixture* member = project->AddFixture(0, 0, 1, 7, "M", profile, false, false, nullptr);
    CPlanItem plainItem(QRect(QPoint(3, 4), QPoint(22, 23)));
    // The fourth argument is the matrix number. The member passes 7 to join matrix 7, and -1
    // leaves this fixture unattached.
    CFixture* plain = project->AddFixture(1, 0, 2, -1, "P", profile, false, false, &plainItem);
    GetMatrixHooks()->addMember(matrix, member, Cell(120, 200));
    GetMatrixHooks()->sortCells(matrix);

    // Each member takes its cell's top-left, each plain fixture its own plan item's, and the
    // matrix its item's.
    project->SyncViewParams();
    EXPECT_EQ(member->m_position, QPoint(120, 200));
    EXPECT_EQ(plain->m_position, QPoint(3, 4));
    EXPECT_EQ(matrix->m_position, QPoint(100, 200));

    // The document deletes its matrix with itself (the sanitizer checks for leaks).
    project.reset();
    // The hooks are cleared so that later tests start without them.
    InstallMatrixHooks(nullptr);
    EXPECT_EQ(GetMatrixHooks(), nullptr);
}

namespace {

// Holds every field the project file is expected to keep, so a save and reopen can be compared
// whole.
struct MatrixSnapshot
{
    int columns, rows, drawPicture, drawFull;
    QPoint position;
    QList<int> memberIds;        // in cell order
    QList<QRect> cells;
    QList<int> memberCells;      // each member's stored cell index

    bool operator==(const MatrixSnapshot& o) const
    {
        return columns == o.columns && rows == o.rows && drawPicture == o.drawPicture && drawFull == o.drawFull
               && position == o.position && memberIds == o.memberIds && cells == o.cells
               && memberCells == o.memberCells;
    }
};

MatrixSnapshot Snapshot(const CMatrix& m)
{
    // The three lists are filled in member order, which after SortCells is cell order.
    MatrixSnapshot s{m.m_columns, m.m_rows, m.m_drawPicture, m.m_drawFull, m.m_position, {}, {}, {}};
    for (size_t i = 0; i < m.m_members.size(); ++i) {
        s.memberIds << m.m_members[i]->m_id;
        s.cells << m.m_cells[i];
        s.memberCells << m.m_members[i]->m_matrixCell;
    }
    return s;
}

// Lets gtest print a whole snapshot when an equality check fails.
std::ostream& operator<<(std::ostream& os, const MatrixSnapshot& s)
{
    os << s.columns << "x" << s.rows << " flags " << s.drawPicture << s.drawFull << " at " << s.position.x() << ","
       << s.position.y() << " members";
    for (int i = 0; i < s.memberIds.size(); ++i)
        os << " " << s.memberIds[i] << "#" << s.memberCells[i] << "@" << s.cells[i].left() << "," << s.cells[i].top()
           << "," << s.cells[i].width() << "x" << s.cells[i].height();
    return os;
}

} // namespace

// The project file keeps what the real matrix record holds: size, both draw
// flags apart, position and members in cell order.
TEST(MatrixHooksTest, MatricesSurviveSavingAndReopeningAShow)
{
    RegisterMatrixHooks();
    QTemporaryDir dir;
    const QString path = dir.filePath("matrices.dv2");
    std::vector<MatrixSnapshot> saved;
    {
        TestShow show(2);
        CProject& p = show.project;
        CProfile* cell = show.AddProfile({7}, 0, "Profiles/Cell.dvp");
        CProfile* par = show.AddProfile({25, 26, 27}, 0, "Profiles/Par.dvp");
        show.Patch(par, 1, 0, 1);   // a plain fixture between the matrices
        struct Layout { int number, columns, rows; quint8 picture, full; QPoint at; int firstId; };
        // The two layouts differ in number, size, flags and position, so records swapped or mixed
        // on reopening would not compare equal.
        const Layout layouts[] = {{0, 3, 2, 1, 0, QPoint(300, 200), 10}, {4, 2, 1, 0, 1, QPoint(40, 60), 20}};
        for (const Layout& l : layouts) {
            CMatrix* m = p.AddMatrix(cell, l.number, l.columns, l.rows, nullptr);
            ASSERT_NE(m, nullptr);
            m->m_drawPicture = l.picture;
            m->m_drawFull = l.full;
            m->m_position = l.at;
            // Patched in reverse plan order, so the cells must be sorted.
            const int n = l.columns * l.rows;
            // Fixtures are created last to first. Each one's position comes from i, e.g. i = 4
            // with 3 columns gives offset (20,20), so sorting must restore ids 10 to 15.
            for (int i = n - 1; i >= 0; --i) {
                CFixture* f = p.AddFixture(l.firstId + i, 0, l.firstId + i, l.number,
                                           QStringLiteral("Cell %1").arg(l.firstId + i), cell, false, false, nullptr);
                f->m_position = l.at + QPoint(20 * (i % l.columns), 20 * (i / l.columns));
                m->AddMember(f, QRect(f->m_position, QSize(20, 20)));
            }
            m->SortCells();
            saved.push_back(Snapshot(*m));
        }
        p.UpdateActiveUniverses(true);
        ASSERT_TRUE(p.Save(path));
    }
    ASSERT_EQ(saved[0].memberIds, (QList<int>{10, 11, 12, 13, 14, 15}));

    TestShow reopened(2);
    ASSERT_TRUE(reopened.project.Open(path));
    ASSERT_EQ(reopened.project.m_matrices.size(), 2);
    for (int i = 0; i < 2; ++i) {
        const CMatrix* m = reopened.project.FindMatrix(i == 0 ? 0 : 4);
        ASSERT_NE(m, nullptr) << i;
        EXPECT_EQ(Snapshot(*m), saved[size_t(i)]) << i;
        for (const CFixture* f : m->m_members)
            EXPECT_EQ(f->m_matrixIndex, m->m_number);
    }
    const CFixture* plain = reopened.project.FindFixture(1);
    ASSERT_NE(plain, nullptr);
    // The plain fixture patched between the matrices stays unattached.
    EXPECT_EQ(plain->m_matrixIndex, -1);

    // The project is cleared while the hooks are still installed, and only then are they removed.
    reopened.project.Clear();
    InstallMatrixHooks(nullptr);
}

#include "Matrix.h"

#include "Fixture.h"
#include "MatrixHooks.h"
#include "PlanItem.h"
#include "Profile.h"
#include "Project.h"
#include "RecordingProjectHost.h"

#include <gtest/gtest.h>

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
    profile->UpdateBeamExtent();
    return profile;
}

std::unique_ptr<CFixture> Fixture(int id)
{
    return std::make_unique<CFixture>(0, 0, id, 1, QString(), nullptr, false, false, nullptr);
}

QRect Cell(int left, int top, int size = 20)
{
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
    EXPECT_EQ(made.ItemRect().width(), 40);
    EXPECT_EQ(made.ItemRect().height(), 20);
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
    matrix.SortCells();

    ASSERT_EQ(matrix.GetFixtureCount(), 4);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(matrix.m_members[size_t(i)], fixtures[size_t(3 - i)].get());
        EXPECT_EQ(matrix.m_cells[size_t(i)], cells[3 - i]);
        EXPECT_EQ(matrix.m_members[size_t(i)]->m_matrixCell, i);
        EXPECT_EQ(matrix.GetCellIndex(i), i);
    }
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
    matrix.SortCells();
    EXPECT_EQ(matrix.m_members, (std::vector<CFixture*>{b.get(), c.get(), a.get()}));
    EXPECT_EQ(a->m_matrixCell, 2);
}

TEST(MatrixTest, MembershipLookups)
{
    const auto profile = BeamProfile({});
    CMatrix matrix(profile.get(), 1, 2, 1, nullptr);
    auto member = Fixture(70000), outsider = Fixture(4);
    EXPECT_EQ(matrix.GetLowestId(), 65535);
    matrix.AddMember(member.get(), Cell(20, 0));
    EXPECT_EQ(matrix.GetLowestId(), 65535);   // ids from 65535 up count as none
    EXPECT_EQ(matrix.GetCellPos(outsider.get()), QPoint(0, 0));
    EXPECT_FALSE(matrix.RemoveMember(outsider.get()));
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
    for (const Case& c : {Case{0, &beam0, 0}, {0, &beam1, 1}, {1, &beam0, 2}, {1, &beam1, 3},
                          {1, &stray, 2}, {1, nullptr, 2}, {5, &beam0, 0}})
        EXPECT_EQ(matrix.GetBeamCell(c.member, c.channel), c.cell) << "member " << c.member;

    // A rectangle beyond the matrix stays on the last cell of its row.
    auto far = Fixture(3);
    matrix.AddMember(far.get(), QRect(200, 0, 40, 20));
    EXPECT_EQ(matrix.GetBeamCell(2, &beam1), 3);

    // Single-beam profiles use the member's own cell.
    const auto plain = BeamProfile({});
    CMatrix simple(plain.get(), 2, 2, 1, nullptr);
    simple.AddMember(right.get(), Cell(20, 0));
    simple.SortCells();
    EXPECT_EQ(simple.GetBeamCell(0, &beam1), 1);
}

// The document reaches its matrices only through the installed hooks.
TEST(MatrixHooksTest, DocumentOwnsAndSyncsMatricesThroughTheHooks)
{
    RegisterMatrixHooks();
    ASSERT_NE(GetMatrixHooks(), nullptr);

    RecordingProjectHost host;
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
    CFixture* plain = project->AddFixture(1, 0, 2, -1, "P", profile, false, false, &plainItem);
    GetMatrixHooks()->addMember(matrix, member, Cell(120, 200));
    GetMatrixHooks()->sortCells(matrix);

    project->SyncViewParams();
    EXPECT_EQ(member->m_position, QPoint(120, 200));
    EXPECT_EQ(plain->m_position, QPoint(3, 4));
    EXPECT_EQ(matrix->m_position, QPoint(100, 200));

    // The document deletes its matrix with itself (the sanitizer checks for leaks).
    project.reset();
    InstallMatrixHooks(nullptr);
    EXPECT_EQ(GetMatrixHooks(), nullptr);
}

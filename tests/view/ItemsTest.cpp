// Plan items: clicks and bands turned into beam selections of fixtures and
// matrix cells, and how the items draw them.
#include "ViewTestSupport.h"

#include "FixtureItem.h"
#include "MatrixItem.h"

#include <gtest/gtest.h>

using namespace view_test;

namespace {

using Flags = QList<bool>;

// Centre of beam b of a bar item whose beams lie side by side from origin.
QPoint BeamCentre(const QPoint& origin, int b)
{
    // Beams are 20 px squares laid from origin, so beam b's centre lies b*20+10 across and 10
    // down; for origin (40, 20) and b = 3 this gives (110, 30).
    return origin + QPoint(b * 20 + 10, 10);
}

// A 2 x 2 matrix of single-beam fixtures at (100, 50).
struct MatrixShow
{
    // Member i gets the cell rectangle (i%2*20, i/2*20, 20, 20), so cells 0 and 1 form the top row
    // and 2 and 3 the bottom row; the item's rectangle is then moved, keeping its 40 x 40 size, to
    // start at (100, 50).
    MatrixShow()
    {
        RegisterMatrixHooks();
        CProfile* profile = show.AddProfile({ChannelType::Dimmer});
        matrix = show.project.AddMatrix(profile, 1, 2, 2, nullptr);
        for (int i = 0; i < 4; ++i) {
            CFixture* f = show.Patch(profile, 0, i, i + 1);
            f->m_matrixIndex = 1;
            matrix->AddMember(f, QRect((i % 2) * 20, (i / 2) * 20, 20, 20));
        }
        item = std::make_unique<CMatrixItem>(matrix);
        item->m_rect.moveTopLeft(QPoint(100, 50));
    }
    // Joins each member's beam flags in member order; with one beam per member, flag i is cell i.
    Flags All() const
    {
        Flags flags;
        for (const CFixture* f : matrix->m_members)
            flags += f->m_selectedBeams;
        return flags;
    }
    // A point 5 px inside cell i's top-left corner, for example (125, 75) for cell 3.
    QPoint Cell(int i) const { return QPoint(100 + (i % 2) * 20 + 5, 50 + (i / 2) * 20 + 5); }

    TestShow show;
    CMatrix* matrix = nullptr;
    std::unique_ptr<CMatrixItem> item;
};

} // namespace

TEST(FixtureItemTest, ClicksSelectOneBeamCtrlTogglesAndGapsAreNoHit)
{
    TestShow show;
    // The beams sit at columns 0, 1 and 3, so the item spans four 20 px columns (80 px) with a gap
    // at column 2, while the flags hold one entry per beam: column 3 is flag 2.
    CFixture* fixture = show.Patch(BeamsProfile(show, {{0, 0}, {1, 0}, {3, 0}}), 0, 0, 1);
    CFixtureItem item(fixture);
    item.m_rect.moveTopLeft(QPoint(40, 20));
    EXPECT_EQ(item.m_rect, QRect(40, 20, 80, 20));
    const QPoint o(40, 20);

    // The second argument adds or toggles like Ctrl; without it the click leaves only the beam
    // under it selected.
    EXPECT_TRUE(item.Contains(BeamCentre(o, 1), false));
    EXPECT_EQ(Beams(fixture), Flags({false, true, false}));
    EXPECT_TRUE(item.Contains(BeamCentre(o, 3), true));
    EXPECT_EQ(Beams(fixture), Flags({false, true, true}));
    // A plain click on a selected beam keeps the others, so a drag moves them all.
    EXPECT_TRUE(item.Contains(BeamCentre(o, 3), false));
    EXPECT_EQ(Beams(fixture), Flags({false, true, true}));
    EXPECT_TRUE(item.m_selected);

    // The gap between beams 1 and 3 is no hit and changes nothing.
    EXPECT_FALSE(item.Contains(BeamCentre(o, 2), false));
    EXPECT_EQ(Beams(fixture), Flags({false, true, true}));
    EXPECT_TRUE(item.m_selected);

    // A plain click on an unselected beam replaces the whole selection.
    item.Contains(BeamCentre(o, 0), false);
    EXPECT_EQ(Beams(fixture), Flags({true, false, false}));
    // Ctrl on the only selected beam leaves the item unselected.
    EXPECT_TRUE(item.Contains(BeamCentre(o, 0), true));
    EXPECT_EQ(Beams(fixture), Flags({false, false, false}));
    EXPECT_FALSE(item.m_selected);

    // A band sets every beam under it.
    EXPECT_TRUE(item.Intersects(QRect(55, 25, 30, 5), false));
    EXPECT_EQ(Beams(fixture), Flags({true, true, false}));
    EXPECT_FALSE(item.Intersects(QRect(0, 0, 10, 10), false));
}

TEST(FixtureItemTest, WholeSelectionOperations)
{
    TestShow show;
    CFixture* fixture = show.Patch(BeamsProfile(show, {{0, 0}, {1, 0}, {2, 0}}), 0, 0, 1);
    CFixture* next = show.Patch(BeamsProfile(show, {{0, 0}, {1, 0}}), 0, 10, 2);
    CFixtureItem item(fixture);
    CFixtureItem nextItem(next);

    // The alternation runs on from one item to the next.
    const bool carry = item.SelectAlternate(true);
    EXPECT_FALSE(carry);
    EXPECT_EQ(Beams(fixture), Flags({true, false, true}));
    nextItem.SelectAlternate(carry);
    EXPECT_EQ(Beams(next), Flags({false, true}));

    item.InvertSelection();
    EXPECT_EQ(Beams(fixture), Flags({false, true, false}));
    item.InvertSelection();
    EXPECT_EQ(Beams(fixture), Flags({true, false, true}));

    item.UnselectAll();
    EXPECT_FALSE(item.m_selected);
    // All-false flags select nothing and return false; surplus flags beyond the fixture's three
    // beams are ignored.
    EXPECT_FALSE(item.SelectBeams({false, false}));
    EXPECT_FALSE(item.m_selected);
    EXPECT_TRUE(item.SelectBeams({false, true, true, true}));
    EXPECT_EQ(Beams(fixture), Flags({false, true, true}));
    // The result tells whether a beam stays selected: clearing beam 1 leaves beam 2, and clearing
    // beam 2 leaves none.
    EXPECT_TRUE(item.UnselectBeams({false, true}));
    EXPECT_FALSE(item.UnselectBeams({false, false, true}));
    EXPECT_FALSE(item.m_selected);
    item.SelectAll();
    EXPECT_EQ(Beams(fixture), Flags({true, true, true}));
}

TEST(FixtureItemTest, PlainPaintShowsSelectedBeamsInOrange)
{
    TestShow show;
    CFixture* fixture = show.Patch(BeamsProfile(show, {{0, 0}, {1, 0}}), 0, 0, 1);
    fixture->m_selectedBeams = {false, true};
    CFixtureItem item(fixture);
    item.m_rect.moveTopLeft(QPoint(5, 5));
    // Painted runs the lambda on a white image of that size; 0.5 is the zoom.
    const QImage image = Painted(QSize(60, 40), [&](QPainter& p) { item.Paint(p, 0.5f, false); });
    // At zoom 0.5: beam 0 spans 2..12, beam 1 12..22 (no labels below zoom 1).
    EXPECT_EQ(image.pixelColor(7, 7), QColor(138, 168, 228));
    EXPECT_EQ(image.pixelColor(17, 7), QColor(247, 182, 131));
}

TEST(MatrixItemTest, ShiftSelectsTheWholeMatrixAndAPlainClickKeepsOneBeam)
{
    MatrixShow m;
    CMatrixItem& item = *m.item;
    EXPECT_EQ(item.m_rect, QRect(100, 50, 40, 40));

    // The third argument selects the whole matrix, whatever cell is hit.
    EXPECT_TRUE(item.HitTest(m.Cell(3), false, true));
    EXPECT_EQ(m.All(), Flags({true, true, true, true}));
    EXPECT_TRUE(item.m_selected);

    EXPECT_TRUE(item.HitTest(m.Cell(2), false, false));
    EXPECT_EQ(m.All(), Flags({false, false, true, false}));

    // Ctrl toggles one cell: cell 0 goes on, then off again, and clearing cell 2 as well leaves
    // the item unselected.
    EXPECT_TRUE(item.HitTest(m.Cell(0), true, false));
    EXPECT_EQ(m.All(), Flags({true, false, true, false}));
    EXPECT_TRUE(item.HitTest(m.Cell(0), true, false));
    EXPECT_TRUE(item.HitTest(m.Cell(2), true, false));
    EXPECT_EQ(m.All(), Flags({false, false, false, false}));
    EXPECT_FALSE(item.m_selected);

    // (99, 50) lies one pixel left of the item, so even the whole-matrix click misses and changes
    // nothing.
    EXPECT_FALSE(item.HitTest(QPoint(99, 50), false, true));
    EXPECT_EQ(m.All(), Flags({false, false, false, false}));
}

TEST(MatrixItemTest, BandsAndCellOperations)
{
    MatrixShow m;
    CMatrixItem& item = *m.item;
    item.SelectAll();
    // A plain band keeps only what it covers: the left column.
    EXPECT_TRUE(item.HitRect(QRect(90, 40, 15, 60), false, false));
    EXPECT_EQ(m.All(), Flags({true, false, true, false}));
    // With both flags set, a band that only touches the top of cell 1 selects the whole matrix
    // again.
    EXPECT_TRUE(item.HitRect(QRect(125, 45, 5, 10), true, true));
    EXPECT_EQ(m.All(), Flags({true, true, true, true}));
    EXPECT_FALSE(item.HitRect(QRect(0, 0, 5, 5), false, false));

    // -1 clears every cell; a cell index clears that cell alone.
    item.Unselect(-1);
    EXPECT_FALSE(item.m_selected);
    // Index 7 names no cell of the four, so nothing is selected and false comes back.
    EXPECT_TRUE(item.SelectCellBeams(1, {true}));
    EXPECT_FALSE(item.SelectCellBeams(7, {true}));
    EXPECT_EQ(m.All(), Flags({false, true, false, false}));
    EXPECT_TRUE(item.UnselectCellBeams(1, {true}));
    EXPECT_FALSE(item.m_selected);

    // Starting off, the cells go off, on, off, on, and the next state would be off again.
    EXPECT_FALSE(item.SelectAlternate(false));
    EXPECT_EQ(m.All(), Flags({false, true, false, true}));
    item.InvertSelection();
    EXPECT_EQ(m.All(), Flags({true, false, true, false}));
    item.Unselect(0);
    item.Unselect(2);
    EXPECT_FALSE(item.m_selected);
}

TEST(MatrixItemTest, PaintsEveryCellAndFramesTheSelectedBlock)
{
    MatrixShow m;
    CMatrixItem& item = *m.item;
    // At (10, 10) the cells cover 10 to 49 each way, and cell 3 covers 30 to 49.
    item.m_rect.moveTopLeft(QPoint(10, 10));
    m.matrix->m_members[3]->m_selectedBeams = {true};
    item.UpdateSelected();
    const QImage image = Painted(QSize(70, 70), [&](QPainter& p) { item.Paint(p, 1.0f, false); });
    // (15, 15) is in unselected cell 0, and (45, 45) in selected cell 3; (51, 30) lies just right
    // of the item's edge at 49, where the frame of the selected block is drawn.
    EXPECT_EQ(image.pixelColor(15, 15), QColor(138, 168, 228));
    EXPECT_EQ(image.pixelColor(45, 45), QColor(247, 182, 131));
    EXPECT_EQ(image.pixelColor(51, 30), QColor(229, 121, 72));   // the frame

    // A matrix without members leaves an empty item that draws nothing.
    CMatrixItem empty(static_cast<CMatrix*>(nullptr));
    EXPECT_EQ(empty.m_rect.size(), QSize(0, 0));
    EXPECT_FALSE(empty.HitTest(QPoint(0, 0), false, true));
    const QImage none = Painted(QSize(10, 10), [&](QPainter& p) { empty.Paint(p, 1.0f, true); });
    EXPECT_EQ(none.pixelColor(0, 0), QColor(Qt::white));
}

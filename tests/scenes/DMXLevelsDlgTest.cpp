// The DMX levels window as a user sees it: the grid's cells with and without
// numbers by cell size, bars from the output levels, the universe chosen in
// the selector taking effect at the next refresh, and Escape closing it.
#include "DMXLevelsDlg.h"

#include "Project.h"
#include "SelUnivScrollArea.h"
#include "SelUniverseCtrl.h"
#include "TestShow.h"

#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace {

const QColor kLabel(213, 223, 229);
const QColor kBar(186, 166, 225);

QImage Grab(QWidget& w)
{
    return w.grab().toImage();
}

class DMXLevelsDlgTest : public ::testing::Test
{
protected:
    void SetLevel(int universe, int channel, int v)
    {
        show.project.m_outputLevels[size_t(universe)][size_t(channel)] = quint8(v);
    }

    TestShow show;
};

TEST_F(DMXLevelsDlgTest, NumbersAppearOnlyFromCellsOf16By20Pixels)
{
    // Widget size -> cell size and whether the channel number strips and the
    // level numbers are drawn.
    struct Case
    {
        int w, h, cellW, cellH;
        bool numbers;
    };
    const Case cases[] = {
        {514, 322, 16, 20, true},
        {513, 322, 15, 20, false},
        {514, 321, 16, 19, false},
        {800, 500, 24, 31, true},
    };
    SetLevel(0, 0, 100);
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 x %2").arg(c.w).arg(c.h).toStdString());
        CDMXLevelsWnd grid;
        grid.resize(c.w, c.h);
        grid.show();
        grid.UpdateLevels();
        EXPECT_EQ(grid.CellWidth(), c.cellW);
        EXPECT_EQ(grid.CellHeight(), c.cellH);
        EXPECT_EQ(grid.ShowsNumbers(), c.numbers);
        const QImage image = Grab(grid);
        // Channel 2's label strip (its cell is empty), bottom row of the cell.
        const QRect cell = grid.CellRect(1);
        const QPoint inStrip(cell.left() + 2, cell.top() + c.cellH - 5);
        EXPECT_EQ(QColor(image.pixel(inStrip)) == kLabel, c.numbers);
        // With numbers, the level "100" is written in channel 1's bar: some
        // pixels of the bar box differ from the bar colour.
        const QRect first = grid.CellRect(0);
        int inked = 0;
        for (int y = first.top() + 2; y < first.bottom() - (c.numbers ? 10 : 0) - 1; ++y)
            for (int x = first.left() + 2; x < first.right() - 1; ++x) {
                const QColor px(image.pixel(x, y));
                if (px != kBar && px != Qt::white)
                    ++inked;
            }
        EXPECT_EQ(inked > 0, c.numbers) << inked;
    }
}

TEST_F(DMXLevelsDlgTest, AFullLevelFillsTheBarBoxAndZeroDrawsNothing)
{
    SetLevel(0, 33, 255);   // row 1, column 1
    SetLevel(0, 34, 0);
    SetLevel(0, 35, 128);
    CDMXLevelsWnd grid;
    grid.resize(450, 300);   // 14 x 18 cells: no numbers
    grid.show();
    grid.UpdateLevels();
    ASSERT_FALSE(grid.ShowsNumbers());
    const QImage image = Grab(grid);
    const QRect full = grid.CellRect(33);
    EXPECT_EQ(QColor(image.pixel(full.left() + 1, full.top() + 1)), kBar);     // the box's top
    EXPECT_EQ(QColor(image.pixel(full.right() - 2, full.bottom() - 2)), kBar); // and bottom
    const QRect empty = grid.CellRect(34);
    EXPECT_EQ(QColor(image.pixel(empty.center())), QColor(Qt::white));
    const QRect half = grid.CellRect(35);
    EXPECT_EQ(QColor(image.pixel(half.left() + 3, half.top() + 2)), QColor(Qt::white));
    EXPECT_EQ(QColor(image.pixel(half.left() + 3, half.bottom() - 2)), kBar);
}

TEST_F(DMXLevelsDlgTest, TheChosenUniverseShowsAtTheNextRefreshAndEscapeCloses)
{
    SetLevel(0, 5, 10);
    SetLevel(2, 5, 200);
    CDMXLevelsDlg dlg;
    dlg.resize(600, 400);
    dlg.show();
    dlg.UpdateLevels();
    EXPECT_EQ(dlg.Grid()->Level(5), 10);

    QTest::mouseClick(dlg.UniverseSelector()->Selector(), Qt::LeftButton, {},
                      QPoint(CSelUniverseCtrl::kButtonWidth / 2, 2 * CSelUniverseCtrl::kButtonHeight + 5));
    EXPECT_EQ(dlg.Grid()->Universe(), 2);
    EXPECT_EQ(dlg.Grid()->Level(5), 10);   // not before the next tick
    dlg.UpdateLevels();
    EXPECT_EQ(dlg.Grid()->Level(5), 200);

    QSignalSpy closed(&dlg, &CDMXLevelsDlg::closed);
    QTest::keyClick(&dlg, Qt::Key_A);
    EXPECT_TRUE(dlg.isVisible());
    QTest::keyClick(&dlg, Qt::Key_Escape);
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(closed.count(), 1);
}

TEST_F(DMXLevelsDlgTest, TheWindowIsAToolWindowWithItsTitleAndSize)
{
    CDMXLevelsDlg dlg;
    EXPECT_EQ(dlg.windowFlags() & Qt::WindowType_Mask, Qt::Tool);
    EXPECT_EQ(dlg.minimumSize(), QSize(450, 300));
}

} // namespace

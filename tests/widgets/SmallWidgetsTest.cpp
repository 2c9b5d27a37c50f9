/*
 * Checks several small shared controls on their own. The colour chooser is tested for its cell
 * geometry, click selection, count changes and painting. A scroll area passes wheel turns on
 * instead of scrolling. The caption strip draws a band with centred text. The list delegate frames
 * the current item in orange. Pixels are read from grabbed pictures through ImageProbe, and
 * signals are recorded with QSignalSpy.
 */
#include "ColorChooser.h"
#include "ImageProbe.h"
#include "OVListItemDelegate.h"
#include "OVScrollArea.h"
#include "TitleWnd.h"

#include <QApplication>
#include <QListWidget>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>
#include <gtest/gtest.h>

namespace {

// kOrange is the delegate's frame colour; kGrey is the outline of the chooser cells and the
// caption strip.
const QColor kOrange(229, 121, 72);
const QColor kGrey(160, 160, 160);

// Takes the first argument of each emission as an int, in order.
QList<int> Emitted(const QSignalSpy& spy)
{
    QList<int> values;
    for (const QList<QVariant>& args : spy)
        values.append(args.at(0).toInt());
    return values;
}

TEST(ColorChooserTest, CellsSitFivePixelsApart)
{
    CColorChooser chooser(10, 4);
    // Each cell takes 21 px (16 of cell and 5 of gap) after a 5 px margin: 10 cells give 215 px.
    // Cell 1 starts at 26 = 5 + 21, and cell 9 spans 194-209, so it ends 6 px short of the width.
    EXPECT_EQ(chooser.size(), QSize(10 * 21 + 5, 33));
    EXPECT_EQ(chooser.CellRect(0), QRect(5, 6, 16, 21));
    EXPECT_EQ(chooser.CellRect(1), QRect(26, 6, 16, 21));
    EXPECT_EQ(chooser.CellRect(9).right(), 10 * 21 + 5 - 6);
    // A new chooser starts with cell 0 selected.
    EXPECT_EQ(chooser.Selection(), QList<int>({0}));
}

TEST(ColorChooserTest, ClicksSelectOneCellOrAddWithCtrl)
{
    CColorChooser chooser(10, 4);
    chooser.show();
    QSignalSpy changed(&chooser, &CColorChooser::selChanged);
    auto click = [&](int cell, Qt::KeyboardModifiers modifiers = {}) {
        QTest::mouseClick(&chooser, Qt::LeftButton, modifiers, chooser.CellRect(cell).center());
    };
    click(2);
    EXPECT_EQ(chooser.Selection(), QList<int>({2}));
    click(3, Qt::ControlModifier);
    click(2, Qt::ControlModifier);
    // The selection is kept in click order, and a Ctrl click appends even a cell already in it.
    EXPECT_EQ(chooser.Selection(), QList<int>({2, 3, 2})) << "Ctrl adds, even a selected cell";
    click(1);
    EXPECT_EQ(chooser.Selection(), QList<int>({1})) << "a plain click replaces";
    // selChanged carries the clicked cell, once for each click that changed the selection.
    EXPECT_EQ(Emitted(changed), QList<int>({2, 3, 2, 1}));

    // Cell 6 is within the 10 cells of room but beyond the 4 shown; (2, 2) lies left of and above
    // cell 0, which starts at (5, 6). Neither click emits or changes the selection.
    click(6);   // room for it, but not shown
    QTest::mouseClick(&chooser, Qt::LeftButton, {}, QPoint(2, 2));   // between cells
    EXPECT_EQ(changed.count(), 4);
    EXPECT_EQ(chooser.Selection(), QList<int>({1}));
}

TEST(ColorChooserTest, SetNumColorsKeepsWhatSurvivesElseFallsBackToCellZero)
{
    // selected lists the cells clicked, the first plainly and the rest with Ctrl; count goes to
    // SetNumColors; shown, after and emitted are the expected count, selection and signals.
    struct Case { QList<int> selected; int count; int shown; QList<int> after; QList<int> emitted; };
    const Case cases[] = {
        {{3}, 2, 2, {0}, {0}},          // the selected cell dropped
        {{1, 3}, 2, 2, {1}, {}},        // one survives: nothing reported
        {{0}, 25, 10, {0}, {}},         // no more than the maximum
        {{2, 3, 2}, 1, 1, {0}, {0}},
    };
    for (const Case& c : cases) {
        CColorChooser chooser(10, 4);
        chooser.show();
        for (int i = 0; i < c.selected.size(); ++i)
            QTest::mouseClick(&chooser, Qt::LeftButton, i ? Qt::ControlModifier : Qt::NoModifier,
                              chooser.CellRect(c.selected[i]).center());
        QSignalSpy changed(&chooser, &CColorChooser::selChanged);
        chooser.SetNumColors(c.count);
        EXPECT_EQ(chooser.NumColors(), c.shown) << c.count;
        EXPECT_EQ(chooser.Selection(), c.after) << c.count;
        EXPECT_EQ(Emitted(changed), c.emitted) << c.count;
    }
    // The first argument is the room and the second the count, so a count of 5 becomes 2.
    CColorChooser tooMany(2, 5);
    EXPECT_EQ(tooMany.NumColors(), 2) << "a count above the maximum is capped from the start";
}

TEST(ColorChooserTest, PaintsShownCellsAndDashesTheSelection)
{
    CColorChooser chooser(4, 3);
    chooser.SetColor(0, {255, 0, 0, 0});
    // This cell also gets a fourth component of 200, yet its centre must still show plain blue.
    chooser.SetColor(1, {0, 0, 255, 200});
    chooser.SetColor(3, {0, 255, 0, 0});
    chooser.show();
    QTest::mouseClick(&chooser, Qt::LeftButton, {}, chooser.CellRect(1).center());
    const QImage shot = Shot(chooser);
    EXPECT_EQ(shot.pixelColor(chooser.CellRect(0).center()), QColor(255, 0, 0));
    EXPECT_EQ(shot.pixelColor(chooser.CellRect(1).center()), QColor(0, 0, 255)) << "white is not drawn";
    // Cell 2 has no colour set and is within the count of 3, so it paints white.
    EXPECT_EQ(shot.pixelColor(chooser.CellRect(2).center()), QColor(255, 255, 255));
    // Cell 3 is beyond the count of 3, so its green is never painted.
    EXPECT_FALSE(HasColor(shot, chooser.CellRect(3), QColor(0, 255, 0))) << "beyond the count";
    // Cell 0 framed grey all round; cell 1's frame dashed black over grey.
    const QRect first = chooser.CellRect(0);
    // Every pixel of cell 0's left column is grey.
    EXPECT_EQ(CountColor(shot, QRect(first.left(), first.top(), 1, first.height()), kGrey), first.height());
    const QRect second = chooser.CellRect(1);
    const QRect edge(second.left(), second.top(), 1, second.height());
    // On the selected cell 1, both black and grey must appear along one edge, which gives the
    // dashes.
    EXPECT_GT(CountColor(shot, edge, Qt::black), 0);
    EXPECT_GT(CountColor(shot, edge, kGrey), 0);
}

// Turns the wheel down over the area's viewport; the scroll position after
// it, and whether the area kept the event.
template <class Area>
std::pair<int, bool> TurnWheel(Area& area)
{
    // The content is 1000 px tall in a 100 px area, so the area has room to scroll; setWidget
    // makes the area its owner.
    auto* content = new QWidget;
    content->setFixedSize(100, 1000);
    area.setWidget(content);
    area.resize(120, 100);
    area.show();
    const QPoint at(50, 50);
    // An angle delta of (0, -120) is one wheel notch toward the bottom; the pixel delta is zero.
    QWheelEvent wheel(at, area.viewport()->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(area.viewport(), &wheel);
    // Events arrive accepted, so a false flag here means the area ignored the wheel.
    return {area.verticalScrollBar()->value(), wheel.isAccepted()};
}

TEST(OVScrollAreaTest, TheWheelGoesOnInsteadOfScrolling)
{
    QScrollArea plain;
    const auto [plainPosition, plainKept] = TurnWheel(plain);
    EXPECT_GT(plainPosition, 0) << "a plain area scrolls";
    EXPECT_TRUE(plainKept);

    COVScrollArea area;
    const auto [position, kept] = TurnWheel(area);
    EXPECT_EQ(position, 0);
    EXPECT_FALSE(kept) << "left for the widgets around it";
    // The bar still scrolls by hand.
    area.verticalScrollBar()->setValue(200);
    // Setting the bar to 200 still moves the content up by 200 px.
    EXPECT_EQ(area.widget()->y(), -200);
}

TEST(TitleWndTest, TitleCentredOnTheBand)
{
    CTitleWnd title(QStringLiteral("Dimmer"));
    title.resize(200, 40);
    // Asked for 40 px, the strip stays 20 px high.
    EXPECT_EQ(title.height(), 20);
    const QImage shot = Shot(title);
    // (5, 10) inside the band has the fill colour, while the corners (0, 0) and (199, 19) are the
    // grey outline.
    EXPECT_EQ(shot.pixelColor(5, 10), QColor(219, 219, 232));
    EXPECT_EQ(shot.pixelColor(0, 0), kGrey);
    EXPECT_EQ(shot.pixelColor(199, 19), kGrey);
    // The black text must fall in the middle 60 px and appear nowhere in the 40 px at either side.
    EXPECT_TRUE(HasColor(shot, QRect(70, 2, 60, 16), Qt::black)) << "the text in the middle";
    EXPECT_FALSE(HasColor(shot, QRect(2, 2, 40, 16), Qt::black));
    EXPECT_FALSE(HasColor(shot, QRect(158, 2, 40, 16), Qt::black));
}

TEST(OVListItemDelegateTest, FramesTheSelectedItemOrange)
{
    struct Case { bool wide; QMargins inset; int width; };
    // The wide delegate's frame is inset by 3, 1, 3, 2 and drawn with a 2 px pen; the narrow one's
    // by 0, 0, 1, 1 with a 1 px pen.
    for (const Case& c : {Case{true, QMargins(3, 1, 3, 2), 2}, Case{false, QMargins(0, 0, 1, 1), 1}}) {
        QListWidget list;
        auto* delegate = new COVListItemDelegate(c.wide, &list);
        list.setItemDelegate(delegate);
        list.addItem(QStringLiteral("Par 64"));
        list.addItem(QStringLiteral("Moving head"));
        list.resize(200, 120);
        list.show();
        list.setCurrentRow(1);
        const QImage shot = list.viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QRect selected = list.visualItemRect(list.item(1));
        const QRect other = list.visualItemRect(list.item(0));
        const QRect frame = selected.marginsRemoved(c.inset);
        const std::string what = c.wide ? "wide" : "narrow";
        // The pen is centred on the frame's left edge: the columns it covers
        // are orange the whole height, those beside them not at all.
        const int first = frame.left() - c.width / 2;
        // first is frame.left() - width / 2: a 2 px pen covers left - 1 and left, a 1 px pen
        // covers left alone. Two rows are left out at the top and at the bottom so the corners do
        // not count.
        const int rows = frame.height() - 4;
        auto orangeIn = [&](int x, int columns) {
            return CountColor(shot, QRect(x, frame.top() + 2, columns, rows), kOrange);
        };
        EXPECT_EQ(orangeIn(first, c.width), c.width * rows) << what;
        EXPECT_EQ(orangeIn(first - 1, 1), 0) << what;
        EXPECT_EQ(orangeIn(first + c.width, 1), 0) << what;
        // The item that is not current has no orange at all.
        EXPECT_FALSE(HasColor(shot, other, kOrange)) << what;
    }
}

} // namespace

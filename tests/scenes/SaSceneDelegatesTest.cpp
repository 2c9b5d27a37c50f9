/*
 * Checks how a scene's properties strip and the scene colour delegates paint, by reading pixels
 * back. Paint draws DrawSaSceneProperties into an off-screen image filled with black. Marked then
 * tests fixed 16 x 16 squares against the row colour to tell which icon slots were drawn. The
 * delegate test puts each delegate on a live QTableWidget and reads the cell centres from a grab
 * of its viewport.
 */
#include "SaSceneDelegates.h"

#include "PlaybackHarness.h"
#include "Project.h"
#include "Scene.h"

#include <QImage>
#include <QPainter>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// The strip is painted one row high, and the slot positions below are counted either from x 0 or
// from the last column, kWidth - 1.
constexpr int kWidth = 320;
constexpr int kHeight = 20;

// True when some pixel of the 16 x 16 square at (x, y) differs from colour.
bool Marked(const QImage& image, int x, int y, const QColor& colour)
{
    // Returns at the first pixel that differs, so one stray pixel is enough to count a slot as
    // marked.
    for (int dy = 0; dy < 16; ++dy)
        for (int dx = 0; dx < 16; ++dx)
            if (image.pixelColor(x + dx, y + dy) != colour)
                return true;
    return false;
}

// A null scene is passed through as it is. The highlight brush is set to a distinct blue so that a
// selected row's fill can be recognised in the image.
QImage Paint(const CScene* scene, const QColor& row, bool selected)
{
    QImage image(kWidth, kHeight, QImage::Format_ARGB32);
    // Black is neither the row colour nor the highlight, so any area the delegate leaves unpainted
    // reads as a difference.
    image.fill(Qt::black);
    QStyleOptionViewItem option;
    option.rect = QRect(0, 0, kWidth, kHeight);
    option.palette.setBrush(QPalette::Highlight, QColor(10, 20, 200));
    if (selected)
        option.state |= QStyle::State_Selected;
    QPainter painter(&image);
    DrawSaSceneProperties(scene, &painter, option, row);
    return image;
}

TEST(SaSceneProperties, MarksStandForTheSceneTimingAndItsStandAloneTriggers)
{
    const QColor row(240, 200, 120);
    CScene scene(QStringLiteral("Intro"), kSceneKind);
    scene.m_sceneFade = 1500;
    scene.m_autoJump = 1;
    scene.m_schedule.m_button = 0;     // a button: shown even for button 0
    scene.m_schedule.m_inChannel = 3;
    scene.m_schedule.m_startTime = 3600000;
    const QImage image = Paint(&scene, row, false);
    const int right = kWidth - 1;
    struct Slot { const char* what; int x; bool marked; };
    // Left slots are counted from x 0 and right slots from the last column. Remote, contact and
    // repeat are left unset above, so those slots are expected blank.
    const Slot slots_[] = {
        {"fade", 4, true},          {"loop", 74, true},        {"jump", 110, true},
        {"button", right - 118, true}, {"remote", right - 98, false}, {"contact", right - 78, false},
        {"DMX in", right - 58, true},  {"repeat", right - 38, false}, {"clock", right - 18, true},
    };
    for (const Slot& s : slots_)
        EXPECT_EQ(Marked(image, s.x, 1, row), s.marked) << s.what;
    // The fade text stands beside its mark, the endless loop reads "oo".
    EXPECT_TRUE(Marked(image, 24, 1, row));
    EXPECT_TRUE(Marked(image, 90, 1, row));

    // With the auto jump cleared and a finite loop count of 4, the jump slot at x 110 must stay
    // blank.
    scene.m_autoJump = 0;
    scene.m_loopCount = 4;
    EXPECT_FALSE(Marked(Paint(&scene, row, false), 110, 1, row));
}

TEST(SaSceneProperties, NoSceneOrASelectedRowPaintsOnlyTheBackground)
{
    const QColor row(240, 200, 120);
    // A null scene still fills the whole rectangle with the row colour, but draws nothing in the
    // first left slot or the first right slot.
    const QImage empty = Paint(nullptr, row, false);
    EXPECT_EQ(empty.pixelColor(5, 5), row);
    EXPECT_FALSE(Marked(empty, 4, 1, row));
    EXPECT_FALSE(Marked(empty, kWidth - 119, 1, row));
    const QImage selected = Paint(nullptr, row, true);
    // When the row is selected, the highlight brush wins over the row colour.
    EXPECT_EQ(selected.pixelColor(kWidth / 2, 10), QColor(10, 20, 200));
}

TEST(SaSceneColors, NameCellsTakeTheColourOfTheirRowsScene)
{
    TestShow show;
    PlaybackHarness harness(show);
    // Only scenes with steps count; the second one goes into memory.
    harness.AddScene(QStringLiteral("Empty"));
    harness.AddStep(harness.AddScene(QStringLiteral("Kept")), 0, 100);
    CScene* memory = harness.AddScene(QStringLiteral("Stored"));
    harness.AddStep(memory, 0, 100);
    memory->m_memory = 1;

    CSaNoMemSceneColorDelegate noMemory;
    CSaMemSceneColorDelegate inMemory;
    // Both delegates run on the same three-row table. Row 0 must take the colour of the first
    // scene with steps that suits the delegate: Kept for no memory, Stored for memory. Row 2 has
    // no such scene and falls back to the colour of scene number 0.
    for (auto* delegate : {static_cast<QStyledItemDelegate*>(&noMemory), static_cast<QStyledItemDelegate*>(&inMemory)}) {
        QTableWidget table(3, 1);
        table.setItemDelegateForColumn(0, delegate);
        table.resize(200, 120);
        table.show();
        const QImage shot = table.viewport()->grab().toImage();
        const QPoint first = table.visualRect(table.model()->index(0, 0)).center();
        const QPoint last = table.visualRect(table.model()->index(2, 0)).center();
        const CScene* expected = delegate == &noMemory ? show.project.m_scenes[1] : memory;
        EXPECT_EQ(shot.pixelColor(first), show.project.GetSceneColor(expected));
        EXPECT_EQ(shot.pixelColor(last), CProject::GetSceneNumberColor(0));   // no scene there
        table.setItemDelegateForColumn(0, nullptr);
    }
}

} // namespace

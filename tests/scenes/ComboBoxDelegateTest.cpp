/*
 * Checks the loop-count delegate in a one-column table. Double-clicking a cell opens a combo whose
 * current item comes from the cell's text. Picking an item sends comboChanged before the cell's
 * text is rewritten, and the editor then goes away through a deferred delete.
 */
#include "ComboBoxDelegate.h"

#include "ScenesTestSupport.h"

#include <QComboBox>
#include <QTableWidget>
#include <gtest/gtest.h>

namespace {

// A one-column table with the loop list over its cells.
class LoopCell : public ::testing::Test
{
protected:
    LoopCell() : table(2, 1)
    {
        table.setItemDelegateForColumn(0, &loops);
        table.setItem(0, 0, new QTableWidgetItem(QStringLiteral("2 loops")));      // matched whatever the case
        table.setItem(1, 0, new QTableWidgetItem(QStringLiteral("forty loops")));  // matches nothing
        table.resize(200, 100);
        table.show();
        // Records each pick and the cell's text at that moment, so a test can tell whether the
        // signal came before or after the cell was written.
        QObject::connect(&loops, &CComboBoxDelegate::comboChanged, [this](int index) {
            picks << index;
            textsAtPick << table.item(table.currentRow(), 0)->text();
        });
    }
    // Members are destroyed in reverse order, the table before loops; the delegate is unhooked
    // while both still exist.
    ~LoopCell() override { table.setItemDelegateForColumn(0, nullptr); }

    QComboBox* Open(int row)
    {
        // Deletes any editor still waiting on a deferred delete, so indexWidget cannot return a
        // closed combo from an earlier open.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        DoubleClickCell(&table, row, 0);
        // Null if the double-click opened no editor or the editor is not a QComboBox.
        return qobject_cast<QComboBox*>(table.indexWidget(table.model()->index(row, 0)));
    }

    CComboLoopDelegate loops;
    QTableWidget table;
    QList<int> picks;
    QStringList textsAtPick;
};

TEST_F(LoopCell, OnePickReportsOnceBeforeTheCellChangesThenWritesItAndCloses)
{
    QComboBox* combo = Open(0);
    ASSERT_TRUE(combo);
    // "2 loops" gives index 2, and picking 5 writes "5 Loops", so here index n stands for n loops;
    // index 0 writes "Always loop".
    EXPECT_EQ(combo->currentIndex(), 2);
    EXPECT_TRUE(combo->view()->isVisible());   // the list opens at once
    combo->setCurrentIndex(5);
    EXPECT_EQ(picks, QList<int>({5}));
    EXPECT_EQ(textsAtPick, QStringList({"2 loops"}));
    EXPECT_EQ(table.item(0, 0)->text(), QStringLiteral("5 Loops"));
    // The closed editor stays as the index widget until posted deferred deletes run.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(table.indexWidget(table.model()->index(0, 0)), nullptr);
}

TEST_F(LoopCell, ATextNoItemMatchesOpensTheListWithoutACurrentItem)
{
    QComboBox* combo = Open(1);
    ASSERT_TRUE(combo);
    // -1 means the combo has no current item.
    EXPECT_EQ(combo->currentIndex(), -1);
    combo->setCurrentIndex(0);
    EXPECT_EQ(picks, QList<int>({0}));
    EXPECT_EQ(table.item(1, 0)->text(), QStringLiteral("Always loop"));
}

} // namespace

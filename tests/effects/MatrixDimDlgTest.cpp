/*
 * Checks CMatrixDimDlg, which offers the divisors of a target count as rows and as columns.
 * Picking one combo sets the other so that rows × columns stays equal to the count. The static Ask
 * runs the dialog through a runner that a test can replace and only writes the size back when the
 * dialog is accepted. The fixture loads the text folder before any dialog is built and clears the
 * runner after each test.
 */
#include "MatrixDimDlg.h"

#include "TextList.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

class MatrixDimDlgTest : public ::testing::Test
{
protected:
    // Loads the texts for the title and labels before any dialog is constructed.
    void SetUp() override { SetTextFolder(QStringLiteral(":/Orvane/Resources/")); }
    // Clears the runner so that one test's runner can't reach the next test.
    void TearDown() override { CMatrixDimDlg::SetRunner({}); }

    // The combos in layout order: rows first, then columns.
    static QComboBox* Rows(CMatrixDimDlg& dlg) { return dlg.findChildren<QComboBox*>()[1]; }
    // Relies on findChildren returning the columns combo first and the rows combo second.
    static QComboBox* Columns(CMatrixDimDlg& dlg) { return dlg.findChildren<QComboBox*>()[0]; }
    static QStringList Items(QComboBox* combo)
    {
        QStringList items;
        for (int i = 0; i < combo->count(); ++i)
            items << combo->itemText(i);
        return items;
    }
    static QPushButton* Ok(CMatrixDimDlg& dlg)
    {
        return dlg.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok);
    }
};

} // namespace

// The cases fit rows = the divisor at index (n − 1) / 2 of the n divisors: for 12, (6 − 1) / 2 = 2
// gives 3 rows and 12 / 3 = 4 columns. A prime gives 1 × itself.
TEST_F(MatrixDimDlgTest, ListsTheDivisorsAndStartsInTheMiddle)
{
    struct Case { int total; QStringList divisors; int rows, columns; };
    const Case cases[] = {
        {12, {"1", "2", "3", "4", "6", "12"}, 3, 4},
        {7, {"1", "7"}, 1, 7},
        {1, {"1"}, 1, 1},
        {16, {"1", "2", "4", "8", "16"}, 4, 4},
    };
    for (const Case& c : cases) {
        CMatrixDimDlg dlg(c.total);
        EXPECT_EQ(Items(Rows(dlg)), c.divisors) << c.total;
        EXPECT_EQ(Items(Columns(dlg)), c.divisors) << c.total;
        EXPECT_EQ(Rows(dlg)->currentText().toInt(), c.rows) << c.total;
        EXPECT_EQ(Columns(dlg)->currentText().toInt(), c.columns) << c.total;
        EXPECT_EQ(dlg.GetRows(), c.rows);
        EXPECT_EQ(dlg.GetColumns(), c.columns);
        EXPECT_TRUE(Ok(dlg)->isEnabled());
    }
}

// The size is fixed (minimum equals maximum), and the rows combo is 70 wide.
TEST_F(MatrixDimDlgTest, LooksAsSpecified)
{
    CMatrixDimDlg dlg(12);
    EXPECT_EQ(dlg.windowTitle(), "Matrix");
    // 180 x 90, or what this platform's fonts need: never smaller.
    EXPECT_GE(dlg.width(), 180);
    EXPECT_GE(dlg.height(), 90);
    EXPECT_EQ(dlg.minimumSize(), dlg.maximumSize());
    EXPECT_EQ(Rows(dlg)->width(), 70);
    QStringList labels;
    for (QLabel* label : dlg.findChildren<QLabel*>())
        labels << label->text();
    EXPECT_EQ(labels, (QStringList{"Rows", "Columns"}));
    EXPECT_TRUE(dlg.isModal());
}

// The labels are the user's language, like the title.
TEST_F(MatrixDimDlgTest, LabelsFollowTheLanguage)
{
    // Language 1 is switched back to 0 right after the dialog is built, before the check, so later
    // tests get the default texts.
    SetLanguage(1);
    CMatrixDimDlg dlg(12);
    QStringList labels;
    for (QLabel* label : dlg.findChildren<QLabel*>())
        labels << label->text();
    SetLanguage(0);
    EXPECT_EQ(labels, (QStringList{"Lignes", "Colonnes"}));
}

TEST_F(MatrixDimDlgTest, PickingOneSideSetsTheOther)
{
    CMatrixDimDlg dlg(12);
    dlg.show();
    // The user steps the rows combo from 3 down to 2.
    Rows(dlg)->setFocus();
    // Up moves to the previous divisor, 3 → 2, and the columns follow to 12 / 2 = 6; Down on the
    // columns then goes 6 → 12 and the rows drop to 1.
    QTest::keyClick(Rows(dlg), Qt::Key_Up);
    EXPECT_EQ(Rows(dlg)->currentText(), "2");
    EXPECT_EQ(Columns(dlg)->currentText(), "6");
    EXPECT_EQ(dlg.GetRows() * dlg.GetColumns(), 12);
    QTest::keyClick(Columns(dlg), Qt::Key_Down);
    EXPECT_EQ(Columns(dlg)->currentText(), "12");
    EXPECT_EQ(Rows(dlg)->currentText(), "1");
    EXPECT_EQ(dlg.GetRows(), 1);
}

// A count of 0 has no divisors, so both sides read 0 and OK stays disabled.
TEST_F(MatrixDimDlgTest, NothingToArrangeCannotBeAccepted)
{
    CMatrixDimDlg dlg(0);
    EXPECT_EQ(Rows(dlg)->count(), 0);
    EXPECT_EQ(Columns(dlg)->count(), 0);
    EXPECT_EQ(dlg.GetRows(), 0);
    EXPECT_EQ(dlg.GetColumns(), 0);
    EXPECT_FALSE(Ok(dlg)->isEnabled());
}

// The runner replaces running the dialog: it drives the widgets and returns the dialog's result.
// Cancel leaves rows and columns untouched, and a count of 0 fails even when the runner reports
// acceptance.
TEST_F(MatrixDimDlgTest, AskReturnsTheAcceptedSize)
{
    int rows = -1, columns = -1;
    CMatrixDimDlg::SetRunner([](CMatrixDimDlg& dlg) {
        QTest::keyClick(Rows(dlg), Qt::Key_Down);       // 3 -> 4 rows, 3 columns
        QTest::mouseClick(Ok(dlg), Qt::LeftButton);
        // Saves a picture of the dialog only when the environment names a directory for it.
        if (!qEnvironmentVariableIsEmpty("ORVANE_SHOT_DIR"))
            dlg.grab().save(qEnvironmentVariable("ORVANE_SHOT_DIR") + "/MatrixDimDlg.png");
        return dlg.result();
    });
    ASSERT_TRUE(CMatrixDimDlg::Ask(12, nullptr, rows, columns));
    EXPECT_EQ(rows, 4);
    EXPECT_EQ(columns, 3);

    CMatrixDimDlg::SetRunner([](CMatrixDimDlg& dlg) {
        QTest::mouseClick(dlg.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Cancel),
                          Qt::LeftButton);
        return dlg.result();
    });
    rows = columns = -1;
    EXPECT_FALSE(CMatrixDimDlg::Ask(12, nullptr, rows, columns));
    EXPECT_EQ(rows, -1);
    CMatrixDimDlg::SetRunner([](CMatrixDimDlg&) { return int(QDialog::Accepted); });
    EXPECT_FALSE(CMatrixDimDlg::Ask(0, nullptr, rows, columns));
}

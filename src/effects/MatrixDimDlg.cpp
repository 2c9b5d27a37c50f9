/*
 * Modal dialog that asks how to arrange a number of fixtures as rows times columns. Both combos
 * list every divisor of the total, and picking one in either combo selects its co-divisor in the
 * other, so rows times columns stays equal to the total. Ask builds the dialog, runs it through
 * the replaceable runner or exec, and copies the sizes out only when it is accepted with a
 * matching product.
 */
#include "MatrixDimDlg.h"

#include "TextList.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

namespace {

constexpr int kTextMatrix = 75;
constexpr int kTextRows = 118;
constexpr int kTextColumns = 119;
// When set, Ask runs the dialog through this instead of exec, so it can be driven without a modal
// loop.
std::function<int(CMatrixDimDlg&)> g_runner;

} // namespace

CMatrixDimDlg::CMatrixDimDlg(int total, QWidget* parent)
    : QDialog(parent), m_total(total)
{
    setModal(true);
    setWindowTitle(GetText(kTextMatrix));
    m_columnsCombo = new QComboBox(this);
    m_rowsCombo = new QComboBox(this);
    m_columnsCombo->setFixedWidth(70);
    m_rowsCombo->setFixedWidth(70);
    m_buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    auto* layout = new QGridLayout(this);
    layout->addWidget(new QLabel(GetText(kTextRows), this), 0, 0);
    layout->addWidget(m_rowsCombo, 0, 1);
    layout->addWidget(new QLabel(GetText(kTextColumns), this), 1, 0);
    layout->addWidget(m_columnsCombo, 1, 1);
    layout->addWidget(m_buttons, 2, 0, 1, 2);
    connect(m_buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(m_buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_rowsCombo, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &CMatrixDimDlg::OnNbRowsChanged);
    connect(m_columnsCombo, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &CMatrixDimDlg::OnNbColumnsChanged);
    // 180 x 90, or what the translated labels and buttons need.
    setFixedSize(QSize(180, 90).expandedTo(minimumSizeHint()));
    Fill();
}

void CMatrixDimDlg::Fill()
{
    m_rowsCombo->clear();
    m_columnsCombo->clear();
    // Nothing to arrange: no size can be accepted.
    m_rows = 0;
    m_columns = 0;
    m_buttons->button(QDialogButtonBox::Ok)->setEnabled(m_total > 0);
    if (m_total <= 0)
        return;
    // Divisors in ascending order: 12 gives 1, 2, 3, 4, 6, 12.
    for (int d = 1; d <= m_total; ++d)
        if (m_total % d == 0) {
            m_rowsCombo->addItem(QString::number(d));
            m_columnsCombo->addItem(QString::number(d));
        }
    // The middle divisor becomes the columns: 6 items give index 3, so 12 gives columns 4 and rows
    // 3.
    const int middle = m_columnsCombo->count() / 2;
    m_columnsCombo->setCurrentIndex(middle);
    // Called directly because setCurrentIndex emits nothing when the index is unchanged, as for a
    // total of 1 at index 0.
    OnNbColumnsChanged(middle);
}

void CMatrixDimDlg::OnNbColumnsChanged(int i)
{
    Pick(m_columnsCombo, i, m_columns, m_rowsCombo, m_rows);
}

void CMatrixDimDlg::OnNbRowsChanged(int i)
{
    Pick(m_rowsCombo, i, m_rows, m_columnsCombo, m_columns);
}

void CMatrixDimDlg::Pick(QComboBox* combo, int i, int& value, QComboBox* otherCombo, int& other)
{
    // Clearing a combo reports index -1, which is skipped.
    if (i < 0)
        return;
    value = combo->itemText(i).toInt();
    if (m_total == 0)
        return;
    // Both combos list the divisors, so the co-divisor is always there.
    for (int k = 0; k < otherCombo->count(); ++k)
        if (otherCombo->itemText(k).toInt() * value == m_total) {
            other = otherCombo->itemText(k).toInt();
            // Blocked so that the other combo's handler does not run Pick back in the opposite
            // direction.
            const QSignalBlocker block(otherCombo);
            otherCombo->setCurrentIndex(k);
            break;
        }
}

bool CMatrixDimDlg::Ask(int total, QWidget* parent, int& rows, int& columns)
{
    CMatrixDimDlg dlg(total, parent);
    const int result = g_runner ? g_runner(dlg) : dlg.exec();
    // The product is checked again, so a runner that returns Accepted without a valid pick, or a
    // total of 0, leaves rows and columns untouched.
    if (result != QDialog::Accepted || dlg.m_rows * dlg.m_columns != total || total <= 0)
        return false;
    rows = dlg.m_rows;
    columns = dlg.m_columns;
    return true;
}

void CMatrixDimDlg::SetRunner(std::function<int(CMatrixDimDlg&)> runner)
{
    g_runner = std::move(runner);
}

// Asks how to arrange a number of fixtures as a rectangle: rows and columns
// whose product is that number, picked from its divisors. The 2D view opens
// it before placing selected fixtures as a matrix and reads the result.
#pragma once

#include <QDialog>
#include <functional>

class QComboBox;
class QDialogButtonBox;

class CMatrixDimDlg : public QDialog
{
    Q_OBJECT

public:
    explicit CMatrixDimDlg(int total, QWidget* parent = nullptr);

    int GetRows() const { return m_rows; }
    int GetColumns() const { return m_columns; }

    // Runs the dialog through the seam; true with rows x columns = total
    // when the user accepts.
    static bool Ask(int total, QWidget* parent, int& rows, int& columns);
    // Replaces exec() for tests; an empty function restores it.
    static void SetRunner(std::function<int(CMatrixDimDlg&)> runner);

private slots:
    void OnNbRowsChanged(int i);
    void OnNbColumnsChanged(int i);

private:
    void Fill();
    // value from combo at i, then other and otherCombo to the co-divisor.
    void Pick(QComboBox* combo, int i, int& value, QComboBox* otherCombo, int& other);

    QComboBox* m_columnsCombo = nullptr;
    QComboBox* m_rowsCombo = nullptr;
    int m_columns = 0;
    int m_rows = 0;
    int m_total = 0;
    QDialogButtonBox* m_buttons = nullptr;
};

// The read-only list of the program's keyboard shortcuts, opened from the
// main window's help menu; the live-board keys are shown as the settings
// define them.
#pragma once

#include <QDialog>

class QTableWidget;

class CShortCutsDlg : public QDialog
{
    Q_OBJECT

public:
    static constexpr int kRowCount = 32;

    explicit CShortCutsDlg(QWidget* parent = nullptr);

    QTableWidget* Table() const { return m_table; }

private:
    // Key text in column 0, action text in column 1; a section row is shaded.
    void AddRow(const QString& keyText, const QString& actionText, bool section = false);

    QTableWidget* m_table = nullptr;
    int m_row = 0;
};

// Asks which family a USB interface belongs to when it cannot tell (it does
// not respond), before its firmware is written. The device page hands the
// choice to the interface record.
#pragma once

#include <QDialog>

class QPalette;
class QRadioButton;

class CFirmwareVersionDlg : public QDialog
{
    Q_OBJECT

public:
    CFirmwareVersionDlg(const QPalette& palette, QWidget* parent = nullptr);

    // 2, 3 or 4, the family codes of the interface record.
    int GetChoice() const { return m_choice; }

public slots:
    void OnRadio01();
    void OnRadio02();
    void OnRadio03();

private:
    int m_choice = 3;
    QRadioButton* m_radios[3] = {};
};

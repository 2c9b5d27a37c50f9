// Sets the fade and hold times of every selected step at once; opened on the
// current step, whose times it starts from. Changes nothing by itself: the
// steps window reads the two times after OK.
#pragma once

#include <QDialog>
#include <QTime>

class COVTimeEdit;
class CStep;

class CTimeStepDlg : public QDialog
{
    Q_OBJECT

public:
    CTimeStepDlg(const CStep* step, QWidget* parent);
    ~CTimeStepDlg() override;

    QTime FadeTime() const;
    QTime HoldTime() const;
    COVTimeEdit* FadeEdit() const { return m_fade; }
    COVTimeEdit* HoldEdit() const { return m_hold; }

private:
    COVTimeEdit* m_fade;   // child
    COVTimeEdit* m_hold;   // child
};

// Stores the plan's selection under F1 to F12 and removes groups: a pressed
// function key or the key list names the group; clicking a group's button
// marks it for removal.
#pragma once

#include <QDialog>
#include <QList>

class QComboBox;
class QPushButton;

class CGroupShortCutDlg : public QDialog
{
    Q_OBJECT

public:
    explicit CGroupShortCutDlg(QWidget* parent);

    QComboBox* GetKeyList() const { return m_keyList; }
    const QList<QPushButton*>& GetGroupButtons() const { return m_groupButtons; }

public slots:
    void OnFxButton();
    void OnOk();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    QComboBox* m_keyList = nullptr;
    QList<QPushButton*> m_groupButtons;
    // Hidden by a key press: the group is refilled in place, never lost
    // when nothing is stored.
    QPushButton* m_keyHidden = nullptr;
};

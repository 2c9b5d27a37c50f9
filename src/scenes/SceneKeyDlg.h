// The dialog in which a user sets how a scene or program starts live: its
// shortcut key, MIDI trigger (learnt from the next message received), DMX
// input trigger and auto release, with its live-board button picture and, for
// a scene, its sound, for a program its automatic release. The scenes and
// programs windows run it modally; the item changes only on OK.
#pragma once

#include "TriggerEditDlg.h"

class CProject;
class CScene;
class QCheckBox;
class QLineEdit;
class QPushButton;

class CSceneKeyDlg : public CTriggerEditDlg
{
    Q_OBJECT

public:
    // item is not owned; its trigger and options are written only by OnOk.
    // project gives the universe count of the DMX list.
    CSceneKeyDlg(CScene* item, const CProject& project, QWidget* parent);
    ~CSceneKeyDlg() override;

public slots:
    void OnCheckDefaultButPic(int state);
    void OnBrowseButtonPic();
    void OnCheckPlaySound(int state);
    void OnBrowseSound();
    void OnOk();

private:
    void BuildPicture(QVBoxLayout* layout);
    void BuildSound(QVBoxLayout* layout);

    CScene* m_item;                          // not owned
    QCheckBox* m_defaultPicture = nullptr;
    QPushButton* m_browsePicture = nullptr;
    QLineEdit* m_picturePath = nullptr;
    QCheckBox* m_playSound = nullptr;        // scenes only
    QPushButton* m_browseSound = nullptr;
    QLineEdit* m_soundPath = nullptr;
    QCheckBox* m_autoRelease = nullptr;
    QCheckBox* m_releaseProgram = nullptr;   // programs only
};

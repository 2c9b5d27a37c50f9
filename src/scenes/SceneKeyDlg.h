// The dialog in which a user sets how a scene or program starts live: its
// shortcut key, MIDI trigger (learnt from the next message received), DMX
// input trigger and auto release, with its live-board button picture and, for
// a scene, its sound, for a program its automatic release. The scenes and
// programs windows run it modally; the item changes only on OK.
#pragma once

#include <QDialog>

class CProject;
class CScene;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

class CSceneKeyDlg : public QDialog
{
    Q_OBJECT

public:
    // item is not owned; its trigger and options are written only by OnOk.
    // project gives the universe count of the DMX list.
    CSceneKeyDlg(CScene* item, const CProject& project, QWidget* parent);
    ~CSceneKeyDlg() override;

    // MIDI learn: kind 1 note, 2 control change, 3 program change; value unused.
    void SetMidiTrigger(int kind, int channel, int number, int value);

public slots:
    void OnRadioMidiNone();
    void OnRadioMidiNote();
    void OnRadioMidiCtrl();
    void OnRadioMidiProg();
    void OnRadioDmxNone();
    void OnRadioDmxLevel();
    void OnRadioDmxScale();
    void OnCheckDefaultButPic(int state);
    void OnBrowseButtonPic();
    void OnCheckPlaySound(int state);
    void OnBrowseSound();
    void OnOk();

protected:
    // Every key reaching the dialog is the shortcut, Escape and Enter included.
    void keyPressEvent(QKeyEvent* event) override;

private:
    void BuildShortcut(class QVBoxLayout* layout);
    void BuildMidi(QVBoxLayout* layout);
    void BuildDmx(QVBoxLayout* layout, int universes);
    void BuildPicture(QVBoxLayout* layout);
    void BuildSound(QVBoxLayout* layout);
    void SetMidiCombos(int channel, int number, int min, int max, bool range);
    void SetDmxCombos(int universe, int channel, int level, int min, int max);

    CScene* m_item;                          // not owned
    int m_midiKind = 0;                      // 0 none, 1 note, 2 control change, 3 program change
    int m_dmxKind = 0;                       // 0 none, 1 level, 2 scale

    QComboBox* m_shortcut = nullptr;
    QRadioButton* m_midiRadios[4] = {};      // none, note, control change, program change
    QComboBox* m_midiChannel = nullptr;
    QComboBox* m_midiValue = nullptr;
    QComboBox* m_midiMin = nullptr;
    QComboBox* m_midiMax = nullptr;
    QRadioButton* m_dmxRadios[3] = {};       // none, level, scale
    QComboBox* m_dmxUniverse = nullptr;
    QComboBox* m_dmxChannel = nullptr;
    QComboBox* m_dmxValue = nullptr;
    QComboBox* m_dmxMin = nullptr;
    QComboBox* m_dmxMax = nullptr;
    QCheckBox* m_defaultPicture = nullptr;
    QPushButton* m_browsePicture = nullptr;
    QLineEdit* m_picturePath = nullptr;
    QCheckBox* m_playSound = nullptr;        // scenes only
    QPushButton* m_browseSound = nullptr;
    QLineEdit* m_soundPath = nullptr;
    QCheckBox* m_autoRelease = nullptr;
    QCheckBox* m_releaseProgram = nullptr;   // programs only
};

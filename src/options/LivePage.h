// The live board's options page: window behaviour and lock, how the board
// starts, its panels and button size, the six command triggers (edited in
// the settings at once, through the trigger dialog), button background
// images and the stand-alone triggers. The rest waits for ApplySettings.
#pragma once

#include <QWidget>

class COptionsHost;
class CTrigger;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

class CLivePage : public QWidget
{
    Q_OBJECT

public:
    CLivePage(COptionsHost& host, QWidget* parent = nullptr);

    void ApplySettings();
    void Retranslate();

public slots:
    void OnCheckLockBoard(int state);
    void OnTrigBlackOut();
    void OnTrigBeamOn();
    void OnTrigNext();
    void OnTrigPause();
    void OnTrigDimmer();
    void OnTrigSpeed();
    void OnCheckImageScene(int state);
    void OnBrowseImageScene();
    void OnCheckImageProg(int state);
    void OnBrowseImageProg();

private:
    // One background image row (scenes or programs).
    struct ImageRow
    {
        QGroupBox* box = nullptr;
        QCheckBox* on = nullptr;
        QComboBox* mode = nullptr;
        QPushButton* browse = nullptr;
        QLineEdit* path = nullptr;
    };
    ImageRow BuildImageRow(bool on, int mode, const QString& path);
    void EnableImageRow(const ImageRow& row, bool enable);
    void BrowseImage(const ImageRow& row);
    void EditTrigger(int index);
    QString SizeText(int textId, int width, int height) const;

    COptionsHost& m_host;
    QGroupBox* m_optionsBox = nullptr;
    QGroupBox* m_startBox = nullptr;
    QGroupBox* m_displayBox = nullptr;
    QGroupBox* m_buttonsBox = nullptr;
    QGroupBox* m_shortcutsBox = nullptr;
    QCheckBox* m_alwaysOnTop = nullptr;
    QCheckBox* m_launch = nullptr;
    QCheckBox* m_lock = nullptr;
    QLabel* m_passwordLabel = nullptr;
    QLineEdit* m_password = nullptr;
    QRadioButton* m_starts[3] = {};      // default, first scene, last scene
    QCheckBox* m_panels[4] = {};         // colour, bar, dimmer, speed
    QCheckBox* m_buttonInfos = nullptr;
    QRadioButton* m_sizes[3] = {};       // small, default, big (screen order)
    QLabel* m_triggerLabels[6] = {};     // by LiveCommand
    QPushButton* m_triggerButtons[6] = {};
    ImageRow m_scene;
    ImageRow m_program;
    QCheckBox* m_saTriggers = nullptr;
};

// The trigger part shared by the scene key dialog and the trigger dialog: the
// shortcut, MIDI and DMX groups, their radio slots, the key capture, MIDI
// and DMX learn and the storing of the three parts into a trigger. Each
// dialog builds the groups it shows and stores on its own OK.
#pragma once

#include <QDialog>

class CTrigger;
class QComboBox;
class QDialogButtonBox;
class QRadioButton;
class QVBoxLayout;

class CTriggerEditDlg : public QDialog
{
    Q_OBJECT

public:
    ~CTriggerEditDlg() override;

    // MIDI learn: kind 1 note, 2 control change, 3 program change; value unused.
    void SetMidiTrigger(int kind, int channel, int number, int value);
    // DMX learn: an input channel (0-based) of a universe (0-based) changed to
    // level. Without a DMX kind chosen yet it becomes a level trigger; input
    // outside the lists is passed over.
    void SetDmxTrigger(int universe, int channel, int level);

public slots:
    void OnRadioMidiNone();
    void OnRadioMidiNote();
    void OnRadioMidiCtrl();
    void OnRadioMidiProg();
    void OnRadioDmxNone();
    void OnRadioDmxLevel();
    void OnRadioDmxScale();

protected:
    // shown is the trigger the radio buttons start from; not owned.
    CTriggerEditDlg(const CTrigger* shown, QWidget* parent);

    void BuildShortcut(QVBoxLayout* layout);
    void BuildMidi(QVBoxLayout* layout);
    void BuildDmx(QVBoxLayout* layout, int universes);
    // After every control is built: their state from the shown trigger, the
    // keyboard to the dialog itself, the size grown to what fits.
    void ShowTrigger();
    // Key, MIDI and DMX parts into trigger, with their texts.
    void StoreTrigger(CTrigger& trigger) const;
    // OK and Cancel that take no focus, so keys stay shortcuts; Cancel
    // rejects, the caller connects OK.
    QDialogButtonBox* AddButtons(QVBoxLayout* layout);
    // Every key reaching the dialog is the shortcut, Escape and Enter included.
    void keyPressEvent(QKeyEvent* event) override;

private:
    void SetMidiCombos(int channel, int number, int min, int max, bool range);
    void SetDmxCombos(int universe, int channel, int level, int min, int max);

    const CTrigger* m_shown;                 // not owned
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
};

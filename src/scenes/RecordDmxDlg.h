// The DMX recording dialog: the user chooses the sampling period, whether the
// period becomes each step's fade or hold time and when to stop, records the
// input ports into a "DMX Record" scene, previews it, and OK adds it to the
// scenes. The sampling runs in the main window's tick; the dialog reaches it
// through CRecordHost.
#pragma once

#include <QDialog>

class AppSettings;
class CProject;
class CRecordDmxDlg;
class CScene;
class CTimeWidget;
class QAction;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QRadioButton;
class QSpinBox;
class QToolBar;

// What recording needs of the main window, which samples the inputs on its
// tick. The main window installs one for its lifetime; tests install a double.
class CRecordHost
{
public:
    virtual ~CRecordHost();

    // Starts recording into the document's recorded-scene slot with the
    // settings' record configuration; nothing when one runs.
    virtual void StartDmxRecording() = 0;
    // Ends a running recording; the scenes window then hears OnPlayStopped.
    virtual void StopDmxRecording() = 0;
    virtual bool IsDmxRecording() const = 0;
    // Some interface port is set to input.
    virtual bool IsDmxInputAvailable() const = 0;
    // The dialog open now (null when none): the elapsed time goes to it
    // rather than to the tool bar clock.
    virtual void SetRecordDlg(CRecordDmxDlg* dialog) = 0;
    // The 2D view's editing, off while the recorded scene is previewed.
    virtual void EnableFixturesEdit(bool on) = 0;
    virtual void SetModified() = 0;
};

// The host in use; null when there is no main window (Record stays off).
CRecordHost* RecordHost();
// Installs host (not owned); null removes it.
void SetRecordHost(CRecordHost* host);

class CRecordDmxDlg : public QDialog
{
    Q_OBJECT

public:
    // The sampling periods the combo offers, in its order (ms).
    static constexpr int kPeriods[] = {40, 100, 200, 500, 1000, 2000, 5000, 10000, 20000, 60000};
    static constexpr int kMaxLength = 600;       // s
    static constexpr int kMaxSteps = 1000;

    // project, settings and host are not owned; null takes g_project,
    // g_settings and RecordHost().
    explicit CRecordDmxDlg(QWidget* parent, CProject* project = nullptr, AppSettings* settings = nullptr,
                           CRecordHost* host = nullptr);
    ~CRecordDmxDlg() override;

    // The recording stopped (by the user or by a limit): durations are
    // recomputed and the dialog can record more or preview.
    void EndPreview();
    // The elapsed recording time the main window shows here.
    void SetElapsed(int ms);
    void SaveConfig();
    // The period of a combo index; any index outside the list reads 40 ms.
    static int PeriodOfIndex(int index);
    // The combo index of a stored period; one that is none of them gives 0.
    static int IndexOfPeriod(int ms);

    QAction* RecordAction() const { return m_recordAct; }
    QAction* PlayAction() const { return m_playAct; }
    QToolBar* ToolBar() const { return m_toolBar; }
    QComboBox* PeriodCombo() const { return m_periodCombo; }
    QRadioButton* FadeRadio() const { return m_fadeRadio; }
    QRadioButton* HoldRadio() const { return m_holdRadio; }
    QCheckBox* OnChangeCheck() const { return m_onChangeCheck; }
    QCheckBox* LengthCheck() const { return m_lengthCheck; }
    QSpinBox* LengthSpin() const { return m_lengthSpin; }
    QCheckBox* StepsCheck() const { return m_stepsCheck; }
    QSpinBox* StepsSpin() const { return m_stepsSpin; }
    CTimeWidget* TimeDisplay() const { return m_time; }
    // The recorded scene that OK made the last scene; null when none.
    CScene* Inserted() const { return m_inserted; }

public slots:
    void Record();
    void Play();
    void OnCheckMaxLen(int state);
    void OnCheckMaxSteps(int state);
    void OnOk();
    void OnCancel();

protected:
    // Esc and the window's close end like Cancel, so nothing keeps running.
    void reject() override;

private:
    bool IsBusy() const;
    static void CheckLimit(bool on, QSpinBox* spin, QCheckBox* otherCheck, QSpinBox* otherSpin);
    void SetPlayIcon(bool stop);

    CProject& m_project;
    AppSettings& m_settings;
    CRecordHost* m_host;                 // may be null: nothing is recorded
    CScene* m_inserted = nullptr;        // not owned: the scene OK added

    QAction* m_recordAct = nullptr;
    QAction* m_playAct = nullptr;
    QToolBar* m_toolBar = nullptr;       // child
    QComboBox* m_periodCombo = nullptr;  // child
    QRadioButton* m_fadeRadio = nullptr;
    QRadioButton* m_holdRadio = nullptr;
    QCheckBox* m_onChangeCheck = nullptr;
    QCheckBox* m_lengthCheck = nullptr;
    QSpinBox* m_lengthSpin = nullptr;
    QCheckBox* m_stepsCheck = nullptr;
    QSpinBox* m_stepsSpin = nullptr;
    CTimeWidget* m_time = nullptr;
};

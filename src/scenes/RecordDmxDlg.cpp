/*
 * Runs the DMX recording dialog: it records output into a scene held in the project's recording
 * slot, previews it, and on OK appends that scene to the scenes list. Recording is started and
 * stopped through a host given to the constructor or registered with SetRecordHost. EndPreview and
 * SetElapsed update the buttons and clock from outside. The sampling period, fade-or-hold choice,
 * start-on-change flag and one stop limit are loaded from the settings when the dialog opens, and
 * SaveConfig writes them back before each recording and on OK. Cancel and closing stop any
 * activity and discard the recording.
 */
#include "RecordDmxDlg.h"

#include "AppSettings.h"
#include "FittedText.h"
#include "Project.h"
#include "Scene.h"
#include "ScenePictures.h"
#include "TextList.h"
#include "TimeWidget.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QSpinBox>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

// Ids of texts passed to GetText.
constexpr int kTextHoldTime = 3;
constexpr int kTextFadeTime = 4;
constexpr int kTextSteps = 28;
constexpr int kTextPlay = 50;
constexpr int kTextRecord = 133;
constexpr int kTextDmxRecording = 384;
constexpr int kTextSampleFrequency = 385;
constexpr int kTextStartOnChange = 386;
constexpr int kTextStopAfter = 387;
constexpr int kTextGenerateWith = 388;

// Step of the limit spin boxes.
constexpr int kSpinStep = 10;

// The same name in every language.
const char* const kRecordedSceneName = "DMX Record";

// Labels of the period combo, by index; PeriodOfIndex maps an index to its period in milliseconds.
const char* const kPeriodTexts[] = {"40 ms", "100 ms", "200 ms", "500 ms", "1 s",
                                    "2 s",   "5 s",    "10 s",   "20 s",   "1 mn"};

// Host used when the constructor is given none; set by SetRecordHost.
CRecordHost* g_recordHost = nullptr;

// Without a main window there is no settings file to keep the choice in.
AppSettings& FallbackSettings()
{
    static AppSettings settings;
    return settings;
}

// Wrapping is on, so stepping up from the maximum goes back to 0.
QSpinBox* LimitSpin(int maximum, const QString& suffix, int value, QWidget* parent)
{
    auto* spin = new QSpinBox(parent);
    spin->setRange(0, maximum);
    spin->setSingleStep(kSpinStep);
    spin->setWrapping(true);
    spin->setSuffix(suffix);
    spin->setValue(value);
    return spin;
}

} // namespace

CRecordHost::~CRecordHost() = default;

CRecordHost* RecordHost()
{
    return g_recordHost;
}

void SetRecordHost(CRecordHost* host)
{
    g_recordHost = host;
}

int CRecordDmxDlg::PeriodOfIndex(int index)
{
    // An index outside the table gives the first period instead of reading past the table.
    return index >= 0 && index < int(std::size(kPeriods)) ? kPeriods[index] : kPeriods[0];
}

int CRecordDmxDlg::IndexOfPeriod(int ms)
{
    // A stored period that matches no entry selects index 0.
    for (int i = 0; i < int(std::size(kPeriods)); ++i)
        if (kPeriods[i] == ms)
            return i;
    return 0;
}

// Null arguments fall back to the global project, then to the global settings or a dialog-wide
// fallback, and to the registered host. The host may still be null, and every use of m_host checks
// for that.
CRecordDmxDlg::CRecordDmxDlg(QWidget* parent, CProject* project, AppSettings* settings, CRecordHost* host)
    : QDialog(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      m_project(project ? *project : *g_project),
      m_settings(settings ? *settings : g_settings ? *g_settings : FallbackSettings()),
      m_host(host ? host : RecordHost())
{
    setWindowTitle(GetText(kTextDmxRecording));

    m_playAct = new QAction(SceneIcon(QStringLiteral("Play.png")), GetText(kTextPlay), this);
    // Play stays off until Record enables it, after giving it the stop icon.
    m_playAct->setEnabled(false);
    m_recordAct = new QAction(SceneIcon(QStringLiteral("Record.png")), GetText(kTextRecord), this);
    m_toolBar = new QToolBar(this);
    m_toolBar->setIconSize(QSize(32, 32));
    m_toolBar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    m_toolBar->addAction(m_playAct);
    m_toolBar->addAction(m_recordAct);
    m_time = new CTimeWidget(m_toolBar);
    m_time->setFixedHeight(40);
    m_time->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_toolBar->addWidget(m_time);

    m_periodCombo = new QComboBox(this);
    for (const char* text : kPeriodTexts)
        m_periodCombo->addItem(QString::fromLatin1(text));
    m_periodCombo->setCurrentIndex(IndexOfPeriod(m_settings.m_recordPeriod));
    auto* periodRow = new QHBoxLayout;
    periodRow->addWidget(new QLabel(GetText(kTextSampleFrequency) + QStringLiteral(" :"), this));
    periodRow->addWidget(m_periodCombo);

    auto* group = new QGroupBox(GetText(kTextGenerateWith), this);
    m_fadeRadio = new QRadioButton(GetText(kTextFadeTime), group);
    m_holdRadio = new QRadioButton(GetText(kTextHoldTime), group);
    (m_settings.m_recordIntoFade ? m_fadeRadio : m_holdRadio)->setChecked(true);
    auto* radios = new QHBoxLayout(group);
    radios->setContentsMargins(6, 2, 6, 6);
    radios->addWidget(m_fadeRadio);
    radios->addWidget(m_holdRadio);

    m_onChangeCheck = new QCheckBox(GetText(kTextStartOnChange), this);
    m_onChangeCheck->setChecked(m_settings.m_recordOnChange);

    const QString stopAfter = GetText(kTextStopAfter) + QStringLiteral(" :");
    m_lengthCheck = new QCheckBox(stopAfter, this);
    m_lengthSpin = LimitSpin(kMaxLength, QStringLiteral(" s"), m_settings.m_recordStopTime, this);
    auto* lengthRow = new QHBoxLayout;
    lengthRow->addWidget(m_lengthCheck);
    lengthRow->addWidget(m_lengthSpin);
    m_stepsCheck = new QCheckBox(stopAfter, this);
    m_stepsSpin = LimitSpin(kMaxSteps, QStringLiteral(" ") + GetText(kTextSteps), m_settings.m_recordStopSteps, this);
    auto* stepsRow = new QHBoxLayout;
    stepsRow->addWidget(m_stepsCheck);
    stepsRow->addWidget(m_stepsSpin);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);

    // No row may be squeezed in the fixed size.
    for (QWidget* row : {static_cast<QWidget*>(m_toolBar), static_cast<QWidget*>(group),
                         static_cast<QWidget*>(m_onChangeCheck)})
        row->setSizePolicy(row->sizePolicy().horizontalPolicy(), QSizePolicy::Fixed);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 0, 6, 6);
    layout->setSpacing(2);
    layout->addWidget(m_toolBar);
    layout->addLayout(periodRow);
    layout->addWidget(group);
    layout->addWidget(m_onChangeCheck);
    layout->addLayout(lengthRow);
    layout->addLayout(stepsRow);
    layout->addWidget(buttons);

    // The fixed size, or what the rows need whole in this language.
    SetFixedSizeForFonts(this, 300, 240);

    connect(buttons, &QDialogButtonBox::accepted, this, &CRecordDmxDlg::OnOk);
    connect(buttons, &QDialogButtonBox::rejected, this, &CRecordDmxDlg::OnCancel);
    connect(m_recordAct, &QAction::triggered, this, &CRecordDmxDlg::Record);
    connect(m_playAct, &QAction::triggered, this, &CRecordDmxDlg::Play);
    connect(m_lengthCheck, &QCheckBox::stateChanged, this, &CRecordDmxDlg::OnCheckMaxLen);
    connect(m_stepsCheck, &QCheckBox::stateChanged, this, &CRecordDmxDlg::OnCheckMaxSteps);

    // The spin boxes follow their boxes; the step limit is applied last, so
    // it wins when a settings file sets both.
    m_lengthSpin->setEnabled(false);
    // Both spins start disabled, because setChecked(false) on an unchecked box emits no
    // stateChanged, so CheckLimit would never disable them.
    m_stepsSpin->setEnabled(false);
    m_lengthCheck->setChecked(m_settings.m_recordStopAfterTime);
    m_stepsCheck->setChecked(m_settings.m_recordStopAfterSteps);
}

// OK and Cancel always run before the dialog goes; should it go without them,
// no recording may keep writing into a scene that nobody will take.
CRecordDmxDlg::~CRecordDmxDlg()
{
    if (m_host && m_host->IsDmxRecording())
        m_host->StopDmxRecording();
    m_project.DiscardRecordedScene();
}

// ------------------------------------------------------------ configuration

void CRecordDmxDlg::OnCheckMaxLen(int state)
{
    CheckLimit(state == Qt::Checked, m_lengthSpin, m_stepsCheck, m_stepsSpin);
}

void CRecordDmxDlg::OnCheckMaxSteps(int state)
{
    CheckLimit(state == Qt::Checked, m_stepsSpin, m_lengthCheck, m_lengthSpin);
}

// One limit at a time: checking one clears the other.
void CRecordDmxDlg::CheckLimit(bool on, QSpinBox* spin, QCheckBox* otherCheck, QSpinBox* otherSpin)
{
    spin->setEnabled(on);
    // Unchecking the other box fires its own handler with off, which disables only that box's spin
    // and leaves this one enabled.
    if (on) {
        otherCheck->setChecked(false);
        otherSpin->setEnabled(false);
    }
}

void CRecordDmxDlg::SaveConfig()
{
    // Runs before each recording and on OK, so Cancel keeps whatever the last recording saved.
    m_settings.m_recordPeriod = PeriodOfIndex(m_periodCombo->currentIndex());
    m_settings.m_recordIntoFade = m_fadeRadio->isChecked();
    m_settings.m_recordOnChange = m_onChangeCheck->isChecked();
    m_settings.m_recordStopAfterTime = m_lengthCheck->isChecked();
    m_settings.m_recordStopTime = m_lengthSpin->value();
    m_settings.m_recordStopAfterSteps = m_stepsCheck->isChecked();
    m_settings.m_recordStopSteps = m_stepsSpin->value();
}

// ------------------------------------------------------------ recording and preview

void CRecordDmxDlg::SetPlayIcon(bool stop)
{
    m_playAct->setIcon(SceneIcon(stop ? QStringLiteral("Stop.png") : QStringLiteral("Play.png")));
}

bool CRecordDmxDlg::IsBusy() const
{
    // Busy means the host is recording or the project is playing. OK and Cancel then call Play
    // once, which stops whichever of the two is active.
    return (m_host && m_host->IsDmxRecording()) || m_project.m_running;
}

void CRecordDmxDlg::Record()
{
    // A second press while recording does nothing.
    if (!m_host || m_host->IsDmxRecording())
        return;
    // An existing recording scene is reused rather than replaced.
    if (!m_project.m_recordingScene)
        m_project.m_recordingScene = new CScene(QString::fromLatin1(kRecordedSceneName), kSceneKind);
    SaveConfig();
    SetPlayIcon(true);
    m_playAct->setEnabled(true);
    m_recordAct->setEnabled(false);
    m_host->StartDmxRecording();
}

void CRecordDmxDlg::Play()
{
    // Play has three roles. During a recording, it stops the recording. During playback, it stops
    // the project, re-enables fixture editing and resets the button and clock. Otherwise it makes
    // the recorded scene the current item and plays it, locking fixture editing only if playback
    // starts.
    if (m_host && m_host->IsDmxRecording()) {
        m_host->StopDmxRecording();
    } else if (m_project.m_running) {
        m_project.RequestStop(nullptr, true);
        if (m_host)
            m_host->EnableFixturesEdit(true);
        SetPlayIcon(false);
        m_recordAct->setEnabled(true);
        m_time->SetTime(0);
    } else if (CScene* recorded = m_project.m_recordingScene) {
        m_project.m_currentItem = recorded;
        if (m_project.Play(false, true)) {
            if (m_host)
                m_host->EnableFixturesEdit(false);
            SetPlayIcon(true);
            m_recordAct->setEnabled(false);
        }
    }
}

void CRecordDmxDlg::EndPreview()
{
    // Updates the recorded scene's duration, then returns the buttons and clock to their idle
    // state.
    if (CScene* recorded = m_project.m_recordingScene)
        recorded->UpdateDuration();
    SetPlayIcon(false);
    m_recordAct->setEnabled(true);
    m_time->SetTime(0);
}

void CRecordDmxDlg::SetElapsed(int ms)
{
    m_time->SetTime(ms);
}

void CRecordDmxDlg::OnOk()
{
    if (IsBusy())
        Play();
    SaveConfig();
    // The recording slot is emptied before the scene is appended at the end of the scenes list and
    // kept in m_inserted.
    if (CScene* recorded = m_project.m_recordingScene) {
        m_project.m_recordingScene = nullptr;
        m_inserted = recorded;
        m_project.InsertScene(m_project.m_scenes.size(), recorded);
    }
    if (m_host)
        m_host->SetModified();
    QDialog::accept();
}

void CRecordDmxDlg::OnCancel()
{
    if (IsBusy())
        Play();
    m_project.DiscardRecordedScene();
    QDialog::reject();
}

// Escape and the window's close both go through reject, so they stop any activity and discard the
// recording just as Cancel does.
void CRecordDmxDlg::reject()
{
    OnCancel();
}

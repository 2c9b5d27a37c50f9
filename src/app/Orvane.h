// The one main window of the program and the owner of everything that lives as
// long as the process: the show, the settings, the device, MIDI and download
// managers. Its constructor runs the start-up behind the splash screen, its
// close event and destructor the shutdown; main creates it, every other part
// reaches it, the show and the settings through g_mainWindow, g_project and
// g_settings.
#pragma once

#include "AppSettings.h"
#include "DeviceManager.h"
#include "DeviceOutputTick.h"
#include "DownloadManager.h"
#include "EffectsHost.h"
#include "MidiManager.h"
#include "Project.h"
#include "ProjectHost.h"
#include "ShellSeams.h"
#include "SpServer.h"

#include <QElapsedTimer>
#include <QMainWindow>
#include <QPalette>
#include <QString>

#include <array>
#include <functional>
#include <memory>
#include <vector>

class CArtNetManager;
class CFixture;
class CTimeWidget;
class QPainter;
class QPrinter;
class QAction;
class QCloseEvent;
class QKeyEvent;
class QRect;
class QLabel;
class QMenu;
class QSplitter;
class QTabWidget;
class QTimer;
class QToolBar;
class CChannelsWnd;
class CDMXLevelsDlg;
class CEffectsWnd;
class CFixturesWnd;
class COVSplashScreen;
class COVSplitBar;
class CPresetsWnd;
class CProgramsWnd;
class CScenesTabWidget;
class CScene;
class CScenesWnd;
class CStep;
class CStepsWnd;
class CScrollSaWnd;
class CLiveWnd;
class COrvaneLiveBoard;
class COrvaneRecordHost;

class Orvane : public QMainWindow, public CProjectHost, private CDeviceTickHost, private CEffectsHost
{
    Q_OBJECT
    friend class COrvaneOptionsHost;   // the options pages' view of the window
    friend class COrvaneRecordHost;    // the recording dialog's view (OrvaneRecord.cpp)

public:
    static constexpr int kTickMs = 25;
    static constexpr int kWifiPauseMs = 500;   // before port settings reach Wi-Fi interfaces

    explicit Orvane(const QString& projectPath, QWidget* parent = nullptr);
    Orvane(const QString& projectPath, const OrvaneEnvironment& environment,
           QWidget* parent = nullptr);
    ~Orvane() override;

    // Project commands.
    bool MaybeSave();
    // False when the file could not be read: the open show, its file name and
    // its state stay as they were.
    bool OpenProject(const QString& path);
    // False when the file could not be written: the show stays modified under
    // its old name.
    bool SaveProject(const QString& path);
    // Tells the user of a save of the file at path that failed, for reason
    // or for lack of memory (noMemory), or that kept not all of the file it
    // replaced (notice); else nothing.
    void TellSave(const QString& path, bool saved, const QString& reason, const QString& notice,
                  bool noMemory = false);
    void SetCurrentFile(const QString& path);
    static Orvane* FindWindowForFile(const QString& path);
    // The next untitled show is project1.dv2 again (tests).
    static void ResetUntitledCounter();

    QString CurrentFile() const { return m_currentFile; }
    bool IsUntitled() const { return m_untitled; }
    bool IsModified() const { return m_modified; }
    void SetModified(bool modified) { m_modified = modified; }
    bool IsLoading() const { return m_loading; }
    bool IsLiveOpen() const { return m_liveOpen; }
    bool IsStandAloneOpen() const { return m_standAloneOpen; }
    // The live board hides the main window while it shows.
    bool IsLiveBoardShown() const { return m_liveOpen; }
    // Null until the live board was first opened (OrvaneLive.cpp).
    CLiveWnd* LiveBoard() const;
    bool IsOutputEnabled() const { return m_outputEnabled; }
    QTimer* TickTimer() const { return m_timer; }

    CProject& Project() { return m_project; }
    AppSettings& Settings() { return m_settings; }
    CDeviceManager& Devices() { return m_devices; }
    CMidiManager& Midi() { return m_midi; }
    CDownloadManager& Downloads() { return m_downloads; }

    CScenesTabWidget* ScenesTabWidget() const { return m_scenesTab; }
    COVSplitBar* SplitBar() const { return m_splitBar; }
    COVSplashScreen* SplashScreen() const { return m_splash; }

    // CProjectHost.
    bool ReadViewParams(CViewParams& params) const override;
    void ShowSplashMessage(const QString& text) override;
    void CloseSplash() override;
    void WaitSplash(int ms) override;
    bool AskYesNo(const QString& title, const QString& text) override;
    void SetSettingsUniverseCount(int count) override;
    void StoreDeviceConfig() override;
    bool KeepsViewParams() const override { return m_keepViewParams; }
    void RefreshAllViews() override;
    void ShowPlayTime(int ms) override;
    void OnPlayStarted(bool program, int ms) override;
    void OnPlayStopped() override;
    void SelectCurrentScene() override;
    void SelectCurrentProgram() override;
    void SelectCurrentStep(bool programs) override;
    void OnLivePlayStarted(bool program, CScene* from, CScene* to) override;
    void OnLivePlayStopped(bool program, CScene* scene) override;
    void RefreshFixtureLevels() override;
    bool IsPlayStepsOn() const override { return m_settings.m_playSteps; }
    bool IsProgramsSide() const override { return m_programsSide; }
    void SetModified() override { m_modified = true; }   // an edit of the document
    // The box of an action refused for lack of memory, naming the action (its
    // menu or button text); the first of a shortage also says that memory is low.
    void TellNoMemory(const QString& action) override;
    // Room for a window of about bytes before it is built; else the action
    // is refused with its box, which names it.
    bool RoomFor(size_t bytes, const QAction* action);
    // The remote at address got no full state for lack of memory.
    void TellRemoteRefused(const QString& address);
    void RefreshColors() override;
    // The fixtures window's editing, off while an effect editor or the DMX
    // recording plays into the plan.
    void EnableFixturesEdit(bool on) override;

    void RefreshViews();
    void SetEditEnabled(bool enable, bool effectsOnly);

    // Interfaces and Art-Net (OrvaneInterfaces.cpp).
    // Where the output universes go.
    enum OutputRouting
    {
        kRoutingInterfaces = 0,   // USB and Wi-Fi interfaces
        kRoutingArtNet = 1,       // Art-Net nodes
        kRoutingBoth = 2,
    };
    // Tool-bar network indicators, shown while a link failed to open.
    enum NetworkIndicator
    {
        kIndicatorWifi = 0,       // the interfaces' Wi-Fi socket
        kIndicatorArtNet = 1,     // the Art-Net socket
        kIndicatorRemote = 2,     // the remote-control server's socket
    };
    static constexpr quint32 kUsbProductId = 0x9321;   // scanned when interfaces open
    static constexpr int kOpenReportMs = 4000;         // the splash shows what opened

    void OpenInterfaces();
    bool OpenUsbInterfaces();
    bool OpenWifiInterfaces();
    bool OpenUsbDevice(int index);
    bool OpenWifiDevice(int index);
    // A USB interface the tick lost: reloads the driver for its product id
    // (unless the caller just did) and reopens it at its place in the USB
    // list, where the manager finds it again by its serial number. True when
    // it answered.
    bool ReopenLostDevice(CUsbDevice* record, bool reloadDriver = true);
    void ApplyPortConfig(CUsbDevice* device);
    void ApplyProjectPortSettings(CUsbDevice* device);
    void UpdateDmxInputFlag();
    // The chosen local address; empty when the user chose none or there is none.
    QString ChooseNetworkInterface(bool forArtNet);
    void CreateArtNet();
    void StartArtNet(bool noRepoll);
    CArtNetManager* ArtNet() const { return m_artNet.get(); }
    int ArtNetRouting() const { return m_artNetRouting; }
    // The routing chosen (the Art-Net options page): it plays at once and the
    // show keeps it, so a later poll answer or session leaves it alone.
    void SetArtNetRouting(int routing)
    {
        m_artNetRouting = routing;
        m_project.m_dmxMode = routing;
        m_project.m_dmxModeChosen = true;
    }
    // The routing of a show just made or opened: its own choice; without one,
    // the last show's choice (it plays where the last one did); with neither,
    // Art-Net when a node has already answered, else the interfaces until
    // one does. What the show takes it keeps, so saving stores it.
    void TakeShowRouting(bool lastShowChose);
    bool IsArtNetEnabled() const { return m_artNetEnabled; }
    bool IsDmxInputNoted() const { return m_dmxInputNoted; }
    bool IsNetworkFailed(int indicator) const { return m_networkFailed[std::size_t(indicator)]; }
    void SetNetworkFailed(int indicator, bool failed);
    // The theme palette the dialogs fill their background with.
    const QPalette& Palette() const { return m_palette; }

    // The tick (OrvaneTick.cpp). OnTimer measures the time since the last
    // tick and runs RunTick with it; tests run ticks of their own length.
    static constexpr int kInterfacePauseMs = 40;   // before an exchange when no Wi-Fi interface is listed
    static constexpr int kBlinkMs = 500;           // network indicators flip this often
    static constexpr int kDefaultRecordPeriodMs = 40;
    void RunTick(int elapsedMs);
    // How many ticks a wake-up of the tick timer runs, given the time since
    // the one before (microseconds: whole milliseconds would lose a fraction
    // on every wake-up, and a frame every second or so): one on time; two
    // when the system woke the program a whole period late (a busy machine),
    // so the outputs keep 40 frames a second; none when the wake-ups ran a
    // whole period ahead. debtUs carries the difference from wake-up to
    // wake-up; a stop longer than kCatchUpUs (a modal loop, a suspended
    // machine) is not made up.
    static int TicksDue(int elapsedUs, int& debtUs);
    static constexpr int kTickUs = kTickMs * 1000;
    static constexpr int kCatchUpUs = 4 * kTickUs;
    void SendToDevices();
    void SendArtNet();
    void RecordTick(int elapsedMs);
    void StartDmxRecording();
    void StopDmxRecording();
    bool IsDmxRecording() const { return m_recording; }
    // The recording dialog's link to the tick (OrvaneRecord.cpp): the
    // elapsed time goes to the open dialog, else to the play clock.
    void ConnectRecording();
    void ShowRecordTime(int ms);
    // Output pause around an exchange with an interface from the user
    // interface (options pages, interface commands): the first Begin keeps
    // the output flag aside, clears it and lets the interfaces settle; the
    // tick sends nothing until the matching outermost End puts it back.
    // Pauses nest. OutputPause does both ends for one scope.
    void BeginInterfaceExchange();
    void EndInterfaceExchange();
    bool IsInterfaceExchangeRunning() const { return m_interfacesBusy > 0; }
    // Sets the output flag, or the copy kept aside while a pause runs.
    void SetOutputEnabled(bool enabled);
    class OutputPause
    {
    public:
        explicit OutputPause(Orvane& window) : m_window(window) { m_window.BeginInterfaceExchange(); }
        ~OutputPause() { m_window.EndInterfaceExchange(); }
        OutputPause(const OutputPause&) = delete;
        OutputPause& operator=(const OutputPause&) = delete;

    private:
        Orvane& m_window;
    };
    // States the tick obeys, set by the windows that own them: the 2D view
    // while its patch dialogs are open, the live board, the stand-alone window.
    void SetPatchEditing(bool editing) { m_patchEditing = editing; }
    void SetLiveOpen(bool open) { m_liveOpen = open; }
    void SetStandAloneOpen(bool open) { m_standAloneOpen = open; }
    // An effect editor's preview runs in place of playback while registered
    // (empty: none).
    void SetEffectPreview(std::function<void(int elapsedMs)> preview) { m_effectPreview = std::move(preview); }
    // True while the blinking network indicators show their Off picture.
    bool IsBlinkOn() const { return m_blinkOn; }

    // Remote control, live board, stand-alone window and trigger input
    // (OrvaneRemote.cpp). Sp = the remote-control server for network remotes
    // and phones; Sa = stand-alone.
    void StartRemoteServer(bool force = false);
    void StopRemoteServer();
    bool IsRemoteServerRunning() const { return m_remoteRunning; }
    CSpServer* RemoteServer() const { return m_spServer.get(); }
    // A scene is playing as the main entry, a program among the live entries.
    bool IsPlaying(const CScene* scene) const;
    void OnLiveClosed();
    void OpenStandAlone();
    void CloseStandAlone();
    // The trigger dialog, while it waits for a MIDI message (kind 1 note, 2
    // controller, 3 programme change; channel; number; value, -1 for a
    // programme change), sets itself here and clears it (empty function)
    // when it stops waiting. The scene key dialog is found through the
    // scene editors' shell.
    using MidiLearner = std::function<void(int kind, int channel, int number, int value)>;
    void SetTriggerMidiTarget(MidiLearner learner) { m_triggerMidi = std::move(learner); }
    // Offers a key to each target in turn until one takes it: a target takes
    // keys with an invokable "bool HandleKey(int key, bool ctrl)". Null
    // targets are skipped.
    static bool RouteKey(std::initializer_list<QObject*> targets, int key, bool ctrl);

    // Patch printout and export (OrvanePrint.cpp).
    // One fixture's row of the printout: id, name, address, channels, universe.
    using PatchRow = std::array<QString, 5>;
    // Every fixture's row, in patch order; throws std::bad_alloc short of memory.
    std::vector<PatchRow> PatchRows() const;
    // Paints the patch pages (rows: PatchRows) for a device of dpi dots per
    // inch; newPage starts the next page (false stops).
    void PaintPatch(QPainter& painter, const QRect& page, int dpi, const std::function<bool()>& newPage);
    void PaintPatch(QPainter& painter, const QRect& page, int dpi, const std::function<bool()>& newPage,
                    const std::vector<PatchRow>& rows);
    void DrawPatchHeader(QPainter& painter, const QRect& row);
    void DrawPatchRow(QPainter& painter, const QRect& row, const PatchRow& texts);
    // The export text of the patch, as SavePatch writes it.
    QString PatchText() const;
    // The update server's address of the setup program.
    QString UpdateUrl() const;

public slots:
    void handleMessage(const QString& message);
    // The plan's add-fixtures command (OrvaneFixtures.cpp).
    void OnAddFixtures();

    void New();
    void Open();
    // False when the show was not written (a cancelled dialog or a failed save).
    bool Save();
    bool SaveAs();

    void OnTimer();
    void OnTabSceneChanged(int index);
    void OnTabPresetChanged(int index);
    void OnOvSplitPressed();
    void OnShowPresets();

    void OnOpenInterfaces();
    void OnCloseInterfaces();
    void OnArtNodeDetected();
    void About();
    void OnShortCuts();
    // The DMX levels tool window (OrvaneLevels.cpp): the levels action closes
    // it when it is open, else opens it (built on first use); the window's
    // own close comes back through OnDmxLevelsClosed.
    void OnDmxLevels();
    void OnDmxLevelsClosed();
    void MakeDmxLevelsDlg(QWidget* parent);
    void AdoptDmxLevels(QWidget* parent);
    // The options dialog (OrvaneOptions.cpp).
    void OnOptions();

    void Print();
    void PrintPreview();
    void PrintPatch(QPrinter* printer);
    void SavePatch();
    void UpdateSoftware();
    void InstallDownloaded();
    // The Help menu's manuals 1 to 10.
    void OnManual1() { OnManual(0); }
    void OnManual2() { OnManual(1); }
    void OnManual3() { OnManual(2); }
    void OnManual4() { OnManual(3); }
    void OnManual5() { OnManual(4); }
    void OnManual6() { OnManual(5); }
    void OnManual7() { OnManual(6); }
    void OnManual8() { OnManual(7); }
    void OnManual9() { OnManual(8); }
    void OnManual10() { OnManual(9); }
    void OnManual(int index);   // 0 to 9

    void OnSmartPhoneServer();
    void OnSmartPhoneMessageInit(const QString& address);
    void OnSmartPhoneMessageReceived(int typ);
    void OnSmartPhoneConnexionClose();
    void StartNimbra();
    void ShowIP();
    void Live();
    void StandAlone();
    void OnNoteOn(quint8 channel, quint8 note, quint8 velocity);
    void OnNoteOff(quint8 channel, quint8 note, quint8 velocity);
    void OnControlChange(quint8 channel, quint8 controller, quint8 value);
    void OnProgramChange(quint8 channel, quint8 program);

signals:
    void artNodeDetected();
    // From the tick, for the live board: the three bytes a trigger read-back
    // gave, and a universe whose DMX input was just read.
    void liveTrigger(quint8 b0, quint8 b1, quint8 b2);
    void dmxInputTrigger(int universe);
    // DMX recording ended (its stop rule or StopDmxRecording).
    void dmxRecordingEnded();

protected:
    void closeEvent(QCloseEvent* event) override;
    // Keys the editors let through: 2D view, then steps, then presets.
    void keyPressEvent(QKeyEvent* event) override;

private:
    void initMainWindow();
    // Opens, from the event loop, a show forwarded while this window could
    // not take it (splash hold, live board, stand-alone page).
    void ReleaseHeldMessage();
    void CreateActions();
    void CreateMenus();
    void CreateToolBar();
    void CreateCentralWindows();
    // The effects window and what it asks of this window (OrvaneEffects.cpp).
    void CreateEffectsWnd();
    void RefreshEffectsAndPresets() override;
    void SetOpenEditor(CEffectWnd* editor) override;
    bool IsProgramsTab() const override { return m_programsSide; }
    CDmxPresetsWnd* PresetsPanel() const override;
    void UpdateDuration(bool programs) override;
    void FillSteps(bool programs, int row) override;
    void RefreshProgramLevels() override;
    void ReselectSteps(bool programs) override;
    void SetTexts();
    void ApplyPalette();
    // The remote server opens in a later step of building; this is where it starts.
    void ConnectMidi();
    void ConnectCommands();
    void RouteMidi(int kind, quint8 channel, quint8 number, int value);
    // The live board's part of the remote commands (scenes, programs, colour,
    // playback).
    void RunLiveCommand(int typ);
    void ReportRemoteItem(bool program);
    // Waits out and takes the project's remote busy byte for one use.
    void WithRemoteBusy(const std::function<void()>& work);

    CShellDialogs& Dialogs() const { return *m_environment.m_dialogs; }

    // Binding a socket on the network interface the settings choose: the
    // stored address when the user chose one (asked for when none is stored
    // yet), else the automatic one; a failed bind on a chosen address asks
    // once more. The answers are stored.
    enum BindResult
    {
        kBindNone,     // the user chose no interface: nothing was tried
        kBindOpen,
        kBindFailed,
    };
    BindResult BindOnNetwork(bool chosen, QString& stored, bool forArtNet, const QString& automatic,
                             const std::function<bool(const QString& address, bool bindToAddress)>& bind);
    // The program's own choice over all networks (tests set it).
    QString AutomaticAddress() const;

    OrvaneEnvironment m_environment;

    // Flags.
    bool m_outputEnabled = false;
    bool m_recording = false;
    bool m_programsSide = false;
    bool m_presetsTabCurrent = true;
    bool m_dmxLevelsOpen = false;
    CDMXLevelsDlg* m_dmxLevelsDlg = nullptr;   // child, kept once built
    bool m_patchEditing = false;
    bool m_liveOpen = false;
    bool m_standAloneOpen = false;
    bool m_loading = false;
    bool m_holding = false;        // the splash holds a report (WaitSplash)
    QString m_heldMessage;         // a show forwarded during the hold or the live board or stand-alone page
    bool m_remoteRunning = false;
    bool m_printRefused = false;     // the print run in progress found no memory
    bool m_remoteShortTold = false;  // a full state refused for lack of memory was told; cleared by one sent
    bool m_keepViewParams = false;

    // Interfaces and Art-Net.
    bool m_savedOutputEnabled = false;   // output flag kept while the interfaces are busy
    int m_interfacesBusy = 0;            // depth of nested exchanges from the user interface
    bool m_dmxInputNoted = false;        // some interface has an input port
    bool m_artNetEnabled = false;
    int m_artNetRouting = kRoutingInterfaces;
    bool m_artNetPollPending = false;
    bool m_artNetNodeAnswered = false;
    std::array<bool, 3> m_networkFailed{};   // by NetworkIndicator
    std::unique_ptr<CArtNetManager> m_artNet;   // created on first start

    QString m_currentFile;
    QPalette m_palette;

    CProject m_project;
    AppSettings m_settings;
    CDeviceManager m_devices;
    CMidiManager m_midi;
    CDownloadManager m_downloads;

    COVSplashScreen* m_splash = nullptr;             // deleted when closed

    // Central windows; Qt children.
    CFixturesWnd* m_fixturesWnd = nullptr;
    CScenesWnd* m_scenesWnd = nullptr;
    CStepsWnd* m_sceneStepsWnd = nullptr;
    CProgramsWnd* m_programsWnd = nullptr;
    CStepsWnd* m_programStepsWnd = nullptr;
    CEffectsWnd* m_effectsWnd = nullptr;
    CPresetsWnd* m_presetsWnd = nullptr;
    CChannelsWnd* m_channelsWnd = nullptr;
    CScenesTabWidget* m_scenesTab = nullptr;
    QTabWidget* m_presetsTab = nullptr;
    COVSplitBar* m_splitBar = nullptr;
    QSplitter* m_mainSplitter = nullptr;
    CTimeWidget* m_clock = nullptr;

    bool m_untitled = true;
    bool m_modified = false;
    bool m_presetsShown = true;
    bool m_lowerExpanded = true;

    QElapsedTimer m_tickClock;
    QTimer* m_timer = nullptr;

    // The tick (OrvaneTick.cpp).
    void OnLiveTrigger(const std::array<quint8, 3>& bytes) override;
    void OnDmxTrigger(int universe) override;
    void ReopenDevice(CUsbDevice* record) override;
    void TickPass(int elapsedMs);
    void BlinkIndicators(int elapsedMs);
    int RecordPeriod() const;
    void RecordUniverse(CScene* scene, int universe);
    void AddRecordedStep(CScene* scene, int universe);
    void EndDmxRecording();

    CDeviceOutputTick m_outputTick{m_devices};
    std::function<void(int)> m_effectPreview;
    COrvaneRecordHost* m_recordHost = nullptr;   // child
    bool m_tickRunning = false;
    int m_tickDebtUs = 0;            // TicksDue's carry
    qint64 m_lastWakeUpUs = 0;       // on m_tickClock
    qint64 m_lastTickMs = 0;         // on m_tickClock: the time the ticks have been given
    int m_blinkMs = 0;
    bool m_blinkOn = false;
    // DMX recording.
    bool m_recordClockStarted = false;
    bool m_firstFrameForced = false;
    int m_recordTimeMs = 0;
    int m_recordPeriodMs = 0;             // time gathered towards the next period
    CStep* m_lastRecordedStep = nullptr;  // refers; the target scene owns it
    UniverseBuffers m_lastRecorded;       // per universe, the input as last recorded
    DeviceList m_recordDevices;           // the records a recording tick reads, held for it

    // Menus, actions and tool bar.
    QMenu* m_fileMenu = nullptr;
    QMenu* m_toolsMenu = nullptr;
    QMenu* m_helpMenu = nullptr;
    QToolBar* m_toolBar = nullptr;
    QAction* m_newAct = nullptr;
    QAction* m_openAct = nullptr;
    QAction* m_saveAct = nullptr;
    QAction* m_saveAsAct = nullptr;
    QAction* m_printAct = nullptr;
    QAction* m_printPreviewAct = nullptr;
    QAction* m_savePatchAct = nullptr;
    QAction* m_updateAct = nullptr;
    QAction* m_closeAct = nullptr;
    QAction* m_dmxLevelsAct = nullptr;
    QAction* m_liveAct = nullptr;
    QAction* m_standAloneAct = nullptr;
    QAction* m_remoteAct = nullptr;
    QAction* m_showIpAct = nullptr;
    QAction* m_nimbraAct = nullptr;
    QAction* m_optionsAct = nullptr;
    QAction* m_showPresetsAct = nullptr;
    QAction* m_aboutAct = nullptr;
    QAction* m_shortCutsAct = nullptr;
    QAction* m_manualActs[10] = {};
    QAction* m_networkActs[3] = {};

    // Remote control, live board and stand-alone window (OrvaneRemote.cpp).
    std::unique_ptr<CSpServer> m_spServer;   // created on the first start, deleted on stop
    CScrollSaWnd* m_standAloneWnd = nullptr; // the central widget while open
    MidiLearner m_triggerMidi;

    // The live board and what it asks of the main window (OrvaneLive.cpp);
    // a child, made at the first opening.
    friend class COrvaneLiveBoard;
    COrvaneLiveBoard* m_liveBoard = nullptr;
};

extern Orvane* g_mainWindow;   // set once by the main window's constructor

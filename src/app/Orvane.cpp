/*
 * The main window. The constructor publishes the window, the project and the settings through
 * globals. initMainWindow then reads the settings, builds actions, menus, tool bar and central
 * windows, opens the interfaces and a show, and starts the tick timer. File commands go through
 * MaybeSave and report through the environment's dialogs, with the splash up during loads and
 * saves. A show forwarded by a second start reaches handleMessage, which holds it in m_heldMessage
 * during a hold or while the live board or stand-alone page is open. The destructor writes the
 * settings and clears the globals that still point here.
 */
#include "Orvane.h"

#include "ArtNetManager.h"
#include "ChannelsWnd.h"
#include "EffectsWnd.h"
#include "FixturesWnd.h"
#include "InputRoom.h"
#include "KeyNames.h"
#include "LiveWnd.h"
#include "MemoryGrowth.h"
#include "MemoryRoom.h"
#include "OVSplashScreen.h"
#include "OVSplitBar.h"
#include "PresetsWnd.h"
#include "ProgramsWnd.h"
#include "QtTexts.h"
#include "Scene.h"
#include "ScenesTabWidget.h"
#include "ScenesWnd.h"
#include "ScrollSaWnd.h"
#include "SettingsWarning.h"
#include "StandAloneWnd.h"
#include "StepsWnd.h"
#include "TextList.h"
#include "TimeWidget.h"
#include "UsbDevice.h"
#include "UserPicture.h"
#include "WholeFile.h"
#include "WindowRoom.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QMenuBar>
#include <QSplitter>
#include <QTabBar>
#include <QTimer>
#include <QToolBar>

#include <new>
#include <utility>

// Set by the constructor and reset by the destructor only while it still points to that window;
// other code tests it for null.
Orvane* g_mainWindow = nullptr;

// Resources of a static library are registered by name, outside any namespace.
static void InitImageResources()
{
    Q_INIT_RESOURCE(orvane_images);
}

namespace {

constexpr int kSplitterHandle = 4;
constexpr int kPresetsAreaHeight = 400;
// Number of manual entries in the help menu; entry i takes text kTextFirstManual + i.
constexpr int kManualCount = 10;

// UI text numbers.
constexpr int kTextNew = 5;
constexpr int kTextOpen = 6;
constexpr int kTextSave = 7;
constexpr int kTextSaveAs = 8;
constexpr int kTextClose = 9;
constexpr int kTextAbout = 11;
constexpr int kTextFile = 19;
constexpr int kTextHelp = 21;
constexpr int kTextScenes = 26;
constexpr int kTextChannels = 33;
constexpr int kTextPresets = 35;
constexpr int kTextModified = 79;       // "The project has been modified."
constexpr int kTextAskSave = 80;        // "Do you want to save your changes?"
constexpr int kTextDmxLevels = 81;
constexpr int kTextLive = 138;
constexpr int kTextOptions = 145;
constexpr int kTextTools = 157;
constexpr int kTextFirstManual = 173;
constexpr int kTextStandAlone = 189;
constexpr int kTextPrint = 265;
constexpr int kTextPrintPreview = 267;
constexpr int kTextSavePatch = 268;
constexpr int kTextPrograms = 271;
constexpr int kTextStartServer = 333;
constexpr int kTextStopServer = 334;
constexpr int kTextShowIp = 335;
constexpr int kTextShortCuts = 348;
constexpr int kTextUpdate = 377;
constexpr int kTextShowPresets = 393;
constexpr int kTextHidePresets = 394;

// One per process: the first untitled show of a run is project1.dv2.
int s_untitledCounter = 1;

// Fills each empty field: the program folder defaults to the executable's folder, then the
// settings folder to the program folder, and the dialogs to a new CShellDialogs. The order
// matters, since the settings folder copies the program folder only after that folder has its
// default.
OrvaneEnvironment Completed(OrvaneEnvironment environment)
{
    if (environment.m_programDir.isEmpty())
        environment.m_programDir = QCoreApplication::applicationDirPath();
    if (environment.m_settingsFolder.isEmpty())
        environment.m_settingsFolder = environment.m_programDir;
    if (!environment.m_dialogs)
        environment.m_dialogs = std::make_shared<CShellDialogs>();
    return environment;
}

QIcon Icon(const char* name)
{
    return QIcon(QStringLiteral(":/Orvane/Images/Icons/") + QLatin1String(name));
}

// The folder the project dialogs open in: a folder the dialog would not find
// would land in its file-name box instead.
QString ProjectsFolder(const QString& programDir)
{
    const QDir dir(programDir);
    // Example: with a Projects subfolder the dialogs open in <programDir>/Projects, otherwise in
    // the program folder itself.
    return dir.exists(QStringLiteral("Projects")) ? dir.filePath(QStringLiteral("Projects")) : dir.path();
}

} // namespace

Orvane::Orvane(const QString& projectPath, QWidget* parent)
    : Orvane(projectPath, OrvaneEnvironment(), parent)
{
}

// Globals come first, since the input room, the project host and everything later read them. Then
// comes the splash, then the build in initMainWindow, with m_currentFile already set to the show
// to open.
Orvane::Orvane(const QString& projectPath, const OrvaneEnvironment& environment, QWidget* parent)
    : QMainWindow(parent),
      m_environment(Completed(environment)),
      m_settings(m_environment.m_settingsFolder)
{
    // Registers the image resources before the window icon and any other picture is loaded.
    InitImageResources();
    // When a close is accepted, Qt deletes the window, which runs the destructor.
    setAttribute(Qt::WA_DeleteOnClose);
    setUnifiedTitleAndToolBarOnMac(true);
    setWindowIcon(QIcon(QStringLiteral(":/Orvane/Images/OEM/IconVeskander.png")));

    g_mainWindow = this;
    g_project = &m_project;
    g_settings = &m_settings;
    m_project.SetHost(this);
    new CInputRoom(this);
    // The warning callback captures this; the destructor installs an empty one before the window
    // goes.
    MemoryTelling::Install({tr("Quillon 512"), kTextMemoryLow, kTextInputRefusedClick, kTextInputRefusedKey,
                            [this](const QString& title, const QString& text) { Dialogs().Warning(this, title, text); }});

    ShowSplashMessage(tr("Loading..."));

    if (objectName().isEmpty())
        setObjectName(QStringLiteral("OrvaneClass"));
    resize(600, 400);
    auto* central = new QWidget(this);
    central->setObjectName(QStringLiteral("centralWidget"));
    setCentralWidget(central);
    setWindowTitle(QStringLiteral("Orvane"));

    m_currentFile = projectPath;
    initMainWindow();
    CloseSplash();

    // The remote server starts (settings mode 1) and the live board opens only once the windows
    // and the show exist.
    if (m_settings.m_remoteStartMode == 1)
        StartRemoteServer();
    if (m_settings.m_liveBoardAtStart)
        Live();
}

Orvane::~Orvane()
{
    // Done first, so no memory notice reaches this window while it is torn down.
    MemoryTelling::Install({});
    if (m_timer)
        m_timer->stop();
    StopRemoteServer();
    // The settings go first, after the last output and before the interfaces close.
    m_settings.m_lastShowPath = m_currentFile;
    // Told now, while the window still stands, or the changes of this run
    // are lost unseen.
    QString reason;
    QString notice;
    // Write's result chooses the text: a failure gives a warning with the settings path and
    // reason, a success gives the notice text, and an empty text opens no box.
    const QString text = m_settings.Write(&reason, &notice) ? SettingsWriteNotice(notice)
                                                            : SettingsWriteWarning(m_settings.m_path, reason);
    if (!text.isEmpty())
        Dialogs().Warning(this, GetText(70), text);   // "Warning"
    CloseSplash();
    // The project stops reaching this window before the globals are cleared.
    m_project.SetHost(nullptr);
    // A destroyed window is never reached again.
    if (g_mainWindow == this)
        g_mainWindow = nullptr;
    if (g_project == &m_project)
        g_project = nullptr;
    if (g_settings == &m_settings)
        g_settings = nullptr;
}

void Orvane::initMainWindow()
{
    // From here on, relative paths resolve against the program folder, such as the "Projects/..."
    // name SaveAs proposes.
    QDir::setCurrent(m_environment.m_programDir);
    SetTextFolder(QStringLiteral(":/Orvane/Resources/"));
    InitKeyNames();
    // The settings are read before anything that uses them: the Qt texts' language, the universe
    // count, the stay-on-top flag and the reopen-last-show choice below.
    m_settings.Read();
    // Before the first window, so Qt's buttons and dialogs speak the show's language.
    LoadQtTexts(GetLanguage());
    const QString settingsWarning =
        SettingsReadWarning(m_settings.m_path, QDir::toNativeSeparators(m_settings.m_path));
    if (!settingsWarning.isEmpty())
        Dialogs().Warning(nullptr, GetText(70), settingsWarning);
    m_project.InitUniverses(m_settings.m_universeCount);
    if (m_settings.m_stayOnTop)
        setWindowFlags(windowFlags() | Qt::WindowStaysOnTopHint);

    // Actions must exist before the menus and the tool bar take them. SetTexts runs after the
    // central windows so it also names their tabs.
    CreateActions();
    CreateMenus();
    CreateToolBar();
    CreateCentralWindows();
    SetTexts();

    // Interfaces open before the show, so OpenProject can apply the show's port settings to each
    // device.
    OpenInterfaces();

    // A show that does not load leaves the untitled one.
    bool opened = false;
    // A path given to the window wins over the last show. When neither opens, SetCurrentFile with
    // an empty path names an untitled show such as project1.dv2.
    if (!m_currentFile.isEmpty())
        opened = OpenProject(m_currentFile);
    else if (m_settings.m_reopenLastShow && !m_settings.m_lastShowPath.isEmpty())
        opened = OpenProject(m_settings.m_lastShowPath);
    if (!opened)
        SetCurrentFile(QString());

    ConnectMidi();

    // Made last, after the show is open; the destructor tests m_timer because the timer exists
    // only from here on.
    m_timer = new QTimer(this);
    // A coarse timer moves each wake-up by up to 5 % to save some, and the
    // moves add up: the outputs would fall below 40 frames a second.
    m_timer->setTimerType(Qt::PreciseTimer);
    connect(m_timer, &QTimer::timeout, this, &Orvane::OnTimer);
    m_timer->start(kTickMs);
    // m_tickClock starts together with the timer.
    m_tickClock.start();
}

// ------------------------------------------------------------ splash screen

void Orvane::ShowSplashMessage(const QString& text)
{
    // One picture serves every splash. The splash is made on the first message and shown only when
    // the environment allows; processEvents then runs pending events before the caller's long work
    // starts.
    static const QPixmap picture(QStringLiteral(":/Orvane/Images/OEM/SplashVeskander.png"));
    if (!m_splash) {
        m_splash = new COVSplashScreen(picture, Qt::AlignHCenter | Qt::AlignVCenter, QColor(255, 255, 255),
                                       QRect(QPoint(20, 275), QPoint(389, 374)),
                                       QRect(QPoint(140, 40), QPoint(259, 79)));
        if (m_environment.m_showSplash)
            m_splash->show();
    }
    m_splash->SetMessage(text);
    QCoreApplication::processEvents();
}

void Orvane::CloseSplash()
{
    // Without a splash it returns at once, so callers close it unconditionally.
    if (!m_splash)
        return;
    // Finishing on a window that is not shown yet would only wait for it.
    if (isVisible())
        m_splash->finish(this);
    else
        m_splash->close();
    // Deleted whichever way it closed, so the next message makes a new one.
    delete m_splash;
    m_splash = nullptr;
}

void Orvane::WaitSplash(int ms)
{
    // A show forwarded by a second start meanwhile opens after the hold,
    // not inside the open or the interface search that holds.
    m_holding = true;
    // While Hold runs, handleMessage stores a forwarded show instead of opening it; the release
    // afterwards queues it.
    Dialogs().Hold(ms);
    m_holding = false;
    ReleaseHeldMessage();
}

void Orvane::ReleaseHeldMessage()
{
    // exchange empties m_heldMessage as it queues, so a second release queues nothing. The zero
    // timer opens the show from the event loop, where handleMessage may hold it again if the live
    // board or stand-alone page is still up.
    if (!m_heldMessage.isEmpty())
        QTimer::singleShot(0, this, [this, message = std::exchange(m_heldMessage, QString())] {
            handleMessage(message);
        });
}

bool Orvane::AskYesNo(const QString& title, const QString& text)
{
    return Dialogs().AskYesNo(this, title, text);
}

void Orvane::SetSettingsUniverseCount(int count)
{
    m_settings.m_universeCount = count;
}

// ------------------------------------------------------------ start-up steps

void Orvane::ConnectMidi()
{
    // The splash stays on top of everything: out of the way while the box is up.
    m_midi.SetErrorBox([this](const QString& title, const QString& text) {
        // The splash comes back only if it was visible before the box.
        const bool splashShown = m_splash && m_splash->isVisible();
        if (splashShown)
            m_splash->hide();
        Dialogs().Warning(nullptr, title, text);
        if (splashShown)
            m_splash->show();
    });
    // The messages are routed by RouteMidi (OrvaneRemote.cpp): the live
    // board, else a scene key dialog learning its trigger, else a trigger dialog.
    if (m_environment.m_startMidi)
        m_midi.Start();
}

// ------------------------------------------------------------ shutdown

void Orvane::closeEvent(QCloseEvent* event)
{
    // A false MaybeSave (cancel or failed save) ignores the event. The window stays and, since
    // WA_DeleteOnClose acts only on an accepted close, is not deleted.
    if (!MaybeSave()) {
        event->ignore();
        return;
    }
    StopRemoteServer();
    m_outputEnabled = false;
    m_heldMessage.clear();   // the board's close must not reopen the window with it
    // An open live board is closed through itself; otherwise a running project is asked to stop.
    if (m_liveOpen && LiveBoard())
        LiveBoard()->CloseBoard(false);
    else if (m_project.m_running)
        m_project.RequestStop(nullptr, false);
    event->accept();
}

void Orvane::handleMessage(const QString& message)
{
    // Only an existing regular file is taken: an empty text or a folder path is dropped.
    if (message.isEmpty() || !QFileInfo(message).isFile())
        return;
    // Like File > Open, it waits for the live board or the stand-alone page
    // to close: the lists behind them are not refreshed meanwhile.
    if (m_holding || m_liveOpen || m_standAloneOpen) {
        // Only the latest held message is kept; an earlier one is overwritten.
        m_heldMessage = message;
        return;
    }
    // Cancelling the save question drops the message.
    if (!MaybeSave())
        return;
    OpenProject(message);
    // The window comes to the front even when the open failed.
    show();
    raise();
    activateWindow();
}

// ------------------------------------------------------------ project commands

bool Orvane::MaybeSave()
{
    // An unmodified show needs no question. Discard ends with true, Cancel with false, and Save
    // with Save's own result.
    if (!m_modified)
        return true;
    const QString text = tr("%1 %2").arg(GetText(kTextModified), GetText(kTextAskSave));
    // Asked with the product name as title and the two texts joined by a space.
    switch (Dialogs().AskSave(this, tr("Quillon 512"), text)) {
    case CShellDialogs::kSaveAnswerSave:
        // A cancelled or failed save keeps the show.
        return Save();
    case CShellDialogs::kSaveAnswerCancel:
        return false;
    case CShellDialogs::kSaveAnswerDiscard:
        break;
    }
    return true;
}

void Orvane::TakeShowRouting(bool lastShowChose)
{
    // If the new show chose a DMX mode, that mode is taken as it is. If it chose none but the
    // previous show had, the current routing is applied again. Otherwise, Art-Net nodes found mean
    // Art-Net, and none found means the interfaces.
    if (m_project.m_dmxModeChosen)
        m_artNetRouting = m_project.m_dmxMode;
    else if (lastShowChose)
        SetArtNetRouting(m_artNetRouting);
    else if (m_artNet && m_artNet->GetNodeCount() > 0)
        SetArtNetRouting(kRoutingArtNet);
    else
        m_artNetRouting = kRoutingInterfaces;
}

void Orvane::New()
{
    // Refused while the live board or stand-alone page is open, as Open is.
    if (m_liveOpen || m_standAloneOpen || !MaybeSave())
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Lets the wait cursor show before the work.
    QCoreApplication::processEvents();
    // The document holds the plan as shown: it keeps its settings (Clear
    // leaves them), and a show that fails to open leaves the plan as it was.
    m_project.SyncViewParams();
    // Read before New replaces the show and its choice.
    const bool lastShowChose = m_project.m_dmxModeChosen;
    m_project.New();
    TakeShowRouting(lastShowChose);
    QApplication::restoreOverrideCursor();
    SetCurrentFile(QString());
}

void Orvane::Open()
{
    // RoomFor tells the user itself, naming the Open action.
    if (m_liveOpen || m_standAloneOpen || !RoomFor(WindowRoom::FileDialog(), m_openAct))
        return;
    const QString file = Dialogs().GetOpenFileName(this, tr("Open project"), ProjectsFolder(m_environment.m_programDir),
                                                   tr("Projects (*.dv1 *.dv2 *.ovs)"));
    if (file.isEmpty())
        return;
    // A show already open in a window, this one included, is brought to the front rather than
    // loaded again; the match is by canonical path.
    if (Orvane* window = FindWindowForFile(file)) {
        window->show();
        window->raise();
        window->activateWindow();
        return;
    }
    if (MaybeSave())
        OpenProject(file);
}

bool Orvane::OpenProject(const QString& path)
{
    // A splash already up, as at start-up, is left to its owner; one made here is closed after the
    // load.
    const bool splashWasUp = m_splash != nullptr;
    m_loading = true;
    ShowSplashMessage(tr("Opening project '%1'...").arg(QFileInfo(path).fileName()));
    m_project.SyncViewParams();
    const bool lastShowChose = m_project.m_dmxModeChosen;
    // As in New, the previous show's choice is read before Open replaces it.
    const bool loaded = m_project.Open(path);
    if (!splashWasUp)
        CloseSplash();
    if (loaded) {
        SetCurrentFile(path);
        TakeShowRouting(lastShowChose);
        // The Wi-Fi interfaces get kWifiPauseMs before any port is configured.
        if (m_devices.WifiDeviceListSize() > 0)
            Dialogs().Wait(kWifiPauseMs);
        for (CUsbDevice* device : m_devices.Devices())
            ApplyPortConfig(device);
    }
    m_loading = false;
    // What the reader had to leave out is told once, over the loaded show,
    // with the button pictures too large to load.
    QStringList told;
    // A show that failed to load tells nothing. The report and the picture refusals are joined one
    // per line after empty texts are removed.
    if (loaded && !m_project.OpenReport().IsEmpty())
        told << m_project.OpenReport().Text();
    for (const QList<CScene*>* list : {&m_project.m_scenes, &m_project.m_programs})
        for (const CScene* item : *list)
            if (loaded && !item->m_defaultButtonPicture && item->m_builtInPicture)
                told << PictureSizeRefusal(item->m_buttonPicturePath);
    told.removeAll(QString());
    if (!told.isEmpty()) {
        // The splash stays on top, so it goes before the box.
        CloseSplash();
        Dialogs().Warning(this, GetText(70), told.join(QLatin1Char('\n')));   // "Warning"
    }
    return loaded;
}

bool Orvane::Save()
{
    // An untitled show has no file to write, so Save becomes Save as.
    if (m_untitled)
        return SaveAs();
    QString path = m_currentFile;
    const QFileInfo info(path);
    const QString suffix = info.suffix();
    // Any other suffix becomes dv2: "Gala.dv1" gives "Gala.dv2", "archive.tar.gz" gives
    // "archive.tar.dv2", and a name without a dot gets ".dv2" added. A suffix of dv2 in any letter
    // case is kept as it is.
    if (suffix.toLower() != QLatin1String("dv2")) {
        if (info.fileName().contains(QLatin1Char('.'))) {
            path.chop(suffix.size());
            path += QLatin1String("dv2");
        } else {
            path += QLatin1String(".dv2");
        }
        // The new name may be another show's: asked as Save as asks. The
        // opened file itself, under another spelling, is no other show.
        const QString canonical = QFileInfo(path).canonicalFilePath();
        // canonicalFilePath is empty for a file that does not exist, so a new name always goes to
        // MayReplaceFile; only a name that resolves to the opened file skips it.
        if ((canonical.isEmpty() || canonical != QFileInfo(m_currentFile).canonicalFilePath())
            && !MayReplaceFile(Dialogs(), this, tr("Save project"), path))
            return false;
    }
    return SaveProject(path);
}

bool Orvane::SaveAs()
{
    // Refused for its dialog, under its own name: a save needs no room of its own.
    if (!RoomFor(WindowRoom::FileDialog(), m_saveAsAct))
        return false;
    // Relative to the program folder set in initMainWindow: an opened "Gala.v2.dv1" proposes
    // "Projects/Gala.v2.dv2".
    const QString proposed = m_currentFile.isEmpty()
        ? QStringLiteral("Projects/Project.dv2")
        : QStringLiteral("Projects/%1.dv2").arg(QFileInfo(m_currentFile).completeBaseName());
    const QString filter = tr("Projects (*.dv2)");
    const QString file = AskSaveFileName(Dialogs(), this, tr("Save project"), proposed, filter);
    if (file.isEmpty())
        return false;
    return SaveProject(file);
}

bool Orvane::SaveProject(const QString& path)
{
    // As in OpenProject, a splash already up stays up.
    const bool splashWasUp = m_splash != nullptr;
    m_loading = true;
    QString reason;
    QString notice;
    bool noMemory = false;
    bool saved = false;
    try {
        // Short of memory the save goes on without its splash, which the
        // file needs less than the room.
        if (!MemoryRoom::IsLow() || MemoryRoom::Probe(MemoryRoom::kBoxRoom))
            ShowSplashMessage(tr("Saving project '%1'...").arg(QFileInfo(path).fileName()));
        const MemoryRoom::CWord room(MemoryRoom::CWord::Use::kSave);
        saved = m_project.Save(path, &reason, &notice, &noMemory);
    } catch (const std::bad_alloc&) {
        // Even the splash found no room: the show was not written.
        noMemory = true;
    }
    // Closes only a splash made here.
    if (!splashWasUp)
        CloseSplash();
    // Success renames the window and clears the modified mark; failure leaves both unchanged.
    if (saved)
        SetCurrentFile(path);
    try {
        // An allocation failure while telling is swallowed, so m_loading is still reset and the
        // result returned.
        TellSave(path, saved, reason, notice, noMemory);
    } catch (const std::bad_alloc&) {
    }
    m_loading = false;
    return saved;
}

void Orvane::TellSave(const QString& path, bool saved, const QString& reason, const QString& notice,
                      bool noMemory)
{
    // A failed save names lack of memory when that was the cause, otherwise the path and reason. A
    // success warns only when there is a notice.
    if (!saved && noMemory)
        Dialogs().Warning(this, tr("Quillon 512"), GetText(kTextNoMemoryToSave));
    else if (!saved)
        Dialogs().Warning(this, tr("Quillon 512"), WriteFailureText(path, reason));
    else if (!notice.isEmpty())
        Dialogs().Warning(this, tr("Quillon 512"), notice);
}

void Orvane::TellNoMemory(const QString& action)
{
    MemoryTelling::Refused(action);
}

bool Orvane::RoomFor(size_t bytes, const QAction* action)
{
    // The refusal names the action by its text, so action must not be null.
    if (MemoryRoom::For(bytes))
        return true;
    TellNoMemory(action->text());
    return false;
}

void Orvane::SetCurrentFile(const QString& path)
{
    // An empty path gives "project1.dv2", then "project2.dv2" for the next untitled show of the
    // process, never marked modified. An existing file is stored by canonical path, which
    // FindWindowForFile compares. A path that does not exist yet is kept and marked modified, so
    // closing asks to save it.
    m_untitled = path.isEmpty();
    m_modified = false;
    const QFileInfo info(path);
    if (path.isEmpty()) {
        m_currentFile = QStringLiteral("project%1.dv2").arg(s_untitledCounter++);
    } else if (info.exists()) {
        m_currentFile = info.canonicalFilePath();
    } else {
        m_currentFile = path;
        m_modified = true;
    }
    setWindowTitle(tr("%1 - %2").arg(tr("Quillon 512"), QFileInfo(m_currentFile).fileName()));
}

void Orvane::ResetUntitledCounter()
{
    // The next untitled show is project1.dv2 again.
    s_untitledCounter = 1;
}

Orvane* Orvane::FindWindowForFile(const QString& path)
{
    // A file that does not exist never matches, and untitled names are bare file names that never
    // equal a canonical path.
    const QString canonical = QFileInfo(path).canonicalFilePath();
    if (canonical.isEmpty())
        return nullptr;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        auto* window = qobject_cast<Orvane*>(widget);
        // qobject_cast skips top-level widgets of other classes.
        if (window && window->m_currentFile == canonical)
            return window;
    }
    return nullptr;
}

// ------------------------------------------------------------ menus, tool bar, centre

void Orvane::CreateActions()
{
    // make builds an action parented to this, with an optional icon and the platform's shortcuts
    // for a standard key; UnknownKey means no shortcut.
    auto make = [this](const char* icon, QKeySequence::StandardKey key = QKeySequence::UnknownKey) {
        auto* action = new QAction(this);
        if (icon)
            action->setIcon(Icon(icon));
        if (key != QKeySequence::UnknownKey)
            action->setShortcuts(key);
        return action;
    };
    m_newAct = make("New.png", QKeySequence::New);
    m_openAct = make("Open.png", QKeySequence::Open);
    m_saveAct = make("Save.png", QKeySequence::Save);
    m_saveAsAct = make(nullptr, QKeySequence::SaveAs);
    m_printAct = make(nullptr, QKeySequence::Print);
    m_printPreviewAct = make(nullptr);
    m_savePatchAct = make(nullptr);
    m_updateAct = make("Update.png");
    m_closeAct = make("Exit.png");
    // Close gets Ctrl+W set by hand, since no standard key is passed.
    m_closeAct->setShortcut(QKeySequence(QStringLiteral("Ctrl+W")));
    m_dmxLevelsAct = make("Levels.png");
    m_dmxLevelsAct->setCheckable(true);
    m_liveAct = make("Live.png");
    m_standAloneAct = make("StandAlone.png");
    m_standAloneAct->setCheckable(true);
    m_remoteAct = make("SmartPhone.png");
    m_showIpAct = make("ip.png");
    m_nimbraAct = make("Nimbra.png");
    m_optionsAct = make("Options.png");
    m_showPresetsAct = make(nullptr);
    m_aboutAct = make("About.png");
    m_shortCutsAct = make("ShortCut.png");
    for (QAction*& action : m_manualActs)
        action = make("Manual.png");
    const char* const indicators[3] = {"DeviceNetworkOff.png", "ArtNetNetworkOff.png", "SPNetworkOff.png"};
    // Three network indicators, hidden here. The same picture is added for the disabled mode, so a
    // disabled indicator is not greyed.
    for (int i = 0; i < 3; ++i) {
        m_networkActs[i] = make(indicators[i]);
        // Shown, not pressed: disabled but drawn as it is.
        QIcon icon = m_networkActs[i]->icon();
        icon.addFile(QStringLiteral(":/Orvane/Images/Icons/") + QLatin1String(indicators[i]), QSize(), QIcon::Disabled);
        m_networkActs[i]->setIcon(icon);
        m_networkActs[i]->setVisible(false);
    }

    // Saving and leaving always get through: no room is asked before them.
    InputRoom::Keep(m_saveAct);
    InputRoom::Keep(m_closeAct);
    InputRoom::Keep(m_dmxLevelsAct, InputRoom::Kept::kWhileChecked);
    InputRoom::Keep(m_standAloneAct, InputRoom::Kept::kWhileChecked);

    connect(m_newAct, &QAction::triggered, this, &Orvane::New);
    connect(m_openAct, &QAction::triggered, this, &Orvane::Open);
    // Save and SaveAs return a result that the action does not use, hence the lambdas.
    connect(m_saveAct, &QAction::triggered, this, [this] { Save(); });
    connect(m_saveAsAct, &QAction::triggered, this, [this] { SaveAs(); });
    connect(m_closeAct, &QAction::triggered, this, &QWidget::close);
    connect(m_showPresetsAct, &QAction::triggered, this, &Orvane::OnShowPresets);
    connect(m_aboutAct, &QAction::triggered, this, &Orvane::About);
    connect(m_shortCutsAct, &QAction::triggered, this, &Orvane::OnShortCuts);
    ConnectCommands();
}

void Orvane::CreateMenus()
{
    // Menu titles start empty; SetTexts fills them in the show's language.
    m_fileMenu = menuBar()->addMenu(QString());
    m_fileMenu->addActions({m_newAct, m_openAct, m_saveAct, m_saveAsAct});
    m_fileMenu->addSeparator();
    m_fileMenu->addActions({m_printAct, m_printPreviewAct, m_savePatchAct});
    m_fileMenu->addSeparator();
    m_fileMenu->addActions({m_updateAct, m_closeAct});

    m_toolsMenu = menuBar()->addMenu(QString());
    m_toolsMenu->addActions({m_dmxLevelsAct, m_liveAct, m_standAloneAct});
    m_toolsMenu->addSeparator();
    m_toolsMenu->addAction(m_optionsAct);
    m_toolsMenu->addSeparator();
    m_toolsMenu->addActions({m_remoteAct, m_showIpAct, m_nimbraAct});
    m_toolsMenu->addSeparator();
    m_toolsMenu->addAction(m_showPresetsAct);

    m_helpMenu = menuBar()->addMenu(QString());
    m_helpMenu->addActions({m_aboutAct, m_shortCutsAct});
    m_helpMenu->addSeparator();
    for (QAction* action : m_manualActs)
        m_helpMenu->addAction(action);
}

void Orvane::CreateToolBar()
{
    m_toolBar = addToolBar(QStringLiteral("Toolbar"));
    m_toolBar->setObjectName(QStringLiteral("Toolbar"));
    m_toolBar->setFloatable(false);
    m_toolBar->setMovable(false);
    m_toolBar->setIconSize(QSize(32, 32));
    m_toolBar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    m_toolBar->addActions({m_newAct, m_openAct, m_saveAct});
    m_toolBar->addSeparator();
    m_toolBar->addActions({m_dmxLevelsAct, m_liveAct, m_standAloneAct});
    m_toolBar->addSeparator();

    // The play clock: a fixed size, so a new time repaints it and never
    // lays the tool bar out again.
    m_clock = new CTimeWidget(m_toolBar);
    m_clock->setObjectName(QStringLiteral("playClock"));
    m_clock->setFixedSize(160, 40);
    m_toolBar->addWidget(m_clock);

    // The expanding spacer pushes the network indicators to the right end, and the 10 by 32 widget
    // after them keeps a margin.
    auto* spacer = new QWidget(m_toolBar);
    spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    m_toolBar->addWidget(spacer);
    for (QAction* action : m_networkActs)
        m_toolBar->addAction(action);
    auto* end = new QWidget(m_toolBar);
    end->setFixedSize(10, 32);
    m_toolBar->addWidget(end);
}

void Orvane::CreateCentralWindows()
{
    // Each side is its list over its steps in a vertical splitter. The lists then get pointers to
    // their steps and to each other.
    m_scenesWnd = new CScenesWnd(nullptr);
    m_sceneStepsWnd = new CStepsWnd(false, nullptr);
    auto* scenesSide = new QSplitter(Qt::Vertical);
    scenesSide->setHandleWidth(kSplitterHandle);
    scenesSide->addWidget(m_scenesWnd);
    scenesSide->addWidget(m_sceneStepsWnd);

    m_programsWnd = new CProgramsWnd(nullptr);
    m_programStepsWnd = new CStepsWnd(true, nullptr);
    auto* programsSide = new QSplitter(Qt::Vertical);
    programsSide->setHandleWidth(kSplitterHandle);
    programsSide->addWidget(m_programsWnd);
    programsSide->addWidget(m_programStepsWnd);
    m_scenesWnd->SetStepsWnd(m_sceneStepsWnd);
    m_scenesWnd->SetProgramsWnd(m_programsWnd);
    m_programsWnd->SetStepsWnd(m_programStepsWnd);
    m_programsWnd->SetScenesWnd(m_scenesWnd);

    m_scenesTab = new CScenesTabWidget(nullptr);
    m_scenesTab->setObjectName(QStringLiteral("scenesTab"));
    m_scenesTab->addTab(scenesSide, Icon("Blue.png"), QString());
    m_scenesTab->addTab(programsSide, Icon("Green.png"), QString());

    // Upper row: the scenes and programs tabs beside the fixtures, stretched 2 : 3.
    m_fixturesWnd = new CFixturesWnd(nullptr);
    connect(m_fixturesWnd, &CFixturesWnd::addFixturesRequested, this, &Orvane::OnAddFixtures);
    auto* upper = new QSplitter(Qt::Horizontal);
    upper->setHandleWidth(kSplitterHandle);
    upper->addWidget(m_scenesTab);
    upper->addWidget(m_fixturesWnd);
    upper->setStretchFactor(0, 2);
    upper->setStretchFactor(1, 3);

    m_presetsWnd = new CPresetsWnd(nullptr);
    m_channelsWnd = new CChannelsWnd(nullptr);
    m_presetsTab = new QTabWidget;
    m_presetsTab->setObjectName(QStringLiteral("presetsTab"));
    m_presetsTab->addTab(m_presetsWnd, QString());
    m_presetsTab->addTab(m_channelsWnd, QString());

    CreateEffectsWnd();
    m_splitBar = new COVSplitBar(nullptr);
    // Lower row: effects, split bar and presets tab, stretched 1 : 0 : 2, so hiding the effects
    // leaves the row to the presets.
    auto* lower = new QWidget;
    auto* lowerLayout = new QHBoxLayout(lower);
    lowerLayout->setContentsMargins(0, 0, 0, 0);
    lowerLayout->setSpacing(0);
    lowerLayout->addWidget(m_effectsWnd, 1);
    lowerLayout->addWidget(m_splitBar);
    lowerLayout->addWidget(m_presetsTab, 2);

    // Upper and lower rows share the height 3 : 2. The splitter replaces the placeholder central
    // widget from the constructor, which QMainWindow deletes.
    m_mainSplitter = new QSplitter(Qt::Vertical);
    m_mainSplitter->setObjectName(QStringLiteral("mainSplitter"));
    m_mainSplitter->setHandleWidth(kSplitterHandle);
    m_mainSplitter->addWidget(upper);
    m_mainSplitter->addWidget(lower);
    m_mainSplitter->setStretchFactor(0, 3);
    m_mainSplitter->setStretchFactor(1, 2);
    setCentralWidget(m_mainSplitter);

    connect(m_scenesTab, &QTabWidget::currentChanged, this, &Orvane::OnTabSceneChanged);
    connect(m_presetsTab, &QTabWidget::currentChanged, this, &Orvane::OnTabPresetChanged);
    connect(m_splitBar, &COVSplitBar::ovSplitPressed, this, &Orvane::OnOvSplitPressed);

    {
        // The saved tabs are restored with signals blocked, so OnTabSceneChanged and
        // OnTabPresetChanged do not run during the build. For example, m_programsSide true selects
        // tab 1, and m_presetsTabCurrent true selects tab 0.
        const QSignalBlocker blockScenes(m_scenesTab);
        const QSignalBlocker blockPresets(m_presetsTab);
        m_scenesTab->setCurrentIndex(m_programsSide ? 1 : 0);
        m_presetsTab->setCurrentIndex(m_presetsTabCurrent ? 0 : 1);
    }
    ApplyPalette();
}

void Orvane::SetTexts()
{
    // set gives the text and, with tip, the same text as tool tip. The remote and show-presets
    // entries take the text of their current state.
    auto set = [](QAction* action, int text, bool tip) {
        action->setText(GetText(text));
        if (tip)
            action->setToolTip(GetText(text));
    };
    set(m_newAct, kTextNew, true);
    set(m_openAct, kTextOpen, true);
    set(m_saveAct, kTextSave, true);
    set(m_saveAsAct, kTextSaveAs, true);
    set(m_printAct, kTextPrint, true);
    set(m_printPreviewAct, kTextPrintPreview, true);
    set(m_savePatchAct, kTextSavePatch, true);
    set(m_updateAct, kTextUpdate, true);
    set(m_closeAct, kTextClose, true);
    set(m_dmxLevelsAct, kTextDmxLevels, true);
    set(m_liveAct, kTextLive, true);
    set(m_standAloneAct, kTextStandAlone, false);
    set(m_remoteAct, m_remoteRunning ? kTextStopServer : kTextStartServer, false);
    set(m_showIpAct, kTextShowIp, false);
    set(m_optionsAct, kTextOptions, true);
    set(m_showPresetsAct, m_presetsShown ? kTextHidePresets : kTextShowPresets, false);
    set(m_aboutAct, kTextAbout, true);
    set(m_shortCutsAct, kTextShortCuts, true);
    // The manual entries take consecutive texts from kTextFirstManual.
    for (int i = 0; i < kManualCount; ++i)
        set(m_manualActs[i], kTextFirstManual + i, true);

    m_fileMenu->setTitle(GetText(kTextFile));
    m_toolsMenu->setTitle(GetText(kTextTools));
    m_helpMenu->setTitle(GetText(kTextHelp));
    // An open live board and stand-alone page retranslate too.
    if (CLiveWnd* board = LiveBoard())
        board->UpdateTexts();

    if (m_standAloneWnd)
        m_standAloneWnd->Page()->UpdateTexts();
    if (!m_scenesTab)
        return;   // start-up calls this before the central windows exist
    m_scenesTab->setTabText(0, GetText(kTextScenes));
    m_scenesTab->setTabText(1, GetText(kTextPrograms));
    m_presetsTab->setTabText(0, GetText(kTextPresets));
    m_presetsTab->setTabText(1, GetText(kTextChannels));
    for (CListPanel* panel : {static_cast<CListPanel*>(m_scenesWnd), static_cast<CListPanel*>(m_sceneStepsWnd),
                              static_cast<CListPanel*>(m_programsWnd),
                              static_cast<CListPanel*>(m_programStepsWnd), static_cast<CListPanel*>(m_presetsWnd),
                              static_cast<CListPanel*>(m_channelsWnd)})
        panel->Retranslate();
    m_effectsWnd->UpdateTexts();
}

void Orvane::ApplyPalette()
{
    m_palette = QPalette(m_settings.m_themeColor);
    m_palette.setColor(QPalette::AlternateBase, QColor(210, 218, 238));
    // The highlight is set in every group, Disabled included, so a locked list keeps its selection
    // visible.
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        m_palette.setColor(group, QPalette::Highlight, QColor(255, 220, 110));
        m_palette.setColor(group, QPalette::HighlightedText, Qt::black);
    }
    // The central windows stay while the stand-alone page is in front.
    for (QWidget* window : {static_cast<QWidget*>(m_fixturesWnd), static_cast<QWidget*>(m_scenesWnd),
                            static_cast<QWidget*>(m_sceneStepsWnd), static_cast<QWidget*>(m_programsWnd),
                            static_cast<QWidget*>(m_programStepsWnd), static_cast<QWidget*>(m_effectsWnd),
                            static_cast<QWidget*>(m_presetsWnd), static_cast<QWidget*>(m_channelsWnd)})
        if (window)
            window->setPalette(m_palette);
}

// ------------------------------------------------------------ view commands

void Orvane::OnTabSceneChanged(int index)
{
    // While the project runs, a tab change leaves m_programsSide alone; OnPlayStopped reads the
    // tab again.
    if (m_project.m_running)
        return;
    m_programsSide = index == 1;
    m_presetsWnd->SetProgramMode(m_programsSide);
    m_channelsWnd->SetProgramMode(m_programsSide);
    if (m_programsSide)
        m_programsWnd->OnSelChanged();
    else
        m_scenesWnd->OnSelChanged();
    m_effectsWnd->UpdateEffectList();
    m_presetsWnd->Refresh();
}

void Orvane::OnTabPresetChanged(int index)
{
    // Tab 0 is presets and tab 1 channels; only the shown one is refreshed.
    m_presetsTabCurrent = index == 0;
    if (m_presetsTabCurrent)
        m_presetsWnd->Refresh();
    else
        m_channelsWnd->Refresh();
}

void Orvane::OnOvSplitPressed()
{
    // The bar flips its own arrow after emitting.
    m_lowerExpanded = !m_lowerExpanded;
    m_effectsWnd->setVisible(m_lowerExpanded);
}

void Orvane::OnShowPresets()
{
    // Needs both rows of the main splitter.
    if (m_mainSplitter->count() != 2)
        return;
    m_presetsShown = !m_presetsShown;
    // Example: rows of 600 and 200 make a total of 800, so showing gives {400, 400} and hiding
    // gives {800, 0}.
    const int total = m_mainSplitter->sizes().value(0) + m_mainSplitter->sizes().value(1);
    const int lower = m_presetsShown ? kPresetsAreaHeight : 0;
    m_mainSplitter->setSizes({qMax(0, total - lower), lower});
    m_showPresetsAct->setText(GetText(m_presetsShown ? kTextHidePresets : kTextShowPresets));
}

void Orvane::SetEditEnabled(bool enable, bool effectsOnly)
{
    // These file and play commands follow enable in both modes.
    for (QAction* action : {m_newAct, m_openAct, m_saveAct, m_saveAsAct, m_printAct, m_printPreviewAct,
                            m_savePatchAct, m_liveAct, m_standAloneAct})
        action->setEnabled(enable);
    if (!m_fixturesWnd)
        return;   // a report of the project before initMainWindow made the windows: nothing to lock
    // While an effect is edited, the fixtures and the tab bar go off, and both lists only get
    // LockForEffect.
    if (effectsOnly) {
        // The scene or program the editor writes into stays current.
        m_fixturesWnd->setEnabled(enable);
        m_scenesWnd->LockForEffect(!enable);
        m_programsWnd->LockForEffect(!enable);
        m_scenesTab->tabBar()->setEnabled(enable);
        return;
    }
    if (!enable) {
        // Disabling locks only the side in front, list and steps, and disables the other tab's
        // page. Enabling unlocks all four panels and both pages.
        const bool programs = m_programsSide;
        (programs ? static_cast<CListPanel*>(m_programsWnd) : m_scenesWnd)->Lock(true);
        (programs ? m_programStepsWnd : m_sceneStepsWnd)->Lock(true);
        m_scenesTab->widget(programs ? 0 : 1)->setEnabled(false);
    } else {
        for (CListPanel* panel : {static_cast<CListPanel*>(m_scenesWnd), static_cast<CListPanel*>(m_sceneStepsWnd),
                                  static_cast<CListPanel*>(m_programsWnd),
                                  static_cast<CListPanel*>(m_programStepsWnd)})
            panel->Lock(false);
        m_scenesTab->widget(0)->setEnabled(true);
        m_scenesTab->widget(1)->setEnabled(true);
    }
}

void Orvane::RefreshViews()
{
    // Skipped while the live board or stand-alone page is up, or before the windows exist.
    if (m_liveOpen || m_standAloneOpen || !m_fixturesWnd)
        return;
    m_fixturesWnd->Refresh();
    // Each list refills its rows and, through its selection, its steps,
    // once; the side in front goes last, so its row is the current item the
    // effect, preset and channel panels then show.
    CListPanel* front = m_programsSide ? static_cast<CListPanel*>(m_programsWnd) : m_scenesWnd;
    CListPanel* back = m_programsSide ? static_cast<CListPanel*>(m_scenesWnd) : m_programsWnd;
    back->Refresh();
    front->Refresh();
    m_effectsWnd->UpdateEffectList();
    m_presetsWnd->Refresh();
    m_channelsWnd->Refresh();
    // In any routing but the interfaces, StartArtNet(false) runs again.
    if (m_project.m_dmxMode != kRoutingInterfaces)
        StartArtNet(false);
}

// ------------------------------------------------------------ what the show tells the window

bool Orvane::ReadViewParams(CViewParams& params) const
{
    // False before initMainWindow builds the windows; params is left untouched then.
    if (!m_fixturesWnd)
        return false;
    m_fixturesWnd->ReadViewParams(params);
    return true;
}

void Orvane::RefreshAllViews()
{
    // The plan takes the new show's settings even where the others wait
    // (live board or stand-alone page in front).
    if (m_fixturesWnd)
        m_fixturesWnd->LoadFromProject();
    RefreshViews();
}

void Orvane::RefreshColors()
{
    if (m_fixturesWnd)
        m_fixturesWnd->RefreshColors();
}

void Orvane::EnableFixturesEdit(bool on)
{
    if (!m_fixturesWnd)
        return;
    // on re-enables editing through the fixtures' play-stopped path, and off blocks it through the
    // play-started path.
    if (on)
        m_fixturesWnd->OnPlayStopped();
    else
        m_fixturesWnd->OnPlayStarted();
}

void Orvane::ShowPlayTime(int ms)
{
    if (m_clock)
        m_clock->SetTime(ms);
}

void Orvane::OnPlayStarted(bool program, int ms)
{
    // The side comes from the play, not the tab. It is set before SetEditEnabled, which locks by
    // m_programsSide.
    m_programsSide = program;
    SetEditEnabled(false, false);
    if (m_effectsWnd)
        m_effectsWnd->DisableEdit();
    if (m_fixturesWnd)
        m_fixturesWnd->OnPlayStarted();
    ShowPlayTime(ms);
}

void Orvane::OnPlayStopped()
{
    SetEditEnabled(true, false);
    if (m_effectsWnd)
        m_effectsWnd->EnableEdit();
    if (m_fixturesWnd)
        m_fixturesWnd->OnPlayStopped();
    // The clock goes back to 0, and the side follows the tab again.
    ShowPlayTime(0);
    if (m_scenesTab)
        m_programsSide = m_scenesTab->currentIndex() == 1;
}

void Orvane::SelectCurrentScene()
{
    if (m_scenesWnd)
        m_scenesWnd->SelectCurrentScene();
}

void Orvane::SelectCurrentProgram()
{
    if (m_programsWnd)
        m_programsWnd->SelectCurrentProgram();
}

void Orvane::SelectCurrentStep(bool programs)
{
    CStepsWnd* steps = programs ? m_programStepsWnd : m_sceneStepsWnd;
    if (steps)
        steps->SelectCurrentStep();
}

void Orvane::RefreshFixtureLevels()
{
    if (!m_fixturesWnd)
        return;
    m_fixturesWnd->Refresh();
    // Only the front tab of the presets area refreshes.
    if (m_presetsTabCurrent)
        m_presetsWnd->Refresh();
    else
        m_channelsWnd->Refresh();
}

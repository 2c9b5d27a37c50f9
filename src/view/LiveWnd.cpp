/*
 * Builds and runs the live board dialog: scene and program button panels in a vertical splitter
 * beside a scrolled side column of colour, command bar, dimmer and speed panels, with the window
 * buttons below. ShowBoard decides from the project's live counts and the settings which panels
 * show, then sizes the window maximised or at half the desktop. Start then initialises the shown
 * panels and may start a scene. CloseBoard stops playback, switches live overrides off and hands
 * control back to the host. Panel changes go to the remote server through the slots, while
 * OnRemoteCommand applies client changes with m_remoteUpdate set, so those same slots do not send
 * them back.
 */
#include "LiveWnd.h"

#include "AppSettings.h"
#include "ColorCircleCtrl.h"
#include "ColorPresetCtrl.h"
#include "ColorWnd.h"
#include "ControlSeams.h"
#include "DimmerWnd.h"
#include "InputRoom.h"
#include "LiveButtonsWnd.h"
#include "LiveHost.h"
#include "LivePanel.h"
#include "LiveToolBarWnd.h"
#include "Project.h"
#include "Scene.h"
#include "SpServer.h"
#include "TextList.h"

#include <QCheckBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QIcon>
#include <QInputDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QVBoxLayout>

namespace {

constexpr int kTextClose = 9;
constexpr int kTextExit = 161;

// Wraps a button panel in a scroll area that resizes the panel with the area and centres it when
// it is smaller.
QScrollArea* MakeArea(QWidget* panel, QWidget* parent)
{
    auto* area = new QScrollArea(parent);
    area->setWidgetResizable(true);
    area->setAlignment(Qt::AlignCenter);
    area->setWidget(panel);
    return area;
}

// A push button with no text, showing the given resource picture through LivePicture.
QPushButton* IconButton(const QString& icon, QWidget* parent)
{
    auto* button = new QPushButton(parent);
    button->setIcon(QIcon(LivePicture(icon)));
    return button;
}

} // namespace

// Every child is parented to the dialog, so Qt deletes them with it; the dialog itself has no
// parent window.
CLiveWnd::CLiveWnd(CLiveHost& host) : QDialog(nullptr), m_host(host)
{
    CProject& project = host.LiveProject();
    // Both button panels are the same class, told apart only by the kind passed in; Panel(bool)
    // chooses between them.
    m_scenes = new CLiveButtonsWnd(host, kSceneKind, this);
    m_programs = new CLiveButtonsWnd(host, kProgramKind, this);
    m_color = new CColorWnd(host, this);
    m_toolBar = new CLiveToolBarWnd(project, this);
    m_dimmer = new CDimmerWnd(project, this);
    m_speed = new CSpeedWnd(project, this);
    m_scenesArea = MakeArea(m_scenes, this);
    m_programsArea = MakeArea(m_programs, this);
    // The maximise button starts with the restore picture because m_maximised starts true;
    // OnMaximize swaps the picture on each toggle.
    m_minimize = IconButton(QStringLiteral(":/Orvane/Images/Icons/Minimize.png"), this);
    m_maximize = IconButton(QStringLiteral(":/Orvane/Images/Icons/Restore.png"), this);
    m_exit = new QPushButton(GetText(kTextExit), this);
    m_close = new QPushButton(GetText(kTextClose), this);
    // Enter in the panels' spin boxes must not close the board.
    for (QPushButton* button : {m_minimize, m_maximize, m_exit, m_close})
        button->setAutoDefault(false);
    // Leaving the board, or the program, always gets through.
    InputRoom::Keep(m_exit);
    InputRoom::Keep(m_close);

    // The user can drag the split between scenes and programs; ShowBoard hides an area whose kind
    // has no entries.
    auto* splitter = new QSplitter(Qt::Vertical, this);
    splitter->addWidget(m_scenesArea);
    splitter->addWidget(m_programsArea);
    // The windowed board is half the desktop each way, lower than the side
    // column on most screens: the column scrolls there rather than squeeze
    // its faders.
    auto* sideColumn = new QWidget;
    // Created without a parent; m_sideArea takes it over when it receives the column below.
    auto* side = new QVBoxLayout(sideColumn);
    side->setContentsMargins(0, 0, 0, 0);
    side->addWidget(m_color);
    side->addWidget(m_toolBar);
    auto* faders = new QHBoxLayout;
    faders->addWidget(m_dimmer);
    faders->addWidget(m_speed);
    // Stretch 1 gives the faders whatever height the colour panel and command bar leave.
    side->addLayout(faders, 1);
    m_sideArea = new QScrollArea(this);
    m_sideArea->setObjectName(QStringLiteral("liveSideArea"));
    m_sideArea->setFrameShape(QFrame::NoFrame);
    m_sideArea->setWidgetResizable(true);
    // No horizontal bar: ShowBoard fixes the area's width to the column's own width plus a
    // vertical bar's width.
    m_sideArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_sideArea->setWidget(sideColumn);
    auto* mainRow = new QHBoxLayout;
    mainRow->addWidget(splitter, 1);
    // Stretch 1 against 0: the splitter takes all extra width, while the side column keeps the
    // fixed width ShowBoard gives it.
    mainRow->addWidget(m_sideArea, 0);
    auto* windowRow = new QHBoxLayout;
    // Pushes the window buttons to the right edge.
    windowRow->addStretch(1);
    for (QPushButton* button : {m_minimize, m_maximize, m_exit, m_close})
        windowRow->addWidget(button);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(mainRow, 1);
    layout->addLayout(windowRow);

    connect(m_color, &CColorWnd::colorChanged, this, &CLiveWnd::OnColorChanged);
    connect(m_toolBar, &CLiveToolBarWnd::boChanged, this, &CLiveWnd::OnBoChanged);
    connect(m_toolBar, &CLiveToolBarWnd::whiteChanged, this, &CLiveWnd::OnWhiteChanged);
    connect(m_toolBar, &CLiveToolBarWnd::nextChanged, this, &CLiveWnd::OnNextChanged);
    connect(m_toolBar, &CLiveToolBarWnd::pauseChanged, this, &CLiveWnd::OnPauseChanged);
    connect(m_dimmer, &CDimmerWnd::dimmerChanged, this, &CLiveWnd::OnDimmerChanged);
    connect(m_speed, &CSpeedWnd::speedChanged, this, &CLiveWnd::OnSpeedChanged);
    connect(m_scenes, &CLiveButtonsWnd::sceneChanged, this, &CLiveWnd::OnSceneChanged);
    // Both panels emit the same signal; which slot receives it decides whether a scene or a
    // program selection is reported.
    connect(m_programs, &CLiveButtonsWnd::sceneChanged, this, &CLiveWnd::OnProgramChanged);
    // The window buttons act on press rather than on click.
    connect(m_minimize, &QPushButton::pressed, this, &CLiveWnd::OnMinimize);
    connect(m_maximize, &QPushButton::pressed, this, &CLiveWnd::OnMaximize);
    connect(m_exit, &QPushButton::pressed, this, &CLiveWnd::OnQuit);
    connect(m_close, &QPushButton::pressed, this, &CLiveWnd::OnClose);
    setAcceptDrops(true);
    setWindowTitle(QStringLiteral("Live Board"));
}

CLiveWnd::~CLiveWnd() = default;

// true gives the programs panel, false the scenes panel; engine and remote reports that carry a
// program flag are routed through it.
CLiveButtonsWnd* CLiveWnd::Panel(bool program) const
{
    return program ? m_programs : m_scenes;
}

// ------------------------------------------------------------ showing and closing

void CLiveWnd::ShowBoard(bool refresh)
{
    // refresh re-reads the project and settings to decide visibility and the side width. false
    // only redoes the window flags and geometry, which is how OnMaximize calls it.
    const AppSettings& settings = m_host.LiveSettings();
    CProject& project = m_host.LiveProject();
    if (refresh) {
        m_scenesShown = project.CountLiveScenes() > 0;
        m_programsShown = project.CountLivePrograms() > 0;
        // With neither scenes nor programs, the scenes area shows anyway, so Start still
        // initialises the scenes panel.
        if (!m_scenesShown && !m_programsShown)
            m_scenesShown = true;
        m_scenesArea->setVisible(m_scenesShown);
        m_programsArea->setVisible(m_programsShown);
        m_color->setVisible(settings.m_liveColor);
        if (settings.m_liveColor)
            m_color->SetWhiteShown(project.HasWhite());
        m_toolBar->setVisible(settings.m_liveBar);
        m_dimmer->setVisible(settings.m_liveDimmer);
        m_speed->setVisible(settings.m_liveSpeed);
        // The button that closes the whole program shows only on a locked board.
        m_close->setVisible(settings.m_liveBoardLocked);
        // As wide as the shown panels, with room for the scroll bar.
        QWidget* column = m_sideArea->widget();
        // Sizes the column to its contents before it is measured below.
        column->adjustSize();
        // isVisibleTo(this) reads the flags just set even while the dialog is hidden; the whole
        // column hides when none of its panels shows.
        m_sideArea->setVisible(m_color->isVisibleTo(this) || m_toolBar->isVisibleTo(this)
                               || m_dimmer->isVisibleTo(this) || m_speed->isVisibleTo(this));
        // Example: a column minimum of 300 and a scroll bar hint of 16 give a fixed width of 316,
        // leaving room for the vertical bar without the horizontal one.
        m_sideArea->setFixedWidth(column->minimumSizeHint().width()
                                  + m_sideArea->verticalScrollBar()->sizeHint().width());
    }
    Qt::WindowFlags flags = Qt::Window;
    // Maximised gives a frameless window; windowed gives a customised frame with a minimise
    // button.
    flags |= m_maximised ? Qt::FramelessWindowHint : (Qt::CustomizeWindowHint | Qt::WindowMinimizeButtonHint);
    if (settings.m_liveBoardOnTop)
        flags |= Qt::WindowStaysOnTopHint;
    // Qt's setWindowFlags hides the window and recreates it, so it is called only when the flags
    // actually change.
    if (windowFlags() != flags)
        setWindowFlags(flags);
    const QRect desktop = m_host.DesktopGeometry();
    if (!m_maximised) {
        // In a window the frame's own minimise button takes the place of the board's.
        m_minimize->hide();
        // Half the desktop each way, placed on the main window's screen.
        const int w = desktop.width();
        const int h = desktop.height();
        // Out of the maximised state first, or showing would maximise again.
        setWindowState(windowState() & ~(Qt::WindowMaximized | Qt::WindowFullScreen));
        // Example: a 1920x1080 desktop at (0,0) gives a 960x540 window at (480,180).
        setGeometry(desktop.x() + w / 4, desktop.y() + h / 6, w / 2, h / 2);
        show();
    } else {
        m_minimize->show();
        // The geometry is set first so the maximised window lands on the desktop the host reports.
        setGeometry(desktop);
        showMaximized();
    }
}

void CLiveWnd::OnMaximize()
{
    // Each press toggles between maximised and windowed. The icon shows restore while maximised
    // and maximise while windowed, and ShowBoard(false) keeps the current panel visibility.
    m_maximised = !m_maximised;
    m_maximize->setIcon(QIcon(LivePicture(m_maximised ? QStringLiteral(":/Orvane/Images/Icons/Restore.png")
                                                      : QStringLiteral(":/Orvane/Images/Icons/Maximize.png"))));
    ShowBoard(false);
}

void CLiveWnd::OnMinimize()
{
    showMinimized();
}

void CLiveWnd::Start()
{
    // Takes the levels dialog for the board, and CloseBoard hands it back with false. Only the
    // panels that the last ShowBoard(true) marked as shown are initialised.
    m_host.AdoptLevelsDialog(this, true);
    if (m_scenesShown)
        m_scenes->Init();
    if (m_programsShown)
        m_programs->Init();
    if (!m_scenesShown)
        return;
    const AppSettings& settings = m_host.LiveSettings();
    // Start mode 1 calls StartButton(-1). Mode 2 restarts the scene CloseBoard saved, but only
    // when that index is 0 or more. Any other mode starts nothing, and nothing starts without a
    // scenes panel.
    if (settings.m_liveStartMode == 1)
        m_scenes->StartButton(-1);
    else if (settings.m_liveStartMode == 2 && settings.m_lastLiveScene >= 0)
        m_scenes->StartButton(settings.m_lastLiveScene);
}

bool CLiveWnd::AskPassword()
{
    // Asked hidden and empty: the password is never shown nor suggested.
    QInputDialog dialog(this);
    dialog.setWindowTitle(QStringLiteral("Live Board"));
    dialog.setLabelText(QStringLiteral("Password:"));
    dialog.setTextEchoMode(QLineEdit::Password);
    dialog.setTextValue(QString());
    if (ControlSeams().Exec(&dialog) != QDialog::Accepted)
        return false;
    // Cancelling fails, and so does any entry that differs from the stored password; QString
    // comparison is exact and case-sensitive.
    return dialog.textValue() == m_host.LiveSettings().m_liveBoardPassword;
}

void CLiveWnd::CloseBoard(bool checkLock, Qt::KeyboardModifiers modifiers)
{
    AppSettings& settings = m_host.LiveSettings();
    CProject& project = m_host.LiveProject();
    // The password is asked only when checkLock is set, the board is locked, a password exists and
    // Ctrl is not held. Cancelling or a wrong entry returns with the board open and nothing
    // changed.
    if (checkLock && settings.m_liveBoardLocked && !settings.m_liveBoardPassword.isEmpty()
        && !(modifiers & Qt::ControlModifier) && !AskPassword())
        return;
    m_scenes->StopSound();
    // The first playing scene index is saved for start mode 2 before the stop; with none playing,
    // -1 is saved and the next Start in that mode starts nothing.
    if (project.m_running) {
        const QList<int>& playing = m_scenes->PlayingIndexes();
        settings.m_lastLiveScene = playing.isEmpty() ? -1 : playing.first();
        project.RequestStop(nullptr, true);
        project.m_running = 0;
        project.m_renderGuard = 0;
    }
    // Each live override still on is switched off through its own panel: pause, beam, blackout,
    // then colour.
    if (project.m_paused)
        m_toolBar->SetPause(false);
    if (project.m_render.m_beamOn)
        m_toolBar->SetBeamOn(false);
    if (project.m_render.m_blackOut)
        m_toolBar->SetBlackOut(false);
    if (project.m_render.m_colorOverride) {
        m_color->SetLiveColor(false);
        m_color->UncheckSilently();
    }
    // Hands the levels dialog back, as Start took it.
    m_host.AdoptLevelsDialog(this, false);
    m_scenes->SetInactive();
    m_programs->SetInactive();
    hide();
    // The host is told last, after the panels are inactive and the board is hidden.
    m_host.OnBoardClosed();
}

void CLiveWnd::OnQuit()
{
    // The modifiers are read when the button is pressed, so holding Ctrl skips the password.
    CloseBoard(true, QGuiApplication::queryKeyboardModifiers());
}

void CLiveWnd::OnClose()
{
    // No lock check: the close button shows only on a locked board, and after the board closes the
    // whole program closes.
    CloseBoard(false);
    m_host.CloseProgram();
}

// QDialog also routes Escape here, so Escape goes through the lock check and the full close rather
// than a bare hide.
void CLiveWnd::reject()
{
    // The window's own close asks as the exit button does.
    CloseBoard(true, QGuiApplication::queryKeyboardModifiers());
}

void CLiveWnd::UpdateTexts()
{
    m_color->UpdateTexts();
    m_dimmer->UpdateTexts();
    m_speed->UpdateTexts();
    m_exit->setText(GetText(kTextExit));
    m_close->setText(GetText(kTextClose));
    // The button panels are redrawn with RenderButtons rather than given new texts one by one.
    m_scenes->RenderButtons();
    m_programs->RenderButtons();
}

// ------------------------------------------------------------ engine reports

void CLiveWnd::OnPlayStarted(CScene* previous, CScene* started, bool program)
{
    // Routed to the panel that owns the played kind.
    Panel(program)->OnPlayStarted(previous, started);
}

void CLiveWnd::OnPlayStopped(CScene* scene, bool program)
{
    // A null scene clears both panels, whatever program says.
    if (!scene) {
        m_programs->OnPlayStopped(nullptr);
        m_scenes->OnPlayStopped(nullptr);
        return;
    }
    Panel(program)->OnPlayStopped(scene);
}

// ------------------------------------------------------------ remote clients

void CLiveWnd::OnRemoteCommand(int type)
{
    // Without a server there is no command state to read, so the call does nothing.
    if (!m_server)
        return;
    // Held for the whole switch, so the slots reached by the panel updates below do not send the
    // client's change back; it is cleared at the end.
    m_remoteUpdate = true;
    CProject& project = m_host.LiveProject();
    switch (type) {
    case 8:
    case 9: {
        const RemoteItemState& command = type == 9 ? m_server->m_programCommand : m_server->m_sceneCommand;
        // Client ids start at 1 and panel indexes at 0, so id 3 sets button 2; the third argument
        // is always the opposite of on.
        Panel(type == 9)->SetButtonState(command.id - 1, command.on, !command.on);
        break;
    }
    case 10: {
        const RemoteColorState& color = m_server->m_color;
        if (!color.on) {
            project.m_render.m_colorOverride = 0;
            // Emitted by hand so listeners see the colour switched off (OnColorChanged sends
            // nothing while m_remoteUpdate is set); UncheckSilently then clears the panel's check.
            emit m_color->colorChanged(0, 0, 0, 0, m_color->IsWhiteShown(), false);
            m_color->UncheckSilently();
        } else {
            // As a user's pick: the panel switches the live colour on. A
            // client's out-of-range value is held to a byte, not wrapped.
            auto byte = [](qint32 v) { return quint8(qBound(0, v, 255)); };
            // Example: r = 300 arrives as 255 and r = -4 as 0.
            m_color->Editor()->Wheel()->SetColor(byte(color.r), byte(color.g), byte(color.b), byte(color.w),
                                                 false);
        }
        break;
    }
    case 11: {
        const RemoteCommandState& playback = m_server->m_playback;
        // Each state is set only when it differs from the project's, so an unchanged field causes
        // no panel update.
        if (playback.bo != (project.m_render.m_blackOut != 0))
            m_toolBar->SetBlackOut(playback.bo);
        if (playback.white != (project.m_render.m_beamOn != 0))
            m_toolBar->SetBeamOn(playback.white);
        if (playback.hold != (project.m_paused != 0))
            m_toolBar->SetPause(playback.hold);
        // next is an action rather than a state: each message with it set advances once.
        if (playback.next)
            m_toolBar->Next();
        // Dimmer and speed are set on every playback message, changed or not.
        m_dimmer->SetValue(playback.dim);
        m_speed->SetValue(playback.speed);
        break;
    }
    default:
        break;
    }
    m_remoteUpdate = false;
}

bool CLiveWnd::Reporting() const
{
    // True only with a live server and outside OnRemoteCommand; every outgoing send checks it.
    return m_server && !m_remoteUpdate;
}

void CLiveWnd::SendPlayback()
{
    if (!Reporting())
        return;
    const CProject& project = m_host.LiveProject();
    const CRenderParams& render = project.m_render;
    // The whole playback state is read from the project, not from the changed value; the third
    // flag is always sent false.
    m_server->SendPlaybackState(render.m_blackOut != 0, render.m_beamOn != 0, false, project.m_paused != 0,
                                render.m_liveLevel, render.m_liveSpeed);
}

void CLiveWnd::OnColorChanged(uchar r, uchar g, uchar b, uchar w, bool whiteShown, bool on)
{
    if (Reporting())
        m_server->SendColorState(r, g, b, w, whiteShown, on);
}

// Blackout, beam, pause, dimmer and speed changes all resend the full playback state.
void CLiveWnd::OnBoChanged(bool)
{
    SendPlayback();
}

void CLiveWnd::OnWhiteChanged(bool)
{
    SendPlayback();
}

// Next presses send nothing to clients.
void CLiveWnd::OnNextChanged(bool)
{
}

void CLiveWnd::OnPauseChanged(bool)
{
    SendPlayback();
}

void CLiveWnd::OnDimmerChanged(int)
{
    SendPlayback();
}

void CLiveWnd::OnSpeedChanged(int)
{
    SendPlayback();
}

void CLiveWnd::OnSceneChanged(int id, bool on)
{
    if (Reporting())
        m_server->SendSceneSelected(id, on);
}

void CLiveWnd::OnProgramChanged(int id, bool on)
{
    if (Reporting())
        m_server->SendProgramSelected(id, on);
}

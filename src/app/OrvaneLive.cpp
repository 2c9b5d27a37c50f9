// The main window's side of the live board: opening and closing it, and
// what the board asks of the main window.
#include "Orvane.h"

#include "LiveHost.h"
#include "LiveWnd.h"
#include "WindowRoom.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWindow>

// A child of the main window: it owns the board, which has no parent so it
// can cover the desktop while the main window hides.
class COrvaneLiveBoard : public QObject, public CLiveHost
{
public:
    explicit COrvaneLiveBoard(Orvane& window) : QObject(&window), m_window(window), m_board(*this)
    {
        connect(&window, &Orvane::liveTrigger, &m_board,
                [this](quint8 button, quint8 remote, quint8 contact) { m_board.OnLiveTrigger(button, remote, contact); });
        connect(&window, &Orvane::dmxInputTrigger, &m_board, [this](int universe) { m_board.OnDmxTrigger(universe); });
    }

    CLiveWnd& Board() { return m_board; }

    CProject& LiveProject() override { return m_window.m_project; }
    AppSettings& LiveSettings() override { return m_window.m_settings; }
    bool IsLiveBoardOpen() const override { return m_window.m_liveOpen; }
    void SetShowModified() override { m_window.m_modified = true; }
    void OnBoardClosed() override { m_window.OnLiveClosed(); }
    void CloseProgram() override { m_window.close(); }
    QRect DesktopGeometry() const override
    {
        const QWindow* handle = m_window.windowHandle();
        const QScreen* screen = handle && handle->screen() ? handle->screen() : QGuiApplication::primaryScreen();
        return screen ? screen->availableGeometry() : QRect(0, 0, 1280, 800);
    }
    void AdoptLevelsDialog(QWidget* board, bool toBoard) override
    {
        m_window.AdoptDmxLevels(toBoard ? board : &m_window);
    }

private:
    Orvane& m_window;
    CLiveWnd m_board;
};

CLiveWnd* Orvane::LiveBoard() const
{
    return m_liveBoard ? &m_liveBoard->Board() : nullptr;
}

void Orvane::Live()
{
    if (m_liveOpen) {
        // The board closes without the password question and calls back.
        if (CLiveWnd* board = LiveBoard())
            board->CloseBoard(false);
        else
            OnLiveClosed();
        return;
    }
    if (!RoomFor(WindowRoom::LiveBoard(), m_liveAct))
        return;
    if (m_settings.m_remoteStartMode == 2)
        StartRemoteServer();
    hide();
    m_project.ClearActiveUniverses();
    if (!m_liveBoard)
        m_liveBoard = new COrvaneLiveBoard(*this);
    CLiveWnd& board = m_liveBoard->Board();
    board.SetRemoteServer(m_spServer.get());
    board.ShowBoard(true);
    m_liveOpen = true;
    m_project.m_render.m_liveMode = 1;
    board.Start();
    OnSmartPhoneMessageInit(QString());
}

void Orvane::RunLiveCommand(int typ)
{
    if (CLiveWnd* board = LiveBoard())
        board->OnRemoteCommand(typ);
}

void Orvane::OnLivePlayStarted(bool program, CScene* from, CScene* to)
{
    if (CLiveWnd* board = LiveBoard(); board && m_liveOpen)
        board->OnPlayStarted(from, to, program);
}

void Orvane::OnLivePlayStopped(bool program, CScene* scene)
{
    if (CLiveWnd* board = LiveBoard(); board && m_liveOpen)
        board->OnPlayStopped(scene, program);
}

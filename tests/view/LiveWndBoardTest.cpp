// The board as a whole: opening, the window forms, the password lock, the
// remote clients' commands and the board's reports to them.
#include "LiveWndFixture.h"

#include "ColorCircleCtrl.h"
#include "ColorWnd.h"
#include "DimmerWnd.h"
#include "LiveToolBarWnd.h"
#include "OVSlider.h"
#include "ServerEcho.h"
#include "SliderCtrl.h"
#include "SpServer.h"
#include "TestWaits.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QMouseEvent>
#include <QScrollBar>
#include <QSet>
#include <QSpinBox>
#include <QInputDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTest>
#include <QNetworkDatagram>
#include <QUdpSocket>

using namespace live_test;

namespace {

// A remote client registered with a server on loopback; it reads what the
// server sends to the clients.
class RemoteClient
{
public:
    // Binding to port 0 lets the system pick a free port, which becomes the server's client port;
    // the packet shown is then fed in as if it came from loopback, and its replies are read off
    // only when both steps worked.
    explicit RemoteClient(CSpServer& server) : m_server(server)
    {
        m_bound = m_socket.bind(QHostAddress(QStringLiteral("127.0.0.1")), 0);
        server.SetPorts(0, m_socket.localPort());
        m_started = server.StartServer(QStringLiteral("127.0.0.1"), true);
        server.DispatchPacket("{\"typ\":6}", QStringLiteral("127.0.0.1"));
        if (IsReady())
            Drain();
    }
    // Tests assert this before using the client, since a failed bind or start leaves the socket
    // deaf.
    bool IsReady() const { return m_bound && m_started; }

    // The next datagram the clients got.
    QByteArray Next()
    {
        // Waits once, for at most kEventWaitMs; if nothing came, it returns an empty array, so
        // content checks fail rather than hang.
        if (!m_socket.hasPendingDatagrams())
            m_socket.waitForReadyRead(kEventWaitMs);
        return m_socket.hasPendingDatagrams() ? m_socket.receiveDatagram().data() : QByteArray();
    }
    // Takes everything the server sent so far.
    void Drain()
    {
        // serverecho::UntilEcho is aimed at the server's bound port; a result without echoed fails
        // the current test.
        EXPECT_TRUE(serverecho::UntilEcho(m_socket, QHostAddress(QStringLiteral("127.0.0.1")), m_server.BoundPort())
                        .echoed);
    }

private:
    // Held by reference, so the server must outlive the client, as it does when declared before
    // it.
    CSpServer& m_server;
    QUdpSocket m_socket;
    // Both flags start false, so a constructor that failed leaves IsReady false.
    bool m_bound = false;
    bool m_started = false;
};

} // namespace

TEST_F(LiveWndTest, OpeningShowsThePanelsTheSettingsAsk)
{
    // No live entry at all: the empty scenes panel still shows.
    CLiveWnd& board = Open();
    EXPECT_TRUE(board.isVisible());
    EXPECT_TRUE(board.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_FALSE(board.ScenesArea()->isHidden());
    EXPECT_TRUE(board.ProgramsArea()->isHidden());
    EXPECT_TRUE(board.CloseButton()->isHidden()) << "close only on a locked board";
    EXPECT_EQ(board.ExitButton()->text(), "Exit Live Board");
    board.CloseBoard(false);

    // An entry made with true shows the programs area; switching colour and speed off hides their
    // panels, and the lock shows the close button.
    Item(true, "P", 0);
    m_settings.m_liveColor = false;
    m_settings.m_liveSpeed = false;
    m_settings.m_liveBoardLocked = true;
    Open();
    EXPECT_FALSE(board.ProgramsArea()->isHidden());
    EXPECT_TRUE(board.ColorPanel()->isHidden());
    EXPECT_TRUE(board.SpeedPanel()->isHidden());
    EXPECT_FALSE(board.DimmerPanel()->isHidden());
    EXPECT_FALSE(board.CloseButton()->isHidden());
}

TEST_F(LiveWndTest, TheWindowedBoardTakesHalfOfItsScreen)
{
    // A second screen to the right of the first, below a task bar.
    m_host.m_desktop = QRect(1920, 40, 2400, 1800);
    // Windowed, the board takes half of each side, offset by a quarter of the width and a sixth of
    // the height: 2400 x 1800 at (1920, 40) gives 1200 x 900 at (2520, 340).
    CLiveWnd& board = Open();
    // The board opens maximised, so the first click leaves that state and the second returns to
    // it.
    QTest::mouseClick(board.MaximizeButton(), Qt::LeftButton);
    EXPECT_FALSE(board.IsMaximised());
    EXPECT_EQ(board.geometry(), QRect(1920 + 600, 40 + 300, 1200, 900));
    EXPECT_TRUE(board.MinimizeButton()->isHidden());
    EXPECT_FALSE(board.windowFlags() & Qt::FramelessWindowHint);
    QTest::mouseClick(board.MaximizeButton(), Qt::LeftButton);
    EXPECT_TRUE(board.IsMaximised());
    EXPECT_TRUE(board.windowFlags() & Qt::FramelessWindowHint);
}

TEST_F(LiveWndTest, ALockedBoardAsksItsPasswordHidden)
{
    m_settings.m_liveBoardLocked = true;
    m_settings.m_liveBoardPassword = QStringLiteral("s3cret");
    CLiveWnd& board = Open();
    QString typed = QStringLiteral("wrong");
    // Each dialog is answered here instead of being run, and m_dialogs counts them.
    m_seams->m_answer = [&](QDialog* dialog) {
        auto* input = qobject_cast<QInputDialog*>(dialog);
        EXPECT_NE(input, nullptr);
        // Rejects any other dialog, so a wrong kind fails the expectation without a null
        // dereference.
        if (!input)
            return int(QDialog::Rejected);
        EXPECT_EQ(input->textEchoMode(), QLineEdit::Password);
        EXPECT_EQ(input->textValue(), QString()) << "nothing suggested";
        EXPECT_EQ(input->labelText(), "Password:");
        input->setTextValue(typed);
        return int(QDialog::Accepted);
    };
    // Both the exit button and Escape ask; a wrong answer keeps the board, and m_closed stays 0.
    QTest::mouseClick(board.ExitButton(), Qt::LeftButton);
    EXPECT_EQ(m_seams->m_dialogs, 1);
    EXPECT_TRUE(board.isVisible()) << "a wrong password keeps the board";
    EXPECT_EQ(m_host.m_closed, 0);
    QTest::keyClick(&board, Qt::Key_Escape);
    EXPECT_EQ(m_seams->m_dialogs, 2);
    EXPECT_TRUE(board.isVisible());

    // Ctrl skips the question.
    QTest::keyClick(&board, Qt::Key_Escape, Qt::ControlModifier);
    EXPECT_EQ(m_seams->m_dialogs, 2);
    EXPECT_FALSE(board.isVisible());
    EXPECT_EQ(m_host.m_closed, 1);

    // The right password closes the board on Escape, which makes the third dialog.
    Open();
    typed = QStringLiteral("s3cret");
    QTest::keyClick(&board, Qt::Key_Escape);
    EXPECT_FALSE(board.isVisible());
    EXPECT_EQ(m_host.m_closed, 2);

    // The close button ends the program without a question.
    Open();
    // The count stays at 3, so the close button asked nothing before ending the program.
    QTest::mouseClick(board.CloseButton(), Qt::LeftButton);
    EXPECT_EQ(m_seams->m_dialogs, 3);
    EXPECT_EQ(m_host.m_programClosed, 1);
}

TEST_F(LiveWndTest, StartModesAndTheLastSceneKeptAtClose)
{
    Item(false, "A", 0);
    Item(false, "B", 1);
    // With mode 2 and no stored scene (-1), opening plays nothing.
    m_settings.m_liveStartMode = 2;
    m_settings.m_lastLiveScene = -1;
    CLiveWnd& board = Open();
    EXPECT_TRUE(Scenes().PlayingIndexes().isEmpty());
    EXPECT_EQ(m_project.m_playingEntry, nullptr);
    // Closing with true stores the playing scene index, 1.
    Scenes().StartButton(1);
    board.CloseBoard(true);
    EXPECT_EQ(m_settings.m_lastLiveScene, 1);
    m_play.Run(2, 25);
    EXPECT_EQ(m_project.m_playingEntry, nullptr) << "closing stops the show";

    // Mode 2 replays the stored scene 1; mode 1 starts scene 0 instead.
    Open();
    EXPECT_EQ(Scenes().PlayingIndexes(), QList<int>({1}));
    board.CloseBoard(false);
    m_play.Run(2, 25);
    m_settings.m_liveStartMode = 1;
    Open();
    EXPECT_EQ(Scenes().PlayingIndexes(), QList<int>({0}));
}

TEST_F(LiveWndTest, ClosingResetsTheLiveCommands)
{
    // Closing clears black-out, pause and the colour override, but the live level of 70 remains.
    CLiveWnd& board = Open();
    board.ToolBar()->SetBlackOut(true);
    board.ToolBar()->SetPause(true);
    board.ColorPanel()->CheckBox()->click();
    ASSERT_EQ(m_project.m_render.m_colorOverride, 1);
    board.DimmerPanel()->SetValue(70);
    board.CloseBoard(false);
    EXPECT_EQ(m_project.m_render.m_blackOut, 0);
    EXPECT_EQ(m_project.m_paused, 0);
    EXPECT_EQ(m_project.m_render.m_colorOverride, 0);
    EXPECT_FALSE(board.ColorPanel()->CheckBox()->isChecked());
    EXPECT_EQ(m_project.m_render.m_liveLevel, 70) << "the level stays";
}

TEST_F(LiveWndTest, RemoteClientsDriveTheBoardAndHearOfItsChanges)
{
    Item(false, "A", 0);
    // Entry B carries 120, which later shows on output 1 once B plays.
    Item(false, "B", 1, 120);
    CSpServer server;
    RemoteClient client(server);
    ASSERT_TRUE(client.IsReady());
    // m_sceneList gives A id 1 and B id 2, the ids the clients see.
    server.m_sceneList = {{"A", 1, 0, false}, {"B", 2, 0, false}};
    // The server is attached after opening; draining first means each Next reads only what
    // follows.
    CLiveWnd& board = Open();
    board.SetRemoteServer(&server);
    client.Drain();

    // A click is reported at once.
    QTest::mouseClick(&Scenes(), Qt::LeftButton, Qt::NoModifier, Centre(Scenes(), 1));
    // Scene index 1 goes out as id 2 with s true.
    const QByteArray clicked = client.Next();
    EXPECT_TRUE(clicked.contains("\"typ\" : 8")) << clicked.toStdString();
    EXPECT_TRUE(clicked.contains("\"id\" : 2"));
    EXPECT_TRUE(clicked.contains("\"s\" : true"));
    Scenes().StopButton(1);
    m_play.Run(2, 25);
    // Stopping also sends a datagram, read off here so later checks see only newer ones.
    client.Next();   // its stop

    // A client's start is applied and not echoed: the next datagram is ours.
    server.DispatchPacket("{\"typ\":8,\"content\":{\"id\":2,\"s\":true}}", QStringLiteral("127.0.0.1"));
    // The packet only reaches the server; OnRemoteCommand(8) is what makes the board apply it.
    board.OnRemoteCommand(8);
    EXPECT_EQ(Scenes().PlayingIndexes(), QList<int>({1}));
    m_play.Run(4, 25);
    EXPECT_EQ(m_play.Output(1).last(), 120);
    server.SendProgramSelected(99, false);
    // The first datagram read is this one with id 99, so the remote start sent nothing back.
    EXPECT_TRUE(client.Next().contains("\"id\" : 99")) << "nothing was sent back before it";

    // A client's colour out of byte range is held to the byte, not wrapped.
    server.m_color.on = true;
    server.m_color.r = 300;
    server.m_color.g = -5;
    server.m_color.b = 0;
    server.m_color.w = 0;
    // Red 300 and green -5 are clamped to 255 and 0; the override turns on and the colour check
    // box follows.
    board.OnRemoteCommand(10);
    EXPECT_EQ(m_project.m_render.m_colorOverride, 1);
    EXPECT_EQ(m_project.m_render.m_red, 255);
    EXPECT_EQ(m_project.m_render.m_green, 0);
    EXPECT_TRUE(board.ColorPanel()->CheckBox()->isChecked());

    // Playback: black-out and the dimmer clamped.
    server.m_playback.bo = true;
    server.m_playback.dim = 180;
    // A dimmer of 180 is clamped to 100.
    board.OnRemoteCommand(11);
    EXPECT_EQ(m_project.m_render.m_blackOut, 1);
    EXPECT_EQ(m_project.m_render.m_liveLevel, 100);

    // The board's own change goes out.
    client.Drain();
    // Draining beforehand ensures the playback datagram read next comes from this change.
    board.ToolBar()->SetBlackOut(false);
    server.OnTimer();   // playback waits for the server's tick
    const QByteArray playback = client.Next();
    EXPECT_TRUE(playback.contains("\"typ\" : 11")) << playback.toStdString();
    EXPECT_TRUE(playback.contains("\"bo\" : false"));
}

TEST_F(LiveWndTest, EveryControlOfTheWindowedBoardStaysUsableAtItsSize)
{
    // The lock makes the close button one of the controls checked.
    m_settings.m_liveBoardLocked = true;   // the close button too
    CLiveWnd& board = Open();
    QTest::mouseClick(board.MaximizeButton(), Qt::LeftButton);
    ASSERT_FALSE(board.IsMaximised());
    QScrollArea* side = board.SideArea();
    for (const QSize desktop : {QSize(1600, 1000), QSize(1280, 800), QSize(1920, 1080), QSize(2560, 1440)}) {
        const std::string what = std::to_string(desktop.width()) + "x" + std::to_string(desktop.height());
        // For 1280 x 800 the expected geometry is (320, 133, 640, 400).
        m_host.m_desktop = QRect(QPoint(0, 0), desktop);
        board.ShowBoard(true);
        // Processing events lets the new size and layout settle before anything is measured.
        QApplication::processEvents();
        EXPECT_EQ(board.geometry(), QRect(desktop.width() / 4, desktop.height() / 6, desktop.width() / 2,
                                          desktop.height() / 2))
            << what;
        // Every control, brought into view, is whole and at least its least size.
        QList<QWidget*> controls = {board.ColorPanel()->findChild<CColorCircleCtrl*>(), board.ExitButton(),
                                    board.CloseButton(), board.MaximizeButton()};
        for (QPushButton* button : board.ToolBar()->findChildren<QPushButton*>())
            controls << button;
        for (CLiveFaderWnd* panel : {static_cast<CLiveFaderWnd*>(board.DimmerPanel()),
                                     static_cast<CLiveFaderWnd*>(board.SpeedPanel())})
            controls << panel->Fader()->Slider() << panel->Fader()->SpinBox();
        for (QWidget* control : controls) {
            ASSERT_NE(control, nullptr);
            // Margins of 0 scroll the side area just enough; the control must then lie whole
            // within the board and, when inside the side area, within its viewport.
            side->ensureWidgetVisible(control, 0, 0);
            const QRect seen(control->mapTo(&board, QPoint(0, 0)), control->size());
            EXPECT_TRUE(board.rect().contains(seen)) << what << " " << control->metaObject()->className();
            if (side->isAncestorOf(control)) {
                EXPECT_TRUE(side->viewport()->rect().contains(
                    QRect(control->mapTo(side->viewport(), QPoint(0, 0)), control->size())))
                    << what << " " << control->metaObject()->className();
            }
            EXPECT_GE(control->width(), control->minimumWidth()) << what;
            // The height must reach both the minimum height and the minimum size hint's height.
            EXPECT_GE(control->height(), std::max(control->minimumHeight(), control->minimumSizeHint().height()))
                << what;
        }
        // The dimmer's track gives every level a pixel of its own: a drag
        // along it reaches each of 0 to 100, and the board's level follows.
        COVSlider* slider = board.DimmerPanel()->Fader()->Slider();
        side->ensureWidgetVisible(slider, 0, 0);
        const int x = slider->width() / 2;
        // Pressing at the top of the track sets the level to 100.
        QTest::mousePress(slider, Qt::LeftButton, Qt::NoModifier, QPoint(x, 0));
        EXPECT_EQ(m_project.m_render.m_liveLevel, 100) << what;
        QSet<int> reached;
        // Moving one pixel at a time from top to bottom must produce all 101 levels, so the track
        // needs at least 101 pixels.
        for (int y = 0; y < slider->height(); ++y) {
            // The move is sent straight to the slider with the left button held, as a drag.
            QMouseEvent move(QEvent::MouseMove, QPoint(x, y), slider->mapToGlobal(QPoint(x, y)), Qt::NoButton,
                             Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(slider, &move);
            reached.insert(m_project.m_render.m_liveLevel);
        }
        // Releasing at the bottom pixel leaves the level at 0.
        QTest::mouseRelease(slider, Qt::LeftButton, Qt::NoModifier, QPoint(x, slider->height() - 1));
        EXPECT_EQ(reached.size(), 101) << what;
        EXPECT_EQ(m_project.m_render.m_liveLevel, 0) << what;
    }
    // Screenshot of the board as a user sees it windowed.
    const QString folder = qEnvironmentVariable("ORVANE_PLAN_SHOT");
    // Screenshots are saved only when the variable names a folder, at the top and bottom of the
    // side area's scroll; the saved files are not checked.
    if (!folder.isEmpty()) {
        m_host.m_desktop = QRect(0, 0, 1600, 1000);
        board.ShowBoard(true);
        QApplication::processEvents();
        side->verticalScrollBar()->setValue(0);
        board.grab().save(QDir(folder).filePath(QStringLiteral("live-windowed.png")));
        side->verticalScrollBar()->setValue(side->verticalScrollBar()->maximum());
        board.grab().save(QDir(folder).filePath(QStringLiteral("live-windowed-scrolled.png")));
    }
}

// The network remote end to end, as a user meets it: a show saved by the
// program is opened, the Tools menu starts the remote-control server and then
// Nimbra Remote, the live board opens, the remote registers and lists the
// show's scenes, a press on one of them starts it, an Art-Net node sees its
// levels, and a scene started on the board lights on the remote. Both
// programs run here on real loopback sockets; the process start is answered
// by making the remote's window in this process.
#include "OutputTestSupport.h"

#include "LiveButtonsWnd.h"
#include "LiveWnd.h"
#include "Nimbra.h"
#include "PlayingScene.h"
#include "RemoteSeams.h"
#include "SceneList.h"
#include "SceneListWnd.h"
#include "SpServer.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

using namespace output_test;

namespace {

// Starts Nimbra Remote in this process, aimed at the server on 127.0.0.1.
class RemoteStartingDialogs : public QuietDialogs
{
public:
    bool StartProcess(const QString& program) override
    {
        QuietDialogs::StartProcess(program);
        if (onStart)
            onStart();
        return true;
    }
    std::function<void()> onStart;
};

// A port no socket holds right now.
quint16 FreePort()
{
    QUdpSocket probe;
    probe.bind(QHostAddress(QStringLiteral("127.0.0.1")), 0);
    return probe.localPort();
}

class RemoteJourneyTest : public WindowTest
{
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        ASSERT_TRUE(m_remoteFolder.isValid());
        m_dialogs = m_starter;
        m_environment.m_dialogs = m_starter;
        m_starter->onStart = [this] { StartRemote(); };
    }

    void TearDown() override
    {
        m_remote.reset();
        nimbra::ResetSeams();
        WindowTest::TearDown();
    }

    // What starting the program does, with the destination injected: the
    // remote looks for the server on 127.0.0.1 only.
    void StartRemote()
    {
        nimbra::ResetSeams();
        nimbra::RemoteSeams& seams = nimbra::Seams();
        seams.settingsFolder = m_remoteFolder.path();
        seams.firstDestination = QStringLiteral("127.0.0.1");
        seams.localAddresses = [] { return QList<QHostAddress>{QHostAddress(QStringLiteral("127.0.0.1"))}; };
        seams.serverRemotePort = m_window->RemoteServer() ? m_window->RemoteServer()->BoundPort() : 0;
        seams.serverLocalPort = m_clientPort;
        seams.fallbackLocalPort = FreePort();
        seams.fallbackRemotePort = FreePort();
        seams.warn = [this](QWidget*, const QString& title, const QString& text) { m_warnings << title + ": " + text; };
        m_remote = std::make_unique<nimbra::Nimbra>();
        m_remote->show();
    }

    // A Tools menu entry as the user finds it; the remote's entry is an icon
    // only, the one after the address entry.
    QAction* ToolsEntry(const QString& text, int after = 0)
    {
        for (QAction* menu : m_window->menuBar()->actions()) {
            if (!menu->menu())
                continue;
            const QList<QAction*> entries = menu->menu()->actions();
            for (int i = 0; i + after < entries.size(); ++i)
                if (entries[i]->text() == text)
                    return entries[i + after];
        }
        return nullptr;
    }

    QTemporaryDir m_remoteFolder;
    std::shared_ptr<RemoteStartingDialogs> m_starter = std::make_shared<RemoteStartingDialogs>();
    std::unique_ptr<nimbra::Nimbra> m_remote;
    quint16 m_clientPort = FreePort();
    QStringList m_warnings;
    ArtNode m_node{QStringLiteral("127.0.0.2"), 0, {0}};
};

TEST_F(RemoteJourneyTest, NimbraStartedFromTheMenuListsTheScenesAndStartsOneAtTheNode)
{
    ASSERT_TRUE(m_node.IsBound());
    AimArtNetAt(m_node);
    m_environment.m_remoteServerPort = 0;
    m_environment.m_remoteClientPort = m_clientPort;
    const QString path = Path(QStringLiteral("club.dv2"));
    // Beside "Fade": two scenes for the remote and one kept off the live board.
    ASSERT_TRUE(WriteDimmerShow(path, Orvane::kRoutingArtNet, {}, [](PlaybackHarness& play, const QList<CFixture*>& dimmers) {
        CScene* warm = play.AddScene(QStringLiteral("Warm wash"));
        CStep* step = play.AddStep(warm, 0, 1000);
        play.Set(step, dimmers[1], 0, 180);
        play.Set(step, dimmers[2], 0, 60);
        CScene* hidden = play.AddScene(QStringLiteral("Work light"));
        play.Set(play.AddStep(hidden, 0, 1000), dimmers[3], 0, 255);
        hidden->m_live = 0;
        CScene* blue = play.AddScene(QStringLiteral("Blue hour"));
        play.Set(play.AddStep(blue, 0, 1000), dimmers[3], 0, 220);
    }));
    Orvane* window = Start(path);
    window->show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->IsArtNetEnabled(); }, kEventWaitMs)) << "the node never answered";

    QAction* server = ToolsEntry(QStringLiteral("Start Smartphones server"));
    ASSERT_NE(server, nullptr);
    server->trigger();
    ASSERT_TRUE(window->IsRemoteServerRunning());
    QAction* nimbra = ToolsEntry(QStringLiteral("Show IP Address"), 1);
    ASSERT_NE(nimbra, nullptr);
    EXPECT_TRUE(nimbra->text().isEmpty() && nimbra->isEnabled());
    nimbra->trigger();
    ASSERT_EQ(m_starter->started.size(), 1);
    EXPECT_TRUE(m_starter->started[0].endsWith(QStringLiteral("NimbraRemote")));
    ASSERT_NE(m_remote, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m_remote.get()));

    ToolsEntry(QStringLiteral("Live Board"))->trigger();
    ASSERT_TRUE(window->IsLiveOpen());

    // The remote registers and shows the live scenes that have something to play.
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_remote->FullStateReceived(); }, kEventWaitMs));
    EXPECT_EQ(window->RemoteServer()->Clients(), QStringList({"127.0.0.1"}));
    EXPECT_FALSE(m_remote->IsFallback());
    EXPECT_EQ(m_remote->CurrentPage(), static_cast<QWidget*>(m_remote->ScenesPage()));
    nimbra::CSceneList* list = m_remote->ScenesPage()->List();
    QStringList shown;
    for (int i = 0; i < list->Count(); ++i)
        shown << list->Entry(i).name + (list->Entry(i).on ? QStringLiteral(" (on)") : QString());
    EXPECT_EQ(shown, QStringList({"Fade", "Warm wash", "Blue hour"}));

    // Nothing plays yet.
    m_node.received.clear();
    Ticks(3, 25);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !m_node.received.empty(); }, kEventWaitMs));
    EXPECT_EQ(m_node.received.back().levels[3], 0);

    // The user presses "Blue hour" on the remote.
    QApplication::processEvents();
    const QRect cell = list->Entry(2).cell;
    ASSERT_FALSE(cell.isEmpty());
    QTest::mouseClick(list, Qt::LeftButton, Qt::NoModifier, cell.center());
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->Project().m_playingEntry != nullptr; }, kEventWaitMs));
    EXPECT_EQ(window->Project().m_playingEntry->m_scene->m_name, "Blue hour");

    // Tick by tick the node sees the scene's level and nothing of the others.
    for (int tick = 0; tick < 4; ++tick) {
        m_node.received.clear();
        Ticks(1, 25);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !m_node.received.empty(); }, kEventWaitMs)) << tick;
        const std::array<quint8, 512>& levels = m_node.received.back().levels;
        EXPECT_EQ(QList<int>({levels[0], levels[1], levels[2], levels[3]}), QList<int>({0, 0, 0, 220})) << tick;
    }

    EXPECT_TRUE(list->Entry(2).on) << "the pressed cell stays lit";

    // A scene started on the live board shows on the remote in its place.
    CLiveButtonsWnd* panel = window->LiveBoard()->ScenesPanel();
    const int warm = panel->ShownIndexes().indexOf(1);
    ASSERT_GE(warm, 0);
    QTest::mouseClick(panel, Qt::LeftButton, Qt::NoModifier, panel->Cells()[warm].center());
    ASSERT_TRUE(QTest::qWaitFor([&] { return list->Entry(1).on; }, kEventWaitMs));
    EXPECT_FALSE(list->Entry(2).on) << "one scene plays at a time";
    m_node.received.clear();
    Ticks(2, 25);
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_node.received.size() >= 2; }, kEventWaitMs));
    const std::array<quint8, 512>& levels = m_node.received.back().levels;
    EXPECT_EQ(QList<int>({levels[0], levels[1], levels[2], levels[3]}), QList<int>({0, 180, 60, 0}));

    // Closing the remote leaves the server's place free.
    QTest::keyClick(m_remote.get(), Qt::Key_Escape);
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->RemoteServer()->Clients().isEmpty(); }, kEventWaitMs));
    EXPECT_TRUE(m_warnings.isEmpty()) << m_warnings.join('\n').toStdString();
}

} // namespace

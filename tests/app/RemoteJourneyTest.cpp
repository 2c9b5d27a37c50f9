// The network remote end to end, as a user meets it: a show saved by the
// program is opened, the Tools menu starts the remote-control server and then
// Nimbra Remote, the live board opens, the remote registers and lists the
// show's scenes, a press on one of them starts it, an Art-Net node sees its
// levels, and a scene started on the board lights on the remote. Both
// programs run here on real loopback sockets; the process start is answered
// by making the remote's window in this process.
#include "NimbraInProcess.h"

#include "DimmerWnd.h"
#include "LiveButtonsWnd.h"
#include "LiveWnd.h"
#include "PlayingScene.h"
#include "SceneList.h"
#include "SceneListWnd.h"

#include <QTest>

using namespace output_test;

namespace {

class RemoteJourneyTest : public NimbraWindowTest
{
protected:
    QAction* ToolsEntry(const QString& text, int after = 0) { return MenuEntry(m_window, text, after); }

    ArtNode m_node{QStringLiteral("127.0.0.2"), 0, {0}};
};

TEST_F(RemoteJourneyTest, NimbraStartedFromTheMenuListsTheScenesAndStartsOneAtTheNode)
{
    ASSERT_TRUE(m_node.IsBound());
    AimArtNetAt(m_node);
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
    Orvane* window = StartAimed(path);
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
    nimbra::Nimbra* remote = m_starter->remote.get();
    ASSERT_NE(remote, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(remote));

    ToolsEntry(QStringLiteral("Live Board"))->trigger();
    ASSERT_TRUE(window->IsLiveOpen());

    // The remote registers and shows the live scenes that have something to play.
    ASSERT_TRUE(QTest::qWaitFor([&] { return remote->FullStateReceived(); }, kEventWaitMs));
    EXPECT_EQ(window->RemoteServer()->Clients(), QStringList({"127.0.0.1"}));
    EXPECT_FALSE(remote->IsFallback());
    EXPECT_EQ(remote->CurrentPage(), static_cast<QWidget*>(remote->ScenesPage()));
    nimbra::CSceneList* list = remote->ScenesPage()->List();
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
    QTest::keyClick(remote, Qt::Key_Escape);
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->RemoteServer()->Clients().isEmpty(); }, kEventWaitMs));
    EXPECT_TRUE(m_starter->remoteWarnings.isEmpty()) << m_starter->remoteWarnings.join('\n').toStdString();
}

// A press on the remote lights its cell at once; the server's report then
// sets it to what the show plays. With the live board closed nothing plays
// and the cell goes dark again; with the board open the scene plays and the
// cell stays lit.
TEST_F(RemoteJourneyTest, APressLightsTheCellAndTheReportKeepsItOnlyWhenTheScenePlays)
{
    const QString path = Path(QStringLiteral("bar.dv2"));
    ASSERT_TRUE(WriteDimmerShow(path, Orvane::kRoutingArtNet, {}, [](PlaybackHarness& play, const QList<CFixture*>& dimmers) {
        play.Set(play.AddStep(play.AddScene(QStringLiteral("Blue hour")), 0, 1000), dimmers[3], 0, 220);
    }));
    Orvane* window = StartAimed(path);
    window->show();
    ToolsEntry(QStringLiteral("Show IP Address"), 1)->trigger();
    nimbra::Nimbra* remote = m_starter->remote.get();
    ASSERT_NE(remote, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return remote->FullStateReceived(); }, kEventWaitMs));
    nimbra::CSceneList* list = remote->ScenesPage()->List();
    ASSERT_EQ(list->Count(), 2);
    QApplication::processEvents();
    const auto press = [&] {
        QTest::mouseClick(list, Qt::LeftButton, Qt::NoModifier, list->Entry(1).cell.center());
    };

    // The board is closed: lit at the press, dark once the server says
    // that nothing plays.
    press();
    EXPECT_TRUE(list->Entry(1).on);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !list->Entry(1).on; }, kEventWaitMs));
    EXPECT_EQ(window->Project().m_playingEntry, nullptr);

    // The board is open: the scene plays and the report keeps the cell lit.
    ToolsEntry(QStringLiteral("Live Board"))->trigger();
    ASSERT_TRUE(window->IsLiveOpen());
    press();
    EXPECT_TRUE(list->Entry(1).on);
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->Project().m_playingEntry != nullptr; }, kEventWaitMs));
    // The report left before the board's next change, which the remote
    // reads after it.
    window->LiveBoard()->DimmerPanel()->SetValue(70);
    ASSERT_TRUE(QTest::qWaitFor([&] { return remote->CommandState().dim == 70; }, kEventWaitMs));
    EXPECT_TRUE(list->Entry(1).on);
    EXPECT_EQ(window->Project().m_playingEntry->m_scene->m_name, "Blue hour");
    EXPECT_TRUE(m_starter->remoteWarnings.isEmpty()) << m_starter->remoteWarnings.join('\n').toStdString();
}

} // namespace

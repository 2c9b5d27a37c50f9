// The two programs' code together on loopback: Orvane's remote-control server
// and Nimbra Remote's window. The remote registers, lists the 255 scenes of
// the show it receives, starts one and sees the server report it playing.
#include "LinkTestUtil.h"
#include "RemoteTestUtil.h"
#include "SceneList.h"
#include "SceneListWnd.h"
#include "SpServer.h"

#include <QHostAddress>

namespace {

class RemoteWithServer : public remotetest::LinkFixture
{
protected:
    void SetUp() override
    {
        LinkFixture::SetUp();
        for (int i = 1; i <= 255; ++i) {
            SpListEntry entry;
            // Accents and a brace in a name cross the link unharmed.
            entry.name = (i == 3 ? QStringLiteral("Intro {warm") : QStringLiteral("Sc\u00e8ne %1").arg(i)).toUtf8();
            entry.id = i;
            m_server.m_sceneList.push_back(entry);
            entry.name = QStringLiteral("Program %1").arg(i).toUtf8();
            m_server.m_programList.push_back(entry);
        }
        // What Orvane's main window does with a registration and a scene command.
        QObject::connect(&m_server, &CSpServer::spserverinit, [this](const QString& address) {
            m_server.SendFullState(address);
        });
        QObject::connect(&m_server, &CSpServer::spservermessage, [this](int typ) {
            if (typ != 8)
                return;
            for (SpListEntry& e : m_server.m_sceneList)
                e.s = e.id == m_server.m_sceneCommand.id && m_server.m_sceneCommand.s;
            m_server.SendSceneSelected(m_server.m_sceneCommand.id, m_server.m_sceneCommand.s);
        });
    }

    CSpServer m_server;
};

TEST_F(RemoteWithServer, RegistersListsTheShowStartsASceneAndSeesItPlay)
{
    const quint16 clientPort = FreeLoopbackPort();
    m_server.SetPorts(0, clientPort);
    ASSERT_TRUE(m_server.StartServer(QStringLiteral("127.0.0.1"), true));
    // Both sides keep real time: the real clock, the real tick.
    nimbra::ResetSeams();
    nimbra::Seams().settingsFolder = m_folder.path();
    nimbra::Seams().firstDestination = QStringLiteral("127.0.0.1");
    nimbra::Seams().serverRemotePort = m_server.BoundPort();
    nimbra::Seams().serverLocalPort = clientPort;
    nimbra::Seams().fallbackLocalPort = FreeLoopbackPort();
    nimbra::Seams().fallbackRemotePort = FreeLoopbackPort();
    nimbra::Seams().warn = [this](QWidget*, const QString&, const QString& text) { m_warnings << text; };

    nimbra::Nimbra& remote = Start(false);
    ASSERT_TRUE(QTest::qWaitFor([&] { return remote.FullStateReceived(); }, 5000));
    EXPECT_EQ(m_server.Clients(), QStringList({"127.0.0.1"}));
    EXPECT_FALSE(remote.IsFallback());
    nimbra::CSceneList* scenes = remote.ScenesPage()->List();
    ASSERT_EQ(scenes->Count(), 255);
    EXPECT_EQ(scenes->Entry(254).name, QStringLiteral("Sc\u00e8ne 255"));
    EXPECT_EQ(scenes->Entry(2).name, QStringLiteral("Intro {warm"));
    EXPECT_EQ(remote.ProgramsPage()->List()->Count(), 255);
    EXPECT_EQ(remote.CurrentPage(), static_cast<QWidget*>(remote.ScenesPage()));

    // The user presses scene 7's cell.
    QApplication::processEvents();
    ASSERT_FALSE(scenes->Entry(6).cell.isEmpty());
    remotetest::Click(scenes, scenes->Entry(6).cell.center());
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_server.m_sceneList[6].s; }, 3000));
    EXPECT_EQ(m_server.m_sceneCommand.id, 7);
    // The server's report comes back and the cell stays lit; another scene starts on the server.
    m_server.SendSceneSelected(9, true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return scenes->Entry(8).on; }, 3000));
    EXPECT_FALSE(scenes->Entry(6).on);   // one scene plays at a time

    // Goodbye leaves the server's place free at once.
    QTest::keyClick(&remote, Qt::Key_Escape);
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_server.Clients().isEmpty(); }, 3000));
    EXPECT_TRUE(m_warnings.isEmpty());
}

} // namespace

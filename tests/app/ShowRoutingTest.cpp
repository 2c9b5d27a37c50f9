// Where a show plays after File > New and File > Open, chosen from the menus
// as a user does: a show that stores no routing plays to the Art-Net node
// that already answered, without a new search; one that stores a choice
// plays that; with no node known the interfaces play. The outputs are a
// simulated Wi-Fi interface and an Art-Net node, both on loopback, and the
// show saved then plays the same in a new window.
#include "OutputTestSupport.h"

#include "DeviceCommandFrame.h"
#include "SimulatorUdpPeer.h"
#include "UsbDevice.h"

#include <QMenu>
#include <QMenuBar>
#include <QTest>

using namespace output_test;

namespace {

// Gives the files a user would pick in the open and save dialogs.
class PickingDialogs : public QuietDialogs
{
public:
    QString GetOpenFileName(QWidget*, const QString&, const QString&, const QString&) override { return openPath; }
    QString GetSaveFileName(QWidget*, const QString&, const QString&, const QString&) override { return savePath; }
    QString openPath;
    QString savePath;
};

// What one stretch of ticks reached.
struct Reached
{
    bool node = false;
    bool interface = false;
};

class ShowRoutingTest : public WindowTest
{
protected:
    static constexpr int kNoChoice = -1;   // a show that stores no routing

    void SetUp() override
    {
        WindowTest::SetUp();
        m_picking = std::make_shared<PickingDialogs>();
        m_dialogs = m_picking;
        m_environment.m_dialogs = m_picking;
        ASSERT_TRUE(m_peer.Listen(QHostAddress(QStringLiteral("127.0.0.3")), 0));
        m_environment.m_wifiSearchDestination = QHostAddress(QStringLiteral("127.0.0.3"));
        m_environment.m_wifiInterfacePort = m_peer.Port();
    }

    // The dimmer show with the interface's port A on universe 0 and this
    // routing stored (or none).
    bool WriteShow(const QString& path, int routing)
    {
        CDmxConfig port;
        port.m_portAMode = int(kPortOutput);
        port.m_universeA = 0;
        return WriteDimmerShow(path, qMax(routing, 0), {port}, [routing](PlaybackHarness& play, const QList<CFixture*>&) {
            play.project.m_dmxModeChosen = routing != kNoChoice;
        });
    }

    // The window on the show, shown, with the Wi-Fi interface found.
    void StartShown(const QString& path)
    {
        Start(path);
        m_window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_window));
        ASSERT_EQ(m_window->Devices().Devices().size(), 1u) << "the interface was found";
    }

    // Runs ticks until both outputs meant to play have levels (or a minute
    // went by), then a few more; reports which outputs got any.
    Reached Play(ArtNode* node, Reached expected)
    {
        const auto drain = [&] {
            if (node)
                node->Drain();
            m_peer.Drain();
        };
        drain();
        if (node)
            node->received.clear();
        const int before = m_peer.m_simulator.Count(kCommandDmx, kDirectionWrite);
        Reached reached;
        const auto look = [&] {
            drain();
            reached.node = node && !node->received.empty();
            reached.interface = m_peer.m_simulator.Count(kCommandDmx, kDirectionWrite) > before;
        };
        // What was reached is the answer, whether or not the wait ran out.
        static_cast<void>(QTest::qWaitFor(
            [&] {
                Ticks(1, 25);
                look();
                return (!expected.node || reached.node) && (!expected.interface || reached.interface);
            },
            kEventWaitMs));
        Ticks(8, 25);
        look();
        return reached;
    }

    std::shared_ptr<PickingDialogs> m_picking;
    CSimulatorUdpPeer m_peer{&m_clock};
};

} // namespace

TEST_F(ShowRoutingTest, NewAndOpenPlayWhereTheLastShowDidUnlessTheShowChose)
{
    enum Command { kNew, kOpen, kOpenThenNew };
    // before: the routing of the show the window starts on; answers: a node
    // is there to answer; command, and for Open the routing the opened show
    // stores; routing: the window's then; node, interface: what plays;
    // repolls: the command searched for nodes again.
    struct Case
    {
        const char* what;
        int before;
        bool answers;
        Command command;
        int opened;
        int routing;
        bool node, interface, repolls;
    };
    const int none = kNoChoice;
    const int device = Orvane::kRoutingInterfaces;
    const int artNet = Orvane::kRoutingArtNet;
    const int both = Orvane::kRoutingBoth;
    const Case cases[] = {
        {"New after Art-Net played", artNet, true, kNew, none, artNet, true, false, false},
        {"New after both played", both, true, kNew, none, both, true, true, false},
        {"New after Device was chosen, a node known", artNet, true, kOpenThenNew, device, device, false, true, false},
        {"New on a first start, no node known", none, true, kNew, none, device, false, true, false},
        // The routing stays; with no node the interfaces play it.
        {"New after Art-Net found no node", artNet, false, kNew, none, artNet, false, true, false},
        {"Open, no choice stored, after Art-Net played", artNet, true, kOpen, none, artNet, true, false, false},
        {"Open, no choice stored, after both played", both, true, kOpen, none, both, true, true, false},
        {"Open, no choice stored, no node known", none, true, kOpen, none, device, false, true, false},
        {"Open, Device stored, after Art-Net played", artNet, true, kOpen, device, device, false, true, false},
        {"Open, both stored, after Art-Net played", artNet, true, kOpen, both, both, true, true, true},
        {"Open, Art-Net stored, no node known", none, true, kOpen, artNet, artNet, true, false, true},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto node = std::make_unique<ArtNode>(QStringLiteral("127.0.0.2"), 0, std::vector<quint8>{0});
        ASSERT_TRUE(node->IsBound());
        AimArtNetAt(*node);
        const QString first = Path(QStringLiteral("first%1.dv2").arg(n));
        const QString opened = Path(QStringLiteral("opened%1.dv2").arg(n));
        const QString saved = Path(QStringLiteral("saved%1.dv2").arg(n));
        ++n;
        ASSERT_TRUE(WriteShow(first, c.before));
        ASSERT_TRUE(WriteShow(opened, c.opened));
        if (!c.answers)
            node.reset();

        StartShown(first);
        if (c.before > 0 && c.answers) {
            ASSERT_TRUE(QTest::qWaitFor([&] { return m_window->IsArtNetEnabled(); }, kEventWaitMs));
            const Reached played = Play(node.get(), {true, c.before == both});
            EXPECT_TRUE(played.node) << "the first show played to the node";
        }
        const int polls = node ? node->polls : 0;

        if (c.command != kNew) {
            m_picking->openPath = opened;
            Choose(QStringLiteral("File"), QStringLiteral("Open"));
            EXPECT_EQ(m_window->windowTitle(), QStringLiteral("Quillon 512 - ") + QFileInfo(opened).fileName());
        }
        if (c.command != kOpen) {
            Choose(QStringLiteral("File"), QStringLiteral("New"));
            EXPECT_TRUE(m_window->windowTitle().startsWith(QStringLiteral("Quillon 512 - project")))
                << m_window->windowTitle().toStdString();
        }
        EXPECT_EQ(m_window->ArtNetRouting(), c.routing);
        Reached reached = Play(node.get(), {c.node, c.interface});
        EXPECT_EQ(reached.node, c.node) << "ArtDmx at the node";
        EXPECT_EQ(reached.interface, c.interface) << "DMX at the interface";
        if (node) {
            EXPECT_EQ(node->polls > polls, c.repolls) << "searched again";
        }

        // Saved, then opened in a new window, the show plays the same.
        m_picking->savePath = saved;
        Choose(QStringLiteral("File"), QStringLiteral("Save as"));
        ASSERT_TRUE(QFileInfo::exists(saved));
        delete m_window.data();
        StartShown(saved);
        EXPECT_EQ(m_window->ArtNetRouting(), c.routing) << "reopened";
        reached = Play(node.get(), {c.node, c.interface});
        EXPECT_EQ(reached.node, c.node) << "ArtDmx at the node, reopened";
        EXPECT_EQ(reached.interface, c.interface) << "DMX at the interface, reopened";
        delete m_window.data();
    }
}

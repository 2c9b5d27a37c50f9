// The stand-alone page against interfaces that stop answering or are pulled
// out at each step that talks to them, and against a two-port family-2
// interface: what the user sees and what reaches the interface's memory.
// Identification, universes and channel counts are the program's own: the
// interfaces only tell their firmware and ports.
#include "StandAloneWnd.h"

#include "ControlSeams.h"
#include "DeviceManager.h"
#include "FakeLinkClock.h"
#include "MemoryCodecs.h"
#include "OpenPage.h"
#include "SaButtons.h"
#include "SaTableWnd.h"
#include "Scene.h"
#include "ScrollSaWnd.h"
#include "SimulatedFtdi.h"
#include "SimulatorUdpPeer.h"
#include "Step.h"
#include "TestShow.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QListWidget>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

const std::array<quint8, 4> kFamily2Firmware{1, 1, 4, 2};

// Message boxes are recorded and closed.
class BoxSeams : public CControlSeams
{
public:
    int Exec(QDialog* dialog) override
    {
        if (auto* box = qobject_cast<QMessageBox*>(dialog))
            warnings.append(box->text());
        return QDialog::Rejected;
    }
    QStringList warnings;
};

enum class Link { kWifi, kUsbSilent, kUsbUnplugged };

// Where the interface stops answering.
enum class Step { kSelect, kCapacity, kConfig, kBegin, kHeader, kMidScene, kEnd, kClock };

bool IsMemory(const SimulatedCommand& c, quint8 code)
{
    return c.command == kCommandMemory && c.memoryCode == code;
}

// One family-2 interface with memory, found and opened as the main window
// does, a dimmer on the first universe and two scenes of three steps.
class Rig
{
public:
    explicit Rig(Link link, const std::vector<quint8>& identifyReply = {}) : m_link(link)
    {
        SetControlSeams(seams);
        manager.SetClock(&clock);
        if (link == Link::kWifi) {
            peer = std::make_unique<CSimulatorUdpPeer>(&clock);
            EXPECT_TRUE(peer->Listen(QHostAddress(QStringLiteral("127.0.0.2")), 0));
            peer->m_simulator.m_boot.m_firmwareVersion = kFamily2Firmware;
            peer->m_simulator.m_identifyReply = identifyReply;
            manager.SetWifiPorts(0, peer->Port());
            EXPECT_TRUE(manager.OpenWifiSocket(QStringLiteral("127.0.0.1"), true));
            manager.m_foundAddresses.append(QStringLiteral("127.0.0.2"));
            manager.m_foundRunning.push_back(true);
            EXPECT_NE(manager.ConnectWifiDevice(0), nullptr);
        } else {
            SimulatedUsbInterface& usb = ftdi.AddInterface("SA0", "Memory");
            usb.simulator->m_boot.m_firmwareVersion = kFamily2Firmware;
            usb.simulator->m_identifyReply = identifyReply;
            EXPECT_NE(manager.ConnectUsbDevice(0, 0, 0x9321), nullptr);
        }
        manager.SortDevices();
        manager.AssignUniverses(show.project.m_universeCount);
        CProfile* dimmer = show.AddProfile({7, 7, 7});
        show.Patch(dimmer, 0, 0, 1);
        for (const char* name : {"Intro", "Finale"}) {
            CScene* scene = show.project.NewScene(show.project.m_scenes.size(), QString::fromLatin1(name));
            for (int i = 0; i < 3; ++i) {
                auto* step = new CStep(scene, false);
                step->m_hold = 1000;
                scene->m_steps.append(step);
            }
            scene->UpdateDuration();
        }
    }
    ~Rig()
    {
        window.reset();
        SetControlSeams(nullptr);
    }

    CInterfaceSimulator& Simulator() { return m_link == Link::kWifi ? peer->m_simulator : ftdi.Simulator(0); }
    // From the first command that when says yes to, the interface is silent (or pulled out).
    void FallSilent(std::function<bool(const SimulatedCommand&)> when)
    {
        SimulatedUsbInterface* usb = m_link == Link::kUsbUnplugged ? &ftdi.Interface(0) : nullptr;
        Simulator().m_faults.silentFrom = [when = std::move(when), usb](const SimulatedCommand& c) {
            if (!when(c))
                return false;
            if (usb)
                usb->failWrites = 1 << 30;
            return true;
        };
    }
    CStandAloneWnd& Open()
    {
        window = OpenStandAlonePage(manager);
        return *window->Page();
    }
    CStandAloneWnd& Page() { return *window->Page(); }
    void ClickDevice()
    {
        QListWidget* list = Page().DeviceList();
        if (list->count() > 0)
            QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier,
                              list->visualItemRect(list->item(0)).center());
    }
    void Click(QAbstractButton* button) { QTest::mouseClick(button, Qt::LeftButton); }
    // What the show holds of its scenes for the interfaces.
    QString Show() const
    {
        QStringList parts;
        for (const CScene* s : show.project.m_scenes)
            parts << QStringLiteral("%1:%2:%3:%4:%5")
                         .arg(s->m_name)
                         .arg(s->m_memory)
                         .arg(s->m_steps.size())
                         .arg(s->m_schedule.m_button)
                         .arg(s->m_schedule.m_inChannel);
        return parts.join(QLatin1Char('|'));
    }
    // Everything the user was told of a failure.
    QStringList Said() const
    {
        QStringList said = seams->warnings;
        for (const QString& text : show.host.m_splashTexts)
            if (text.contains(QStringLiteral("Error while writing memory")))
                said << text;
        return said;
    }

    std::shared_ptr<BoxSeams> seams = std::make_shared<BoxSeams>();
    CFakeLinkClock clock;
    CSimulatedFtdi ftdi{&clock};
    CSimulatedFtdi::Scope scope{ftdi};
    std::unique_ptr<CSimulatorUdpPeer> peer;   // Wi-Fi only; outlives the manager's release
    CDeviceManager manager;
    TestShow show;
    std::unique_ptr<CScrollSaWnd> window;

private:
    Link m_link;
};

const char* Name(Link link)
{
    return link == Link::kWifi ? "Wi-Fi" : link == Link::kUsbSilent ? "USB silent" : "USB unplugged";
}

} // namespace

// At every step that talks to the interface, under the sanitizers: the page
// goes on, says the failure at most once (exactly once for a write), leaves
// the show as it was and shows the interface gone at once.
TEST(SilentInterfaceTest, AnInterfaceThatStopsAnsweringAtAnyStepLeavesThePageWorking)
{
    struct Case { Step step; const char* what; bool write; };
    const Case steps[] = {
        {Step::kConfig, "reading its configuration", false},
        {Step::kSelect, "selected in the list", false},
        {Step::kCapacity, "reading its capacity before the write", true},
        {Step::kBegin, "beginning the write", true},
        {Step::kHeader, "a scene header", true},
        {Step::kMidScene, "in the middle of a scene", true},
        {Step::kEnd, "ending the write", true},
        {Step::kClock, "setting its clock", false},
    };
    for (Link link : {Link::kWifi, Link::kUsbSilent, Link::kUsbUnplugged}) {
        for (const Case& c : steps) {
            const std::string what = std::string(Name(link)) + ", " + c.what;
            Rig rig(link);
            int stepFrames = 0;
            if (c.step == Step::kConfig)
                rig.FallSilent([](const SimulatedCommand& m) { return IsMemory(m, kMemoryConfigRead); });
            CStandAloneWnd& page = rig.Open();
            page.Action(3)->trigger();   // every scene into memory
            const QString before = rig.Show();

            if (c.step == Step::kSelect)
                rig.FallSilent([](const SimulatedCommand& m) { return IsMemory(m, kMemoryCapacityRead); });
            rig.ClickDevice();
            switch (c.step) {
            case Step::kCapacity:
                rig.FallSilent([](const SimulatedCommand& m) { return IsMemory(m, kMemoryCapacityRead); });
                break;
            case Step::kBegin:
                rig.FallSilent([](const SimulatedCommand& m) { return IsMemory(m, kMemoryBegin); });
                break;
            case Step::kHeader:
                rig.FallSilent([](const SimulatedCommand& m) { return IsMemory(m, kMemorySceneHeader); });
                break;
            case Step::kMidScene:
                rig.FallSilent([&](const SimulatedCommand& m) { return IsMemory(m, kMemoryStep) && ++stepFrames == 2; });
                break;
            case Step::kEnd:
                rig.FallSilent([](const SimulatedCommand& m) { return IsMemory(m, kMemoryEnd); });
                break;
            case Step::kClock:
                rig.FallSilent([](const SimulatedCommand& m) { return IsMemory(m, kMemoryClockWrite); });
                break;
            default:
                break;
            }
            if (c.step == Step::kClock)
                rig.Click(page.UpdateClockButton());
            else
                rig.Click(page.SaveButton());
            QCoreApplication::processEvents();

            const QStringList said = rig.Said();
            if (c.write && link != Link::kUsbUnplugged) {
                ASSERT_EQ(said.size(), 1) << what << ": " << said.join("; ").toStdString();
            }
            EXPECT_LE(said.size(), 1) << what << ": " << said.join("; ").toStdString();
            for (const QString& text : said)
                if (text.contains(QStringLiteral("scenes written"))) {
                    EXPECT_TRUE(text.contains(QStringLiteral("of 2 scenes written"))) << what << ": " << text.toStdString();
                }
            EXPECT_EQ(rig.Show(), before) << what;
            EXPECT_TRUE(page.isEnabled()) << what;

            // Shown gone at once: no row for a dropped Wi-Fi interface, "Not
            // responding" for a silent USB one; nothing left to write to.
            if (link != Link::kUsbUnplugged) {
                if (link == Link::kWifi) {
                    EXPECT_EQ(page.DeviceList()->count(), 0) << what;
                } else {
                    ASSERT_EQ(page.DeviceList()->count(), 1) << what;
                    EXPECT_EQ(page.DeviceList()->item(0)->text(), QStringLiteral("Device #1 : Not responding")) << what;
                }
                EXPECT_FALSE(page.SaveButton()->isEnabled()) << what;
                EXPECT_EQ(page.MemoryGauge()->value(), 0) << what;
                EXPECT_FALSE(page.Universe1Box()->isEnabled()) << what;
                EXPECT_TRUE(!page.CurrentDevice() || !page.CurrentDevice()->IsOpen()) << what;
            }

            // As a picture when a folder is named (ORVANE_SCREENSHOT_DIR).
            const QByteArray dir = qgetenv("ORVANE_SCREENSHOT_DIR");
            if (!dir.isEmpty() && c.step == Step::kHeader && link != Link::kUsbUnplugged)
                rig.window->grab().save(QStringLiteral("%1/standalone-after-drop-%2.png")
                                            .arg(QString::fromLocal8Bit(dir), link == Link::kWifi ? "wifi" : "usb"));

            // The user goes on: picks the interface, empties and refills the memory, saves.
            const int saidBefore = rig.Said().size();
            rig.ClickDevice();
            page.Action(0)->trigger();
            page.Action(3)->trigger();
            if (page.SaveButton()->isEnabled())
                rig.Click(page.SaveButton());
            QCoreApplication::processEvents();
            EXPECT_EQ(rig.Show(), before) << what;
            if (link != Link::kUsbUnplugged) {
                EXPECT_EQ(rig.Said().size(), saidBefore) << what << ": nothing more to say";
            }
        }
    }
}

// A family-2 interface that reports its second port: DMX-input triggers, the
// in/out configuration, universe 2 and merge are offered and reach its memory.
TEST(SilentInterfaceTest, AFamily2InterfaceWithASecondPortGetsItsSecondUniverseDmxInAndMerge)
{
    for (Link link : {Link::kUsbSilent, Link::kWifi}) {
        const std::string what = link == Link::kWifi ? "Wi-Fi" : "USB";
        Rig rig(link, {kTwoPortConfigCode});
        CStandAloneWnd& page = rig.Open();
        ASSERT_EQ(page.DeviceList()->count(), 1) << what;
        ASSERT_NE(page.CurrentDevice(), nullptr) << what;
        EXPECT_TRUE(page.CurrentDevice()->m_hasSecondPort) << what;
        EXPECT_TRUE(page.IoBox()->isEnabled()) << what;

        // DMX 1 Out / DMX 2 Out on universes 1 and 2.
        page.IoBox()->setCurrentIndex(1);
        ASSERT_TRUE(page.Universe2Box()->isEnabled()) << what;
        page.Universe2Box()->setCurrentIndex(1);
        page.Count2Box()->setCurrentIndex(page.Count2Box()->findData(16));
        page.Action(3)->trigger();
        // A DMX-input trigger on the first memory scene.
        QTest::mouseClick(page.MemoryTable()->viewport(), Qt::LeftButton, Qt::NoModifier,
                          page.MemoryTable()->visualItemRect(page.MemoryTable()->item(0, 0)).center());
        ASSERT_TRUE(page.DmxInChannelBox()->isEnabled()) << what;
        page.DmxInChannelBox()->setCurrentIndex(12);
        page.DmxInLevelBox()->setCurrentIndex(99);   // level 100
        rig.Click(page.SaveButton());
        EXPECT_TRUE(rig.Said().isEmpty()) << what << ": " << rig.Said().join("; ").toStdString();

        const CSimulatedMemory& m = rig.Simulator().m_memory;
        constexpr quint8 kPortBits = 0xC8;   // I/O configuration (6-7) and merge (3)
        EXPECT_EQ(m.Bytes(3, 1).at(0) & kPortBits, 1 << 6) << what << ": I/O configuration 1";
        EXPECT_EQ(m.ChannelCount(2), 16) << what;
        const quint32 scene = m.SceneAt(1);
        ASSERT_NE(scene, 0u) << what;
        EXPECT_EQ(m.Bytes(scene + CSimulatedMemory::kTriggersInScene + 1, 2), (std::vector<quint8>{12, 100})) << what;
        EXPECT_NE(m.StepAt(1, 0, 2), 0u) << what << ": steps of universe 2";

        // DMX 1 Out / DMX 2 In, merged.
        page.IoBox()->setCurrentIndex(2);
        ASSERT_TRUE(page.MergeBox()->isEnabled()) << what;
        page.MergeBox()->setChecked(true);
        rig.Click(page.SaveButton());
        EXPECT_EQ(m.Bytes(3, 1).at(0) & kPortBits, 2 << 6 | 1 << 3) << what << ": I/O configuration 2, merge";
    }
}

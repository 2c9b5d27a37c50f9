// The memory writer against simulated USB interfaces: the commands that reach
// each interface, the bytes its memory image ends up holding, the refusals
// and failures, and the interface clock with summer time.
#include "SaMemoryWriter.h"

#include "ChannelTypes.h"
#include "DeviceManager.h"
#include "FakeLinkClock.h"
#include "Scene.h"
#include "SimulatedFtdi.h"
#include "SimulatorUdpPeer.h"
#include "Step.h"
#include "StepFixture.h"
#include "TestShow.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>

namespace {

// Records every call the writer makes on its host, so tests can check splash texts, closes,
// warnings and page enabling in order. CurrentDateTime returns whatever now holds, which lets a
// test fix the time.
class RecordingWriterHost : public CSaWriterHost
{
public:
    void ShowSplashMessage(const QString& text) override
    {
        splash.append(text);
        // The hook lets a test act at one exact progress text, for example to make the simulator
        // stop answering partway through the write.
        if (onSplash)
            onSplash(text);
    }
    void CloseSplash() override { ++closes; }
    void ShowWarning(const QString& title, const QString& text) override { warnings.append(title + ": " + text); }
    void SetPageEnabled(bool enabled) override { pageStates.append(enabled); }
    QDateTime CurrentDateTime() override { return now; }

    QStringList splash;
    int closes = 0;
    QStringList warnings;
    QList<bool> pageStates;
    QDateTime now;
    std::function<void(const QString&)> onSplash;
};

using Bytes = std::vector<quint8>;

// Concatenates the parts in the given order to build one expected memory region.
Bytes Cat(std::initializer_list<Bytes> parts)
{
    Bytes all;
    for (const Bytes& p : parts)
        all.insert(all.end(), p.begin(), p.end());
    return all;
}

} // namespace

class SaMemoryWriterTest : public ::testing::Test
{
protected:
    // The manager uses the fake clock, so its pauses show up in clock.m_sleeps. The profile has
    // four 8-bit channels and then a pan pair. Patching at offsets 0 and 8 of universe 0 puts the
    // pans at 1-based channels 5/6 and 13/14, and the second fixture's levels at bytes 12–17 of a
    // step frame.
    SaMemoryWriterTest()
    {
        manager.SetClock(&clock);
        // Dimmer, red, green, blue, then a 16-bit pan.
        profile = show.AddProfile({ChannelType::Dimmer, ChannelType::Red, ChannelType::Green, ChannelType::Blue,
                                   TestChannel(ChannelType::Pan, 5, false), TestChannel(ChannelType::Pan, 4, true)});
        first = show.Patch(profile, 0, 0, 1);
        second = show.Patch(profile, 0, 8, 2);
    }

    // A USB interface with memory, written from project universe 0 with 16 channels.
    CUsbDevice* AddInterface(quint32 family, quint8 variant = 0, const QString& model = QString())
    {
        // The index counts the interfaces added so far. It names the simulated interface (SA0,
        // SA1, ...) and is the index the simulator is looked up by.
        const int index = int(interfaces.size());
        ftdi.AddInterface("SA" + std::to_string(index), "Memory");
        // The device lands in the manager's list in the list's own order, so tests find it again
        // with Pos instead of assuming it went to the end.
        CUsbDevice* device = manager.ConnectUsbDevice(manager.UsbDeviceListSize(), index, 0x9321);
        EXPECT_NE(device, nullptr);
        device->m_family = family;
        device->m_memoryVariant = variant;
        device->m_model = model;
        device->EnableMemory();
        device->m_saSettings->m_universe1 = 0;
        device->m_saSettings->m_channelCount1 = 16;
        // The simulated memory must report the same family and variant as the device. The commands
        // recorded while connecting are cleared, so Writes sees only what the writer sends.
        ftdi.Simulator(index).m_memory.m_family = family;
        ftdi.Simulator(index).m_memory.m_memoryVariant = variant;
        ftdi.Simulator(index).m_commands.clear();
        interfaces.push_back(device);
        return device;
    }
    // The simulator behind the i-th interface of the device list (device number i + 1).
    CInterfaceSimulator& Simulator(int i) { return ftdi.Simulator(manager.Devices()[std::size_t(i)]->m_deviceIndex); }
    // Returns the device's position in the list, the i that Simulator, Memory and Writes take. It
    // returns the list size when the device is not in the list.
    int Pos(const CUsbDevice* device)
    {
        const auto& list = manager.Devices();
        return int(std::find(list.begin(), list.end(), device) - list.begin());
    }
    CSimulatedMemory& Memory(int i) { return Simulator(i).m_memory; }
    // Memory writes that reached interface i, in order.
    std::vector<const SimulatedCommand*> Writes(int i)
    {
        std::vector<const SimulatedCommand*> writes;
        // Keeps only memory-write commands, leaving out reads and any other command the link
        // sends.
        for (const SimulatedCommand& c : Simulator(i).m_commands)
            if (c.command == kCommandMemory && c.direction == kDirectionWrite)
                writes.push_back(&c);
        return writes;
    }
    // The sub-code of each memory write in order. On family 2 the sequence is 16 (begin), 32
    // (configuration), 48 and 64 (the two maps), then 80, 96 and one 112 per step for each scene,
    // and 128 at the end.
    Bytes SubCodes(int i)
    {
        Bytes codes;
        for (const SimulatedCommand* c : Writes(i))
            codes.push_back(c->memoryCode);
        return codes;
    }
    int CountSubCode(int i, quint8 code)
    {
        const Bytes codes = SubCodes(i);
        return int(std::count(codes.begin(), codes.end(), code));
    }

    // The write that follows the memory command `after` (of scene `scene`) to
    // the interface at list position i fails on the USB bus; the link stays open.
    void FailWriteAfter(int i, quint8 after, quint8 scene)
    {
        // The device index is taken now, when the fault is set up, and the handler below keys on
        // it.
        const int index = manager.Devices()[std::size_t(i)]->m_deviceIndex;
        // Runs as an idle handler of the fake clock. It checks whether the last recorded command
        // is the memory command with sub-code after for scene scene; when it is, it makes one
        // following USB write fail and clears armed so it never fires again.
        clock.AddIdleHandler([this, index, after, scene, armed = true]() mutable {
            const auto& commands = ftdi.Simulator(index).m_commands;
            if (armed && !commands.empty() && commands.back().command == kCommandMemory
                && commands.back().memoryCode == after && commands.back().scene == scene) {
                ftdi.Interface(index).failWrites = 1;
                armed = false;
            }
        });
    }

    // Appends the scene at the end of the project. The memory flag decides whether the writer
    // takes the scene at all; each step has no fade and a 1000 ms hold.
    CScene* AddScene(const QString& name, int steps, bool memory = true)
    {
        CScene* scene = show.project.NewScene(show.project.m_scenes.size(), name);
        scene->m_memory = memory ? 1 : 0;
        for (int i = 0; i < steps; ++i)
            AddStep(scene, 0, 1000, {});
        return scene;
    }
    // A step with the given levels for the first fixture (the second gets 1, 2, 3...).
    CStep* AddStep(CScene* scene, int fade, int hold, const QByteArray& firstLevels)
    {
        auto* step = new CStep(scene, false);
        step->m_fade = fade;
        step->m_hold = hold;
        // Without levels the step has no fixture records, and its written frame holds only zeros
        // after the times.
        if (!firstLevels.isEmpty()) {
            auto* a = new CStepFixture(first, scene, false, false);
            a->m_levels = firstLevels;
            auto* b = new CStepFixture(second, scene, false, false);
            // The second fixture always gets 1 to 6, so those bytes are easy to recognise in every
            // step frame.
            b->m_levels = QByteArray("\x01\x02\x03\x04\x05\x06", 6);
            step->m_fixtures = {a, b};
        }
        scene->m_steps.append(step);
        return step;
    }
    CSaMemoryWriter& Writer()
    {
        // Created on first use, after the test has set up devices and scenes, and then kept for
        // the rest of the test.
        if (!writer)
            writer = std::make_unique<CSaMemoryWriter>(manager, show.project, host);
        return *writer;
    }

    // Declared first because the simulated FTDI and the manager are given its address; it is
    // therefore destroyed after both.
    CFakeLinkClock clock;
    CSimulatedFtdi ftdi{&clock};
    CSimulatedFtdi::Scope scope{ftdi};
    CDeviceManager manager;
    TestShow show;
    RecordingWriterHost host;
    std::unique_ptr<CSaMemoryWriter> writer;
    CProfile* profile = nullptr;
    CFixture* first = nullptr;
    CFixture* second = nullptr;
    std::vector<CUsbDevice*> interfaces;
};

TEST_F(SaMemoryWriterTest, SmallShowReachesTheImageByteExact)
{
    CUsbDevice* device = AddInterface(2);
    device->m_saSettings->m_16bit = true;
    CScene* small = AddScene(QStringLiteral("Small"), 0);
    CScene* other = AddScene(QStringLiteral("Other"), 1);
    // Times go out in 40 ms units: 1000 ms is 25, which is 0x19 in the header.
    small->m_sceneFade = 1000;                  // 25 units
    small->m_loopCount = 3;
    small->m_jumpTarget = other;
    small->m_autoJump = 1;
    CSaTrigger& t = small->m_schedule;
    t.m_button = 2;
    t.m_contact = 4;
    t.m_inChannel = 7;
    t.m_inLevel = 200;
    t.m_remoteKey = 9;
    t.m_repeat = 1;
    t.m_repeatTime = QTime(1, 30).msecsSinceStartOfDay();
    t.m_days[0] = 1;                            // Sunday
    t.m_days[1] = 1;                            // Monday
    t.m_scheduleEnabled = 1;
    t.m_fromDate = QDate(2025, 12, 31);
    t.m_startTime = QTime(8, 5).msecsSinceStartOfDay();
    t.m_dateRange = 1;
    t.m_toDate = QDate(2011, 1, 2);
    t.m_endTime = QTime(23, 59).msecsSinceStartOfDay();
    // A fade of 400 ms and a hold of 2000 ms become 10 and 50 units, the 0x000A and 0x0032 at the
    // front of step0.
    AddStep(small, 400, 2000, QByteArray("\xff\x0a\x14\x1e\x80\x40", 6));
    // A 3,000,000 ms hold would be 75,000 units, beyond 16 bits; it is written as 64500 (0xFBF4).
    AddStep(small, 0, 3000000, QByteArray("\x00\x00\x00\x00\x00\x00", 6));

    ASSERT_TRUE(Writer().ApplyScenes());

    const CSimulatedMemory& m = Memory(0);
    // Configuration: 16 channels = index 1, no second universe; 2 scenes; start scene 1; master.
    EXPECT_EQ(m.Bytes(0, 5), (Bytes{0x10, 2, 1, 0x00, 0}));
    // Bit map: dimmer and colours of both fixtures, not the pan.
    EXPECT_EQ(m.Bytes(CSimulatedMemory::kBitMapAt, 3), (Bytes{0x0F, 0x0F, 0x00}));
    // Fine pairs, 1-based: pan 5/6 of the first, 13/14 of the second.
    EXPECT_EQ(m.Bytes(CSimulatedMemory::kFinePairsAt, 10), (Bytes{0, 5, 0, 6, 0, 13, 0, 14, 0, 0}));

    // A scene record is 11 header bytes and 12 trigger bytes, then 20 bytes per step: 4 bytes of
    // times followed by the 16 channel levels.
    const quint32 at = m.SceneAt(1);
    ASSERT_EQ(at, CSimulatedMemory::kScenesAt);
    const Bytes header{1, 0x00, 0x19, 3, 2, 1, 0x00, 0x02, 0x01, 0x1E, 0x41};
    const Bytes triggers{0x35, 7, 200, 9, 0xFB, 0x1E, 0x08, 0x05, 0x10, 0x01, 0x17, 0x3B};
    const Bytes step0{0x00, 0x0A, 0x00, 0x32, 0xFF, 0x0A, 0x14, 0x1E, 0x80, 0x40, 0, 0, 1, 2, 3, 4, 5, 6, 0, 0};
    const Bytes step1{0x00, 0x00, 0xFB, 0xF4, 0, 0, 0, 0, 0, 0, 0, 0, 1, 2, 3, 4, 5, 6, 0, 0};
    EXPECT_EQ(m.Bytes(at, 11 + 12 + 2 * 20), Cat({header, triggers, step0, step1}));
    // The second scene: a block on, one empty step.
    EXPECT_EQ(m.SceneAt(2), at + CSimulatedMemory::kSceneBlock);
    // Scene 2's single step starts 23 bytes into its block. Its 1000 ms hold gives 0x0019, and its
    // levels are zero because AddScene steps carry no fixtures.
    EXPECT_EQ(m.Bytes(m.SceneAt(2) + 23, 20), (Bytes{0x00, 0x00, 0x00, 0x19, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                                     0, 0, 0, 0}));
    EXPECT_EQ(m.m_refused, 0);
    EXPECT_EQ(m.m_writesEnded, 1);
    EXPECT_EQ(host.closes, 1);
    // The page is disabled for the write and enabled again afterwards.
    EXPECT_EQ(host.pageStates, (QList<bool>{false, true}));
    EXPECT_TRUE(host.warnings.isEmpty());
}

TEST_F(SaMemoryWriterTest, CommandsFollowTheFamilyInOrder)
{
    CUsbDevice* family2 = AddInterface(2);
    CUsbDevice* family1 = AddInterface(1, 1);
    // Positions are taken after both connections, because the list does not have to follow the
    // order the interfaces were added in.
    const int large = Pos(family2);   // the list keeps its own order
    const int small = Pos(family1);
    AddScene(QStringLiteral("A"), 3);
    AddScene(QStringLiteral("not in memory"), 2, false);
    AddScene(QStringLiteral("empty"), 0);
    AddScene(QStringLiteral("B"), 1);
    ASSERT_TRUE(Writer().ApplyScenes());

    // Scene A sends a header, triggers and three steps; B sends a header, triggers and one step.
    // The scene not marked for memory and the scene with no steps send nothing, so B is written as
    // scene 2.
    EXPECT_EQ(SubCodes(large), (Bytes{16, 32, 48, 64, 80, 96, 112, 112, 112, 80, 96, 112, 128}));
    EXPECT_EQ(SubCodes(small), (Bytes{16, 32, 80, 96, 112, 112, 112, 80, 96, 112, 128}));   // no maps, no pairs
    const auto w = Writes(large);
    // The configuration payload carries 16 channels as 0x10 and the number of scenes written,
    // which is 2.
    EXPECT_EQ(w[1]->payload[0], 0x10);
    EXPECT_EQ(w[1]->payload[1], 2);
    for (int i = 4; i <= 8; ++i)
        EXPECT_EQ(w[std::size_t(i)]->scene, 1) << i;
    EXPECT_EQ(w[6]->step, 0);
    EXPECT_EQ(w[7]->step, 1);
    EXPECT_EQ(w[8]->step, 2);
    // The last step of A goes out on port 1, the first memory universe.
    EXPECT_EQ(w[8]->port, 1);
    for (int i = 9; i <= 11; ++i)
        EXPECT_EQ(w[std::size_t(i)]->scene, 2) << i;
    EXPECT_EQ(Writes(small)[1]->payload[0], 0x20);   // 16 channels are index 2 of the family-1 table

    // Progress: the scene, then each step under it, and the splash closed.
    EXPECT_EQ(host.splash.first(), QStringLiteral("Writing Memory..."));
    EXPECT_TRUE(host.splash.contains(QStringLiteral("Writing Scene 'A' in Device #%1\n- Step #3").arg(large + 1)));
    EXPECT_TRUE(host.splash.contains(QStringLiteral("Writing Scene 'B' in Device #%1\n- Step #1").arg(small + 1)));
}

TEST_F(SaMemoryWriterTest, ShowWithoutMemoryScenesStillWritesTheConfiguration)
{
    AddInterface(2);
    AddScene(QStringLiteral("plain"), 2, false);
    ASSERT_TRUE(Writer().ApplyScenes());
    // Even with no memory scene, family 2 gets begin, configuration, both maps and the end. The
    // configuration carries 16 channels as 0x10 and zero scenes.
    EXPECT_EQ(SubCodes(0), (Bytes{16, 32, 48, 64, 128}));
    EXPECT_EQ(Memory(0).Bytes(0, 2), (Bytes{0x10, 0}));
}

TEST_F(SaMemoryWriterTest, ProgressTextCutsLongNames)
{
    // Names longer than ten characters are cut to ten followed by "..."; a name of exactly ten
    // stays whole.
    EXPECT_EQ(CSaMemoryWriter::ProgressText(QStringLiteral("ABCDEFGHIJK"), 3),
              QStringLiteral("Writing Scene 'ABCDEFGHIJ...' in Device #3"));
    EXPECT_EQ(CSaMemoryWriter::ProgressText(QStringLiteral("ABCDEFGHIJ"), 1),
              QStringLiteral("Writing Scene 'ABCDEFGHIJ' in Device #1"));
}

TEST_F(SaMemoryWriterTest, TriggerAndTimeEncodings)
{
    // Each case gives the trigger inputs, start date and times, and the expected first trigger
    // byte, start-date code, and fade and hold units.
    struct Case { const char* what; QString model; int button; int contact; QDate start; int fade; int hold;
                  quint8 byte0; quint16 startCode; quint16 fadeUnits; quint16 holdUnits; };
    for (const Case& c : {
             // Button 2 with contact 4 gives 0x35, but with the trigger model contact 20 gives 21.
             // A start before 2010 gives code 0, a 2026 start comes out as 0x070E with its year
             // bits wrapped to 0, and times over the 16-bit range stop at 64500 units.
             Case{"button and contact", QString(), 2, 4, QDate(2025, 12, 31), 1000, 1000, 0x35, 0xFB1E, 25, 25},
             Case{"trigger model", QStringLiteral("OVSA TRIG"), 2, 20, QDate(2009, 5, 1), 0, 0, 21, 0, 0, 0},
             Case{"none", QString(), -1, -1, QDate(2026, 8, 15), 3000000, 3000000, 0x00, 0x070E, 64500, 64500},
         }) {
        manager.ResetLink();
        // Each case uses a new scene and a new interface, and WriteSceneToMemory is called with
        // scene number 1.
        CScene* scene = AddScene(QStringLiteral("S"), 0);
        scene->m_sceneFade = c.fade;
        AddStep(scene, 0, c.hold, {});
        scene->m_schedule.m_button = c.button;
        scene->m_schedule.m_contact = c.contact;
        scene->m_schedule.m_scheduleEnabled = 1;
        scene->m_schedule.m_fromDate = c.start;
        CUsbDevice* device = AddInterface(2, 0, c.model);
        // Until manager.m_saConfig has a channel count, only the header and the triggers go out.
        ASSERT_TRUE(Writer().WriteSceneToMemory(device, scene, 1, QString())) << c.what;
        const int i = Pos(device);
        const auto w = Writes(i);
        ASSERT_EQ(w.size(), 2u) << c.what;   // no configuration: no step frame of 0 channels
        // The fade is big-endian in header bytes 1–2 and the start-date code in trigger bytes 4–5.
        EXPECT_EQ(w[0]->payload[1] << 8 | w[0]->payload[2], c.fadeUnits) << c.what;
        EXPECT_EQ(w[1]->payload[0], c.byte0) << c.what;
        EXPECT_EQ(w[1]->payload[4] << 8 | w[1]->payload[5], c.startCode) << c.what;
        // With 16 channels configured, the same call also writes the step, whose hold is in frame
        // bytes 2–3.
        manager.m_saConfig.m_channelCount1 = 16;
        ASSERT_TRUE(Writer().WriteSceneToMemory(device, scene, 1, QString())) << c.what;
        EXPECT_EQ(Writes(i).back()->payload[2] << 8 | Writes(i).back()->payload[3], c.holdUnits) << c.what;
        // Taken out of the project list before deletion, so the project keeps no pointer to the
        // deleted scene.
        show.project.m_scenes.removeOne(scene);
        delete scene;
    }
}

TEST_F(SaMemoryWriterTest, DatesAfter2025AreWarnedAboutBeforeTheyAreWritten)
{
    AddInterface(2);
    CScene* scene = AddScene(QStringLiteral("Late"), 1);
    scene->m_schedule.m_scheduleEnabled = 1;
    scene->m_schedule.m_fromDate = QDate(2026, 8, 15);
    ASSERT_TRUE(Writer().ApplyScenes());
    // The warning comes before the write and names the scene. The date is still written, with the
    // year bits wrapped as the interface will read them.
    ASSERT_EQ(host.warnings.size(), 1);
    EXPECT_TRUE(host.warnings[0].contains(QStringLiteral("Late")));
    // Sent as the interface will read it: year bits 0.
    EXPECT_EQ(Memory(0).U16At(Memory(0).SceneAt(1) + CSimulatedMemory::kTriggersInScene + 4), 0x070E);
}

TEST_F(SaMemoryWriterTest, StepsAreCappedByTheFamily)
{
    // A family-1 variant-1 interface takes at most 256 steps per scene.
    CUsbDevice* device = AddInterface(1, 1);
    AddScene(QStringLiteral("Long"), 300);
    ASSERT_TRUE(Writer().ApplyScenes());
    EXPECT_EQ(CountSubCode(0, 112), 256);
    const auto w = Writes(0);
    // The scene header carries the capped step count, 256, in bytes 6–7. The last step before the
    // end command is index 255.
    EXPECT_EQ(w[2]->payload[6] << 8 | w[2]->payload[7], 256);
    EXPECT_EQ(w[w.size() - 2]->step, 255);
    // Capping the steps leaves the interface's channel count as it was.
    EXPECT_EQ(device->m_saSettings->m_channelCount1, 16);
}

TEST_F(SaMemoryWriterTest, MemoryNeededAndTheRefusal)
{
    CUsbDevice* device = AddInterface(2);
    device->m_saSettings->m_channelCount1 = 512;
    AddScene(QStringLiteral("Ten"), 10);
    // 10 steps of 512 channels on family 2 need 9728 bytes.
    Writer().ComputeMemoryNeeded(device);
    EXPECT_EQ(device->m_saSettings->m_memoryNeeded, 9728u);

    // One byte short: the whole write is refused before anything is sent. The refusal gives one
    // warning and no splash, reads the capacity into the settings, and still enables the page
    // again.
    Memory(0).SetCapacity(9727);
    EXPECT_FALSE(Writer().ApplyScenes());
    EXPECT_EQ(device->m_saSettings->m_memoryCapacity, 9727u);
    EXPECT_EQ(host.warnings, QStringList{QStringLiteral("Warning: Not enough memory to write the entire show")});
    EXPECT_TRUE(Writes(0).empty());
    EXPECT_TRUE(host.splash.isEmpty());
    EXPECT_EQ(host.pageStates, (QList<bool>{false, true}));
    EXPECT_FALSE(Writer().IsBusy());

    // A capacity equal to the need is enough, and all ten steps are written.
    Memory(0).SetCapacity(9728);
    EXPECT_TRUE(Writer().ApplyScenes());
    EXPECT_EQ(CountSubCode(0, 112), 10);
}

TEST_F(SaMemoryWriterTest, AFailingInterfaceStopsTheWriteAndSaysWhatWasWritten)
{
    AddInterface(2);
    AddInterface(2);
    AddScene(QStringLiteral("A"), 2);
    AddScene(QStringLiteral("B"), 1);
    // The write that follows scene 1's header, which carries its triggers, fails on interface 0.
    FailWriteAfter(0, kMemorySceneHeader, 1);   // the triggers of the first scene
    EXPECT_FALSE(Writer().ApplyScenes());

    // After the failure the end command is still sent, and interface 1 gets nothing.
    EXPECT_EQ(SubCodes(0), (Bytes{16, 32, 48, 64, 80, 128}));
    EXPECT_TRUE(Writes(1).empty());
    ASSERT_FALSE(host.splash.isEmpty());
    EXPECT_EQ(host.splash.last(), QStringLiteral("!! Error while writing memory !!\n"
                                                 "Device #1: 0 of 2 scenes written, later interfaces not written"));
    // The error text stays up for a recorded 2000 ms pause, then the splash is closed once and the
    // page enabled again.
    EXPECT_NE(std::find(clock.m_sleeps.begin(), clock.m_sleeps.end(), 2000), clock.m_sleeps.end());
    EXPECT_EQ(host.closes, 1);
    EXPECT_EQ(host.pageStates.last(), true);
    EXPECT_FALSE(Writer().IsBusy());
}

TEST_F(SaMemoryWriterTest, AnInterfaceFallingSilentMidWriteIsReportedWithWhatItTook)
{
    AddInterface(2);
    AddInterface(2);
    AddScene(QStringLiteral("A"), 2);
    AddScene(QStringLiteral("B"), 1);
    // The second scene's header goes unanswered: the link gives the interface up.
    host.onSplash = [this](const QString& text) {
        if (text.endsWith(QStringLiteral("'A' in Device #1\n- Step #2")))
            Memory(0).m_faults.ignoreSubCode = kMemorySceneHeader;
    };
    EXPECT_FALSE(Writer().ApplyScenes());
    EXPECT_EQ(host.splash.last(), QStringLiteral("!! Error while writing memory !!\n"
                                                 "Device #1: 1 of 2 scenes written, later interfaces not written"));
    // A counts as written and is in memory; B never reached the interface.
    EXPECT_NE(Memory(0).SceneAt(1), 0u);
    EXPECT_EQ(Memory(0).SceneAt(2), 0u);
    EXPECT_TRUE(Writes(1).empty());
    EXPECT_FALSE(Writer().IsBusy());
}

TEST_F(SaMemoryWriterTest, ARefusedBeginSkipsThatInterfaceAndIsReported)
{
    AddInterface(2);
    AddInterface(2);
    AddScene(QStringLiteral("A"), 1);
    // Interface 0 ignores the begin command, so it gets nothing more. Interface 1 is still written
    // in full, and the one warning names only Device #1.
    Memory(0).m_faults.ignoreSubCode = kMemoryBegin;
    EXPECT_FALSE(Writer().ApplyScenes());
    EXPECT_EQ(SubCodes(0), (Bytes{16}));
    EXPECT_EQ(SubCodes(1), (Bytes{16, 32, 48, 64, 80, 96, 112, 128}));
    ASSERT_EQ(host.warnings.size(), 1);
    EXPECT_TRUE(host.warnings[0].contains(QStringLiteral("Device #1"))) << host.warnings[0].toStdString();
    EXPECT_FALSE(host.warnings[0].contains(QStringLiteral("Device #2")));
}

TEST_F(SaMemoryWriterTest, SlavesAreNumberedInListOrder)
{
    for (int i = 0; i < 3; ++i)
        AddInterface(2);
    for (int i = 0; i < 3; ++i)
        manager.Devices()[std::size_t(i)]->m_saSettings->m_mode = i < 2 ? 1 : 0;   // slave, slave, master
    ASSERT_TRUE(Writer().ApplyScenes());
    for (int i = 0; i < 3; ++i) {
        const Bytes config = Writes(i)[1]->payload;
        EXPECT_EQ(config[4], (Bytes{1, 2, 0})[std::size_t(i)]) << i;
        // Slaves also set 0x10 in configuration byte 3.
        EXPECT_EQ(config[3] & 0x10, i < 2 ? 0x10 : 0) << i;
    }
    // Each write counts afresh.
    ASSERT_TRUE(Writer().ApplyScenes());
    EXPECT_EQ(Writes(0).back()->memoryCode, 128);
    EXPECT_EQ(Writes(1)[Writes(1).size() - 4]->payload[4], 2);
}

TEST_F(SaMemoryWriterTest, ConfigurationFlagsFollowThePorts)
{
    // Flags in configuration byte 3. Io 1 with a second port gives 0x40 and io 2 gives 0x80. Merge
    // gives 0x08 only with io 2 on family 2, and summer time gives 0x20. Without a second port no
    // io or merge bit is set.
    struct Case { const char* what; quint32 family; bool secondPort; int io; bool merge; bool summer; quint8 flags; };
    for (const Case& c : {
             Case{"io sent with a second port", 2, true, 1, true, false, 0x40},
             Case{"merge with io 2 on family 2", 2, true, 2, true, true, 0x80 | 0x08 | 0x20},
             Case{"no merge on family 1", 1, true, 2, true, false, 0x80},
             Case{"no io without a second port", 2, false, 2, true, false, 0x00},
         }) {
        CUsbDevice* device = AddInterface(c.family, 1);
        device->m_hasSecondPort = c.secondPort;
        device->m_saSettings->m_ioConfig = c.io;
        device->m_saSettings->m_mergeInOut = c.merge;
        device->m_saSettings->m_summerTime = c.summer;
        ASSERT_TRUE(Writer().WriteGlobalConfig(device)) << c.what;
        EXPECT_EQ(Writes(Pos(device)).back()->payload[3], c.flags) << c.what;
    }
}

TEST_F(SaMemoryWriterTest, ScenesBeyondTheCapacityAreLeftOutAndNotNamed)
{
    // Variant 2 of family 1 holds 64 scenes, so of 66 scenes the last two are left out.
    CUsbDevice* device = AddInterface(1, 2);   // 64 scenes of 256 steps
    device->m_saSettings->m_channelCount1 = 8;
    for (int i = 0; i < 66; ++i)
        AddScene(QStringLiteral("S%1").arg(i), 1);
    QList<CScene*>& scenes = show.project.m_scenes;
    scenes[0]->m_jumpTarget = scenes[65];      // cut off
    scenes[1]->m_jumpTarget = scenes[63];      // the last one kept
    // A start scene or jump target that was left out is written as 0, not as its number. A jump to
    // scene 64, the last one kept, stays 64.
    manager.m_saConfig.m_startScene = 66;
    ASSERT_TRUE(Writer().ApplyScenes());

    EXPECT_EQ(CountSubCode(0, 80), 64);
    const auto w = Writes(0);
    // On family 1 the writes run begin, configuration, then header, triggers and one step for each
    // scene. The first two scene headers are therefore writes 2 and 5, and jump targets sit in
    // header byte 4.
    EXPECT_EQ(w[1]->payload[1], 64);            // number of scenes
    EXPECT_EQ(w[1]->payload[2], 0);             // start scene cut off
    EXPECT_EQ(w[2]->payload[4], 0);             // jump to scene 66
    EXPECT_EQ(w[5]->payload[4], 64);            // jump to scene 64
    EXPECT_EQ(w[w.size() - 4]->scene, 64);
}

TEST_F(SaMemoryWriterTest, ChannelCountsAreHeldToTheTable)
{
    CUsbDevice* device = AddInterface(2);
    // 600 channels are held to 512, the table's last value at index 13 (0xD0). A step frame is
    // then 4 time bytes plus 512 levels, and the memory accepts it.
    device->m_saSettings->m_channelCount1 = 600;
    AddScene(QStringLiteral("A"), 1);
    ASSERT_TRUE(Writer().ApplyScenes());
    EXPECT_EQ(Memory(0).Bytes(0, 1), (Bytes{0xD0}));   // 512 at index 13
    EXPECT_EQ(Writes(0)[6]->payload.size(), 516u);
    EXPECT_EQ(Memory(0).m_refused, 0);
}

TEST_F(SaMemoryWriterTest, UniversesOutsideTheProjectGiveNoSteps)
{
    // Universe numbers below zero or beyond the project's universes give no step frames: only the
    // header and the triggers are sent.
    for (int universe : {-1, 4, 99}) {
        CUsbDevice* device = AddInterface(2);
        device->m_saSettings->m_universe1 = universe;
        CScene* scene = AddScene(QStringLiteral("A"), 2);
        manager.m_saConfig.m_channelCount1 = 16;
        ASSERT_TRUE(Writer().WriteSceneToMemory(device, scene, 1, QString())) << universe;
        EXPECT_EQ(SubCodes(Pos(device)), (Bytes{80, 96})) << universe;
    }
}

TEST_F(SaMemoryWriterTest, SecondMemoryUniverseCarriesItsOwnLevels)
{
    CUsbDevice* device = AddInterface(2);
    device->m_hasSecondPort = true;
    device->m_saSettings->m_ioConfig = 1;
    device->m_saSettings->m_universe2 = 1;
    device->m_saSettings->m_channelCount2 = 16;
    // Patched on project universe 1 at offset 2, which the device maps to its second memory
    // universe.
    CFixture* onSecond = show.Patch(profile, 1, 2, 3);
    CScene* scene = AddScene(QStringLiteral("Two"), 0);
    CStep* step = AddStep(scene, 0, 0, QByteArray("\x09\x09\x09\x09\x09\x09", 6));
    auto* record = new CStepFixture(onSecond, scene, false, false);
    record->m_levels = QByteArray("\x11\x12\x13\x14\x15\x16", 6);
    step->m_fixtures.append(record);
    ASSERT_TRUE(Writer().ApplyScenes());

    // 0x11 is index 1 (16 channels) for both universes.
    EXPECT_EQ(Memory(0).Bytes(0, 1), (Bytes{0x11}));
    const quint32 u2 = Memory(0).StepAt(1, 0, 2);
    ASSERT_NE(u2, 0u);
    // StepAt returns the start of the frame, so after the four time bytes this fixture's levels
    // begin at byte 6. Port 1 still carries the first fixture's 9s.
    EXPECT_EQ(Memory(0).Bytes(u2, 12), (Bytes{0, 0, 0, 0, 0, 0, 0x11, 0x12, 0x13, 0x14, 0x15, 0x16}));
    EXPECT_EQ(Memory(0).Bytes(Memory(0).StepAt(1, 0, 1) + 4, 2), (Bytes{9, 9}));
}

TEST_F(SaMemoryWriterTest, RoundChannelCountOffersTheFirstFittingValue)
{
    QList<TestChannel> channels;
    for (int i = 0; i < 20; ++i)
        channels.append(ChannelType::Dimmer);
    CProfile* wide = show.AddProfile(channels);
    // On universe 2, channels 80 to 99 are used.
    show.Patch(wide, 2, 80, 9);   // uses up to 100
    struct Case { quint32 family; quint8 variant; quint32 channels; int universe; int count; };
    for (const Case& c : {
             // The result is the first table value that covers the universe's highest used
             // channel. Universe 2 reaches channel 100 and gets 128 on family 2 and 112 on family
             // 1. Universe 0 reaches 14 and gets 16, and an empty or absent universe gives 0.
             Case{2, 0, 512, 2, 128}, Case{2, 0, 512, 0, 16}, Case{2, 0, 512, 3, 0}, Case{2, 0, 512, -1, 0},
             Case{2, 0, 24, 2, 32}, Case{1, 2, 512, 2, 112}, Case{1, 1, 512, 2, 112}, Case{1, 1, 16, 0, 16},
         }) {
        CUsbDevice device(kUsbDeviceUsb);
        device.m_family = c.family;
        device.m_memoryVariant = c.variant;
        device.m_channelCount = c.channels;
        device.EnableMemory();
        EXPECT_EQ(Writer().RoundChannelCount(&device, c.universe), c.count)
            << c.family << "/" << int(c.variant) << " " << c.channels << " u" << c.universe;
    }
}

TEST_F(SaMemoryWriterTest, DefaultSceneListIndexMinusOneChangesNothing)
{
    AddScene(QStringLiteral("A"), 1);
    CScene* b = AddScene(QStringLiteral("B"), 1);
    // Index 2 sets the start scene to 2 and the project's default to B. -1 changes neither; 0 sets
    // the start scene to 0 and clears the default.
    Writer().SetDefaultSceneIndex(2, false);
    EXPECT_EQ(manager.m_saConfig.m_startScene, 2);
    EXPECT_EQ(show.project.m_defaultStartScene, b);
    Writer().SetDefaultSceneIndex(-1, true);
    EXPECT_EQ(manager.m_saConfig.m_startScene, 2);
    EXPECT_EQ(show.project.m_defaultStartScene, b);
    Writer().SetDefaultSceneIndex(0, false);
    EXPECT_EQ(manager.m_saConfig.m_startScene, 0);
    EXPECT_EQ(show.project.m_defaultStartScene, nullptr);
}

// ---------------------------------------------------------------- clock

TEST_F(SaMemoryWriterTest, ClockIsSentInStandardTimeAndReadBackInSummerTime)
{
    CUsbDevice* device = AddInterface(2);
    SaDeviceSettings& s = *device->m_saSettings;
    // With summer time the clock is sent an hour earlier. 10:30 goes out as 9:30, and 0:20 on 1
    // July as 23:20 on Tuesday 30 June, with the date bytes changing to match. In winter the time
    // goes out as it is.
    s.m_summerTime = true;
    struct Case { QDate date; QTime time; Bytes sent; };
    for (const Case& c : {
             Case{QDate(2020, 7, 1), QTime(0, 20), Bytes{0xA5, 0x1D, 0x02, 23, 20}},   // Tuesday 30 June
             Case{QDate(2020, 7, 1), QTime(10, 30), Bytes{0xA6, 0x00, 0x04, 9, 30}},
             Case{QDate(2020, 12, 1), QTime(10, 30), Bytes{0xAB, 0x00, 0x02, 10, 30}},   // winter: as it is
         }) {
        s.m_clockDate = c.date;
        s.m_clockTime = c.time;
        Writer().ApplyDateTime();
        EXPECT_EQ(Bytes(Memory(0).m_clock.begin(), Memory(0).m_clock.end()), c.sent) << c.time.toString().toStdString();
        // The held date is overwritten before the read, so matching values show that the read
        // restored the hour from the interface.
        s.m_clockDate = QDate(2011, 1, 1);
        ASSERT_TRUE(Writer().ReadClockFromDevice(device));
        EXPECT_EQ(s.m_clockDate, c.date);
        EXPECT_EQ(s.m_clockTime, c.time);
    }
    EXPECT_TRUE(host.warnings.isEmpty());
}

TEST_F(SaMemoryWriterTest, ClockBefore2010OrOnFamily1IsNotSent)
{
    CUsbDevice* family1 = AddInterface(1, 1);
    CUsbDevice* device = AddInterface(2);
    device->m_saSettings->m_clockDate = QDate(2009, 12, 31);
    // A date before 2010 is not sent. A family-1 interface is neither written nor read.
    EXPECT_FALSE(Writer().WriteClockToDevice(device));
    family1->m_saSettings->m_clockDate = QDate(2020, 1, 1);
    EXPECT_FALSE(Writer().WriteClockToDevice(family1));
    Writer().ApplyDateTime();
    EXPECT_EQ(CountSubCode(0, kMemoryClockWrite), 0);
    EXPECT_EQ(CountSubCode(1, kMemoryClockWrite), 0);
    EXPECT_FALSE(Writer().ReadClockFromDevice(family1));
}

TEST_F(SaMemoryWriterTest, CurrentTimeGoesToEveryFamily2Interface)
{
    CUsbDevice* a = AddInterface(2);
    CUsbDevice* b = AddInterface(2);
    CUsbDevice* old = AddInterface(1, 1);
    const QDate oldDate = old->m_saSettings->m_clockDate;
    host.now = QDateTime(QDate(2021, 3, 3), QTime(14, 7, 30));
    // The host's time goes to every family-2 interface and into its settings, seconds included.
    // The call returns that time, and the family-1 interface keeps its old date.
    EXPECT_EQ(Writer().ApplyCurrentDateTime(), host.now);
    for (const CUsbDevice* device : {a, b})
        EXPECT_EQ(Bytes(Memory(Pos(device)).m_clock.begin(), Memory(Pos(device)).m_clock.end()),
                  (Bytes{0xB2, 0x02, 0x04, 14, 7}));
    EXPECT_EQ(a->m_saSettings->m_clockTime, QTime(14, 7, 30));
    EXPECT_EQ(b->m_saSettings->m_clockDate, QDate(2021, 3, 3));
    EXPECT_EQ(old->m_saSettings->m_clockDate, oldDate);
    EXPECT_TRUE(host.warnings.isEmpty());

    // From 2026 the interface's year wraps: warned, then sent as it will read it.
    host.now = QDateTime(QDate(2026, 12, 12), QTime(9, 0));
    Writer().ApplyCurrentDateTime();
    ASSERT_EQ(host.warnings.size(), 1);
    EXPECT_TRUE(host.warnings[0].contains(QStringLiteral("2026-12-12 reads as 2010-12-12")));
    // The year is kept in the top four bits as years since 2010, so 2026 wraps to 0.
    EXPECT_EQ(Memory(Pos(a)).m_clock[0] >> 4, 0);
}

TEST_F(SaMemoryWriterTest, SummerTimeOptionMovesTheHeldClock)
{
    CUsbDevice* device = AddInterface(2);
    SaDeviceSettings& s = *device->m_saSettings;
    s.m_clockDate = QDate(2022, 8, 15);
    s.m_clockTime = QTime(23, 30);
    // Turning summer time on moves the held clock an hour forward, across midnight here: 23:30 on
    // the 15th becomes 0:30 on the 16th. Turning it off moves it back.
    Writer().SetSummerTime(device, true);
    EXPECT_TRUE(s.m_summerTime);
    EXPECT_EQ(s.m_clockDate, QDate(2022, 8, 16));
    EXPECT_EQ(s.m_clockTime, QTime(0, 30));
    Writer().SetSummerTime(device, false);
    EXPECT_EQ(s.m_clockDate, QDate(2022, 8, 15));
    EXPECT_EQ(s.m_clockTime, QTime(23, 30));
}

// ---------------------------------------------------------------- Wi-Fi

class SaMemoryWriterWifiTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        manager.SetClock(&clock);
        // The simulated Wi-Fi interface listens on a port the system picks, and the manager is
        // pointed at that port.
        ASSERT_TRUE(peer.Listen(QHostAddress(QStringLiteral("127.0.0.2")), 0));
        manager.SetWifiPorts(0, peer.Port());
        ASSERT_TRUE(manager.OpenWifiSocket(QStringLiteral("127.0.0.1"), true));
        // Registers the listener's address as a found, running device so ConnectWifiDevice(0) can
        // connect to it.
        manager.m_foundAddresses.append(QStringLiteral("127.0.0.2"));
        manager.m_foundRunning.push_back(true);
        device = manager.ConnectWifiDevice(0);
        ASSERT_NE(device, nullptr);
        device->m_family = 2;
        device->EnableMemory();
        device->m_saSettings->m_universe1 = 0;
        device->m_saSettings->m_channelCount1 = 16;
        peer.m_simulator.m_commands.clear();
    }

    CFakeLinkClock clock;
    CSimulatorUdpPeer peer{&clock};   // outlives the manager's release
    CDeviceManager manager;
    TestShow show;
    RecordingWriterHost host;
    CUsbDevice* device = nullptr;
};

TEST_F(SaMemoryWriterWifiTest, WifiInterfacesGetTheTypeMapAndNamedScenes)
{
    CProfile* profile = show.AddProfile({ChannelType::Dimmer, ChannelType::Red, ChannelType::Cyan,
                                         ChannelType::White, TestChannel(ChannelType::Tilt, 5, false),
                                         TestChannel(ChannelType::Tilt, 4, true), ChannelType::ColorDimmer});
    show.Patch(profile, 0, 0, 1);
    // Fixtures on other universes are left out of the type map.
    show.Patch(profile, 1, 0, 2);   // not on the first universe: not in the map
    // 31 ASCII bytes, then a 2-byte character that would straddle byte 32.
    const QString name = QString(31, QLatin1Char('n')) + QStringLiteral("\u00e9toile");
    CScene* scene = show.project.NewScene(0, name);
    scene->m_memory = 1;
    scene->m_steps.append(new CStep(scene, false));

    CSaMemoryWriter writer(manager, show.project, host);
    ASSERT_TRUE(writer.ApplyScenes());
    Bytes codes;
    const SimulatedCommand* header = nullptr;
    for (const SimulatedCommand& c : peer.m_simulator.m_commands)
        if (c.command == kCommandMemory && c.direction == kDirectionWrite) {
            codes.push_back(c.memoryCode);
            if (c.memoryCode == kMemorySceneHeader)
                header = &c;
        }
    // Wi-Fi interfaces get the type map (50) in place of the bit map (48).
    EXPECT_EQ(codes, (Bytes{16, 32, 50, 64, 80, 96, 112, 128}));
    ASSERT_NE(header, nullptr);
    // The header is 11 bytes plus a 32-byte name. The name is cut before the 2-byte character that
    // would straddle byte 32, and the remainder is zero.
    ASSERT_EQ(header->payload.size(), 43u);
    EXPECT_EQ(Bytes(header->payload.begin() + 11, header->payload.begin() + 43),
              Cat({Bytes(31, 'n'), Bytes{0}}));
    EXPECT_EQ(peer.m_simulator.m_memory.Bytes(CSimulatedMemory::kTypeMapAt, 8), (Bytes{1, 2, 5, 8, 0, 0, 1, 0}));
    // The pause between steps over Wi-Fi is recorded on the fake clock.
    EXPECT_NE(std::find(clock.m_sleeps.begin(), clock.m_sleeps.end(), CDeviceManager::kWifiStepPauseMs),
              clock.m_sleeps.end());
}

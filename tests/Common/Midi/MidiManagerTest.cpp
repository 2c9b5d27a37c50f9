/*
 * These tests check CMidiManager through a fake library. The fixture hands the manager a
 * CFakeBackend, and both share one FakeMidi, so each test can script ports, refusals and errors
 * and then count the inputs left alive. CFakeInput registers its port in FakeMidi's open map, and
 * FakeMidi::Deliver calls the stored callback the way the library's input thread would. CRecorder
 * logs each emitted signal with its arguments and thread, so tests compare decoded messages and
 * check that they reach the GUI thread. A last test runs the real RtMidi back end.
 */
#include "MidiManager.h"
#include "TestWaits.h"

#include <QCoreApplication>
#include <QFile>
#include <QTest>
#include <QThread>
#include <gtest/gtest.h>

#include <map>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;

// Exactly sized heap copy: AddressSanitizer catches any read past its end.
std::unique_ptr<unsigned char[]> ExactCopy(const Bytes& bytes)
{
    // An empty message yields a null pointer, and the callback then receives null with size 0.
    std::unique_ptr<unsigned char[]> copy(bytes.empty() ? nullptr : new unsigned char[bytes.size()]);
    std::copy(bytes.begin(), bytes.end(), copy.get());
    return copy;
}

// What the fake library knows: its ports, which of them refuse, and the
// inputs alive. Shared by the test and the back end the manager owns.
struct FakeMidi
{
    // The index in this list is the port number, and its size is what GetPortCount reports.
    QStringList ports;
    std::set<unsigned int> refusingPorts;
    // noDevice makes CreateInput return null without any error text, unlike createError.
    bool noDevice = false;
    QString createError;    // raised by every input creation
    QString closeError;     // raised by every port close
    int unnamedPort = -1;   // asking for its name raises an error
    // CFakeInput's constructor increments this count and its destructor decrements it. Tests read
    // it to see whether the manager destroyed the inputs it no longer uses.
    int liveInputs = 0;

    std::mutex mutex;   // the library's own: delivery against callback and close
    struct Open { MidiCallback callback = nullptr; void* userData = nullptr; };
    // OpenPort adds an entry with no callback, SetCallback fills it in, and CancelCallback empties
    // it again without removing it.
    std::map<unsigned int, Open> open;

    // Feeds one message into a port, as the library's input thread does.
    void Deliver(unsigned int port, const Bytes& bytes)
    {
        // The lock is held while the callback runs. A CancelCallback or close on another thread
        // therefore waits until any delivery in progress has returned.
        std::lock_guard<std::mutex> lock(mutex);
        const auto it = open.find(port);
        // Messages sent to a closed port, or to one with no callback, are dropped.
        if (it != open.end() && it->second.callback)
            it->second.callback(0.0, ExactCopy(bytes).get(), bytes.size(), it->second.userData);
    }
};

class CFakeInput final : public CMidiInput
{
public:
    explicit CFakeInput(std::shared_ptr<FakeMidi> midi) : m_midi(std::move(midi)) { ++m_midi->liveInputs; }
    ~CFakeInput() override
    {
        // An input destroyed without ClosePort still leaves the open map.
        Disconnect();
        --m_midi->liveInputs;
    }

    bool GetPortCount(unsigned int& count, QString&) override
    {
        count = static_cast<unsigned int>(m_midi->ports.size());
        return true;
    }
    bool GetPortName(unsigned int port, QString& name, QString& error) override
    {
        if (int(port) == m_midi->unnamedPort) {
            error = "no such port";
            return false;
        }
        // QStringList::value returns an empty string for an index out of range.
        name = m_midi->ports.value(static_cast<int>(port));
        return true;
    }
    void IgnoreTypes(bool sysex, bool timing, bool sensing) override
    {
        EXPECT_TRUE(sysex && timing && sensing);
    }
    bool OpenPort(unsigned int port, const QString& portName, QString& error) override
    {
        EXPECT_EQ(portName, "RtMidi Input");
        // On refusal m_port stays -1, so IsPortOpen reports false.
        if (m_midi->refusingPorts.count(port) || port >= unsigned(m_midi->ports.size())) {
            error = "port busy";
            return false;
        }
        std::lock_guard<std::mutex> lock(m_midi->mutex);
        m_midi->open[port] = {};
        m_port = static_cast<int>(port);
        return true;
    }
    bool IsPortOpen() const override { return m_port >= 0; }
    void SetCallback(MidiCallback callback, void* userData) override
    {
        std::lock_guard<std::mutex> lock(m_midi->mutex);
        // The entry is keyed by the port OpenPort stored, so this call must follow a successful
        // OpenPort.
        m_midi->open[static_cast<unsigned int>(m_port)] = {callback, userData};
    }
    void CancelCallback() override
    {
        std::lock_guard<std::mutex> lock(m_midi->mutex);
        m_midi->open[static_cast<unsigned int>(m_port)] = {};
    }
    bool ClosePort(QString& error) override
    {
        // Disconnect runs before the error is reported, so even a failing close removes the port
        // and resets m_port.
        Disconnect();
        error = m_midi->closeError;
        return error.isEmpty();
    }

private:
    void Disconnect()
    {
        std::lock_guard<std::mutex> lock(m_midi->mutex);
        // A second Disconnect, such as the destructor's after ClosePort, finds m_port at -1 and
        // does nothing.
        if (m_port >= 0)
            m_midi->open.erase(static_cast<unsigned int>(m_port));
        m_port = -1;
    }

    std::shared_ptr<FakeMidi> m_midi;
    int m_port = -1;
};

class CFakeBackend final : public CMidiBackend
{
public:
    explicit CFakeBackend(std::shared_ptr<FakeMidi> midi) : m_midi(std::move(midi)) {}
    std::unique_ptr<CMidiInput> CreateInput(const QString& clientName, unsigned int queueSize,
                                            QString& error) override
    {
        EXPECT_EQ(clientName, "RtMidi Input Client");
        EXPECT_EQ(queueSize, 100u);
        if (m_midi->noDevice)
            return nullptr;
        if (!m_midi->createError.isEmpty()) {
            error = m_midi->createError;
            return nullptr;
        }
        return std::make_unique<CFakeInput>(m_midi);
    }

private:
    std::shared_ptr<FakeMidi> m_midi;
};

// One received signal: its name, its arguments and the thread it ran on.
struct Received
{
    std::string signal;
    std::vector<int> args;
    QThread* thread = nullptr;
    // The thread is left out of the comparison so that expected tables can omit it; tests check it
    // separately.
    bool operator==(const Received& o) const { return signal == o.signal && args == o.args; }
};

// gtest uses this operator to print a Received in failure messages.
std::ostream& operator<<(std::ostream& os, const Received& r)
{
    os << r.signal << "(";
    for (size_t i = 0; i < r.args.size(); ++i)
        os << (i ? ", " : "") << r.args[i];
    return os << ")";
}

// Listens to the seven signals the way the main window does: automatic
// connections to an object of the GUI thread.
class CRecorder : public QObject
{
public:
    explicit CRecorder(CMidiManager& midi)
    {
        Listen(midi, &CMidiManager::noteOn, "noteOn");
        Listen(midi, &CMidiManager::noteOff, "noteOff");
        Listen(midi, &CMidiManager::polyKeyPress, "polyKeyPress");
        Listen(midi, &CMidiManager::controlChange, "controlChange");
        Listen(midi, &CMidiManager::programChange, "programChange");
        Listen(midi, &CMidiManager::channelKeyPress, "channelKeyPress");
        Listen(midi, &CMidiManager::pitchWheel, "pitchWheel");
    }
    std::vector<Received> received;

private:
    template <typename... Args>
    void Listen(CMidiManager& midi, void (CMidiManager::*signal)(Args...), const char* name)
    {
        // Connecting with this as context and no connection type makes the connection automatic. A
        // signal emitted on another thread is therefore queued to the recorder's thread, while one
        // emitted on the same thread runs at once.
        connect(&midi, signal, this, [this, name](Args... args) {
            // Each signal argument is converted to int in order, and the thread it ran on is
            // recorded.
            received.push_back({name, {int(args)...}, QThread::currentThread()});
        });
    }
};

class MidiManagerTest : public ::testing::Test
{
protected:
    MidiManagerTest() : midi(std::make_shared<FakeMidi>())
    {
        midi->ports = QStringList{"Keys", "Pads", "Faders"};
    }

    std::unique_ptr<CMidiManager> MakeManager()
    {
        auto manager = std::make_unique<CMidiManager>(std::make_unique<CFakeBackend>(midi));
        // Errors are appended to boxes as "title: text" instead of being shown.
        manager->SetErrorBox([this](const QString& title, const QString& text) {
            boxes.append(title + ": " + text);
        });
        return manager;
    }

    // Feeds messages from a thread of their own, then lets the queued
    // signals reach the GUI thread.
    void DeliverFromWorker(const std::vector<std::pair<unsigned int, Bytes>>& messages,
                           CRecorder& recorder, size_t expected)
    {
        std::thread worker([&] {
            for (const auto& m : messages)
                midi->Deliver(m.first, m.second);
        });
        // After join every Deliver call has returned. Signals from another thread are then queued
        // events that only the GUI thread's event loop dispatches, which qWaitFor runs.
        worker.join();
        EXPECT_TRUE(QTest::qWaitFor([&] { return recorder.received.size() >= expected; }, kEventWaitMs));
        // Queued signals beyond the expected count are still dispatched here, so a surplus would
        // show in the comparison.
        QCoreApplication::processEvents();
    }

    std::shared_ptr<FakeMidi> midi;
    QStringList boxes;
};

TEST_F(MidiManagerTest, DecodesEachMessageKindAndDropsShortOrSystemMessages)
{
    struct Case { Bytes bytes; std::vector<Received> expected; };
    // The channel is the low nibble of the status byte, so 0x92 gives channel 2. For the second
    // pitch wheel, 0x7F * 128 + 0x7F is 0x3FFF, whose low 8 bits are 0xFF. A first byte with its
    // high bit clear, like 0x40, is a data byte and yields nothing.
    const Case cases[] = {
        {{0x92, 60, 100}, {{"noteOn", {2, 60, 100}}}},
        {{0x92, 60, 0}, {{"noteOff", {2, 60, 0}}}},          // velocity 0 releases the note
        {{0x80, 64, 64}, {{"noteOff", {0, 64, 64}}}},        // release velocity kept
        {{0xA5, 10, 20}, {{"polyKeyPress", {5, 10, 20}}}},
        {{0xBF, 7, 127}, {{"controlChange", {15, 7, 127}}}},
        {{0xC3, 12}, {{"programChange", {3, 12}}}},
        {{0xD1, 99}, {{"channelKeyPress", {1, 99}}}},
        {{0xE0, 0x10, 0x41}, {{"pitchWheel", {0, 0x90}}}},   // 0x41 * 128 + 0x10, low 8 bits
        {{0xEA, 0x7F, 0x7F}, {{"pitchWheel", {10, 0xFF}}}},
        {{0xC3, 12, 99}, {{"programChange", {3, 12}}}},      // longer than needed: extra byte ignored
        {{0xF8}, {}},                                       // timing clock
        {{0xFE}, {}},                                       // active sensing
        {{0xF0, 0x7E, 0x7F, 0xF7}, {}},                     // system exclusive
        {{0x40, 1, 2}, {}},                                 // data byte without status
        {{}, {}},                                           // empty
        {{0x92, 60}, {}},                                   // note message of two bytes
        {{0x80}, {}},
        {{0xB0, 7}, {}},
        {{0xE0, 0x10}, {}},
        {{0xC3}, {}},
        {{0xD1}, {}},
    };
    // The manager is never started, and decoding is driven by calling the static callback directly
    // with the manager as its user data.
    CMidiManager manager(std::make_unique<CFakeBackend>(midi));
    for (const Case& c : cases) {
        // A fresh recorder per case keeps each comparison to that case's signals. Emission happens
        // on this thread, so the signals arrive before the check.
        CRecorder recorder(manager);
        CMidiManager::MidiInputCallback(0.0, ExactCopy(c.bytes).get(), c.bytes.size(), &manager);
        EXPECT_EQ(recorder.received, c.expected)
            << c.bytes.size() << " bytes, status " << (c.bytes.empty() ? -1 : c.bytes[0]);
    }
}

TEST_F(MidiManagerTest, MessagesFromTheInputThreadArriveOnTheGuiThread)
{
    auto manager = MakeManager();
    manager->Start();
    CRecorder recorder(*manager);

    // The two-byte note message on port 2 is dropped, hence three expected signals. The port
    // number never appears in the arguments: port 1's message reports channel 2 from its status
    // byte.
    DeliverFromWorker({{1, {0x92, 60, 0}}, {0, {0xE0, 0x10, 0x41}}, {2, {0x92, 61}}, {2, {0xB4, 1, 2}}},
                      recorder, 3);

    const std::vector<Received> expected = {
        {"noteOff", {2, 60, 0}}, {"pitchWheel", {0, 0x90}}, {"controlChange", {4, 1, 2}}};
    EXPECT_EQ(recorder.received, expected);
    for (const Received& r : recorder.received)
        EXPECT_EQ(r.thread, QCoreApplication::instance()->thread()) << r;
}

TEST_F(MidiManagerTest, StartListsAndOpensEveryPort)
{
    auto manager = MakeManager();
    manager->Start();

    EXPECT_TRUE(manager->IsStarted());
    ASSERT_EQ(manager->GetPortCount(), 3);
    EXPECT_EQ(manager->GetPortName(0), "Keys");
    EXPECT_EQ(manager->GetPortName(2), "Faders");
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(manager->IsPortOpen(i)) << i;
    EXPECT_EQ(midi->liveInputs, 3);   // the probe is gone
    // Indices -1 and 3 lie outside the three ports and give an empty name and a closed port.
    for (int i : {-1, 3}) {
        EXPECT_EQ(manager->GetPortName(i), QString()) << i;
        EXPECT_FALSE(manager->IsPortOpen(i)) << i;
    }
    EXPECT_TRUE(boxes.isEmpty());
}

TEST_F(MidiManagerTest, PortThatWillNotOpenStaysClosedAndTheOthersWork)
{
    midi->refusingPorts = {1};
    auto manager = MakeManager();
    manager->Start();

    EXPECT_TRUE(manager->IsStarted());
    EXPECT_TRUE(manager->IsPortOpen(0));
    EXPECT_FALSE(manager->IsPortOpen(1));
    EXPECT_TRUE(manager->IsPortOpen(2));
    // A port that failed to open still keeps its name in the list.
    EXPECT_EQ(manager->GetPortName(1), "Pads");
    // The refused input is destroyed, so only the two open ports hold inputs.
    EXPECT_EQ(midi->liveInputs, 2);
    EXPECT_TRUE(boxes.isEmpty());   // the options page reports it, not the manager
}

TEST_F(MidiManagerTest, NoInputDeviceOrNoPortLeavesItNotStartedUntilARetryFindsOne)
{
    // Two ways of finding nothing are tried: no device although ports exist, and a device with an
    // empty port list. Neither raises a box.
    for (bool noDevice : {true, false}) {
        midi->noDevice = noDevice;
        midi->ports = noDevice ? QStringList{"Keys"} : QStringList{};
        auto manager = MakeManager();
        manager->Start();
        EXPECT_FALSE(manager->IsStarted()) << noDevice;
        EXPECT_EQ(manager->GetPortCount(), 0) << noDevice;
        EXPECT_EQ(midi->liveInputs, 0) << noDevice;
        EXPECT_TRUE(boxes.isEmpty()) << noDevice;

        // A device is plugged in; the options page starts again.
        midi->noDevice = false;
        midi->ports = QStringList{"Keys", "Pads"};
        // Start may be called again after a start that found nothing.
        manager->Start();
        EXPECT_TRUE(manager->IsStarted()) << noDevice;
        EXPECT_TRUE(manager->IsPortOpen(0) && manager->IsPortOpen(1)) << noDevice;
    }
}

TEST_F(MidiManagerTest, LibraryErrorDuringStartIsShownAndLeavesNothingOpen)
{
    {
        midi->createError = "sequencer gone";
        auto manager = MakeManager();
        manager->Start();
        EXPECT_FALSE(manager->IsStarted());
        EXPECT_EQ(manager->GetPortCount(), 0);
        EXPECT_EQ(boxes, QStringList{"Error. Aborting: sequencer gone"});
    }
    {
        // Port 0 is already open when port 1 fails.
        midi->createError.clear();
        // Port 0 opens, and then naming port 1 fails. The whole start is undone, so port 0's input
        // is destroyed as well.
        midi->unnamedPort = 1;
        boxes.clear();
        auto manager = MakeManager();
        manager->Start();
        EXPECT_FALSE(manager->IsStarted());
        EXPECT_EQ(manager->GetPortCount(), 0);
        EXPECT_EQ(midi->liveInputs, 0);
        EXPECT_EQ(boxes, QStringList{"Error. Aborting: no such port"});
    }
}

TEST_F(MidiManagerTest, ClosingAPortStopsItsMessagesUntilReopenedOrRestarted)
{
    auto manager = MakeManager();
    CRecorder recorder(*manager);
    // Closing a port before Start has no effect and does not fail.
    manager->SetPortOpen(0, false);   // not started: nothing happens
    manager->Start();

    manager->SetPortOpen(0, false);
    EXPECT_FALSE(manager->IsPortOpen(0));
    // Closing port 0 destroys its input.
    EXPECT_EQ(midi->liveInputs, 2);
    // Only port 1's message gets through.
    DeliverFromWorker({{0, {0x90, 1, 1}}, {1, {0x90, 2, 2}}}, recorder, 1);
    EXPECT_EQ(recorder.received, (std::vector<Received>{{"noteOn", {0, 2, 2}}}));

    // No rescan while started: the closed port stays closed.
    manager->OpenPort(1);
    EXPECT_FALSE(manager->IsPortOpen(0));

    manager->SetPortOpen(0, true);
    EXPECT_TRUE(manager->IsPortOpen(0));
    manager->SetPortOpen(0, false);
    // Start on a started manager closes everything and opens every port again.
    manager->Start();   // a restart opens every port again
    EXPECT_TRUE(manager->IsPortOpen(0));
    EXPECT_EQ(midi->liveInputs, 3);

    recorder.received.clear();
    DeliverFromWorker({{0, {0x90, 3, 3}}}, recorder, 1);
    EXPECT_EQ(recorder.received, (std::vector<Received>{{"noteOn", {0, 3, 3}}}));
}

TEST_F(MidiManagerTest, FailedCloseStillFreesEveryPortSoARestartNumbersThemRight)
{
    midi->closeError = "close failed";
    auto manager = MakeManager();
    // The second Start closes all three ports while every close reports an error. The counts below
    // show that no input leaked and that the ports are numbered 0 to 2 again.
    manager->Start();
    manager->Start();

    EXPECT_EQ(midi->liveInputs, 3);
    ASSERT_EQ(manager->GetPortCount(), 3);
    EXPECT_EQ(manager->GetPortName(2), "Faders");
    // Release frees every input even though the closes fail, and it shows no box.
    manager->Release();
    EXPECT_EQ(midi->liveInputs, 0);
    EXPECT_FALSE(manager->IsStarted());
    EXPECT_TRUE(boxes.isEmpty());
}

TEST(MidiManagerRtMidiTest, MachineWithoutSequencerHasNoPortsAndNoMessage)
{
    QStringList boxes;
    {
        // The default constructor uses the real RtMidi back end. Where the ALSA sequencer device
        // is missing, start must find no ports, stay not started and stay silent, also on the
        // second Start.
        CMidiManager manager;
        manager.SetErrorBox([&](const QString& title, const QString& text) { boxes.append(title + text); });
        manager.Start();
        EXPECT_EQ(manager.IsStarted(), manager.GetPortCount() > 0);
        if (!QFile::exists("/dev/snd/seq")) {
            EXPECT_FALSE(manager.IsStarted());
            EXPECT_EQ(manager.GetPortCount(), 0);
        }
        manager.Start();   // the options page retries
    }
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join('\n').toStdString();
}

} // namespace

// The interface side of the 25 ms tick while an input read waits for an
// interface that does not answer: the tick must cost no more than its
// outputs, wait for nothing and allocate nothing. One interface per case, its
// port B an output and its port A an input whose read never comes back
// (/1), or off (/0, the output alone, to compare with): over USB (a chip that
// takes every write and has nothing to read) and over Wi-Fi (a loopback
// socket that never answers; the toolkit's datagram send allocates on its
// own). Reported: time and allocations per tick.
#include "DeviceManager.h"
#include "DeviceOutputTick.h"
#include "FtdiBackend.h"

#include "AllocationCounter.h"

#include <QCoreApplication>
#include <QUdpSocket>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

// Link time that moves only when the link pauses or polls: the opening's
// waits pass at once, and during the ticks it stands still, so a waiting read
// neither resends nor runs out.
class CStillClock : public CLinkClock
{
public:
    qint64 NowMs() override { return m_now; }
    void SleepMs(int ms) override { m_now += ms; }
    void BusyWait() override { ++m_now; }
    void ProcessEvents() override { QCoreApplication::processEvents(); }

private:
    qint64 m_now = 0;
};

// A USB chip that answers the opening (identify, firmware version) with an
// empty reply, and after that takes every write and never answers.
class CQuietChip : public CFtdiBackend
{
public:
    CQuietChip()
    {
        CDeviceLink link;
        link.BuildCommandFrame(0, kOffsetPort, kCommandDevice, 0);
        link.EncryptCommand(CDeviceLink::kUsbKey);
        link.AppendSum();
        m_reply.assign(link.m_command.Data(), link.m_command.Data() + link.CommandLength());
    }

    FT_STATUS Open(int, FT_HANDLE* handle) override { *handle = this; return FT_OK; }
    FT_STATUS OpenBySerial(const char*, FT_HANDLE* handle) override { *handle = this; return FT_OK; }
    FT_STATUS Close(FT_HANDLE) override { return FT_OK; }
    FT_STATUS Read(FT_HANDLE, void* buffer, std::uint32_t count, std::uint32_t* read) override
    {
        const std::uint32_t n = std::min<std::uint32_t>(count, std::uint32_t(m_queued));
        std::memcpy(buffer, m_reply.data() + (m_reply.size() - m_queued), n);
        m_queued -= n;
        *read = n;
        return FT_OK;
    }
    FT_STATUS Write(FT_HANDLE, const void* buffer, std::uint32_t count, std::uint32_t* written) override
    {
        benchmark::DoNotOptimize(buffer);
        if (m_answering)
            m_queued = m_reply.size();
        *written = count;
        return FT_OK;
    }
    FT_STATUS Purge(FT_HANDLE, std::uint32_t) override { return FT_OK; }
    FT_STATUS SetTimeouts(FT_HANDLE, std::uint32_t, std::uint32_t) override { return FT_OK; }
    FT_STATUS GetQueueStatus(FT_HANDLE, std::uint32_t* queued) override
    {
        *queued = std::uint32_t(m_queued);
        return FT_OK;
    }
    FT_STATUS SetUsbParameters(FT_HANDLE, std::uint32_t, std::uint32_t) override { return FT_OK; }
    FT_STATUS DeviceCount(std::uint32_t* count) override { *count = 1; return FT_OK; }
    FT_STATUS CreateDeviceInfoList(std::uint32_t* count) override { *count = 1; return FT_OK; }
    FT_STATUS GetDeviceInfoDetail(std::uint32_t, FtdiDeviceDetail*) override { return FT_OK; }
    FT_STATUS Reload(std::uint16_t, std::uint16_t) override { return FT_OK; }

    bool m_answering = true;

private:
    std::vector<quint8> m_reply;
    std::size_t m_queued = 0;
};

QCoreApplication& Application()
{
    static int argc = 1;
    static char name[] = "TickExchangeBench";
    static char* argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    return app;
}

// Port A reads universe 0 and never hears back, or is off; port B sends universe 1.
void SetPorts(CUsbDevice* record, bool input)
{
    record->m_hasSecondPort = true;
    record->m_portAMode = input ? kPortInput : kPortOff;
    record->m_universeA = 0;
    record->m_portBMode = kPortOutput;
    record->m_universeB = 1;
}

void RunTicks(benchmark::State& state, CDeviceManager& manager, CUsbDevice* record)
{
    UniverseBuffers output(2);
    UniverseBuffers input(2);
    output[1].fill(0x42);
    DeviceTickState tickState;
    tickState.liveBoardOpen = true;
    tickState.universeCount = 2;
    CDeviceOutputTick tick(manager);
    const bool reading = record->m_portAMode == kPortInput;
    const auto waiting = [record] { return record->m_tickExchange.m_state == DeviceTickExchange::kWaiting; };
    tick.Run(output, input, tickState, nullptr);   // asks the read; grows the walk's list once
    if (waiting() != reading) {
        state.SkipWithError("the read is not waiting");
        return;
    }
    const long long before = AllocationCount();
    for (auto _ : state)
        tick.Run(output, input, tickState, nullptr);
    const long long allocations = AllocationCount() - before;
    if (!AllocationsAreCounted())
        state.SkipWithError("allocations are not being counted");
    if (waiting() != reading)
        state.SkipWithError("the read stopped waiting");
    state.counters["ticks/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["allocations/tick"] = double(allocations) / double(state.iterations());
}

void BM_TickWhileAUsbInputWaits(benchmark::State& state)
{
    CQuietChip chip;
    CFtdiBackend* previous = SetFtdiBackend(&chip);
    {
        CStillClock clock;
        CDeviceManager manager;
        manager.SetClock(&clock);
        CUsbDevice* record = manager.ConnectUsbDevice(0, 0, 0x9321);
        chip.m_answering = false;
        if (!record) {
            state.SkipWithError("the chip did not open");
        } else {
            SetPorts(record, state.range(0) != 0);
            RunTicks(state, manager, record);
        }
    }
    SetFtdiBackend(previous);
}
BENCHMARK(BM_TickWhileAUsbInputWaits)->Arg(0)->Arg(1);

void BM_TickWhileAWifiInputWaits(benchmark::State& state)
{
    Application();
    // The interface answers its opening, then falls silent.
    QUdpSocket interface;
    if (!interface.bind(QHostAddress(QStringLiteral("127.0.0.1")), 0)) {
        state.SkipWithError("no loopback socket");
        return;
    }
    CStillClock clock;
    CDeviceManager manager;
    manager.SetClock(&clock);
    manager.SetWifiPorts(0, interface.localPort());
    if (!manager.OpenWifiSocket(QStringLiteral("127.0.0.1"), true)) {
        state.SkipWithError("no Wi-Fi socket");
        return;
    }
    bool answering = true;
    QObject::connect(&interface, &QUdpSocket::readyRead, [&] {
        while (interface.hasPendingDatagrams()) {
            QHostAddress sender;
            quint16 port = 0;
            QByteArray frame(int(interface.pendingDatagramSize()), '\0');
            interface.readDatagram(frame.data(), frame.size(), &sender, &port);
            if (!answering)
                continue;
            CDeviceLink link;
            link.BuildCommandFrame(0, kOffsetPort, kCommandDevice, 0);
            link.EncryptCommand(CDeviceLink::kWifiKey);
            link.AppendSum();
            interface.writeDatagram(reinterpret_cast<const char*>(link.m_command.Data()), link.CommandLength(), sender,
                                    port);
        }
    });
    manager.m_foundAddresses.append(QStringLiteral("127.0.0.1"));
    manager.m_foundRunning.push_back(true);
    CUsbDevice* record = manager.ConnectWifiDevice(0);
    answering = false;
    if (!record) {
        state.SkipWithError("the interface did not open");
        return;
    }
    SetPorts(record, state.range(0) != 0);
    RunTicks(state, manager, record);
    QCoreApplication::processEvents();   // what reached the silent interface is taken and dropped
}
BENCHMARK(BM_TickWhileAWifiInputWaits)->Arg(0)->Arg(1);

} // namespace

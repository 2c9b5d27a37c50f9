// Art-Net output on the 25 ms tick: one universe sent as an ArtDmx packet to a
// node port, and a whole tick of 64 universes, queued and sent in one batch
// or one by one. The nodes are loopback addresses that nobody listens on, so
// only the sending side is measured. Reported: packets per second, system
// calls and allocations per packet or tick (none: packets are built in
// buffers made once and leave through the socket's own descriptor).
#include "ArtNetManager.h"

#include "AllocationCounter.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>

#include <array>
#include <vector>

namespace {

// The fields of an ArtPollReply the manager reads: one output port on universe 0.
QByteArray OnePortReply()
{
    QByteArray bytes(239, '\0');
    bytes.replace(0, 8, QByteArray("Art-Net\0", 8));
    bytes[8] = 0x00;   // OpPollReply, low byte first
    bytes[9] = 0x21;
    bytes[173] = 1;    // NumPortsLo
    return bytes;
}

void BM_ArtDmxOneUniverseToOneNodePort(benchmark::State& state)
{
    CArtNetManager manager;
    manager.SetPort(16454);   // clear of a real Art-Net port on this machine
    if (!manager.OpenSocket(QStringLiteral("127.0.0.1"), true)) {
        state.SkipWithError("cannot bind to 127.0.0.1");
        return;
    }
    manager.analysePacket(OnePortReply(), QStringLiteral("127.0.0.2"));
    if (manager.GetNodeCount() != 1) {
        state.SkipWithError("the node was not listed");
        return;
    }
    std::array<quint8, 512> levels{};
    for (int i = 0; i < 512; ++i)
        levels[i] = quint8(i);

    manager.SendArtDmx(0, 0, levels.data());   // the socket's first send sets up its engine
    const long long before = AllocationCount();
    for (auto _ : state)
        manager.SendArtDmx(0, 0, levels.data());
    const long long allocations = AllocationCount() - before;
    if (!AllocationsAreCounted())
        state.SkipWithError("allocations are not being counted");
    state.counters["packets/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["allocations/packet"] = double(allocations) / double(state.iterations());
}
BENCHMARK(BM_ArtDmxOneUniverseToOneNodePort);

// A poll reply of a four-port node on Sub-Net `subNet`: universes subNet * 16 + 0..3.
QByteArray FourPortReply(int subNet)
{
    QByteArray bytes = OnePortReply();
    bytes[19] = char(subNet);   // SubSwitch
    bytes[173] = 4;             // NumPortsLo
    for (int port = 0; port < 4; ++port)
        bytes[190 + port] = char(port);   // SwOut
    return bytes;
}

// One output tick of the 64-universe show: 16 four-port nodes on loopback
// (127.0.0.2 to .17, Sub-Nets 0 to 3), every port sent its universe, the
// way the main window walks them. Batched: queued, then flushed once per
// tick; one by one: each packet sent alone. Reported per tick: time,
// system calls and allocations.
void BM_ArtDmx64UniversesOneTick(benchmark::State& state, bool batched)
{
    constexpr int kNodes = 16;
    CArtNetManager manager;
    manager.SetPort(16454);
    if (!manager.OpenSocket(QStringLiteral("127.0.0.1"), true)) {
        state.SkipWithError("cannot bind to 127.0.0.1");
        return;
    }
    for (int n = 0; n < kNodes; ++n)
        manager.analysePacket(FourPortReply(n / 4), QStringLiteral("127.0.0.%1").arg(n + 2));
    if (manager.GetNodeCount() != kNodes) {
        state.SkipWithError("the nodes were not listed");
        return;
    }
    std::vector<std::array<quint8, 512>> universes(64);
    for (int u = 0; u < 64; ++u)
        for (int i = 0; i < 512; ++i)
            universes[size_t(u)][size_t(i)] = quint8(i + u);

    auto tick = [&] {
        for (int n = 0; n < kNodes; ++n)
            for (int p = 0; p < 4; ++p) {
                const quint8* levels = universes[size_t(n * 4 + p)].data();
                if (batched)
                    manager.QueueArtDmx(n, p, levels);
                else
                    manager.SendArtDmx(n, p, levels);
            }
        if (batched)
            manager.FlushArtDmx();
    };
    tick();   // the socket's first send sets up its engine
    const long long calls = manager.DmxSendCalls();
    const long long before = AllocationCount();
    for (auto _ : state)
        tick();
    const long long allocations = AllocationCount() - before;
    state.counters["syscalls/tick"] = double(manager.DmxSendCalls() - calls) / double(state.iterations());
    state.counters["allocations/tick"] = double(allocations) / double(state.iterations());
}
BENCHMARK_CAPTURE(BM_ArtDmx64UniversesOneTick, batched, true)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_ArtDmx64UniversesOneTick, one_by_one, false)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

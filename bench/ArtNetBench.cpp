// Art-Net output on the 25 ms tick: one universe sent as an ArtDmx packet to a
// node port, through the packet the manager builds once. The node is a
// loopback address that nobody listens on, so only the sending side is
// measured. Packets per second and allocations per packet are reported:
// building the packet allocates nothing; the two allocations per packet seen
// here are made inside QUdpSocket::writeDatagram (its packet header).
#include "ArtNetManager.h"

#include "AllocationCounter.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>

#include <array>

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

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

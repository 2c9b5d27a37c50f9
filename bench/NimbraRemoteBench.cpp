// Nimbra Remote's link on loopback against Orvane's remote-control server:
// from the register request to the pages rebuilt for a show of 255 scenes and
// 255 programs (target under 100 ms), the reassembly of a full state in
// pieces for growing shows (linear in its size), and a slider dragged many
// times between two ticks (one datagram per 25 ms tick).
#include "BenchApplication.h"
#include "ChunkAssembler.h"
#include "JSONNode.h"
#include "Nimbra.h"
#include "ProcMemory.h"
#include "RemoteContent.h"
#include "RemotePieces.h"
#include "RemoteProtocol.h"
#include "RemoteSeams.h"
#include "SceneList.h"
#include "SceneListWnd.h"
#include "SpServer.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTimer>
#include <QUdpSocket>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

quint16 FreePort()
{
    QUdpSocket probe;
    probe.bind(QHostAddress(QStringLiteral("127.0.0.1")), 0);
    return probe.localPort();
}

void FillShow(CSpServer& server, int items)
{
    server.m_sceneList.clear();
    server.m_programList.clear();
    for (int i = 1; i <= items; ++i) {
        RemoteItemState entry;
        entry.name = QStringLiteral("Sc\u00e8ne num\u00e9ro %1").arg(i);
        entry.id = i;
        server.m_sceneList.push_back(entry);
        entry.name = QStringLiteral("Program %1").arg(i);
        server.m_programList.push_back(entry);
    }
}

// The server and a remote aimed at it, the remote's tick run by hand.
struct Pair
{
    Pair(int items)
    {
        BenchApplication();
        const quint16 clientPort = FreePort();
        server.SetPorts(0, clientPort);
        server.StartServer(QStringLiteral("127.0.0.1"), true);
        FillShow(server, items);
        QObject::connect(&server, &CSpServer::spserverinit,
                         [this](const QString& address) { server.SendFullState(address); });
        nimbra::RemoteSeams& seams = nimbra::Seams();
        seams.settingsFolder = folder.path();
        seams.firstDestination = QStringLiteral("127.0.0.1");
        seams.serverRemotePort = server.BoundPort();
        seams.serverLocalPort = clientPort;
        seams.fallbackLocalPort = FreePort();
        seams.fallbackRemotePort = FreePort();
        remote = std::make_unique<nimbra::Nimbra>();
        remote->findChild<QTimer*>()->stop();
    }
    ~Pair()
    {
        remote.reset();
        nimbra::ResetSeams();
    }
    bool Register()
    {
        remote->OnRefresh();
        remote->OnTimer();
        QElapsedTimer wait;
        wait.start();
        while (!remote->FullStateReceived() && wait.elapsed() < 2000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        return remote->FullStateReceived();
    }

    QTemporaryDir folder;
    CSpServer server;
    std::unique_ptr<nimbra::Nimbra> remote;
};

void BM_RegisterToPagesRebuilt(benchmark::State& state)
{
    Pair pair(int(state.range(0)));
    for (auto _ : state) {
        if (!pair.Register()) {
            state.SkipWithError("no full state");
            break;
        }
    }
    state.counters["scenes"] = double(pair.remote->SceneStates().size());
    state.counters["programs"] = double(pair.remote->ProgramStates().size());
}
BENCHMARK(BM_RegisterToPagesRebuilt)->Arg(255)->Unit(benchmark::kMillisecond)->UseRealTime();

// The full state's pieces as the server cuts them, gathered and read.
void BM_ReassembleFullState(benchmark::State& state)
{
    CSpServer server;
    FillShow(server, int(state.range(0)));
    RemoteFullState show;
    show.scenes = server.m_sceneList;
    const QList<QByteArray> pieces = WriteFullState(show);
    size_t bytes = 0;
    for (const QByteArray& p : pieces)
        bytes += size_t(p.size());
    CChunkAssembler assembler;
    for (auto _ : state) {
        for (const QByteArray& p : pieces)
            assembler.Append(p.constData(), p.size() - kRemoteChunkMarkerSize);
        JSONNode root = ParseRemoteDatagram(assembler.Text().constData(), assembler.Text().size());
        root.preparse();
        benchmark::DoNotOptimize(root.childCount());
        assembler.Clear();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes));
    state.SetComplexityN(int64_t(bytes));
}
BENCHMARK(BM_ReassembleFullState)->RangeMultiplier(4)->Range(16, 4096)->Complexity(benchmark::oN);

// The largest full state a peer can make the remote gather (the reassembly
// bound, 4 MB), of the smallest entries, so as many as fit: the pieces
// gathered, read and the pages rebuilt, with the window's memory growth
// (peak resident over resident before) and the time the window is busy.
void BM_RemoteMaxFullState(benchmark::State& state)
{
    BenchApplication();
    QTemporaryDir folder;
    nimbra::RemoteSeams& seams = nimbra::Seams();
    seams.settingsFolder = folder.path();
    seams.firstDestination = QStringLiteral("127.0.0.1");
    seams.serverLocalPort = FreePort();
    seams.serverRemotePort = FreePort();
    seams.fallbackLocalPort = FreePort();
    seams.fallbackRemotePort = FreePort();
    auto remote = std::make_unique<nimbra::Nimbra>();
    remote->findChild<QTimer*>()->stop();
    remote->show();
    QByteArray text = "{\"typ\":7,\"content\":{\"scn\":{\"typ\":8,\"content\":[";
    const QByteArray tail = "]},\"prg\":{\"typ\":9,\"content\":[]}}}";
    int entries = 0;
    while (text.size() + 64 + tail.size() < kRemoteMaxReassembly) {
        text += (entries ? "," : "") + QByteArray("{\"n\":\"S") + QByteArray::number(entries) + "\",\"id\":"
                + QByteArray::number(entries + 1) + ",\"l\":0,\"s\":false}";
        ++entries;
    }
    text += tail;
    const QList<QByteArray> pieces = CutRemoteChunks(text);
    QCoreApplication::processEvents();
    const double before = ProcMiB("VmRSS");
    ResetPeak();
    for (auto _ : state) {
        for (const QByteArray& piece : pieces)
            remote->HandlePacket(piece, QStringLiteral("127.0.0.1"));
        QCoreApplication::processEvents();   // the pages repaint
    }
    state.counters["entries_sent"] = entries;
    state.counters["entries_listed"] = remote->ScenesPage()->List()->Count();
    state.counters["text_MiB"] = double(text.size()) / (1024.0 * 1024.0);
    state.counters["rss_growth_MiB"] = ProcMiB("VmHWM") - before;
    remote.reset();
    nimbra::ResetSeams();
}
BENCHMARK(BM_RemoteMaxFullState)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// A hundred drag steps between ticks leave one datagram per tick.
void BM_SliderDragDatagramsPerTick(benchmark::State& state)
{
    Pair pair(4);
    pair.Register();
    // Time stands still: no keep-alive and no link loss between the ticks.
    nimbra::Seams().nowMs = [] { return qint64(0); };
    pair.remote->OnRefresh();
    pair.remote->OnTimer();
    nimbra::Nimbra& remote = *pair.remote;
    // The commands go to a counting socket in place of the server.
    pair.server.Stop();
    QUdpSocket serverPort;
    serverPort.bind(QHostAddress(QStringLiteral("127.0.0.1")), nimbra::Seams().serverRemotePort);
    int64_t ticks = 0;
    int64_t datagrams = 0;
    for (auto _ : state) {
        for (int step = 0; step < 100; ++step)
            remote.OnDimmerValueChanged(step * 2);
        remote.OnTimer();
        ++ticks;
        while (serverPort.hasPendingDatagrams()) {
            char buffer[2048];
            serverPort.readDatagram(buffer, sizeof buffer);
            ++datagrams;
        }
    }
    state.counters["datagrams_per_tick"] = ticks ? double(datagrams) / double(ticks) : 0.0;
}
BENCHMARK(BM_SliderDragDatagramsPerTick)->Unit(benchmark::kMicrosecond);

} // namespace

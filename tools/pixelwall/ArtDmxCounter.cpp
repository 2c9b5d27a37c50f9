// Sixteen four-port Art-Net nodes on 127.0.0.2 to 127.0.0.17 (Sub-Nets 0 to
// 3, universes 0 to 63) that count the ArtDmx packets each universe receives.
// Each node announces itself to the controller on 127.0.0.1 every second and
// answers polls. After the seconds given (default 30) it prints the rate of
// every universe, counted from the first packet on. Loopback only.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <QUdpSocket>

#include <algorithm>
#include <array>
#include <cstring>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

// Runs sixteen loopback Art-Net nodes that answer polls and count ArtDmx packets for each
// universe, then prints per-universe rates. Each node's socket gets a readyRead handler: polls are
// answered with Reply, and ArtDmx packets raise one counter in the shared counts array. A
// one-second timer resends every node's Reply to the controller as an announcement. A single-shot
// timer at the end turns the counts into rates over the time since the first ArtDmx, then quits.
constexpr quint16 kPort = 6454;
constexpr int kNodes = 16;
constexpr int kUniverses = 64;

// Node 5 gets Sub-Net 1 and SwOut 4 to 7, which makes its Port-Addresses 16 + 4 to 7, universes 20
// to 23; the sixteen nodes together cover 0 to 63 once each.
QByteArray Reply(int node)
{
    QByteArray bytes(239, '\0');
    bytes.replace(0, 8, QByteArray("Art-Net\0", 8));
    bytes[8] = 0x00;   // OpPollReply, low byte first
    bytes[9] = 0x21;
    bytes[19] = char(node / 4);   // Sub-Net switch
    bytes.replace(44, 9, QByteArray("Wall node"));
    bytes[173] = 4;               // NumPorts low
    for (int port = 0; port < 4; ++port)
        bytes[190 + port] = char((node % 4) * 4 + port);   // SwOut
    return bytes;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // A non-numeric argument parses as 0, so the report fires at once.
    const int seconds = argc > 1 ? QString::fromUtf8(argv[1]).toInt() : 30;
    std::array<long long, kUniverses> counts{};
    QElapsedTimer clock;
    std::vector<std::unique_ptr<QUdpSocket>> nodes;
    const QHostAddress controller(QStringLiteral("127.0.0.1"));
    for (int n = 0; n < kNodes; ++n) {
        auto socket = std::make_unique<QUdpSocket>();
        if (!socket->bind(QHostAddress(QStringLiteral("127.0.0.%1").arg(n + 2)), kPort)) {
            std::fprintf(stderr, "cannot bind node %d\n", n);
            return 1;
        }
        QUdpSocket* s = socket.get();
        QObject::connect(s, &QUdpSocket::readyRead, [s, n, &counts, &clock, &controller] {
            std::array<char, 1500> buffer;
            while (s->hasPendingDatagrams()) {
                QHostAddress sender;
                quint16 port = 0;
                const qint64 size = s->readDatagram(buffer.data(), buffer.size(), &sender, &port);
                // Eighteen bytes is the ArtDmx header up to its universe field; a failed read
                // returns -1 and is dropped here as well.
                if (size < 18 || std::memcmp(buffer.data(), "Art-Net\0", 8) != 0)
                    continue;
                const int op = quint8(buffer[8]) | (quint8(buffer[9]) << 8);
                if (op == 0x2000) {
                    s->writeDatagram(Reply(n), sender, port);
                } else if (op == 0x5000) {
                    // The Port-Address is sent low byte first; packets for universes above 63 are
                    // ignored.
                    const int universe = quint8(buffer[14]) | (quint8(buffer[15]) << 8);
                    // The clock starts at the first ArtDmx from any node, so startup time does not
                    // lower the rates.
                    if (!clock.isValid())
                        clock.start();
                    if (universe >= 0 && universe < kUniverses)
                        ++counts[size_t(universe)];
                }
            }
            (void)controller;
        });
        nodes.push_back(std::move(socket));
    }
    auto announce = [&] {
        for (int n = 0; n < kNodes; ++n)
            nodes[size_t(n)]->writeDatagram(Reply(n), controller, kPort);
    };
    announce();
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, announce);
    timer.start(1000);
    QTimer::singleShot(seconds * 1000, &app, [&] {
        const double elapsed = clock.isValid() ? double(clock.elapsed()) / 1000.0 : 0.0;
        if (elapsed <= 0) {
            std::printf("no ArtDmx received\n");
        } else {
            // A universe that received nothing makes the minimum 0, and it still counts in the
            // mean over all 64.
            double low = 1e9, high = 0, sum = 0;
            for (long long c : counts) {
                const double hz = double(c) / elapsed;
                low = std::min(low, hz);
                high = std::max(high, hz);
                sum += hz;
            }
            std::printf("ArtDmx over %.1f s: per universe min %.2f Hz, mean %.2f Hz, max %.2f Hz\n", elapsed, low,
                        sum / kUniverses, high);
        }
        QCoreApplication::quit();
    });
    return app.exec();
}

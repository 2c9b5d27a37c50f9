// A loopback peer for the remote's link and a fixture that aims the remote
// at it: ports from the system, a clock the test moves, a folder of its own
// for "Nimbra.ini", recorded warnings. Everything stays on 127.0.0.0/8.
#pragma once

#include "ChannelsGrid.h"
#include "JSONNode.h"
#include "Nimbra.h"
#include "RemoteContent.h"
#include "RemoteSeams.h"

#include "LoopbackPort.h"
#include "TestWaits.h"

#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUdpSocket>
#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>

namespace remotetest {


struct Datagram
{
    QByteArray data;
    quint16 fromPort = 0;
    int typ = 0;
    JSONNode content;
};

inline int TypeOf(const QByteArray& data, JSONNode* content = nullptr)
{
    const JSONNode root = JSONNode::parse(std::string(data.constData(), size_t(data.size())));
    const JSONNode* typ = root.find("typ");
    if (content) {
        const JSONNode* c = root.find("content");
        *content = c ? *c : JSONNode();
    }
    return typ ? typ->toInt() : 0;
}

// The peer side on loopback: what the remote sent, in order.
class LoopbackPeer
{
public:
    // A shared port is the remotes' port of a server: one remote per address.
    explicit LoopbackPeer(quint16 port = 0, const char* address = "127.0.0.1",
                          QAbstractSocket::BindMode mode = QAbstractSocket::DefaultForPlatform)
    {
        m_bound = m_socket.bind(QHostAddress(QLatin1String(address)), port, mode);
    }
    bool Bound() const { return m_bound; }
    quint16 Port() const { return m_socket.localPort(); }

    // Collects what has arrived until a datagram of typ is among it.
    bool WaitFor(int typ, int ms = kEventWaitMs)
    {
        return QTest::qWaitFor([&] { Drain(); return Count(typ) > 0; }, ms);
    }
    void Drain()
    {
        while (m_socket.hasPendingDatagrams()) {
            Datagram d;
            d.data.resize(int(qMax<qint64>(m_socket.pendingDatagramSize(), 0)));
            QHostAddress from;
            m_socket.readDatagram(d.data.data(), d.data.size(), &from, &d.fromPort);
            d.typ = TypeOf(d.data, &d.content);
            m_received.push_back(d);
            ++m_arrived;
        }
    }
    // Every datagram drained so far, whether Received() was cleared or not.
    int Arrived() const { return m_arrived; }
    int Count(int typ) const
    {
        int n = 0;
        for (const Datagram& d : m_received)
            n += d.typ == typ;
        return n;
    }
    const Datagram* Last(int typ) const
    {
        for (auto it = m_received.rbegin(); it != m_received.rend(); ++it) {
            if (it->typ == typ)
                return &*it;
        }
        return nullptr;
    }
    std::vector<Datagram>& Received() { return m_received; }
    void Send(const QByteArray& data, quint16 port)
    {
        m_socket.writeDatagram(data, QHostAddress(QStringLiteral("127.0.0.1")), port);
    }

private:
    QUdpSocket m_socket;
    bool m_bound = false;
    std::vector<Datagram> m_received;
    int m_arrived = 0;
};

// Aims a remote window at a loopback peer on ports of its own.
class LinkFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_folder.isValid());
        nimbra::RemoteSeams& seams = nimbra::Seams();
        seams.settingsFolder = m_folder.path();
        seams.firstDestination = QStringLiteral("127.0.0.1");
        seams.nowMs = [this] { return m_now; };
        seams.localAddresses = [] { return QList<QHostAddress>{QHostAddress(QStringLiteral("127.0.0.1"))}; };
        seams.warn = [this](QWidget*, const QString& title, const QString& text) {
            m_warnings << title + QStringLiteral(": ") + text;
        };
        seams.openUrl = [this](const QUrl& url) { m_urls << url; };
    }
    void TearDown() override
    {
        m_remote.reset();
        nimbra::ResetSeams();
    }

    // Ports from the system so parallel tests never share one; clientPort,
    // when given, is the one a server sends the remotes' datagrams to.
    void UseOwnPorts(quint16 serverPort, quint16 clientPort = 0)
    {
        nimbra::RemoteSeams& seams = nimbra::Seams();
        seams.serverRemotePort = serverPort;
        seams.serverLocalPort = clientPort ? clientPort : FreeLoopbackPort();
        seams.fallbackLocalPort = FreeLoopbackPort();
        seams.fallbackRemotePort = FreeLoopbackPort();
    }
    // The real seams, as a user's remote has them (clock, boxes, addresses),
    // aimed at a server on 127.0.0.1, with the settings file in folder.
    void AimAtServer(quint16 serverPort, quint16 clientPort, const QString& folder)
    {
        nimbra::ResetSeams();
        nimbra::Seams().settingsFolder = folder;
        nimbra::Seams().firstDestination = QStringLiteral("127.0.0.1");
        UseOwnPorts(serverPort, clientPort);
    }

    void WriteSettings(const QByteArray& text)
    {
        QFile file(m_folder.filePath(QStringLiteral("Nimbra.ini")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }

    // manualTicks: the test runs the link's ticks itself.
    nimbra::Nimbra& Start(bool manualTicks = true)
    {
        m_remote = std::make_unique<nimbra::Nimbra>();
        // Counted as they leave, so that a test waits for exactly what went.
        if (QUdpSocket* socket = m_remote->findChild<QUdpSocket*>())
            QObject::connect(socket, &QUdpSocket::bytesWritten, [this] { ++m_sent; });
        if (manualTicks) {
            if (QTimer* timer = m_remote->findChild<QTimer*>())
                timer->stop();
        }
        m_remote->show();
        return *m_remote;
    }
    quint16 ClientPort() const { return m_remote->LocalPort(); }
    // The socket the remote reads its peer's datagrams from.
    QUdpSocket* LinkSocket() const
    {
        for (QUdpSocket* socket : m_remote->findChildren<QUdpSocket*>())
            if (socket->localPort() == m_remote->LocalPort())
                return socket;
        return nullptr;
    }

    // Waits until everything the remotes of this test sent has reached these
    // peers, all of it aimed at them: what they lack then was never sent.
    bool AllSentArrived(std::initializer_list<LoopbackPeer*> peers)
    {
        return QTest::qWaitFor(
            [&] {
                int arrived = 0;
                for (LoopbackPeer* peer : peers) {
                    peer->Drain();
                    arrived += peer->Arrived();
                }
                return arrived >= m_sent;
            },
            kEventWaitMs);
    }

    // The peer reports a level on a channel no test looks at, and this waits
    // until the remote shows it: the remote reads the peer's datagrams in the
    // order they were sent, so it has then read all that went before.
    bool ReadUpTo(LoopbackPeer& peer)
    {
        constexpr int kUniverse = nimbra::ChannelsGrid::kUniverses - 1;
        constexpr int kChannel = nimbra::ChannelsGrid::kChannels - 1;
        const int level = m_marks++ % 255 + 1;
        peer.Send(WriteChannelMessage(RemoteChannelState{kChannel, kUniverse, level, true}), m_remote->LocalPort());
        return QTest::qWaitFor([&] { return m_remote->ChannelsPage()->Level(kUniverse, kChannel) == level; },
                               kEventWaitMs);
    }

    // The warnings shown, once one has shown and a second has had its turn.
    QStringList ShownWarnings()
    {
        EXPECT_TRUE(QTest::qWaitFor([&] { return !m_warnings.isEmpty(); }, kEventWaitMs));
        QTest::qWait(kQuietWaitMs);
        return m_warnings;
    }

    QTemporaryDir m_folder;
    qint64 m_now = 1000;
    int m_sent = 0;    // datagrams the remotes sent
    int m_marks = 0;   // ReadUpTo's reports
    QStringList m_warnings;
    QList<QUrl> m_urls;
    std::unique_ptr<nimbra::Nimbra> m_remote;
};

} // namespace remotetest

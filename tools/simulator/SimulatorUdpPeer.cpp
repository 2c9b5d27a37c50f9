/*
 * Puts an interface simulator behind a loopback UDP socket. Drain reads each pending datagram from
 * a loopback sender, records the sender, counts and stores the bytes, and passes them to the
 * simulator. The simulator's transmit callback and SendRaw both write back to that last sender.
 * Drain runs on readyRead and, when a clock is given, from the clock's idle handler, which the
 * destructor removes. Listen has to bind before anything can arrive.
 */
#include "SimulatorUdpPeer.h"
#include "FakeLinkClock.h"

#include <QNetworkDatagram>

CSimulatorUdpPeer::CSimulatorUdpPeer(CFakeLinkClock* clock, QObject* parent)
    : QObject(parent), m_simulator(1 /* Wi-Fi key */, clock), m_clock(clock)
{
    m_simulator.SetTransmit([this](const quint8* bytes, int count) {
        // Until a loopback datagram has arrived there is no sender, so replies are dropped.
        if (!m_lastSender.isNull())
            m_socket.writeDatagram(reinterpret_cast<const char*>(bytes), count, m_lastSender, m_lastSenderPort);
    });
    connect(&m_socket, &QUdpSocket::readyRead, this, &CSimulatorUdpPeer::Drain);
    if (m_clock)
        m_idleHandler = m_clock->AddIdleHandler([this] { Drain(); });
}

CSimulatorUdpPeer::~CSimulatorUdpPeer()
{
    if (m_clock)
        m_clock->RemoveIdleHandler(m_idleHandler);
}

bool CSimulatorUdpPeer::Listen(const QHostAddress& address, quint16 port)
{
    // The address is checked first, so a non-loopback address never reaches bind.
    if (!address.isLoopback() || !m_socket.bind(address, port))
        return false;
    // Search replies give the address the interface is reached at.
    if (m_simulator.m_network.m_address.isEmpty())
        m_simulator.m_network.m_address = address.toString();
    return true;
}

void CSimulatorUdpPeer::SendRaw(const QByteArray& bytes)
{
    if (!m_lastSender.isNull())
        m_socket.writeDatagram(bytes, m_lastSender, m_lastSenderPort);
}

void CSimulatorUdpPeer::Drain()
{
    while (m_socket.hasPendingDatagrams()) {
        const QNetworkDatagram datagram = m_socket.receiveDatagram();
        // An invalid datagram ends the drain, even if more are reported pending.
        if (!datagram.isValid())
            break;
        // Only loopback peers are answered.
        if (!datagram.senderAddress().isLoopback())
            continue;
        // Replies follow the most recent sender; an earlier sender stops getting them.
        m_lastSender = datagram.senderAddress();
        m_lastSenderPort = quint16(datagram.senderPort());
        ++m_datagrams;
        const QByteArray data = datagram.data();
        m_received.push_back(data);
        m_simulator.ReceiveDatagram(reinterpret_cast<const quint8*>(data.constData()), data.size());
    }
}

// A simulated Wi-Fi interface on a loopback UDP socket: datagrams that reach
// it go to its interface simulator (Wi-Fi key), and its replies go back to the
// sender. The device tests bind it to 127.0.0.x; the simulator program serves
// one on 127.0.0.1 for trying the program by hand.
#pragma once

#include "InterfaceSimulator.h"

#include <QHostAddress>
#include <QObject>
#include <QUdpSocket>
#include <QByteArray>

class CFakeLinkClock;

class CSimulatorUdpPeer : public QObject
{
    Q_OBJECT

public:
    explicit CSimulatorUdpPeer(CFakeLinkClock* clock = nullptr, QObject* parent = nullptr);
    ~CSimulatorUdpPeer() override;

    // Binds to a loopback address; port 0 takes a free one. Other addresses are refused.
    bool Listen(const QHostAddress& address, quint16 port);
    quint16 Port() const { return m_socket.localPort(); }
    QHostAddress Address() const { return m_socket.localAddress(); }
    // Sends bytes as they are to whoever sent the last datagram (e.g. "RESET").
    void SendRaw(const QByteArray& bytes);
    // Takes every datagram waiting on the socket.
    void Drain();

    CInterfaceSimulator m_simulator;
    int m_datagrams = 0;       // datagrams received
    std::vector<QByteArray> m_received;   // their bytes, in order

private:
    QUdpSocket m_socket;
    CFakeLinkClock* m_clock;
    int m_idleHandler = 0;
    QHostAddress m_lastSender;
    quint16 m_lastSenderPort = 0;
};

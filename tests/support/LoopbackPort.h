// Ports for the tests' own sockets, all on loopback.
#pragma once

#include <QHostAddress>
#include <QUdpSocket>

// A UDP port no socket holds right now.
inline quint16 FreeLoopbackPort()
{
    QUdpSocket probe;
    probe.bind(QHostAddress(QStringLiteral("127.0.0.1")), 0);
    return probe.localPort();
}

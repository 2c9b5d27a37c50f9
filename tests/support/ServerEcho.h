// A test's remote control waits for the remote-control server the way the
// network remote can: it sends a keep-alive of its own and reads until the
// echo. The server handles datagrams in their order and echoes a keep-alive
// at once, to anyone, so everything it sent in answer to what went before
// has arrived by then, and whatever it did not send never will.
#pragma once

#include "TestWaits.h"

#include <QByteArray>
#include <QEventLoop>
#include <QHostAddress>
#include <QList>
#include <QTimer>
#include <QUdpSocket>

namespace serverecho {

// What socket received before the echo of a keep-alive sent now to the
// server; echoed is false when no echo came within the wait.
struct Heard
{
    QList<QByteArray> datagrams;
    bool echoed = false;
};

inline Heard UntilEcho(QUdpSocket& socket, const QHostAddress& server, quint16 serverPort)
{
    // A number of its own, so an echo left over from an earlier call is not
    // taken for this one.
    static int s_sent = 0;
    const QByteArray token = QByteArray("{\"typ\":1,\"sync\":") + QByteArray::number(++s_sent) + "}";
    Heard heard;
    // The loop wakes when a datagram arrives, so a test that asks the server
    // hundreds of times spends no time between them.
    QEventLoop loop;
    const auto take = [&] {
        while (!heard.echoed && socket.hasPendingDatagrams()) {
            QByteArray datagram(int(socket.pendingDatagramSize()), '\0');
            socket.readDatagram(datagram.data(), datagram.size());
            if (datagram == token)
                heard.echoed = true;
            else
                heard.datagrams << datagram;
        }
        if (heard.echoed)
            loop.quit();
    };
    const QMetaObject::Connection reading = QObject::connect(&socket, &QUdpSocket::readyRead, &loop, take);
    QTimer bound;
    bound.setSingleShot(true);
    QObject::connect(&bound, &QTimer::timeout, &loop, &QEventLoop::quit);
    socket.writeDatagram(token, server, serverPort);
    // What waits already is read here: its notice may have gone by unread.
    take();
    if (!heard.echoed) {
        bound.start(kEventWaitMs);
        loop.exec();
    }
    QObject::disconnect(reading);
    return heard;
}

} // namespace serverecho

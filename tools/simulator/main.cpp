// A simulated Wi-Fi DMX interface on loopback, for trying the program by hand
// inside a network namespace: orvane_interface_simulator [port] [address]
// (default 8011 on 127.0.0.1). Only loopback addresses are accepted.
#include "SimulatorUdpPeer.h"

#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const quint16 port = args.size() > 1 ? quint16(args[1].toUInt()) : quint16(8011);
    const QHostAddress address(args.size() > 2 ? args[2] : QStringLiteral("127.0.0.1"));
    CSimulatorUdpPeer peer;
    QTextStream err(stderr);
    if (!peer.Listen(address, port)) {
        err << "cannot listen on " << address.toString() << ":" << port << " (loopback only)\n";
        return 1;
    }
    err << "simulated interface on " << peer.Address().toString() << ":" << peer.Port() << Qt::endl;
    return app.exec();
}

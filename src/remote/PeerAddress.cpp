/*
 * Decides whether an IPv4 address lies in a private range and picks the first such address of a
 * list as text.
 */
#include "PeerAddress.h"

namespace nimbra {

bool IsPrivateAddress(const QHostAddress& address)
{
    bool ok = false;
    const quint32 ip = address.toIPv4Address(&ok);
    // The protocol check rejects addresses that are not plain IPv4, even when toIPv4Address could
    // convert them.
    if (!ok || address.protocol() != QAbstractSocket::IPv4Protocol)
        return false;
    const quint32 a = ip >> 24;
    const quint32 b = (ip >> 16) & 0xFF;
    // Example: in 172.31.x.x, b = 31 and 31 & 0xF0 = 16, so it is private. In 172.32.x.x, 32 &
    // 0xF0 = 32, so it is not.
    return a == 10 || (a == 172 && (b & 0xF0) == 16) || (a == 192 && b == 168);
}

QString FirstPrivateAddress(const QList<QHostAddress>& addresses)
{
    for (const QHostAddress& address : addresses) {
        if (IsPrivateAddress(address))
            return address.toString();
    }
    return QString();
}

} // namespace nimbra

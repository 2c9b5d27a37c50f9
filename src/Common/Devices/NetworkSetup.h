// Which local addresses may talk to Wi-Fi interfaces: the private-address test
// used for the machine's own addresses and for the addresses interfaces give
// in their search replies. The main window picks its Wi-Fi address with
// GetLocalPrivateAddresses; the device manager filters search replies.
#pragma once

#include <QList>
#include <QString>
#include <utility>

// Exactly the private IPv4 blocks 10/8, 172.16/12 and 192.168/16, written as
// four dotted decimal octets of 0 to 255 (up to three digits each).
bool IsPrivateAddress(const QString& address);

// The first private address of the machine, or with listAll one line
// "<interface name> : <address>" per private address, joined by "\n";
// empty when there is none.
QString GetLocalPrivateAddresses(bool listAll);
// The same over given (interface name, address text) entries.
QString GetLocalPrivateAddresses(const QList<std::pair<QString, QString>>& entries, bool listAll);

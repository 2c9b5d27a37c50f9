// The private-address rule of the remote's peer search: on a refresh with a
// broadcast destination, the remote asks the sub-net of the machine's first
// private address.
#pragma once

#include <QHostAddress>
#include <QList>
#include <QString>

namespace nimbra {

// 10/8, 172.16/12 and 192.168/16.
bool IsPrivateAddress(const QHostAddress& address);
// The first private IPv4 address of the list, as text; empty when none.
QString FirstPrivateAddress(const QList<QHostAddress>& addresses);

} // namespace nimbra

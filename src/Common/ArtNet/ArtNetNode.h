// One Art-Net node as its poll reply described it: where it answered from,
// its name and the universes of its output ports. The Art-Net manager keeps
// one per node; the main window's output tick and the Art-Net options page
// read them.
#pragma once

#include <QHostAddress>
#include <QString>
#include <QVector>

// One output port of a node.
struct ArtNetPort
{
    int m_universe = 0;     // Sub-Net * 16 + the port's universe switch, 0 to 255
    QString m_text;         // "0x0" + the universe switch digit, for display
};

struct ArtNetNode
{
    static constexpr int kMaxPorts = 4;

    int GetPortCount() const { return m_ports.size(); }
    // The port's universe; -1 for a port the node does not have, which the
    // output tick skips like any universe outside the show.
    const int& GetPortUniverse(int port) const
    {
        static const int kNoUniverse = -1;
        return port >= 0 && port < m_ports.size() ? m_ports[port].m_universe : kNoUniverse;
    }

    QString m_ip;               // sender of the reply, dotted
    QString m_subNet;           // "0x0" + the Sub-Net digit, for display
    QString m_longName;
    QVector<ArtNetPort> m_ports;   // at most kMaxPorts

    // Kept beside the text so a send does not parse the address again.
    QHostAddress m_address;
    quint32 m_ipv4 = 0;          // m_address as a send takes it; 0 when not IPv4
    // Which page of a node with more than four ports this reply describes
    // (0 and 1 both mean the first); a further reply for the same page
    // replaces the record instead of listing the node twice.
    int m_bindIndex = 1;
};

// The network side of a simulated Wi-Fi interface: answers the program's
// search with the address it was given and keeps the ad-hoc and router
// settings written to it, so tests can hold them against the bytes sent.
// Part of every interface simulator; only Wi-Fi tests use it.
#pragma once

#include <QString>
#include <QtGlobal>
#include <functional>
#include <vector>

struct SimulatedCommand;

struct SimulatedNetworkFaults
{
    int searchReplies = 1;      // replies to each search frame
    bool ignoreConfig = false;  // takes network settings without answering
};

// A network configuration as the interface read it from its payload.
struct SimulatedNetworkConfig
{
    int writes = 0;
    std::vector<quint8> payload;   // as received
    QString name;
    QString key;
    // Router only.
    int security = -1;
    char keyIndex = 0;
    char dhcp = 0;
    QString address;
    QString mask;
    QString gateway;
};

class CSimulatedNetwork
{
public:
    using Reply = std::function<void(const SimulatedCommand& command, const quint8* payload, int length)>;

    void SetReply(Reply reply) { m_reply = std::move(reply); }
    // Takes the search and the two network commands; false for any other.
    bool Handle(const SimulatedCommand& command);

    QString m_address;                 // given in search replies
    SimulatedNetworkFaults m_faults;
    int m_searches = 0;
    QString m_searchSender;            // the address text the last search carried
    SimulatedNetworkConfig m_adHoc;
    SimulatedNetworkConfig m_router;

private:
    Reply m_reply;
};

// The firmware side of a simulated interface: it tells its firmware version,
// enters its boot code on the boot-entry command, and then plays the boot
// code's packet protocol (download, data blocks, status, reset), keeping the
// image it was sent. Faults make it drop or refuse packets and garble status
// packets, to see how the upload copes. Part of every interface simulator.
#pragma once

#include "FirmwareUpload.h"

#include <QtGlobal>
#include <functional>
#include <vector>

struct SimulatedCommand;

// Misbehaviour of the boot code, all off by default.
struct SimulatedBootFaults
{
    int dropPackets = 0;        // the next n packets are lost: no effect, no answer
    int refusePackets = 0;      // the next n packets are refused
    int badStatusSumAt = 0;     // the status packet of this number (from 1) carries a wrong sum
    int badStatusAt = 0;        // the status packet of this number reports trouble
    quint8 openStatus = kBootStatusGood;   // Wi-Fi: the status sent on entering; 0 sends none
    int versionLength = 4;      // bytes of the firmware version reply; negative: no reply
    int garbledStatusAt = 0;    // this status packet goes out as garbledStatus instead
    std::vector<quint8> garbledStatus;
};

class CSimulatedBoot
{
public:
    using Reply = std::function<void(const SimulatedCommand& command, const quint8* payload, int length)>;
    using Raw = std::function<void(const quint8* bytes, int count)>;

    void Attach(bool wifi, Reply reply, Raw raw);
    // Firmware version read and boot entry; in the boot code every frame ends
    // here (a search is answered "BOOTLOADER", the rest is not understood).
    bool HandleFrame(const SimulatedCommand& command);
    // Bytes for the boot code: packets, and the program's answers to status packets.
    void Receive(const quint8* bytes, int count, bool datagram);

    bool m_active = false;                         // running its boot code
    FirmwareVersion m_firmwareVersion{1, 0, 0, 6};   // a family-1 interface without memory
    SimulatedBootFaults m_faults;

    int m_entries = 0;                             // boot-entry commands taken
    int m_resets = 0;
    int m_statusRequests = 0;
    int m_downloads = 0;                           // download commands taken
    quint32 m_loadAddress = 0;
    quint32 m_declaredSize = 0;
    std::vector<quint8> m_image;                   // the data blocks, in order
    std::vector<int> m_blockSizes;
    std::vector<quint8> m_toggles;                 // Wi-Fi block toggles
    std::vector<std::vector<quint8>> m_packets;    // every packet that arrived, as it came
    std::vector<quint8> m_programAnswers;          // what the program answered to status packets

private:
    void HandlePacket(const quint8* packet, int length);
    void Answer(quint8 answer);

    bool m_wifi = false;
    Reply m_reply;
    Raw m_raw;
    std::vector<quint8> m_pending;
    bool m_awaitingAnswer = false;                 // a status packet went out
};

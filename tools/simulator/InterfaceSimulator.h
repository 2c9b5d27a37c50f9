// The interface side of the link, for tests and for the loopback peer program:
// takes command frames as bytes (a USB stream or one datagram at a time),
// checks and deciphers them with the link key, keeps what a DMX interface
// keeps (port configuration, the levels of its output ports, the levels and
// three bytes at its inputs) and answers as the link expects. Faults can be
// switched on to see how the program copes with a misbehaving interface.
#pragma once

#include "DeviceLink.h"
#include "SimulatedBoot.h"
#include "SimulatedMemory.h"
#include "SimulatedNetwork.h"

#include <QtGlobal>
#include <array>
#include <functional>
#include <vector>

class CFakeLinkClock;

// Misbehaviour of the simulated interface, all off by default.
struct SimulatorFaults
{
    int replyDelayMs = 0;        // time from a command to its reply (on the fake clock, else real time)
    bool silent = false;         // takes commands, answers nothing
    int badSumReplies = 0;       // the next n replies carry a wrong sum
    int junkBeforePreamble = 0;  // noise bytes sent ahead of each reply
    int cutRepliesTo = 0;        // > 0: every reply is cut to this many bytes
    bool absurdLength = false;   // replies claim a 65,535-byte payload
    int inputReplyLength = 512;  // payload bytes of a DMX input reply
    // Falls silent for good from the first command this says yes to (that one unanswered).
    std::function<bool(const SimulatedCommand&)> silentFrom;
};

// One command as the interface understood it.
struct SimulatedCommand
{
    qint64 atMs = 0;
    quint8 sequence = 0;
    quint8 port = 0;
    quint8 direction = 0;
    quint8 command = 0;
    quint8 deviceCode = 0;
    quint8 parameter = 0;     // offset 16
    quint8 memoryCode = 0;
    quint8 firmwareCode = 0;  // offset 19
    quint8 scene = 0;         // offset 21
    quint16 step = 0;         // offsets 22 (high) and 23 (low) of a memory step
    std::vector<quint8> payload;
};

class CInterfaceSimulator
{
public:
    using Transmit = std::function<void(const quint8* bytes, int count)>;

    // key: the link key this interface deciphers with (CDeviceLink::kUsbKey or kWifiKey).
    explicit CInterfaceSimulator(int key, CFakeLinkClock* clock = nullptr);

    // Where replies go: the USB read queue or a datagram back to the sender.
    void SetTransmit(Transmit transmit) { m_transmit = std::move(transmit); }
    // Bytes of a USB stream; frames may arrive in pieces.
    void Receive(const quint8* bytes, int count);
    // One datagram: a whole frame or nothing.
    void ReceiveDatagram(const quint8* bytes, int count);

    SimulatorFaults m_faults;
    std::array<std::array<quint8, 512>, 2> m_output{};   // last levels received per port
    std::array<std::array<quint8, 535>, 2> m_input{};    // levels at the input ports
    std::array<quint8, 3> m_inputBytes{};                // answered to a read-back
    quint8 m_portConfig = 0;                             // last configuration code
    std::vector<quint8> m_identifyReply;                 // payload of the identify reply; {33}: two ports
    std::vector<SimulatedCommand> m_commands;            // everything understood, in order
    int m_badFrames = 0;                                 // frames refused for their sum
    int m_repliesSent = 0;
    // Told of each reply as it leaves (a delayed one when it is due), with the
    // command it answers and its plain payload: when an answer went out, and what it said.
    std::function<void(const SimulatedCommand& command, const quint8* payload, int length)> m_replySent;
    CSimulatedNetwork m_network;   // search and network settings (Wi-Fi)
    CSimulatedBoot m_boot;         // firmware version and boot code
    CSimulatedMemory m_memory;     // stand-alone memory, clock and DMX timing

    int Count(quint8 command, quint8 direction, quint8 deviceCode = 0) const;

private:
    void ScanStream();
    void Handle(const SimulatedCommand& command);
    void Reply(const SimulatedCommand& command, const quint8* payload, int length);
    void Send(std::vector<quint8> bytes);

    int m_key;
    CFakeLinkClock* m_clock;
    CDeviceLink m_link;   // reply buffer takes commands in, command buffer builds replies
    Transmit m_transmit;
    int m_pendingSequence = -1;   // a delayed reply to this sequence is on its way
};

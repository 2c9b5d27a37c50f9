// The stand-alone memory of a simulated interface: a RAM image that the memory
// commands write block by block, its clock and its DMX output timing. The
// interface simulator hands it every memory and timing command; tests read
// the image back byte by byte, or dump it, and switch faults on.
//
// Image layout: the configuration at 0, the channel bit map at 0x80, the fine
// pairs at 0x100, the channel type map at 0x300; scenes from 4096, each in a
// block that starts on a 512-byte boundary: header (11 bytes), triggers (12),
// then per step the record of universe 1 and that of universe 2 (fade, hold,
// channels). A block holds as many steps as its header announces.
#pragma once

#include <QtGlobal>
#include <array>
#include <map>
#include <vector>

struct SimulatedCommand;

// Misbehaviour of the memory, all off by default.
struct SimulatedMemoryFaults
{
    quint8 ignoreSubCode = 0;   // memory commands with this sub-code are neither done nor answered
    int readReplyBytes = -1;    // >= 0: read replies carry only this many payload bytes
};

class CSimulatedMemory
{
public:
    static constexpr quint32 kConfigAt = 0;
    static constexpr quint32 kBitMapAt = 0x80;
    static constexpr quint32 kFinePairsAt = 0x100;
    static constexpr quint32 kTypeMapAt = 0x300;
    static constexpr quint32 kScenesAt = 4096;
    static constexpr quint32 kSceneBlock = 512;
    static constexpr quint32 kTriggersInScene = 11;
    static constexpr quint32 kStepsInScene = 23;
    static constexpr quint8 kErased = 0xFF;

    enum Outcome {
        kNotMemory,   // another command: not handled here
        kAnswer,      // handled, reply holds the answer's payload
        kNoAnswer,    // handled (or ignored), nothing goes back
    };

    // A family 2 interface (large memory class) of 1 MiB unless a test says otherwise.
    CSimulatedMemory();

    // Handles command 0x50 and the DMX timing commands. Wi-Fi interfaces do
    // not answer step writes, which the program does not wait for.
    Outcome Handle(const SimulatedCommand& command, bool wifi, std::vector<quint8>& reply);

    // Bytes of the image from at; fewer at the end of the image.
    std::vector<quint8> Bytes(quint32 at, quint32 count) const;
    quint16 U16At(quint32 at) const;
    // The image up to the end of the last scene block.
    std::vector<quint8> Dump() const { return Bytes(0, m_used); }
    quint32 UsedBytes() const { return m_used; }
    // Where a scene's block starts; 0 when its header never came.
    quint32 SceneAt(quint8 scene) const;
    // Where a step's record of universe 1 or 2 starts; 0 when it has no place.
    quint32 StepAt(quint8 scene, int step, int universe) const;
    // Channel counts the configuration's codes stand for.
    int ChannelCount(int universe) const { return universe == 2 ? m_channels2 : m_channels1; }
    void SetCapacity(quint32 bytes);

    quint32 m_family = 2;
    quint8 m_memoryVariant = 0;
    std::array<quint8, 5> m_clock{};         // date code, weekday bit, time code
    std::array<quint8, 16> m_timing{};       // as last written; the first 4 are read back
    std::vector<std::vector<quint8>> m_sceneNames = std::vector<std::vector<quint8>>(256);
    bool m_writing = false;                  // between begin and end of a memory write
    int m_writesEnded = 0;
    int m_refused = 0;                       // writes with no room, no scene or a wrong length
    SimulatedMemoryFaults m_faults;

private:
    void Write(quint32 at, const std::vector<quint8>& bytes);
    void Erase();
    void TakeConfig();
    void TakeSceneHeader(quint8 scene, const std::vector<quint8>& payload);
    void TakeStep(const SimulatedCommand& command);
    quint32 StepStride() const;

    std::vector<quint8> m_image;
    quint32 m_used = kScenesAt;
    std::map<quint8, quint32> m_sceneAt;
    std::map<quint8, int> m_sceneSteps;
    int m_channels1 = 0;
    int m_channels2 = 0;
};

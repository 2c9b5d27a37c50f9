// Simulated USB interfaces behind the D2XX-shaped calls: each has a serial
// number, a description and a product id, an interface simulator answering
// the frames written to it, and a read queue for its replies. Tests install
// it with CSimulatedFtdi::Scope and can make writes or opens fail.
#pragma once

#include "FtdiBackend.h"
#include "InterfaceSimulator.h"

#include <memory>
#include <string>
#include <vector>

class CFakeLinkClock;

struct SimulatedUsbInterface
{
    std::unique_ptr<CInterfaceSimulator> simulator;
    std::string serial;
    std::string description;
    std::uint16_t productId = 0x9321;
    std::uint32_t locationId = 0;
    std::vector<std::uint8_t> readQueue;   // replies not yet read
    bool open = false;
    bool failOpen = false;
    bool failSettings = false; // time-outs and transfer sizes are refused
    int failWrites = 0;        // the next n writes fail
    int trickle = 0;           // > 0: each queue-status call shows this many more bytes of the replies
    std::size_t visible = 0;   // bytes of the read queue shown so far (with trickle)
    int writes = 0;            // successful writes
    int opens = 0;
    int closes = 0;
};

class CSimulatedFtdi : public CFtdiBackend
{
public:
    explicit CSimulatedFtdi(CFakeLinkClock* clock = nullptr) : m_clock(clock) {}

    // Sets this backend for the calls while the scope lives.
    class Scope
    {
    public:
        explicit Scope(CSimulatedFtdi& backend) : m_previous(SetFtdiBackend(&backend)) {}
        ~Scope() { SetFtdiBackend(m_previous); }

    private:
        CFtdiBackend* m_previous;
    };

    // Plugs in one more interface; its device index is its position.
    SimulatedUsbInterface& AddInterface(const std::string& serial, const std::string& description,
                                        std::uint16_t productId = 0x9321);
    SimulatedUsbInterface& Interface(int index) { return *m_interfaces[std::size_t(index)]; }
    CInterfaceSimulator& Simulator(int index) { return *m_interfaces[std::size_t(index)]->simulator; }

    FT_STATUS Open(int deviceIndex, FT_HANDLE* handle) override;
    FT_STATUS OpenBySerial(const char* serial, FT_HANDLE* handle) override;
    FT_STATUS Close(FT_HANDLE handle) override;
    FT_STATUS Read(FT_HANDLE handle, void* buffer, std::uint32_t count, std::uint32_t* read) override;
    FT_STATUS Write(FT_HANDLE handle, const void* buffer, std::uint32_t count, std::uint32_t* written) override;
    FT_STATUS Purge(FT_HANDLE handle, std::uint32_t mask) override;
    FT_STATUS SetTimeouts(FT_HANDLE handle, std::uint32_t readMs, std::uint32_t writeMs) override;
    FT_STATUS GetQueueStatus(FT_HANDLE handle, std::uint32_t* queued) override;
    FT_STATUS SetUsbParameters(FT_HANDLE handle, std::uint32_t inSize, std::uint32_t outSize) override;
    FT_STATUS DeviceCount(std::uint32_t* count) override;
    FT_STATUS CreateDeviceInfoList(std::uint32_t* count) override;
    FT_STATUS GetDeviceInfoDetail(std::uint32_t index, FtdiDeviceDetail* detail) override;
    FT_STATUS Reload(std::uint16_t vendorId, std::uint16_t productId) override;

    std::vector<std::uint16_t> m_reloads;   // product ids of every driver reload
    int m_badCloses = 0;                    // closes of a handle not open
    std::uint32_t m_lastReadTimeout = 0;
    std::uint32_t m_lastTransferSize = 0;

private:
    SimulatedUsbInterface* Find(FT_HANDLE handle);
    FT_STATUS OpenInterface(SimulatedUsbInterface& device, FT_HANDLE* handle);

    CFakeLinkClock* m_clock;
    std::vector<std::unique_ptr<SimulatedUsbInterface>> m_interfaces;
};

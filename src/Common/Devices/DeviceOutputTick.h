// The interface side of the main window's 25 ms tick: sends every output port
// its universe, reads every input port while the live board or DMX recording
// wants it, reads back three input bytes every 8th tick for the stand-alone
// triggers, and counts a closed USB interface down to its reopening. The main
// window owns one beside the device manager and tells it what happened
// through CDeviceTickHost. Reads are asked in one tick and their answers
// handed over in a later one (the manager's tick exchanges), so no interface
// holds the tick while it answers, late or never.
#pragma once

#include "Universe.h"
#include "UsbDevice.h"

#include <array>
#include <vector>

class CDeviceManager;
class CUsbDevice;

struct DeviceTickState
{
    bool liveBoardOpen = false;
    bool saTriggers = false;      // the settings' stand-alone triggers are on
    bool dmxRecording = false;
    int universeCount = 0;        // universes the show has
};

class CDeviceTickHost
{
public:
    virtual ~CDeviceTickHost() = default;

    // Three bytes read back from port A, for the live board's stand-alone triggers.
    virtual void OnLiveTrigger(const std::array<quint8, 3>& bytes) { Q_UNUSED(bytes) }
    // Input levels of universe came in while the live board is open.
    virtual void OnDmxTrigger(int universe) { Q_UNUSED(universe) }
    // A closed USB interface is due to be opened again (the driver was reloaded).
    virtual void ReopenDevice(CUsbDevice* record) { Q_UNUSED(record) }
};

class CDeviceOutputTick
{
public:
    static constexpr int kTickMs = 25;
    static constexpr int kReadBackPeriodMs = 200;   // every 8th tick
    static constexpr int kReopenAfterTicks = 199;

    explicit CDeviceOutputTick(CDeviceManager& manager) : m_manager(manager) {}

    // One tick over the manager's records, in its order. output holds the
    // output levels per universe, input receives the DMX input levels.
    void Run(const UniverseBuffers& output, UniverseBuffers& input, const DeviceTickState& state,
             CDeviceTickHost* host);
    // The same over the given records.
    void Run(const DeviceList& devices, const UniverseBuffers& output, UniverseBuffers& input,
             const DeviceTickState& state, CDeviceTickHost* host);

private:
    void Walk(const UniverseBuffers& output, UniverseBuffers& input, const DeviceTickState& state,
              CDeviceTickHost* host);
    void RunPort(CUsbDevice* record, int port, bool readBack, const UniverseBuffers& output,
                 UniverseBuffers& input, const DeviceTickState& state, CDeviceTickHost* host);
    // Hands over an answer that came, where its port still wants it.
    void TakeAnswer(CUsbDevice* record, UniverseBuffers& input, const DeviceTickState& state, CDeviceTickHost* host);

    CDeviceManager& m_manager;
    int m_readBackClock = 0;
    DeviceList m_walk;       // holds the records of the walk under way
    bool m_walking = false;
};

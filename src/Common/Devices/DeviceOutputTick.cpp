#include "DeviceOutputTick.h"
#include "DeviceManager.h"

void CDeviceOutputTick::Run(const UniverseBuffers& output, UniverseBuffers& input, const DeviceTickState& state,
                            CDeviceTickHost* host)
{
    // A timer tick that arrives while an exchange waits (the Wi-Fi wait lets
    // events run) could send nothing, and must not disturb the walk under way.
    if (m_manager.IsExchangeRunning() || m_walking)
        return;
    m_manager.CopyDevices(m_walk);
    Walk(output, input, state, host);
}

void CDeviceOutputTick::Run(const DeviceList& devices, const UniverseBuffers& output, UniverseBuffers& input,
                            const DeviceTickState& state, CDeviceTickHost* host)
{
    if (m_manager.IsExchangeRunning() || m_walking)
        return;
    m_walk.assign(devices.begin(), devices.end());
    Walk(output, input, state, host);
}

void CDeviceOutputTick::Walk(const UniverseBuffers& output, UniverseBuffers& input, const DeviceTickState& state,
                             CDeviceTickHost* host)
{
    bool readBackTick = false;
    if (state.liveBoardOpen && state.saTriggers) {
        m_readBackClock += kTickMs;
        if (m_readBackClock >= kReadBackPeriodMs) {
            m_readBackClock = 0;
            readBackTick = true;
        }
    }
    // The walk goes over its own held copy (its room kept, so no allocation
    // once grown): a Wi-Fi interface that stops answering is dropped in the
    // middle of it, and stays readable, marked dropped, until the walk ends.
    m_walking = true;
    for (CUsbDevice* record : m_walk) {
        if (!m_manager.HasDevice(record))
            continue;
        if (!record->IsOpen()) {
            if (record->m_kind == kUsbDeviceUsb && !record->m_notResponding
                && --record->m_errorCount < -kReopenAfterTicks) {
                m_manager.ReloadFtdiDriver(record->m_productId);
                if (host)
                    host->ReopenDevice(record);
                break;
            }
            continue;
        }
        RunPort(record, 0, readBackTick && record->m_hasInputBytes, output, input, state, host);
        if (m_manager.HasDevice(record))
            RunPort(record, 1, false, output, input, state, host);   // port B never reads back
    }
    m_walking = false;
}

void CDeviceOutputTick::RunPort(CUsbDevice* record, int port, bool readBack, const UniverseBuffers& output,
                                UniverseBuffers& input, const DeviceTickState& state, CDeviceTickHost* host)
{
    const int universe = port == 0 ? record->m_universeA : record->m_universeB;
    const quint32 mode = port == 0 ? record->m_portAMode : record->m_portBMode;
    if (universe < 0 || universe >= state.universeCount)
        return;
    if (mode == kPortOutput) {
        if (universe >= int(output.size()))
            return;
        if (m_manager.SendDmxUniverse(record, port, readBack, output[std::size_t(universe)]) && readBack && host)
            host->OnLiveTrigger(m_manager.ReadBackBytes());
    } else if (mode == kPortInput && (state.liveBoardOpen || state.dmxRecording)) {
        if (universe >= int(input.size()))
            return;
        m_manager.ReadDmxInput(record, port, input[std::size_t(universe)]);
        if (state.liveBoardOpen && host)
            host->OnDmxTrigger(universe);
    }
}

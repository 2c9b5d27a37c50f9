#include "DeviceOutputTick.h"
#include "DeviceManager.h"

#include <algorithm>
#include <cstring>

namespace {

int PortUniverse(const CUsbDevice* record, int port)
{
    return port == 0 ? record->m_universeA : record->m_universeB;
}

quint32 PortMode(const CUsbDevice* record, int port)
{
    return port == 0 ? record->m_portAMode : record->m_portBMode;
}

// An input port of a universe the show has, read for the live board or a recording.
bool WantsInput(const CUsbDevice* record, int port, const UniverseBuffers& input, const DeviceTickState& state)
{
    const int universe = PortUniverse(record, port);
    return PortMode(record, port) == kPortInput && (state.liveBoardOpen || state.dmxRecording) && universe >= 0
           && universe < state.universeCount && universe < int(input.size());
}

} // namespace

void CDeviceOutputTick::Run(const UniverseBuffers& output, UniverseBuffers& input, const DeviceTickState& state,
                            CDeviceTickHost* host)
{
    // A timer tick that arrives while an exchange of the user interface waits
    // (a Wi-Fi wait lets events run) could send nothing, and must not disturb
    // the walk under way.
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
        // What came since the last tick, and what fell due: a resend, or the
        // time-out that drops or closes a silent interface.
        m_manager.ServiceTickExchange(record);
        if (!m_manager.HasDevice(record) || !record->IsOpen())
            continue;
        TakeAnswer(record, input, state, host);
        RunPort(record, 0, readBackTick && record->m_hasInputBytes, output, input, state, host);
        if (m_manager.HasDevice(record))
            RunPort(record, 1, false, output, input, state, host);   // port B never reads back
    }
    m_walking = false;
}

void CDeviceOutputTick::RunPort(CUsbDevice* record, int port, bool readBack, const UniverseBuffers& output,
                                UniverseBuffers& input, const DeviceTickState& state, CDeviceTickHost* host)
{
    const int universe = PortUniverse(record, port);
    if (universe < 0 || universe >= state.universeCount)
        return;
    DeviceTickExchange& exchange = record->m_tickExchange;
    // One exchange at a time per interface; when both ports want one, they take turns.
    const int other = 1 - port;
    const bool otherWaits = exchange.m_lastPort == port
                            && (WantsInput(record, other, input, state)
                                || (other == 0 && exchange.m_readBackOwed && record->m_portAMode == kPortOutput));
    const bool mayAsk = exchange.m_state == DeviceTickExchange::kIdle && !otherWaits;
    if (PortMode(record, port) == kPortOutput) {
        if (universe >= int(output.size()))
            return;
        const UniverseBuffer& levels = output[std::size_t(universe)];
        // A read-back rides on the output frame; while it cannot be asked,
        // plain output goes out and the read-back waits its turn.
        exchange.m_readBackOwed |= readBack;
        if (port == 0 && exchange.m_readBackOwed && mayAsk) {
            exchange.m_readBackOwed = false;
            exchange.m_lastPort = port;
            if (m_manager.AskReadBack(record, levels))
                TakeAnswer(record, input, state, host);
        } else {
            m_manager.SendDmxUniverse(record, port, false, levels);
        }
    } else if (WantsInput(record, port, input, state) && mayAsk) {
        exchange.m_lastPort = port;
        if (m_manager.AskDmxInput(record, port))
            TakeAnswer(record, input, state, host);
    }
}

void CDeviceOutputTick::TakeAnswer(CUsbDevice* record, UniverseBuffers& input, const DeviceTickState& state,
                                   CDeviceTickHost* host)
{
    const DeviceTickExchange* answer = m_manager.TakeTickAnswer(record);
    if (!answer)
        return;
    if (answer->m_kind == DeviceTickExchange::kReadBack) {
        if (state.liveBoardOpen && host)
            host->OnLiveTrigger(m_manager.ReadBackBytes());
        return;
    }
    // A port turned or no longer read since it was asked: the answer is not its.
    if (!WantsInput(record, answer->m_port, input, state))
        return;
    const int universe = PortUniverse(record, answer->m_port);
    // Never more than a universe, nor more than the reply brought.
    const int count = std::min({int(std::min<quint32>(record->m_channelCount, kUniverseSize)), answer->PayloadLength()});
    std::memcpy(input[std::size_t(universe)].data(), answer->Payload(), std::size_t(std::max(count, 0)));
    if (state.liveBoardOpen && host)
        host->OnDmxTrigger(universe);
}

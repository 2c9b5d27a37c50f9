// The main window's 25 ms tick: playback, the output stage, the routing of the
// output universes to the interfaces and the Art-Net nodes, the blinking
// network indicators, the output pause around the user interface's own
// exchanges with an interface, and DMX recording.
#include "Orvane.h"

#include "ArtNetManager.h"
#include "DMXLevelsDlg.h"
#include "FixturesWnd.h"
#include "Scene.h"
#include "Step.h"
#include "TimeWidget.h"
#include "UsbDevice.h"

#include <QAction>
#include <QIcon>

#include <algorithm>

namespace {

constexpr int kIndicatorCount = 3;

// The indicators' pictures, On then Off per indicator; loaded once per process.
const std::array<QIcon, 2 * kIndicatorCount>& IndicatorIcons()
{
    static const std::array<QIcon, 2 * kIndicatorCount> icons = {
        QIcon(QStringLiteral(":/Orvane/Images/Icons/DeviceNetworkOn.png")),
        QIcon(QStringLiteral(":/Orvane/Images/Icons/ArtNetNetworkOn.png")),
        QIcon(QStringLiteral(":/Orvane/Images/Icons/SPNetworkOn.png")),
        QIcon(QStringLiteral(":/Orvane/Images/Icons/DeviceNetworkOff.png")),
        QIcon(QStringLiteral(":/Orvane/Images/Icons/ArtNetNetworkOff.png")),
        QIcon(QStringLiteral(":/Orvane/Images/Icons/SPNetworkOff.png")),
    };
    return icons;
}

bool InRange(int universe, int count)
{
    return universe >= 0 && universe < count;
}

} // namespace

void Orvane::OnTimer()
{
    // An exchange that waits for a Wi-Fi interface's reply (the user
    // interface's; the tick's own never wait) lets events run, this timer
    // among them. Ticks never nest: the clock keeps running, so the next tick
    // takes the time of the one skipped.
    if (m_tickRunning)
        return;
    const qint64 nowUs = m_tickClock.nsecsElapsed() / 1000;
    const int due = TicksDue(int(nowUs - m_lastWakeUpUs), m_tickDebtUs);
    m_lastWakeUpUs = nowUs;
    if (due == 0)
        return;
    // The playback gets the time as it passed, over the ticks run; what a
    // wake-up without a tick leaves goes to the next.
    const qint64 nowMs = nowUs / 1000;
    const int total = int(nowMs - m_lastTickMs);
    m_lastTickMs = nowMs;
    const int first = std::max(0, total - (due - 1) * kTickMs);
    RunTick(first);
    for (int k = 1; k < due; ++k)
        RunTick(std::min(kTickMs, total - first));
}

int Orvane::TicksDue(int elapsedUs, int& debtUs)
{
    debtUs += elapsedUs - kTickUs;
    if (debtUs > kCatchUpUs || debtUs < -kCatchUpUs)
        debtUs = 0;
    if (debtUs >= kTickUs) {
        debtUs -= kTickUs;
        return 2;
    }
    if (debtUs <= -kTickUs) {
        debtUs += kTickUs;
        return 0;
    }
    return 1;
}

void Orvane::RunTick(int elapsedMs)
{
    if (m_tickRunning)
        return;
    m_tickRunning = true;
    TickPass(elapsedMs);
    m_tickRunning = false;
}

void Orvane::TickPass(int elapsedMs)
{
    IndicatorIcons();
    BlinkIndicators(elapsedMs);

    if ((m_standAloneOpen && !m_liveOpen) || m_loading)
        return;
    if (!m_patchEditing) {
        if (m_effectPreview)
            m_effectPreview(elapsedMs);
        else
            m_project.Tick(elapsedMs);
        m_project.OutputUniverses();
        if (!m_liveOpen && m_fixturesWnd)
            m_fixturesWnd->OnTick(elapsedMs);
    }
    if (m_dmxLevelsOpen && m_dmxLevelsDlg)
        m_dmxLevelsDlg->UpdateLevels();

    // An exchange from the user interface owns the link until it ends.
    if (!m_outputEnabled || m_interfacesBusy > 0)
        return;
    if (!m_artNetEnabled) {
        SendToDevices();
    } else {
        switch (m_artNetRouting) {
        case kRoutingInterfaces:
            SendToDevices();
            break;
        case kRoutingArtNet:
            SendArtNet();
            break;
        case kRoutingBoth:
            SendToDevices();
            SendArtNet();
            break;
        default:
            break;   // an unknown routing sends nowhere
        }
    }
    if (m_recording)
        RecordTick(elapsedMs);
}

void Orvane::BlinkIndicators(int elapsedMs)
{
    bool anyShown = false;
    for (bool failed : m_networkFailed)
        anyShown |= failed;
    if (!anyShown)
        return;
    m_blinkMs += elapsedMs;
    if (m_blinkMs < kBlinkMs)
        return;
    m_blinkOn = !m_blinkOn;
    m_blinkMs = 0;
    const auto& icons = IndicatorIcons();
    for (int i = 0; i < kIndicatorCount; ++i)
        if (m_networkFailed[std::size_t(i)] && m_networkActs[i])
            m_networkActs[i]->setIcon(icons[std::size_t(m_blinkOn ? kIndicatorCount + i : i)]);
}

// ------------------------------------------------------------ routing

void Orvane::SendToDevices()
{
    DeviceTickState state;
    state.liveBoardOpen = m_liveOpen;
    state.saTriggers = m_settings.m_saTriggers;
    state.dmxRecording = m_recording;
    state.universeCount = m_project.m_universeCount;
    m_outputTick.Run(m_project.m_outputLevels, m_project.m_dmxInputLevels, state, this);
}

void Orvane::SendArtNet()
{
    if (!m_artNet)
        return;
    const int universes = std::min(m_project.m_universeCount, int(m_project.m_outputLevels.size()));
    const int nodes = m_artNet->GetNodeCount();
    for (int n = 0; n < nodes; ++n) {
        const ArtNetNode& node = m_artNet->GetNode(n);
        const int ports = std::min(node.GetPortCount(), int(ArtNetNode::kMaxPorts));
        for (int p = 0; p < ports; ++p) {
            const int universe = node.GetPortUniverse(p);
            if (InRange(universe, universes))
                m_artNet->QueueArtDmx(n, p, m_project.m_outputLevels[std::size_t(universe)].data());
        }
    }
    m_artNet->FlushArtDmx();
}

void Orvane::OnLiveTrigger(const std::array<quint8, 3>& bytes)
{
    emit liveTrigger(bytes[0], bytes[1], bytes[2]);
}

void Orvane::OnDmxTrigger(int universe)
{
    emit dmxInputTrigger(universe);
}

void Orvane::ReopenDevice(CUsbDevice* record)
{
    // The output stage reloaded the driver before it called.
    ReopenLostDevice(record, false);
}

// ------------------------------------------------------------ output pause

void Orvane::BeginInterfaceExchange()
{
    if (m_interfacesBusy++ > 0)
        return;
    m_savedOutputEnabled = m_outputEnabled;
    m_outputEnabled = false;
    Dialogs().Wait(m_devices.WifiDeviceListSize() > 0 ? kWifiPauseMs : kInterfacePauseMs);
}

void Orvane::EndInterfaceExchange()
{
    // An End without its Begin has nothing to put back.
    if (m_interfacesBusy == 0)
        return;
    if (--m_interfacesBusy == 0)
        m_outputEnabled = m_savedOutputEnabled;
}

void Orvane::SetOutputEnabled(bool enabled)
{
    if (m_interfacesBusy > 0)
        m_savedOutputEnabled = enabled;
    else
        m_outputEnabled = enabled;
}

// ------------------------------------------------------------ DMX recording

int Orvane::RecordPeriod() const
{
    // A settings file can hold anything; a period of nothing would record every tick forever.
    return m_settings.m_recordPeriod > 0 ? m_settings.m_recordPeriod : kDefaultRecordPeriodMs;
}

void Orvane::StartDmxRecording()
{
    if (m_recording)
        return;
    m_lastRecorded.assign(m_project.m_dmxInputLevels.size(), UniverseBuffer{});
    if (m_settings.m_recordOnChange) {
        // Only a change from what the inputs hold now starts the recording.
        m_firstFrameForced = false;
        m_recordClockStarted = false;
        const DeviceList devices = m_devices.Devices();   // held: a dropped interface stays readable
        for (CUsbDevice* record : devices) {
            for (int port = 0; port < 2; ++port) {
                if (!m_devices.HasDevice(record) || !record->IsOpen())
                    break;
                const int universe = port == 0 ? record->m_universeA : record->m_universeB;
                const quint32 mode = port == 0 ? record->m_portAMode : record->m_portBMode;
                if (mode == kPortInput && InRange(universe, m_project.m_universeCount)
                    && InRange(universe, int(m_lastRecorded.size())))
                    m_devices.ReadDmxInput(record, port, m_lastRecorded[std::size_t(universe)]);
            }
        }
    } else {
        m_firstFrameForced = true;
        m_recordClockStarted = true;
    }
    m_recordTimeMs = 0;
    m_recordPeriodMs = 0;
    m_lastRecordedStep = nullptr;
    m_recording = true;
}

void Orvane::StopDmxRecording()
{
    if (m_recording)
        EndDmxRecording();
}

void Orvane::EndDmxRecording()
{
    m_recording = false;
    emit dmxRecordingEnded();
}

void Orvane::RecordTick(int elapsedMs)
{
    const int period = RecordPeriod();
    if (m_recordClockStarted) {
        m_recordTimeMs += elapsedMs;
        m_recordPeriodMs += elapsedMs;
        ShowRecordTime(m_recordTimeMs);
        if (m_recordPeriodMs < period)
            return;
        m_recordPeriodMs -= period;
    }

    CScene* scene = m_project.m_recordingScene;
    m_devices.CopyDevices(m_recordDevices);   // its room kept: no allocation in the tick
    for (CUsbDevice* record : m_recordDevices) {
        if (!record->IsOpen())
            continue;
        for (int port = 0; port < 2; ++port) {
            const int universe = port == 0 ? record->m_universeA : record->m_universeB;
            const quint32 mode = port == 0 ? record->m_portAMode : record->m_portBMode;
            if (mode == kPortInput && InRange(universe, m_project.m_universeCount))
                RecordUniverse(scene, universe);
        }
    }

    // The time limit counts recorded time: while it waits for input, nothing
    // has been recorded yet, and a limit of 0 s would end it empty.
    bool stop = false;
    if (m_settings.m_recordStopAfterTime)
        stop = m_recordClockStarted && m_recordTimeMs >= m_settings.m_recordStopTime * 1000;
    else if (m_settings.m_recordStopAfterSteps)
        stop = scene && scene->m_steps.size() >= m_settings.m_recordStopSteps;
    if (stop)
        EndDmxRecording();
}

void Orvane::RecordUniverse(CScene* scene, int universe)
{
    if (!scene || !InRange(universe, int(m_lastRecorded.size()))
        || !InRange(universe, int(m_project.m_dmxInputLevels.size())))
        return;
    const UniverseBuffer& input = m_project.m_dmxInputLevels[std::size_t(universe)];
    UniverseBuffer& last = m_lastRecorded[std::size_t(universe)];
    if (m_firstFrameForced) {
        last = input;
        AddRecordedStep(scene, universe);
        m_firstFrameForced = false;
    } else if (input != last) {
        last = input;
        AddRecordedStep(scene, universe);
        m_recordClockStarted = true;
    } else if (m_lastRecordedStep && !scene->m_steps.isEmpty() && scene->m_steps.last() == m_lastRecordedStep) {
        // The editors may have removed the step meanwhile; only the one just
        // recorded grows.
        m_lastRecordedStep->m_hold += RecordPeriod();
        scene->UpdateDuration();
    }
}

void Orvane::AddRecordedStep(CScene* scene, int universe)
{
    const int period = RecordPeriod();
    const bool intoFade = m_settings.m_recordIntoFade;
    auto* step = new CStep(scene, intoFade ? period : 0, intoFade ? 0 : period, universe);
    scene->m_steps.append(step);
    scene->UpdateDuration();
    m_lastRecordedStep = step;
}

/*
 * Writes the project's memory scenes, the interface configuration and the channel maps into every
 * programmable USB interface, and sets or reads the interface clocks. ApplyScenes drives the
 * write: it checks that the show fits, warns about dates the interfaces cannot hold, then for each
 * interface begins a memory write, sends the global configuration, for family 2 sends the channel
 * maps and 16-bit pairs, writes each memory scene that has steps, and ends the write. Each record
 * is staged in a field of the device manager and then sent with a matching Send call, so the fill
 * and the send must stay paired. m_busy blocks a second write, and the host disables the page and
 * shows progress in a splash until Finish.
 */
#include "SaMemoryWriter.h"

#include "Channel.h"
#include "ChannelTypes.h"
#include "DeviceManager.h"
#include "Fixture.h"
#include "Profile.h"
#include "Project.h"
#include "Scene.h"
#include "Step.h"
#include "TextList.h"

#include <algorithm>

namespace {

const QString kTextNotEnoughMemory = QStringLiteral("Not enough memory to write the entire show");
const QString kTextWritingMemory = QStringLiteral("Writing Memory...");
const QString kTextWriteError = QStringLiteral("!! Error while writing memory !!");

constexpr int kTextRefusedToBegin = 442;    // "The memory of these interfaces was not written, they refused to begin: ..."
constexpr int kTextStoppedAnswering = 443;  // "The memory of these interfaces was not written, they stopped answering: ..."
constexpr int kTextScenesWritten = 444;     // "Device #%1: %2 of %3 scenes written, later interfaces not written"
constexpr int kTextScenesDatesWrap = 445;   // "The interfaces keep dates from 2010 to 2025 only; ... Scenes: %1"
constexpr int kTextClockDateWraps = 446;    // "The interfaces keep dates from 2010 to 2025 only; %1 reads as %2."

// Code of a channel type in the Wi-Fi type map; 0 leaves the channel out.
quint8 TypeMapCode(int type)
{
    switch (type) {
    // A dimmer and a colour dimmer share code 1.
    case ChannelType::Dimmer:
    case ChannelType::ColorDimmer: return 1;
    case ChannelType::Red: return 2;
    case ChannelType::Green: return 3;
    case ChannelType::Blue: return 4;
    case ChannelType::Cyan: return 5;
    case ChannelType::Magenta: return 6;
    case ChannelType::Yellow: return 7;
    case ChannelType::White: return 8;
    default: return 0;
    }
}

// The USB bit map marks only dimmers and additive colours.
bool InBitMap(int type)
{
    return type == ChannelType::Dimmer || type == ChannelType::Red || type == ChannelType::Green
           || type == ChannelType::Blue || type == ChannelType::White || type == ChannelType::ColorDimmer;
}

quint16 TimeUnits(int ms)
{
    // Integer division truncates, so a time shorter than one unit becomes 0; negative times give
    // 0, and long ones stop at kMaxTimeUnits.
    return quint16(std::clamp(ms / CSaMemoryWriter::kTimeUnitMs, 0, CSaMemoryWriter::kMaxTimeUnits));
}

quint16 TimeCode(int msOfDay)
{
    // A negative time of day means none and is sent as 0.
    return msOfDay < 0 ? 0 : PackDeviceTime(QTime::fromMSecsSinceStartOfDay(msOfDay));
}

bool Wraps(const QDate& date)
{
    // Only valid dates count, so an unset date never triggers a warning.
    return date.isValid() && date.year() > kDeviceLastYear;
}

const ChannelCountTable* TableOf(const CUsbDevice* device)
{
    // May return null for an interface with no channel-count table; every caller handles that.
    return ChannelCountTableFor(MemoryClassOf(device->m_family, device->m_hasMemory), device->m_family,
                                device->m_memoryVariant);
}

} // namespace

CSaMemoryWriter::CSaMemoryWriter(CDeviceManager& manager, CProject& project, CSaWriterHost& host)
    : m_manager(manager), m_project(project), m_host(host),
      m_work(std::size_t(std::max(project.m_universeCount, 0)))
{
}

bool CSaMemoryWriter::IsProgrammable(const CUsbDevice* device)
{
    // Checked again after device commands, because an interface that stops answering stops passing
    // this test.
    return device && device->IsOpen() && device->m_hasMemory && device->m_saSettings;
}

bool CSaMemoryWriter::IsClockDevice(const CUsbDevice* device) const
{
    // Only family 2 interfaces have a clock.
    return IsProgrammable(device) && device->m_family == 2;
}

bool CSaMemoryWriter::IsWorkUniverse(int universe) const
{
    return universe >= 0 && universe < int(m_work.size());
}

QString CSaMemoryWriter::ProgressText(const QString& sceneName, int deviceNumber)
{
    // A name longer than kProgressNameLength is cut to that many characters and followed by "...".
    const QString name = sceneName.size() > kProgressNameLength
                             ? sceneName.left(kProgressNameLength) + QStringLiteral("...")
                             : sceneName;
    return QStringLiteral("Writing Scene '%1' in Device #%2").arg(name).arg(deviceNumber);
}

// ---------------------------------------------------------------- the write

bool CSaMemoryWriter::ApplyScenes()
{
    // A second call during a write returns false with no warning and changes nothing.
    if (m_busy)
        return false;
    m_busy = true;
    m_host.SetPageEnabled(false);
    // Held for the whole write: an interface that stops answering is dropped
    // by the manager and stays readable here, marked dropped.
    const DeviceList devices = m_manager.Devices();
    // Records which interfaces were programmable at the start, so one that vanishes later is
    // reported as lost while one that never was is skipped silently.
    std::vector<bool> wanted;
    for (const CDeviceRef& device : devices)
        wanted.push_back(IsProgrammable(device));
    // No splash is shown yet, so only the page and m_busy need restoring.
    if (!HasEnoughMemory(devices)) {
        m_host.SetPageEnabled(true);
        m_host.ShowWarning(GetText(kTextWarning), kTextNotEnoughMemory);
        m_busy = false;
        return false;
    }
    // Only a warning; the write goes on.
    WarnAboutWrappingDates();

    // Slave numbers restart at 1 on each write and are given in interface order by
    // WriteGlobalConfig.
    m_slaveCounter = 1;
    m_host.ShowSplashMessage(kTextWritingMemory);
    QStringList refused;
    QStringList lost;
    for (std::size_t i = 0; i < devices.size(); ++i) {
        CUsbDevice* device = devices[i];
        // Numbers follow the position in the list, and skipped interfaces still use up a number.
        m_deviceNumber = int(i) + 1;
        m_scenesWritten = 0;
        const QString name = QStringLiteral("Device #%1").arg(m_deviceNumber);
        // One that went away since the write began is told, not skipped in silence.
        if (!m_manager.HasDevice(device) || !IsProgrammable(device)) {
            if (wanted[i])
                lost.append(name);
            continue;
        }
        if (!m_manager.BeginMemoryWrite(device)) {
            (IsProgrammable(device) ? refused : lost).append(name);
            continue;
        }
        // Any failed send aborts the whole run: later interfaces are not written, and
        // ShowWriteError closes the splash and clears m_busy.
        if (!WriteGlobalConfig(device)) {
            ShowWriteError(device);
            return false;
        }
        if (device->m_family == 2) {
            // Wi-Fi interfaces take a byte per channel; the others take one bit per channel.
            const bool map = device->m_kind == kUsbDeviceWifi ? WriteChannelTypeMap(device)
                                                              : WriteChannelTypeBits(device);
            if (!map || !Write16BitPairs(device)) {
                ShowWriteError(device);
                return false;
            }
        }
        const int capacity = CDeviceManager::GetMemorySceneCapacity(device);
        // Scenes are numbered from 1 in project order, counting only memory scenes with steps. For
        // example, with capacity 2 and scenes A, B (not in memory), C and D, A becomes 1 and C
        // becomes 2, and the loop stops at D.
        int number = 1;
        for (const CScene* scene : m_project.m_scenes) {
            if (number > capacity)
                break;
            if (scene->m_memory && !scene->m_steps.isEmpty()) {
                if (!WriteSceneToMemory(device, scene, number, ProgressText(scene->m_name, m_deviceNumber))) {
                    ShowWriteError(device);
                    return false;
                }
                m_scenesWritten = number++;
            }
        }
        m_manager.EndMemoryWrite(device);   // the interface keeps what it took either way
        // Wi-Fi steps are not answered: silence may show only here.
        if (!IsProgrammable(device))
            lost.append(name);
    }
    // Closes the splash and re-enables the page before any warning is shown.
    Finish();
    QStringList notWritten;
    if (!refused.isEmpty())
        notWritten.append(GetText(kTextRefusedToBegin).arg(refused.join(QStringLiteral(", "))));
    if (!lost.isEmpty())
        notWritten.append(GetText(kTextStoppedAnswering).arg(lost.join(QStringLiteral(", "))));
    if (!notWritten.isEmpty()) {
        m_host.ShowWarning(GetText(kTextWarning), notWritten.join(QLatin1Char('\n')));
        // False whenever any interface was left unwritten, even if others were written.
        return false;
    }
    return true;
}

void CSaMemoryWriter::Finish()
{
    // Every way out of ApplyScenes after the splash appears passes through here, directly or
    // through ShowWriteError.
    m_host.CloseSplash();
    m_host.SetPageEnabled(true);
    m_busy = false;
}

void CSaMemoryWriter::ShowWriteError(CUsbDevice* device)
{
    // An interface still there is told the write ended; one gone cannot be.
    if (IsProgrammable(device))
        m_manager.EndMemoryWrite(device);
    // The same total that WriteGlobalConfig sent as the scene count.
    const int total = std::min(m_project.CountMemoryScenes(), CDeviceManager::GetMemorySceneCapacity(device));
    m_host.ShowSplashMessage(kTextWriteError + QLatin1Char('\n')
                             + GetText(kTextScenesWritten)
                                   .arg(QString::number(m_deviceNumber), QString::number(m_scenesWritten),
                                        QString::number(total)));
    // Keeps the error on the splash for kErrorPauseMs before Finish closes it.
    m_manager.Clock().SleepMs(kErrorPauseMs);
    Finish();
}

void CSaMemoryWriter::WarnAboutWrappingDates()
{
    QStringList names;
    // Checks only what WriteSceneToMemory sends: the start date only with the schedule on, the end
    // date only with a date range.
    for (const CScene* scene : m_project.m_scenes) {
        if (!scene->m_memory || scene->m_steps.isEmpty())
            continue;
        const CSaTrigger& t = scene->m_schedule;
        if ((t.m_scheduleEnabled && Wraps(t.m_fromDate)) || (t.m_dateRange && Wraps(t.m_toDate)))
            names.append(scene->m_name);
    }
    if (!names.isEmpty())
        m_host.ShowWarning(GetText(kTextWarning),
                           GetText(kTextScenesDatesWrap).arg(names.join(QStringLiteral(", "))));
}

// ---------------------------------------------------------------- memory needed

bool CSaMemoryWriter::HasEnoughMemory(const DeviceList& devices)
{
    for (CUsbDevice* device : devices) {
        if (!IsProgrammable(device))
            continue;
        // If the read fails, the capacity stored earlier is kept and used in the comparison below.
        if (m_manager.ReadMemoryCapacity(device))
            device->m_saSettings->m_memoryCapacity = m_manager.m_memoryCapacity;
        if (!IsProgrammable(device))
            continue;   // it stopped answering: the write tells so
        ComputeMemoryNeeded(device);
        // Stops at the first interface that lacks room; the ones after it are not computed.
        if (device->m_saSettings->m_memoryNeeded > device->m_saSettings->m_memoryCapacity)
            return false;
    }
    return true;
}

void CSaMemoryWriter::ComputeMemoryNeeded(CUsbDevice* device)
{
    if (!device || !device->m_saSettings)
        return;
    SaDeviceSettings& s = *device->m_saSettings;
    std::vector<int> steps;
    for (const CScene* scene : m_project.m_scenes)
        if (scene->m_memory && !scene->m_steps.isEmpty())
            steps.push_back(scene->m_steps.size());
    const int c1 = ChannelCountFor(device, s.m_channelCount1);
    // -1 tells ComputeMemorySize there is no second output, either because the interface has no
    // second port or because no universe is chosen for it.
    const int c2 = device->m_hasSecondPort && s.m_universe2 >= 0 ? ChannelCountFor(device, s.m_channelCount2) : -1;
    s.m_memoryNeeded = CDeviceManager::ComputeMemorySize(device, c1, c2, steps);
}

int CSaMemoryWriter::ChannelCountFor(const CUsbDevice* device, int count) const
{
    const ChannelCountTable* table = TableOf(device);
    // Without a table, the only change is that a negative count is raised to 0.
    if (!table)
        return std::max(count, 0);
    return std::clamp(count, 0, int(table->back()));
}

int CSaMemoryWriter::RoundChannelCount(const CUsbDevice* device, int universe) const
{
    if (universe < 0 || !device)
        return 0;
    const ChannelCountTable* table = TableOf(device);
    if (!table)
        return 0;
    // Picks the smallest table value at least as large as the used channel count; if a table held
    // 8, 16, 32 and 64, using 20 channels would give 32.
    const int used = m_project.GetUsedChannelCount(universe);
    // Interfaces of fewer than 512 channels offer only the counts up to 32.
    constexpr int kNarrowLimit = 32;
    const bool narrow = device->m_channelCount < quint32(kUniverseSize);
    for (quint16 value : *table) {
        if (narrow && value > kNarrowLimit)
            break;
        if (value >= used)
            return value;
    }
    // When no value is large enough, a narrow interface gets 32 and any other gets the largest
    // table value.
    return narrow ? kNarrowLimit : int(table->back());
}

// ---------------------------------------------------------------- configuration and maps

bool CSaMemoryWriter::WriteGlobalConfig(CUsbDevice* device)
{
    if (!device || !device->m_saSettings)
        return false;
    const SaDeviceSettings& s = *device->m_saSettings;
    // Filled in the manager's staged configuration and sent by SendMemoryConfig below.
    SaMemoryConfig& c = m_manager.m_saConfig;
    // A count above the table would go with a stale index; the table's last value is what the interface holds.
    c.m_channelCount1 = quint16(ChannelCountFor(device, s.m_channelCount1));
    c.m_channelCount2 = quint16(ChannelCountFor(device, s.m_channelCount2));
    const int sceneCount = std::min(m_project.CountMemoryScenes(), CDeviceManager::GetMemorySceneCapacity(device));
    c.m_sceneCount = quint8(sceneCount);
    // Only the low two bits are kept, and only for interfaces with a second port.
    c.m_ioConfig = quint8(device->m_hasSecondPort ? s.m_ioConfig & 0x03 : 0);
    c.m_slave = s.m_mode == 1;
    // Interfaces in mode 1 are slaves numbered 1, 2, ... in write order; others get 0.
    c.m_slaveNumber = quint8(c.m_slave ? m_slaveCounter++ : 0);
    c.m_summerTime = s.m_summerTime;
    c.m_merge = device->m_family == 2 && c.m_ioConfig == 2 && s.m_mergeInOut;
    // A start scene cut off by the capacity would name a scene the interface
    // lacks; the page's choice stays staged for the next interface.
    const quint8 startScene = c.m_startScene;
    // For example, a staged start scene of 5 on an interface that takes 3 scenes is sent as 0 and
    // then put back as 5.
    if (c.m_startScene > sceneCount)
        c.m_startScene = 0;
    const bool sent = m_manager.SendMemoryConfig(device);
    c.m_startScene = startScene;
    return sent;
}

template <typename F> void CSaMemoryWriter::ForEachFirstUniverseChannel(F&& f) const
{
    // Walks only project universe 0, so the maps are filled only when the interface's first output
    // is universe 0; otherwise they go out all zero.
    for (const CFixture* fixture : m_project.m_patch) {
        if (fixture->m_universe != 0 || !fixture->m_profile)
            continue;
        const int count = fixture->m_profile->GetChannelCount();
        for (int i = 0; i < count; ++i) {
            const CChannel* channel = fixture->m_profile->GetChannel(i);
            // c is the 0-based channel in the universe; channels that fall outside the universe
            // are skipped.
            const int c = fixture->m_address + i;
            if (channel && c >= 0 && c < kUniverseSize)
                f(c, *channel);
        }
    }
}

bool CSaMemoryWriter::WriteChannelTypeBits(CUsbDevice* device)
{
    if (!device || !device->m_saSettings)
        return false;
    // Cleared first and sent even when empty, so no bits from the previous interface remain.
    m_manager.m_channelBitMap.fill(0);
    if (device->m_saSettings->m_universe1 == 0)
        ForEachFirstUniverseChannel([this](int c, const CChannel& channel) {
            if (!channel.m_lsb && InBitMap(channel.m_type))
                m_manager.m_channelBitMap[std::size_t(c / 8)] |= quint8(1 << (c % 8));
        });
    return m_manager.SendChannelBitMap(device);
}

bool CSaMemoryWriter::WriteChannelTypeMap(CUsbDevice* device)
{
    if (!device || !device->m_saSettings)
        return false;
    m_manager.m_channelTypeMap.fill(0);
    if (device->m_saSettings->m_universe1 == 0)
        ForEachFirstUniverseChannel([this](int c, const CChannel& channel) {
            // LSB channels keep 0, like any type outside the map.
            if (!channel.m_lsb)
                m_manager.m_channelTypeMap[std::size_t(c)] = TypeMapCode(channel.m_type);
        });
    return m_manager.SendChannelTypeMap(device);
}

bool CSaMemoryWriter::Write16BitPairs(CUsbDevice* device)
{
    if (!device || !device->m_saSettings)
        return false;
    m_manager.m_finePairs.fill(0);
    const SaDeviceSettings& s = *device->m_saSettings;
    if (s.m_16bit && s.m_universe1 == 0) {
        int pairs = 0;
        ForEachFirstUniverseChannel([&](int c, const CChannel& channel) {
            // Pairs beyond kMaxFinePairs are dropped; only an MSB channel with a partner starts a
            // pair.
            if (pairs >= kMaxFinePairs || !channel.m_msb || !channel.m_partner16)
                return;
            // The partner's address comes from the gap between channel numbers: a fixture at 100
            // whose MSB is number 3 and partner is number 4 gives c 103 and fine 104, sent as 104
            // and 105.
            const int fine = c - channel.m_number + channel.m_partner16->m_number;
            m_manager.m_finePairs[std::size_t(2 * pairs)] = quint16(c + 1);       // 1-based DMX channels
            m_manager.m_finePairs[std::size_t(2 * pairs + 1)] = quint16(fine + 1);
            ++pairs;
        });
    }
    return m_manager.SendFinePairs(device);
}

// ---------------------------------------------------------------- one scene

bool CSaMemoryWriter::WriteSceneToMemory(CUsbDevice* device, const CScene* scene, int number, const QString& text)
{
    if (!device || !device->m_saSettings || !scene)
        return false;
    // Runs before the records are filled; the date and time fields below are set only when their
    // option is on.
    m_manager.ResetSceneRecord();
    const int capacity = CDeviceManager::GetMemorySceneCapacity(device);
    // Steps beyond the interface's step capacity are not written.
    const int stepCount = std::min(int(scene->m_steps.size()), CDeviceManager::GetMemoryStepCapacity(device));
    const CSaTrigger& t = scene->m_schedule;

    SaSceneHeader& h = m_manager.m_saScene;
    h.m_scene = quint8(number);
    h.m_fade = TimeUnits(scene->m_sceneFade);
    h.m_loops = quint8(scene->m_loopCount);
    const int jump = m_project.GetMemorySceneNumber(scene->m_jumpTarget);
    // A project number above the capacity names a scene this interface lacks.
    h.m_jumpTarget = quint8(jump <= capacity ? jump : 0);   // a target cut off by the capacity is none
    h.m_jumpFlag = scene->m_autoJump ? 1 : 0;
    h.m_stepCount = quint16(stepCount);
    h.m_repeatPeriod = t.m_repeat ? TimeCode(t.m_repeatTime) : 0;
    // The scene keeps its days Sunday first; the interface wants Monday first.
    h.m_dayMask = PackDayMask({t.m_days[1] != 0, t.m_days[2] != 0, t.m_days[3] != 0, t.m_days[4] != 0,
                               t.m_days[5] != 0, t.m_days[6] != 0, t.m_days[0] != 0});
    h.m_name = scene->m_name;
    if (!m_manager.SendSceneHeader(device))
        return false;

    SaSceneTriggers& g = m_manager.m_saTriggers;
    // Stored 1-based with 0 for none: button index 0 becomes 1 and -1 becomes 0.
    g.m_button = quint8(t.m_button >= 0 ? t.m_button + 1 : 0);
    g.m_contact = quint8(t.m_contact >= 0 ? t.m_contact + 1 : 0);
    g.m_dmxInput = PackBytePair(t.m_inChannel, t.m_inLevel);
    g.m_remote = t.m_remoteKey;
    if (t.m_scheduleEnabled) {
        g.m_startDate = PackDeviceDate(t.m_fromDate);
        g.m_startTime = TimeCode(t.m_startTime);
    }
    if (t.m_dateRange) {
        g.m_endDate = PackDeviceDate(t.m_toDate);
        g.m_endTime = TimeCode(t.m_endTime);
    }
    if (!m_manager.SendSceneTriggers(device))
        return false;

    const SaDeviceSettings& s = *device->m_saSettings;
    // A universe with no work buffer in the project counts as none.
    const int u1 = IsWorkUniverse(s.m_universe1) ? s.m_universe1 : -1;
    const int u2 = device->m_hasSecondPort && IsWorkUniverse(s.m_universe2) ? s.m_universe2 : -1;
    if (u1 < 0)
        return true;   // kept with its header and triggers, no steps
    const CRenderParams neutral;
    for (int i = 0; i < stepCount; ++i) {
        const CStep* step = scene->m_steps[i];
        SaStep& st = m_manager.m_saStep;
        st.m_number = quint16(i);
        st.m_fade = TimeUnits(step->m_fade);
        st.m_hold = TimeUnits(step->m_hold);
        // Only the buffers sent are cleared before each render.
        m_work[std::size_t(u1)].fill(0);
        if (u2 >= 0)
            m_work[std::size_t(u2)].fill(0);
        m_project.RenderFixtures(step, m_work, neutral);
        // Output 0 takes the first universe and output 1 the second.
        if (!m_manager.SendStepUniverse(device, 0, m_work[std::size_t(u1)]))
            return false;
        if (u2 >= 0 && !m_manager.SendStepUniverse(device, 1, m_work[std::size_t(u2)]))
            return false;
        m_host.ShowSplashMessage(text + QStringLiteral("\n- Step #%1").arg(i + 1));
    }
    return true;
}

// ---------------------------------------------------------------- clock

bool CSaMemoryWriter::WriteClockToDevice(CUsbDevice* device)
{
    if (!device || !device->m_saSettings)
        return false;
    const SaDeviceSettings& s = *device->m_saSettings;
    // A date before kDeviceFirstYear is refused and nothing is sent.
    if (!s.m_clockDate.isValid() || s.m_clockDate.year() < kDeviceFirstYear || !s.m_clockTime.isValid())
        return false;
    QDate date = s.m_clockDate;
    QTime time = s.m_clockTime;
    if (s.m_summerTime)
        m_manager.ApplyDaylightSaving(date, time, false);
    m_manager.m_saClock.m_date = PackDeviceDate(date);
    m_manager.m_saClock.m_time = PackDeviceTime(time);
    // Qt numbers weekdays from 1 for Monday to 7 for Sunday.
    m_manager.m_saClock.m_weekdayBit = PackWeekdayBit(date.dayOfWeek());
    return m_manager.WriteDeviceClock(device);
}

void CSaMemoryWriter::WarnAboutWrappingClocks()
{
    // Warns once, for the first clock interface with a date past kDeviceLastYear, showing that
    // date next to the date the interface will read after packing.
    for (const CUsbDevice* device : m_manager.Devices())
        if (IsClockDevice(device) && Wraps(device->m_saSettings->m_clockDate)) {
            m_host.ShowWarning(GetText(kTextWarning),
                               GetText(kTextClockDateWraps)
                                   .arg(device->m_saSettings->m_clockDate.toString(Qt::ISODate),
                                        UnpackDeviceDate(PackDeviceDate(device->m_saSettings->m_clockDate))
                                            .toString(Qt::ISODate)));
            return;
        }
}

void CSaMemoryWriter::ApplyDateTime()
{
    // m_busy is set but not checked here; a write already running is not blocked.
    m_busy = true;
    WarnAboutWrappingClocks();
    for (CUsbDevice* device : m_manager.Devices())
        if (IsClockDevice(device))
            WriteClockToDevice(device);   // a failed clock command is not reported
    m_busy = false;
}

QDateTime CSaMemoryWriter::ApplyCurrentDateTime()
{
    m_busy = true;
    const QDateTime now = m_host.CurrentDateTime();
    for (CUsbDevice* device : m_manager.Devices())
        if (IsClockDevice(device)) {
            // Each clock interface's settings take the host's current moment before the warning
            // and the write, and that moment is returned.
            device->m_saSettings->m_clockTime = now.time();
            device->m_saSettings->m_clockDate = now.date();
        }
    WarnAboutWrappingClocks();
    for (CUsbDevice* device : m_manager.Devices())
        if (IsClockDevice(device))
            WriteClockToDevice(device);
    m_busy = false;
    return now;
}

bool CSaMemoryWriter::ReadClockFromDevice(CUsbDevice* device)
{
    if (!IsClockDevice(device) || !m_manager.ReadDeviceClock(device))
        return false;
    QDate date = UnpackDeviceDate(m_manager.m_saClock.m_date);
    QTime time = UnpackDeviceTime(m_manager.m_saClock.m_time);
    if (!date.isValid() || !time.isValid())
        return false;   // a clock that names no real moment leaves the settings as they were
    SaDeviceSettings& s = *device->m_saSettings;
    if (s.m_summerTime)
        m_manager.ApplyDaylightSaving(date, time, true);
    s.m_clockDate = date;
    s.m_clockTime = time;
    return true;
}

void CSaMemoryWriter::SetSummerTime(CUsbDevice* device, bool on)
{
    if (!IsClockDevice(device))
        return;
    SaDeviceSettings& s = *device->m_saSettings;
    s.m_summerTime = on;
    // Shifts only the stored clock, in the direction of the new setting; nothing is sent to the
    // interface.
    m_manager.ApplyDaylightSaving(s.m_clockDate, s.m_clockTime, on);
}

void CSaMemoryWriter::SetDefaultSceneIndex(int index, bool family1Present)
{
    if (index < 0)
        return;
    // When a family 1 interface is present, the number is one higher: index 0 gives 1, and 0
    // without one.
    const int number = index + (family1Present ? 1 : 0);
    m_manager.m_saConfig.m_startScene = quint8(std::min(number, 255));
    // Number 0 leaves no default start scene; otherwise it names memory scene number - 1.
    m_project.m_defaultStartScene = number > 0 ? m_project.GetMemoryScene(number - 1) : nullptr;
}

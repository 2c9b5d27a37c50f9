// The output tick's exchanges with the interfaces, never waited for. The
// frames on the wire are those of the awaited exchange: the same request, the
// same sequence number on every resend, every 500 ms while no reply has come,
// and the same drop or close after 5 s. Only the waiting moved: the tick asks,
// goes on with every other output, and takes the answer in a later tick.
//
// Each interface keeps its request and reply in a link of its own, so a tick
// reply never lands in the buffer that an exchange of the user interface is
// reading. Wi-Fi replies are matched to their interface by sender; an
// exchange that waits for its own reply first lets the tick's exchange with
// the same interface end (SettleTickExchange), as the interface answers in
// turn and a sequence number says nothing.
#include "DeviceManager.h"
#include "DeviceOutputTick.h"

#include <QScopeGuard>

#include <cstring>
#include <utility>

namespace {

// Turn of the wait that lets a tick exchange end before an awaited one.
constexpr int kSettlePollMs = 10;


} // namespace

DeviceTickExchange::DeviceTickExchange()
    : m_link(std::make_unique<CDeviceLink>())
{
}

DeviceTickExchange::~DeviceTickExchange() = default;

void DeviceTickExchange::Reset()
{
    m_state = kIdle;
    m_sends = 0;
    m_readBackOwed = false;
    m_lastPort = -1;
    m_link->ResetReply();
}

const quint8* DeviceTickExchange::Payload() const
{
    return m_link->m_reply.Payload();
}

int DeviceTickExchange::PayloadLength() const
{
    return m_link->ReplyPayloadAvailable();
}

bool CDeviceManager::AskDmxInput(CUsbDevice* record, int port)
{
    if (!record || record->m_tickExchange.m_state != DeviceTickExchange::kIdle || !BuildDmxInputRequest(port))
        return false;
    return StartTickExchange(record, DeviceTickExchange::kInput, port);
}

bool CDeviceManager::AskReadBack(CUsbDevice* record, const UniverseBuffer& levels)
{
    if (!record || record->m_tickExchange.m_state != DeviceTickExchange::kIdle
        || !BuildDmxOutput(record, 0, true, levels))
        return false;
    return StartTickExchange(record, DeviceTickExchange::kReadBack, 0);
}

bool CDeviceManager::StartTickExchange(CUsbDevice* record, DeviceTickExchange::Kind kind, int port)
{
    // Only the two links have replies to wait for.
    if (record->m_kind != kUsbDeviceUsb && record->m_kind != kUsbDeviceWifi)
        return false;
    if (!SendByKind(record, false, true, false))
        return false;
    DeviceTickExchange& exchange = record->m_tickExchange;
    CDeviceLink& link = *exchange.m_link;
    // Kept as sent, enciphered and summed, for the resends.
    const int length = m_link.CommandLength();
    std::memcpy(link.m_command.Data(), m_link.m_command.Data(), std::size_t(length));
    link.m_payloadLength = m_link.m_payloadLength;
    link.ResetReply();
    exchange.m_state = DeviceTickExchange::kWaiting;
    exchange.m_kind = kind;
    exchange.m_port = port;
    exchange.m_askedMs = m_clock->NowMs();
    exchange.m_servicedMs = exchange.m_askedMs;
    exchange.m_sends = 1;
    // A USB reply may be queued already.
    if (record->m_kind == kUsbDeviceUsb)
        ServiceTickExchange(record);
    return true;
}

void CDeviceManager::ServiceTickExchange(CUsbDevice* record)
{
    DeviceTickExchange& exchange = record->m_tickExchange;
    if (exchange.m_state != DeviceTickExchange::kWaiting)
        return;
    if (!HasDevice(record) || !record->IsOpen()) {
        exchange.m_state = DeviceTickExchange::kIdle;   // closed or gone: nothing comes any more
        return;
    }
    CDeviceLink& link = *exchange.m_link;
    // The awaited exchange ran inside the tick, so its 5 s were the tick's
    // own time: a stretch without ticks (the output paused for an exchange of
    // the user interface, say) is not counted, nor did it resend meanwhile.
    const qint64 now = m_clock->NowMs();
    const qint64 gap = now - exchange.m_servicedMs;
    if (gap > kWifiResendMs)
        exchange.m_askedMs += gap - CDeviceOutputTick::kTickMs;
    exchange.m_servicedMs = now;
    const qint64 waited = now - exchange.m_askedMs;
    if (record->m_kind == kUsbDeviceUsb) {
        if (!ReadUsbStep(record, link)) {
            record->m_errorCount = 0;   // a broken reply answers nothing, the interface stays open
            exchange.m_state = DeviceTickExchange::kIdle;
        } else if (link.m_replyComplete) {
            link.DecryptReply(CDeviceLink::kUsbKey);
            record->m_errorCount = 0;
            exchange.m_state = DeviceTickExchange::kAnswered;
        } else if (waited >= kReplyTimeoutMs) {
            record->m_notResponding = true;
            record->m_errorCount = -1;   // closed for the link; the handle stays for the boot code
            exchange.m_state = DeviceTickExchange::kIdle;
        }
        return;
    }
    // Wi-Fi: the socket reader takes the reply; here the time-out and the resends.
    if (waited >= kReplyTimeoutMs) {
        exchange.m_state = DeviceTickExchange::kIdle;
        record->m_connected = false;
        DropWifiDevice(record);
        return;
    }
    if (waited < qint64(exchange.m_sends) * kWifiResendMs)
        return;
    if (!SendDatagram(record, link)) {
        exchange.m_state = DeviceTickExchange::kIdle;   // not sent: the exchange ends, as an awaited one does
        return;
    }
    // A late tick sends once, not once for each period it missed.
    exchange.m_sends = int(waited / kWifiResendMs) + 1;
}

const DeviceTickExchange* CDeviceManager::TakeTickAnswer(CUsbDevice* record)
{
    DeviceTickExchange& exchange = record->m_tickExchange;
    if (exchange.m_state != DeviceTickExchange::kAnswered)
        return nullptr;
    exchange.m_state = DeviceTickExchange::kIdle;
    if (exchange.m_kind == DeviceTickExchange::kReadBack)
        StoreReadBackBytes(*exchange.m_link);
    return &exchange;
}

void CDeviceManager::SettleTickExchange(CUsbDevice* record)
{
    DeviceTickExchange& exchange = record->m_tickExchange;
    if (exchange.m_state != DeviceTickExchange::kWaiting)
        return;
    // No tick may start over the frame the caller has built.
    const bool wasRunning = std::exchange(m_exchangeRunning, true);
    const auto restore = qScopeGuard([this, wasRunning] { m_exchangeRunning = wasRunning; });
    const CDeviceRef hold = record;
    for (;;) {
        ServiceTickExchange(record);
        if (exchange.m_state != DeviceTickExchange::kWaiting)
            return;
        if (record->m_kind == kUsbDeviceUsb) {
            m_clock->BusyWait();
        } else {
            m_clock->SleepMs(kSettlePollMs);
            m_clock->ProcessEvents();
        }
    }
}

bool CDeviceManager::TakeTickReply(const QHostAddress& sender, int size)
{
    CUsbDevice* record = FindWifi(sender);
    if (!record || record->m_tickExchange.m_state != DeviceTickExchange::kWaiting)
        return false;
    DeviceTickExchange& exchange = record->m_tickExchange;
    CDeviceLink& link = *exchange.m_link;
    std::memcpy(link.m_reply.Data(), m_datagram.data(), std::size_t(size));
    link.ResetReply();
    link.m_received = quint32(size);
    // Not a frame ("RESET" and the like): for the reader's other cases.
    if (!link.SyncReplyFrame(false))
        return false;
    // A wrong sum is no reply; the request waits on. A short one is taken as far as it came.
    if (link.m_received >= link.m_expected && !link.CheckReplySum())
        return true;
    link.DecryptReply(CDeviceLink::kWifiKey);
    exchange.m_state = DeviceTickExchange::kAnswered;
    return true;
}

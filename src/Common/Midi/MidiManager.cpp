#include "MidiManager.h"

#include "RtMidiBackend.h"

#include <QDebug>

namespace {

const QString kClientName = QStringLiteral("RtMidi Input Client");
const QString kPortName = QStringLiteral("RtMidi Input");
constexpr unsigned int kQueueSize = 100;   // messages held by the library before the callback runs

// Message kinds: the high nibble of the status byte.
constexpr quint8 kNoteOff = 0x80;
constexpr quint8 kNoteOn = 0x90;
constexpr quint8 kPolyKeyPress = 0xA0;
constexpr quint8 kControlChange = 0xB0;
constexpr quint8 kProgramChange = 0xC0;
constexpr quint8 kChannelKeyPress = 0xD0;
constexpr quint8 kPitchWheel = 0xE0;

} // namespace

CMidiManager::CMidiManager(QObject* parent)
    : CMidiManager(std::make_unique<CRtMidiBackend>(), parent)
{
}

CMidiManager::CMidiManager(std::unique_ptr<CMidiBackend> backend, QObject* parent)
    : QObject(parent), m_backend(std::move(backend))
{
    m_errorBox = [](const QString& title, const QString& text) {
        qWarning() << Q_FUNC_INFO << __FILE__ << title << text;
    };
}

CMidiManager::~CMidiManager()
{
    Release();
}

void CMidiManager::SetErrorBox(ErrorBox box)
{
    m_errorBox = std::move(box);
}

void CMidiManager::Start()
{
    Release();

    QString error;
    std::unique_ptr<CMidiInput> probe = m_backend->CreateInput(kClientName, kQueueSize, error);
    if (!probe) {
        if (!error.isEmpty())
            Abort(error);
        return;   // no MIDI input on this machine
    }
    unsigned int count = 0;
    if (!probe->GetPortCount(count, error)) {
        Abort(error);
        return;
    }
    for (unsigned int i = 0; i < count; ++i) {
        QString name;
        if (!probe->GetPortName(i, name, error)) {
            Abort(error);
            return;
        }
        m_inputs.emplace_back();
        m_portNames.append(name);
        OpenPort(static_cast<int>(i));
    }
    m_started = count > 0;
}

void CMidiManager::Abort(const QString& error)
{
    // Ports opened before the error would otherwise stay open while not started.
    Release();
    m_errorBox(QStringLiteral("Error. Aborting"), error);
}

void CMidiManager::Release()
{
    for (int i = 0; i < GetPortCount(); ++i)
        ClosePort(i);
    m_inputs.clear();
    m_portNames.clear();
    m_started = false;
}

QString CMidiManager::GetPortName(int i) const
{
    return i >= 0 && i < m_portNames.size() ? m_portNames.at(i) : QString();
}

bool CMidiManager::IsPortOpen(int i) const
{
    return i >= 0 && i < GetPortCount() && m_inputs[i] != nullptr;
}

void CMidiManager::SetPortOpen(int i, bool open)
{
    if (!m_started || i < 0 || i >= GetPortCount())
        return;
    if (open)
        OpenPort(i);
    else
        ClosePort(i);
}

void CMidiManager::OpenPort(int i)
{
    if (i < 0 || i >= GetPortCount() || m_inputs[i])
        return;
    QString error;
    std::unique_ptr<CMidiInput> input = m_backend->CreateInput(kClientName, kQueueSize, error);
    if (!input) {
        qWarning() << Q_FUNC_INFO << __FILE__ << m_portNames.at(i) << error;
        return;
    }
    input->IgnoreTypes(true, true, true);   // system exclusive, timing clock, active sensing
    if (!input->OpenPort(static_cast<unsigned int>(i), kPortName, error) || !input->IsPortOpen()) {
        // Stays closed; the options page names the ports that would not open.
        qWarning() << Q_FUNC_INFO << __FILE__ << m_portNames.at(i) << error;
        return;
    }
    input->SetCallback(&CMidiManager::MidiInputCallback, this);
    m_inputs[i] = std::move(input);
}

void CMidiManager::ClosePort(int i)
{
    std::unique_ptr<CMidiInput> input = std::move(m_inputs[i]);
    if (!input)
        return;
    input->CancelCallback();
    QString error;
    // A failed close still deletes the input, so the slots keep matching the
    // library's port numbers.
    if (!input->ClosePort(error))
        qWarning() << Q_FUNC_INFO << __FILE__ << m_portNames.value(i) << error;
}

void CMidiManager::MidiInputCallback(double /*timeStamp*/, const unsigned char* message,
                                     std::size_t size, void* userData)
{
    // Every byte is read only after the length says it is there.
    if (!message || size < 1 || !userData)
        return;
    auto* self = static_cast<CMidiManager*>(userData);
    const quint8 status = message[0];
    const quint8 kind = status & 0xF0;
    const quint8 channel = status & 0x0F;
    if (kind < kNoteOff || kind > kPitchWheel)
        return;   // data byte without status, or a system message
    const std::size_t needed = (kind == kProgramChange || kind == kChannelKeyPress) ? 2 : 3;
    if (size < needed)
        return;
    const quint8 data1 = message[1];
    const quint8 data2 = needed == 3 ? message[2] : 0;

    switch (kind) {
    case kNoteOff:
        emit self->noteOff(channel, data1, data2);
        break;
    case kNoteOn:
        // Velocity 0 is the usual way to release a note.
        if (data2 != 0)
            emit self->noteOn(channel, data1, data2);
        else
            emit self->noteOff(channel, data1, 0);
        break;
    case kPolyKeyPress:
        emit self->polyKeyPress(channel, data1, data2);
        break;
    case kControlChange:
        emit self->controlChange(channel, data1, data2);
        break;
    case kProgramChange:
        emit self->programChange(channel, data1);
        break;
    case kChannelKeyPress:
        emit self->channelKeyPress(channel, data1);
        break;
    case kPitchWheel:
        // 14-bit value, cut to the 8 bits the signal carries.
        emit self->pitchWheel(channel, static_cast<quint8>((data2 * 128 + data1) & 0xFF));
        break;
    default:
        break;
    }
}

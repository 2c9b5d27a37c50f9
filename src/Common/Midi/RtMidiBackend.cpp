#include "RtMidiBackend.h"

#include <QDebug>
#include <RtMidi.h>

#include <exception>
#include <vector>

namespace {

// RtMidi reports through its error callback once one is installed, and throws
// or aborts without one. Each thread keeps the last error of its own calls, so
// the GUI thread reads what its call raised and the input thread's reports are
// only logged.
thread_local bool t_failed = false;
thread_local QString t_error;

void OnRtMidiError(RtMidiError::Type type, const std::string& text, void* /*userData*/)
{
    const QString message = QString::fromStdString(text);
    if (type == RtMidiError::WARNING || type == RtMidiError::DEBUG_WARNING) {
        qWarning() << Q_FUNC_INFO << __FILE__ << message;
        return;
    }
    t_failed = true;
    t_error = message;
}

// Runs one library call; false with the library's text when it raised an error.
template <typename Call>
bool Guarded(Call call, QString& error)
{
    t_failed = false;
    t_error.clear();
    try {
        call();
    } catch (const RtMidiError& e) {
        error = QString::fromStdString(e.getMessage());
        return false;
    } catch (const std::exception& e) {
        error = QString::fromLocal8Bit(e.what());
        return false;
    }
    if (t_failed) {
        error = t_error;
        return false;
    }
    return true;
}

RtMidi::Api ChosenApi()
{
#if defined(__LINUX_ALSA__)
    // ALSA only: a machine without a JACK server is never asked for one.
    return RtMidi::LINUX_ALSA;
#else
    return RtMidi::UNSPECIFIED;
#endif
}

class CRtMidiInput final : public CMidiInput
{
public:
    explicit CRtMidiInput(std::unique_ptr<RtMidiIn> input) : m_input(std::move(input))
    {
        m_input->setErrorCallback(&OnRtMidiError, nullptr);
    }

    bool GetPortCount(unsigned int& count, QString& error) override
    {
        return Guarded([&] { count = m_input->getPortCount(); }, error);
    }

    bool GetPortName(unsigned int port, QString& name, QString& error) override
    {
        return Guarded([&] { name = QString::fromStdString(m_input->getPortName(port)); }, error);
    }

    void IgnoreTypes(bool sysex, bool timing, bool sensing) override
    {
        m_input->ignoreTypes(sysex, timing, sensing);
    }

    bool OpenPort(unsigned int port, const QString& portName, QString& error) override
    {
        return Guarded([&] { m_input->openPort(port, portName.toStdString()); }, error);
    }

    bool IsPortOpen() const override { return m_input->isPortOpen(); }

    void SetCallback(MidiCallback callback, void* userData) override
    {
        // Stored before the library can call the trampoline that reads them.
        m_callback = callback;
        m_userData = userData;
        QString error;
        if (Guarded([&] { m_input->setCallback(&CRtMidiInput::Trampoline, this); }, error))
            m_hasCallback = true;
        else
            qWarning() << Q_FUNC_INFO << __FILE__ << error;
    }

    void CancelCallback() override
    {
        if (!m_hasCallback)
            return;   // the library warns about cancelling nothing
        QString error;
        if (!Guarded([&] { m_input->cancelCallback(); }, error))
            qWarning() << Q_FUNC_INFO << __FILE__ << error;
        m_hasCallback = false;
    }

    bool ClosePort(QString& error) override
    {
        return Guarded([&] { m_input->closePort(); }, error);
    }

private:
    static void Trampoline(double timeStamp, std::vector<unsigned char>* message, void* self)
    {
        const auto* input = static_cast<const CRtMidiInput*>(self);
        if (message)
            input->m_callback(timeStamp, message->data(), message->size(), input->m_userData);
    }

    std::unique_ptr<RtMidiIn> m_input;
    MidiCallback m_callback = nullptr;
    void* m_userData = nullptr;
    bool m_hasCallback = false;
};

} // namespace

std::unique_ptr<CMidiInput> CRtMidiBackend::CreateInput(const QString& clientName,
                                                        unsigned int queueSize, QString& error)
{
    // The error callback can only be installed on a built object, so a failing
    // set-up throws.
    try {
        auto input = std::make_unique<RtMidiIn>(ChosenApi(), clientName.toStdString(), queueSize);
        return std::make_unique<CRtMidiInput>(std::move(input));
    } catch (const RtMidiError& e) {
        const QString message = QString::fromStdString(e.getMessage());
        if (e.getType() == RtMidiError::DRIVER_ERROR || e.getType() == RtMidiError::NO_DEVICES_FOUND) {
            // No MIDI sequencer on this machine: the same as no MIDI input.
            qInfo() << Q_FUNC_INFO << __FILE__ << message;
            return nullptr;
        }
        error = message;
    } catch (const std::exception& e) {
        error = QString::fromLocal8Bit(e.what());
    }
    return nullptr;
}

// MIDI input of the live triggers: opens every MIDI input port of the computer
// and turns each incoming channel message into one signal per message kind.
// The main window owns one for the life of the program and passes notes,
// controllers and program changes to the live board or to MIDI learn; the
// MIDI options page lists the ports and opens or closes them.
#pragma once

#include "MidiBackend.h"

#include <QObject>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

class CMidiManager : public QObject
{
    Q_OBJECT

public:
    // Shows a critical message without parent (title, text); the main window
    // puts a message box here, the default only logs.
    using ErrorBox = std::function<void(const QString& title, const QString& text)>;

    explicit CMidiManager(QObject* parent = nullptr);
    explicit CMidiManager(std::unique_ptr<CMidiBackend> backend, QObject* parent = nullptr);
    ~CMidiManager() override;

    void Start();
    void Release();
    bool IsStarted() const { return m_started; }

    // Port numbers are valid until the next Start.
    int GetPortCount() const { return static_cast<int>(m_inputs.size()); }
    QString GetPortName(int i) const;
    bool IsPortOpen(int i) const;
    void SetPortOpen(int i, bool open);
    void OpenPort(int i);

    void SetErrorBox(ErrorBox box);

    // Runs on the back end's input thread: decodes one message and emits its
    // signal, touching nothing of the manager but its address.
    static void MidiInputCallback(double timeStamp, const unsigned char* message, std::size_t size,
                                  void* userData);

signals:
    void noteOn(quint8 channel, quint8 note, quint8 velocity);
    void noteOff(quint8 channel, quint8 note, quint8 velocity);
    void polyKeyPress(quint8 channel, quint8 note, quint8 pressure);
    void controlChange(quint8 channel, quint8 controller, quint8 value);
    void programChange(quint8 channel, quint8 program);
    void channelKeyPress(quint8 channel, quint8 pressure);
    void pitchWheel(quint8 channel, quint8 value);

private:
    void ClosePort(int i);
    void Abort(const QString& error);

    bool m_started = false;
    std::vector<std::unique_ptr<CMidiInput>> m_inputs;   // one slot per port; empty = closed
    QStringList m_portNames;                             // same order and length as m_inputs
    std::unique_ptr<CMidiBackend> m_backend;
    ErrorBox m_errorBox;
};

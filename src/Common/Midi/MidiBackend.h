// The MIDI library as the MIDI manager sees it: input objects that list the
// computer's input ports, open one of them and hand its messages to a callback.
// CRtMidiBackend is the real one; tests put a back end of their own in its place.
#pragma once

#include <QString>
#include <cstddef>
#include <memory>

// Called on the back end's input thread for every message of an open port.
using MidiCallback = void (*)(double timeStamp, const unsigned char* message, std::size_t size,
                              void* userData);

class CMidiInput
{
public:
    virtual ~CMidiInput() = default;

    // Calls that can fail return false and leave the back end's text in error.
    virtual bool GetPortCount(unsigned int& count, QString& error) = 0;
    virtual bool GetPortName(unsigned int port, QString& name, QString& error) = 0;
    virtual void IgnoreTypes(bool sysex, bool timing, bool sensing) = 0;
    virtual bool OpenPort(unsigned int port, const QString& portName, QString& error) = 0;
    virtual bool IsPortOpen() const = 0;
    virtual void SetCallback(MidiCallback callback, void* userData) = 0;
    virtual void CancelCallback() = 0;
    // Once it returns (and once the input is deleted) the callback is not
    // running and is never entered again.
    virtual bool ClosePort(QString& error) = 0;
};

class CMidiBackend
{
public:
    virtual ~CMidiBackend() = default;

    // Null with an empty error when the machine has no MIDI input at all;
    // null with the back end's text when the back end failed.
    virtual std::unique_ptr<CMidiInput> CreateInput(const QString& clientName,
                                                    unsigned int queueSize, QString& error) = 0;
};

// The MIDI back end of the running program: RtMidi's ALSA input, which stands
// in for the system MIDI service. The MIDI manager uses it unless a test gives
// it another back end.
#pragma once

#include "MidiBackend.h"

class CRtMidiBackend final : public CMidiBackend
{
public:
    // A machine without a MIDI sequencer gives null with an empty error.
    std::unique_ptr<CMidiInput> CreateInput(const QString& clientName, unsigned int queueSize,
                                            QString& error) override;
};

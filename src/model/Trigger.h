// A live trigger: how a scene, a program or a live-board command is started
// from the keyboard, a MIDI message, a DMX input level or a stand-alone
// interface input. Scenes and programs carry one in the project file; the
// settings keep them for live-board commands; the live board tests input
// against them.
#pragma once

#include "Universe.h"

#include <QString>
#include <array>

class CXmlFile;

struct MidiTrigger
{
    quint8 m_channel = 0;     // MIDI channel 0-15
    quint8 m_number = 68;     // note, controller or program number
    quint8 m_min = 1;         // controller range, lower bound
    quint8 m_max = 127;       // controller range, upper bound
    int m_kind = 0;           // 0 none, 1 note, 2 control change, 3 program change
    QString m_text;           // short display text ("N60", "C7", "P3")

    // The caller has matched channel and number. Note: on = value is 1;
    // control change: on = value inside min..max. False for other kinds.
    bool Test(int value, bool& on) const;
    // Control change only: the value's place in min..max as 0-100 percent.
    bool Level(int value, int& percent) const;
};

struct DmxTrigger
{
    quint8 m_universe = 0;     // DMX input universe
    quint8 m_channel = 0;      // DMX input channel, 0-based
    quint8 m_threshold = 127;  // level mode: on at or above it
    quint8 m_min = 127;        // scale mode: lower bound
    quint8 m_max = 255;        // scale mode: upper bound
    quint8 m_lastValue = 0;    // last input seen, so the trigger fires once per change
    int m_kind = 0;            // 0 none, 1 level, 2 scale
    QString m_text;            // short display text ("C10-200", "C10-(10-20)")

    // False when the trigger is not for this universe, the universe has no
    // input buffer, or the input did not change since the last call.
    bool Test(int universe, const UniverseBuffers& inputs, bool& on);
    bool Level(int universe, const UniverseBuffers& inputs, int& percent);

private:
    bool TakeChange(int universe, const UniverseBuffers& inputs, int& value);
};

class CTrigger
{
public:
    void Reset();
    void ClearKey();
    void ClearMidi();
    void ClearDmx();

    // Attributes of the current element: OVShortCut, OVMidiTrigger,
    // OVDmxTrigger, OVSATrigger (only when set) and OVAutoRelease (always).
    void Read(const CXmlFile& xml);
    void Write(CXmlFile& xml) const;

    void ParseShortCut(const QString& text);
    void ParseMidi(const QString& text);
    void ParseDmx(const QString& text);
    void ParseSa(const QString& text);

    QString MidiForm() const;
    QString DmxForm() const;
    QString SaForm() const;

    void MidiText();
    void DmxText();
    // The one-line text of the tables and buttons: the key, MIDI and DMX
    // texts that are set, joined by "/".
    QString GetText() const;

    int m_keyCode = -1;                      // Qt key code, -1 none
    QString m_keyText;                       // key text of the key-name table
    MidiTrigger m_midi;
    DmxTrigger m_dmx;
    std::array<quint8, 3> m_saBytes{};       // stand-alone interface input, all 0 = none
    quint8 m_autoRelease = 0;                // the item's "Auto release" option
};

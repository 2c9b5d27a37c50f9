/*
 * Holds one trigger's key, MIDI, DMX and stand-alone settings, reads and writes them as
 * pipe-separated attribute texts, and tests live input against them. Each Parse call fills its
 * part, or clears it when the field count is wrong. The MIDI and DMX parses also refresh the short
 * display text that GetText joins. DMX tests keep the last input value per trigger, so Test and
 * Level each consume a change: once one of them has seen a value, the other returns false for that
 * same value.
 */
#include "Trigger.h"

#include "KeyNames.h"
#include "XmlEncoding.h"
#include "XmlFile.h"

#include <QStringList>

bool MidiTrigger::Test(int value, bool& on) const
{
    switch (m_kind) {
    case 1:
        on = value == 1;
        return true;
    case 2:
        on = value >= m_min && value <= m_max;
        return true;
    // Program change (kind 3) and unknown kinds give no on/off answer here.
    default:
        return false;
    }
}

bool MidiTrigger::Level(int value, int& percent) const
{
    if (m_kind != 2)
        return false;
    // An empty or one-value range has no scale: it acts as a switch.
    if (m_max <= m_min) {
        if (value < m_min)
            return false;
        percent = 100;
        return true;
    }
    // Example: min 20, max 120, value 70 gives 50*100/100 = 50; value 10 gives -10, clamped to 0;
    // value 130 gives 110, clamped to 100.
    percent = qBound(0, (value - m_min) * 100 / (m_max - m_min), 100);
    return true;
}

bool DmxTrigger::TakeChange(int universe, const UniverseBuffers& inputs, int& value)
{
    // A kind below 1 is no trigger.
    if (m_kind < 1 || universe != m_universe)
        return false;
    if (universe < 0 || size_t(universe) >= inputs.size())
        return false;
    // m_channel is a quint8, so it always indexes inside the 512-byte buffer.
    value = inputs[size_t(universe)][m_channel];
    if (value == m_lastValue)
        return false;
    // The value is stored even when the caller then reports no match, so the same level does not
    // fire again until it changes.
    m_lastValue = quint8(value);
    return true;
}

bool DmxTrigger::Test(int universe, const UniverseBuffers& inputs, bool& on)
{
    int v = 0;
    if (!TakeChange(universe, inputs, v))
        return false;
    switch (m_kind) {
    case 1:
        // Level mode is on from the threshold up: threshold 127 is on for 127 to 255.
        on = v >= m_threshold;
        return true;
    case 2:
        on = v >= m_min && v <= m_max;
        return true;
    default:
        return false;
    }
}

bool DmxTrigger::Level(int universe, const UniverseBuffers& inputs, int& percent)
{
    int v = 0;
    if (!TakeChange(universe, inputs, v))
        return false;
    switch (m_kind) {
    case 1:
        // Below the threshold gives false. Above it, threshold..255 maps to 0-100: threshold 200
        // with input 227 gives 27*100/55 = 49.
        if (v < m_threshold)
            return false;
        // At threshold 255 there is no range above it: full level when reached.
        percent = m_threshold == 255 ? 100 : (v - m_threshold) * 100 / (255 - m_threshold);
        return true;
    case 2:
        // Outside min..max, or an empty range, gives false. Inside it, min 10, max 20 with input
        // 15 gives 50.
        if (v < m_min || v > m_max || m_max <= m_min)
            return false;
        percent = (v - m_min) * 100 / (m_max - m_min);
        return true;
    default:
        return false;
    }
}

void CTrigger::Reset()
{
    ClearKey();
    ClearMidi();
    ClearDmx();
    // All-zero bytes mean no stand-alone input, as Write and SaForm test.
    m_saBytes = {};
    m_autoRelease = 0;
}

void CTrigger::ClearKey()
{
    m_keyCode = -1;
    m_keyText.clear();
}

void CTrigger::ClearMidi()
{
    m_midi = MidiTrigger();
}

void CTrigger::ClearDmx()
{
    m_dmx = DmxTrigger();
}

void CTrigger::Read(const CXmlFile& xml)
{
    // Only the attributes that are present change the trigger; absent ones keep their current
    // values, so calling Reset before Read gives them their defaults.
    QString text;
    if (xml.GetStringAttribute(QStringLiteral("OVShortCut"), text))
        ParseShortCut(text);
    if (xml.GetStringAttribute(QStringLiteral("OVMidiTrigger"), text))
        ParseMidi(text);
    if (xml.GetStringAttribute(QStringLiteral("OVDmxTrigger"), text))
        ParseDmx(text);
    if (xml.GetStringAttribute(QStringLiteral("OVSATrigger"), text))
        ParseSa(text);
    bool autoRelease = false;
    if (xml.GetBoolAttribute(QStringLiteral("OVAutoRelease"), autoRelease))
        m_autoRelease = autoRelease ? 1 : 0;
}

void CTrigger::Write(CXmlFile& xml) const
{
    // The key text is written, not the code; ParseShortCut turns the text back into a code when
    // reading.
    if (m_keyCode >= 0)
        xml.SetAttribute(QStringLiteral("OVShortCut"), m_keyText);
    if (m_midi.m_kind > 0)
        xml.SetAttribute(QStringLiteral("OVMidiTrigger"), MidiForm());
    if (m_dmx.m_kind > 0)
        xml.SetAttribute(QStringLiteral("OVDmxTrigger"), DmxForm());
    if (m_saBytes[0] || m_saBytes[1] || m_saBytes[2])
        xml.SetAttribute(QStringLiteral("OVSATrigger"), SaForm());
    xml.SetBoolAttribute(QStringLiteral("OVAutoRelease"), m_autoRelease != 0);
}

void CTrigger::ParseShortCut(const QString& text)
{
    // A text FindKeyCode cannot resolve clears the key rather than keeping the old one.
    const int code = FindKeyCode(text);
    if (code < 0) {
        ClearKey();
        return;
    }
    m_keyCode = code;
    m_keyText = text;
}

void CTrigger::ParseMidi(const QString& text)
{
    const QList<int> n = DecodeIdList(text);
    // DecodeIdList of an empty text gives a single 0, so a blank attribute lands in ClearMidi.
    if (n.size() == 5) {
        m_midi.m_kind = n[0];
        m_midi.m_channel = quint8(n[1]);
        m_midi.m_number = quint8(n[2]);
        m_midi.m_min = quint8(n[3]);
        m_midi.m_max = quint8(n[4]);
    } else if (n.size() == 4) {
        // Older layout, written before triggers had a channel.
        m_midi.m_kind = n[0];
        m_midi.m_channel = 0;
        m_midi.m_number = quint8(n[1]);
        m_midi.m_min = quint8(n[2]);
        m_midi.m_max = quint8(n[3]);
    } else {
        ClearMidi();
    }
    // The display text follows the kind just set; an unknown kind clears it.
    MidiText();
}

void CTrigger::ParseDmx(const QString& text)
{
    const QList<int> n = DecodeIdList(text);
    // Six fields, in the order DmxForm writes them: kind, universe, channel, threshold, min, max.
    if (n.size() == 6) {
        m_dmx.m_kind = n[0];
        m_dmx.m_universe = quint8(n[1]);
        m_dmx.m_channel = quint8(n[2]);
        m_dmx.m_threshold = quint8(n[3]);
        m_dmx.m_min = quint8(n[4]);
        m_dmx.m_max = quint8(n[5]);
    } else {
        ClearDmx();
    }
    DmxText();
}

void CTrigger::ParseSa(const QString& text)
{
    const QList<int> n = DecodeIdList(text);
    // Any count but three clears the bytes to all zeros, which means none.
    if (n.size() == 3)
        m_saBytes = {quint8(n[0]), quint8(n[1]), quint8(n[2])};
    else
        m_saBytes = {};
}

QString CTrigger::MidiForm() const
{
    if (m_midi.m_kind <= 0)
        return QString();
    // Example: a control change on channel 0, controller 7, range 1..127 gives 2|0|7|1|127, the
    // five-field layout ParseMidi reads.
    return QStringLiteral("%1|%2|%3|%4|%5")
        .arg(m_midi.m_kind)
        .arg(int(m_midi.m_channel))
        .arg(int(m_midi.m_number))
        .arg(int(m_midi.m_min))
        .arg(int(m_midi.m_max));
}

QString CTrigger::DmxForm() const
{
    if (m_dmx.m_kind <= 0)
        return QString();
    return QStringLiteral("%1|%2|%3|%4|%5|%6")
        .arg(m_dmx.m_kind)
        .arg(int(m_dmx.m_universe))
        .arg(int(m_dmx.m_channel))
        .arg(int(m_dmx.m_threshold))
        .arg(int(m_dmx.m_min))
        .arg(int(m_dmx.m_max));
}

QString CTrigger::SaForm() const
{
    if (!m_saBytes[0] && !m_saBytes[1] && !m_saBytes[2])
        return QString();
    return QStringLiteral("%1|%2|%3")
        .arg(int(m_saBytes[0]))
        .arg(int(m_saBytes[1]))
        .arg(int(m_saBytes[2]));
}

void CTrigger::MidiText()
{
    // Note, controller and program change get the prefixes N, C and P before the number:
    // controller 7 gives C7.
    switch (m_midi.m_kind) {
    case 1:
        m_midi.m_text = QStringLiteral("N%1").arg(int(m_midi.m_number));
        break;
    case 2:
        m_midi.m_text = QStringLiteral("C%1").arg(int(m_midi.m_number));
        break;
    case 3:
        m_midi.m_text = QStringLiteral("P%1").arg(int(m_midi.m_number));
        break;
    default:
        m_midi.m_text.clear();
        break;
    }
}

void CTrigger::DmxText()
{
    switch (m_dmx.m_kind) {
    case 1:
        // The channel is shown 1-based: channel 9 with threshold 200 gives C10-200.
        m_dmx.m_text = QStringLiteral("C%1-%2").arg(m_dmx.m_channel + 1).arg(int(m_dmx.m_threshold));
        break;
    case 2:
        m_dmx.m_text = QStringLiteral("C%1-(%2-%3)")
                           .arg(m_dmx.m_channel + 1)
                           .arg(int(m_dmx.m_min))
                           .arg(int(m_dmx.m_max));
        break;
    default:
        m_dmx.m_text.clear();
        break;
    }
}

QString CTrigger::GetText() const
{
    QStringList parts;
    // Empty parts are skipped, so no doubled or trailing slash appears: a key and N60 with no DMX
    // give the key text, a slash, then N60.
    for (const QString* part : {&m_keyText, &m_midi.m_text, &m_dmx.m_text})
        if (!part->isEmpty())
            parts.append(*part);
    return parts.join(QLatin1Char('/'));
}

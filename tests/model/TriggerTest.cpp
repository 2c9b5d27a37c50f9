/*
 * Checks CTrigger's key, MIDI, DMX and stand-alone parts and its auto-release flag. Each Parse
 * call first puts its part back in the none state, so a malformed text leaves defaults rather than
 * the earlier value, and MidiForm, DmxForm and SaForm give back text only for a part outside that
 * state. Write and Read carry the parts as XML attributes, and the DMX and MIDI Test and Level
 * methods turn an input value into an on/off change or a percentage.
 */
#include "Trigger.h"
#include "XmlFile.h"

#include <gtest/gtest.h>

namespace {

// Zeroes each buffer so every test starts from dark input on every channel.
UniverseBuffers Inputs(int universes)
{
    UniverseBuffers buffers(static_cast<size_t>(universes));
    for (UniverseBuffer& b : buffers)
        b.fill(0);
    return buffers;
}

// The MIDI none state: kind 0 with number 68 and range 1 to 127, not all zeros.
void ExpectMidiNone(const MidiTrigger& m)
{
    EXPECT_EQ(m.m_kind, 0);
    EXPECT_EQ(m.m_channel, 0);
    EXPECT_EQ(m.m_number, 68);
    EXPECT_EQ(m.m_min, 1);
    EXPECT_EQ(m.m_max, 127);
    EXPECT_EQ(m.m_text, "");
}

// The DMX none state: kind 0, threshold 127 and range 127 to 255.
void ExpectDmxNone(const DmxTrigger& d)
{
    EXPECT_EQ(d.m_kind, 0);
    EXPECT_EQ(d.m_universe, 0);
    EXPECT_EQ(d.m_channel, 0);
    EXPECT_EQ(d.m_threshold, 127);
    EXPECT_EQ(d.m_min, 127);
    EXPECT_EQ(d.m_max, 255);
    EXPECT_EQ(d.m_text, "");
}

TEST(TriggerTest, NewAndResetTriggersAreInTheNoneState)
{
    CTrigger t;
    EXPECT_EQ(t.m_keyCode, -1);
    EXPECT_EQ(t.m_keyText, "");
    ExpectMidiNone(t.m_midi);
    ExpectDmxNone(t.m_dmx);
    EXPECT_EQ(t.m_dmx.m_lastValue, 0);
    EXPECT_EQ(t.m_saBytes, (std::array<quint8, 3>{0, 0, 0}));
    EXPECT_EQ(t.m_autoRelease, 0);

    // Every part is set away from its defaults first, so Reset is seen to clear each one.
    t.ParseShortCut("F3");
    t.ParseMidi("2|1|7|0|127");
    t.ParseDmx("1|0|9|200|127|255");
    t.ParseSa("1|2|3");
    t.m_autoRelease = 1;
    t.Reset();
    EXPECT_EQ(t.m_keyCode, -1);
    EXPECT_EQ(t.m_keyText, "");
    ExpectMidiNone(t.m_midi);
    ExpectDmxNone(t.m_dmx);
    EXPECT_EQ(t.m_saBytes, (std::array<quint8, 3>{0, 0, 0}));
    EXPECT_EQ(t.m_autoRelease, 0);
}

TEST(TriggerTest, ShortCutTexts)
{
    struct Case { const char* text; int code; const char* kept; };
    const Case cases[] = {
        {"F1", 0x01000030, "F1"}, {"A", 0x41, "A"}, {"7", 0x37, "7"}, {"Space", 0x20, "Space"},
        {"f1", -1, ""}, {"Esc", -1, ""}, {"", -1, ""},
    };
    // Each case starts from a parsed "B", so a rejected text is seen to clear the key back to -1
    // and empty text rather than keep B; matching is case-sensitive, as "f1" is rejected.
    for (const Case& c : cases) {
        CTrigger t;
        t.ParseShortCut("B");
        t.ParseShortCut(c.text);
        EXPECT_EQ(t.m_keyCode, c.code) << c.text;
        EXPECT_EQ(t.m_keyText, c.kept) << c.text;
    }
}

TEST(TriggerTest, MidiForms)
{
    struct Case { QString form; int kind, channel, number, min, max; QString text; QString written; };
    // Kind 1 names a note, 2 a controller and 3 a program, shown as N, C and P with the number. A
    // four-part form is read without a channel. Channel 300 keeps only its low byte, 44. A kind
    // that is not a number leaves kind 0 and writes nothing. Kind 9 is kept and written but has no
    // text. Three or six parts give the none state.
    const Case cases[] = {
        {"2|0|7|0|127", 2, 0, 7, 0, 127, "C7", "2|0|7|0|127"},
        {"1|60|0|0", 1, 0, 60, 0, 0, "N60", "1|0|60|0|0"},          // older layout without channel
        {"3|15|12|1|127", 3, 15, 12, 1, 127, "P12", "3|15|12|1|127"},
        {"1|300|60|0|127", 1, 300 & 0xFF, 60, 0, 127, "N60", "1|44|60|0|127"},
        {"x|1|60|0|127", 0, 1, 60, 0, 127, "", ""},                 // kind not a number: none
        {"9|0|5|1|2", 9, 0, 5, 1, 2, "", "9|0|5|1|2"},
        {"1|2|3", 0, 0, 68, 1, 127, "", ""},
        {"", 0, 0, 68, 1, 127, "", ""},
        {"1|2|3|4|5|6", 0, 0, 68, 1, 127, "", ""},
    };
    for (const Case& c : cases) {
        CTrigger t;
        t.ParseMidi("2|5|9|10|20");
        t.ParseMidi(c.form);
        const std::string what = c.form.toStdString();
        EXPECT_EQ(t.m_midi.m_kind, c.kind) << what;
        EXPECT_EQ(t.m_midi.m_channel, c.channel) << what;
        EXPECT_EQ(t.m_midi.m_number, c.number) << what;
        EXPECT_EQ(t.m_midi.m_min, c.min) << what;
        EXPECT_EQ(t.m_midi.m_max, c.max) << what;
        EXPECT_EQ(t.m_midi.m_text, c.text) << what;
        EXPECT_EQ(t.MidiForm(), c.written) << what;
    }
}

TEST(TriggerTest, DmxForms)
{
    struct Case { QString form; int kind, universe, channel, threshold, min, max; QString text; };
    // Kind 1 shows the one-based channel and threshold, kind 2 the channel and range: channel 9 is
    // shown as C10.
    const Case cases[] = {
        {"1|0|9|200|127|255", 1, 0, 9, 200, 127, 255, "C10-200"},
        {"2|0|9|200|10|20", 2, 0, 9, 200, 10, 20, "C10-(10-20)"},
        {"2|3|255|0|0|255", 2, 3, 255, 0, 0, 255, "C256-(0-255)"},
        {"1|2|3", 0, 0, 0, 127, 127, 255, ""},
        {"1|0|9|200|127", 0, 0, 0, 127, 127, 255, ""},
        {"", 0, 0, 0, 127, 127, 255, ""},
    };
    // Each case starts from a valid form with last value 33; a valid form keeps that value, while
    // any form without six parts resets the whole part, last value included, and writes nothing
    // back.
    for (const Case& c : cases) {
        CTrigger t;
        t.ParseDmx("2|1|4|50|60|70");
        t.m_dmx.m_lastValue = 33;
        t.ParseDmx(c.form);
        const std::string what = c.form.toStdString();
        EXPECT_EQ(t.m_dmx.m_kind, c.kind) << what;
        EXPECT_EQ(t.m_dmx.m_universe, c.universe) << what;
        EXPECT_EQ(t.m_dmx.m_channel, c.channel) << what;
        EXPECT_EQ(t.m_dmx.m_threshold, c.threshold) << what;
        EXPECT_EQ(t.m_dmx.m_min, c.min) << what;
        EXPECT_EQ(t.m_dmx.m_max, c.max) << what;
        EXPECT_EQ(t.m_dmx.m_text, c.text) << what;
        EXPECT_EQ(t.m_dmx.m_lastValue, c.kind ? 33 : 0) << what;
        EXPECT_EQ(t.DmxForm(), c.kind ? c.form : QString()) << what;
    }
}

TEST(TriggerTest, StandAloneForms)
{
    struct Case { QString form; std::array<quint8, 3> bytes; QString written; };
    // Only three parts are read, each stored as a byte: "256" gives 0, "-1" gives 255 and "a"
    // gives 0. All-zero bytes write back as empty.
    const Case cases[] = {
        {"1|2|3", {1, 2, 3}, "1|2|3"},
        {"0|0|9", {0, 0, 9}, "0|0|9"},
        {"0|0|0", {0, 0, 0}, ""},
        {"", {0, 0, 0}, ""},
        {"1|2", {0, 0, 0}, ""},
        {"256|a|-1", {0, 0, 255}, "0|0|255"},
    };
    for (const Case& c : cases) {
        CTrigger t;
        t.ParseSa("7|7|7");
        t.ParseSa(c.form);
        EXPECT_EQ(t.m_saBytes, c.bytes) << c.form.toStdString();
        EXPECT_EQ(t.SaForm(), c.written) << c.form.toStdString();
    }
}

// Every part set, written as OV attributes on the root and read into a new trigger, comes back
// with the same forms and texts.
TEST(TriggerTest, WriteAndReadBack)
{
    CTrigger t;
    t.ParseShortCut("F5");
    t.ParseMidi("1|3|60|0|127");
    t.ParseDmx("2|1|9|200|10|20");
    t.ParseSa("4|0|1");
    t.m_autoRelease = 1;

    CXmlFile xml;
    xml.CreateRoot();
    t.Write(xml);
    const CXmlElement e = xml.Current();
    EXPECT_EQ(e.Attribute("OVShortCut"), "F5");
    EXPECT_EQ(e.Attribute("OVMidiTrigger"), "1|3|60|0|127");
    EXPECT_EQ(e.Attribute("OVDmxTrigger"), "2|1|9|200|10|20");
    EXPECT_EQ(e.Attribute("OVSATrigger"), "4|0|1");
    EXPECT_EQ(e.Attribute("OVAutoRelease"), "1");

    CTrigger r;
    r.Read(xml);
    EXPECT_EQ(r.m_keyCode, t.m_keyCode);
    EXPECT_EQ(r.m_keyText, "F5");
    EXPECT_EQ(r.MidiForm(), t.MidiForm());
    EXPECT_EQ(r.m_midi.m_text, "N60");
    EXPECT_EQ(r.DmxForm(), t.DmxForm());
    EXPECT_EQ(r.m_dmx.m_text, "C10-(10-20)");
    EXPECT_EQ(r.m_saBytes, t.m_saBytes);
    EXPECT_EQ(r.m_autoRelease, 1);
}

// A trigger whose parts are all in the none state writes only OVAutoRelease beside the root's
// Version attribute.
TEST(TriggerTest, NoneStatesWriteOnlyAutoRelease)
{
    CTrigger t;
    t.ParseDmx("1|2|3");   // three parts: DMX none-state, not written back
    CXmlFile xml;
    xml.CreateRoot();
    t.Write(xml);
    EXPECT_EQ(xml.Current().AttributeCount(), 2);   // Version of the root, and OVAutoRelease
    EXPECT_EQ(xml.Current().Attribute("OVAutoRelease"), "0");
    EXPECT_FALSE(xml.Current().HasAttribute("OVSATrigger"));
    EXPECT_FALSE(xml.Current().HasAttribute("OVDmxTrigger"));
}

// Absent attributes leave the key and MIDI parts as they were; a present but empty OVSATrigger
// resets the bytes to zero, and auto-release 2 is read as 1.
TEST(TriggerTest, ReadLeavesAbsentPartsAndResetsOnlyItsOwnPart)
{
    CXmlFile xml;
    xml.CreateRoot();
    xml.SetAttribute("OVDmxTrigger", "1|0|9|200|127|255");
    xml.SetAttribute("OVSATrigger", "");
    xml.SetAttribute("OVAutoRelease", "2");

    CTrigger t;
    t.ParseShortCut("Z");
    t.ParseMidi("2|0|7|0|127");
    t.ParseSa("1|1|1");
    t.Read(xml);
    EXPECT_EQ(t.m_keyText, "Z");
    EXPECT_EQ(t.m_midi.m_text, "C7");
    EXPECT_EQ(t.m_dmx.m_text, "C10-200");
    EXPECT_EQ(t.m_dmx.m_kind, 1);
    EXPECT_EQ(t.m_saBytes, (std::array<quint8, 3>{0, 0, 0}));
    EXPECT_EQ(t.m_autoRelease, 1);

    // A shortcut attribute that fails to parse clears the key rather than keeping Z.
    xml.SetAttribute("OVShortCut", "f1");
    t.Read(xml);
    EXPECT_EQ(t.m_keyCode, -1);
    EXPECT_EQ(t.m_keyText, "");
}

// Test returns true only when the channel's value differs from the last one seen and reports the
// new on state. Kind 1 is on at or above the threshold: 210 and 200 are on, 199 is off.
TEST(TriggerTest, DmxTestFiresOncePerChange)
{
    UniverseBuffers inputs = Inputs(2);
    CTrigger t;
    t.ParseDmx("1|1|9|200|127|255");
    bool on = false;
    inputs[1][9] = 210;
    EXPECT_TRUE(t.m_dmx.Test(1, inputs, on));
    EXPECT_TRUE(on);
    EXPECT_FALSE(t.m_dmx.Test(1, inputs, on)) << "unchanged input";
    EXPECT_FALSE(t.m_dmx.Test(0, inputs, on)) << "other universe";
    inputs[1][9] = 199;
    on = true;
    EXPECT_TRUE(t.m_dmx.Test(1, inputs, on));
    EXPECT_FALSE(on);
    inputs[1][9] = 200;
    EXPECT_TRUE(t.m_dmx.Test(1, inputs, on));
    EXPECT_TRUE(on);

    t.ParseDmx("2|0|0|0|10|20");
    // Kind 2 is on inside 10 to 20 inclusive; the second 0 and second 21 repeat the last value and
    // report nothing. got starts opposite to the expected state so a write is seen.
    struct Step { int value; bool result; bool on; };
    for (const Step& s : {Step{0, true, false}, {0, false, false}, {9, true, false}, {10, true, true}, {20, true, true},
                          {21, true, false}, {21, false, false}}) {
        inputs[0][0] = quint8(s.value);
        bool got = !s.on;
        EXPECT_EQ(t.m_dmx.Test(0, inputs, got), s.result) << s.value;
        if (s.result) {
            EXPECT_EQ(got, s.on) << s.value;
        }
    }

    // A trigger in the none state never fires.
    CTrigger none;
    inputs[0][0] = 99;
    EXPECT_FALSE(none.m_dmx.Test(0, inputs, on));
}

TEST(TriggerTest, DmxLevelScalesAndKeepsTheLastValue)
{
    // Level gives (value - threshold) * 100 / (255 - threshold) for kind 1: 191 with threshold 127
    // gives 64*100/128 = 50, and 51 with threshold 0 gives 20. Kind 2 gives (value - min) * 100 /
    // (max - min): 15 in 10 to 20 gives 50. Values outside, and an empty or inverted range, give
    // false and leave percent at -1.
    struct Case { QString form; int value; bool result; int percent; };
    const Case cases[] = {
        {"1|0|0|127|0|0", 127, true, 0},
        {"1|0|0|127|0|0", 191, true, 50},
        {"1|0|0|127|0|0", 255, true, 100},
        {"1|0|0|127|0|0", 126, false, -1},
        {"1|0|0|0|0|0", 51, true, 20},
        // Threshold 255 leaves no range to scale over: the trigger acts as a switch.
        {"1|0|0|255|0|0", 255, true, 100},
        {"1|0|0|255|0|0", 254, false, -1},
        {"2|0|0|0|10|20", 15, true, 50},
        {"2|0|0|0|10|20", 20, true, 100},
        {"2|0|0|0|10|20", 21, false, -1},
        {"2|0|0|0|10|20", 9, false, -1},
        {"2|0|0|0|30|30", 30, false, -1},
        {"2|0|0|0|40|30", 35, false, -1},
    };
    for (const Case& c : cases) {
        UniverseBuffers inputs = Inputs(1);
        CTrigger t;
        t.ParseDmx(c.form);
        inputs[0][0] = quint8(c.value);
        int percent = -1;
        const std::string what = c.form.toStdString() + " @" + std::to_string(c.value);
        EXPECT_EQ(t.m_dmx.Level(0, inputs, percent), c.result) << what;
        EXPECT_EQ(percent, c.percent) << what;
        // The last value is stored even when Level returns false, so the repeated call sees no
        // change.
        EXPECT_EQ(t.m_dmx.m_lastValue, c.value) << what;
        EXPECT_FALSE(t.m_dmx.Level(0, inputs, percent)) << what << " unchanged";
    }
}

TEST(TriggerTest, DmxTriggerOutsideTheInputBuffersIsIgnored)
{
    // Universe and channel come from a file; a universe the show has no input
    // buffer for must not be read.
    CTrigger t;
    // Universe 200 lies past the four input buffers, and an empty list has none, so nothing is
    // read; channel 255 inside universe 0 is read normally.
    t.ParseDmx("1|200|255|10|0|0");
    UniverseBuffers inputs = Inputs(4);
    bool on = false;
    int percent = 0;
    EXPECT_FALSE(t.m_dmx.Test(200, inputs, on));
    EXPECT_FALSE(t.m_dmx.Level(200, inputs, percent));
    EXPECT_FALSE(t.m_dmx.Test(-56, inputs, on));
    UniverseBuffers none;
    t.ParseDmx("1|0|255|10|0|0");
    EXPECT_FALSE(t.m_dmx.Test(0, none, on));

    inputs[0][255] = 77;
    EXPECT_TRUE(t.m_dmx.Test(0, inputs, on));
    EXPECT_TRUE(on);
}

TEST(TriggerTest, MidiTestAndLevel)
{
    struct Case { QString form; int value; bool testResult; bool on; bool levelResult; int percent; };
    // A note is on for any nonzero value and gives no level. A controller is on inside min to max,
    // and its level is scaled over that range and held to 0 or 100 outside it: 10 below 20 gives
    // 0, 120 above 100 gives 100. Kind 3 and the none state give false from both calls here.
    const Case cases[] = {
        {"1|0|60|0|0", 1, true, true, false, -1},
        {"1|0|60|0|0", 0, true, false, false, -1},
        {"2|0|7|0|127", 0, true, true, true, 0},
        {"2|0|7|0|127", 127, true, true, true, 100},
        {"2|0|7|0|100", 50, true, true, true, 50},
        {"2|0|7|20|100", 10, true, false, true, 0},
        {"2|0|7|0|100", 120, true, false, true, 100},
        // A one-value or inverted range has no scale: a switch at and above min.
        {"2|0|7|64|64", 64, true, true, true, 100},
        {"2|0|7|64|64", 63, true, false, false, -1},
        {"2|0|7|64|64", 100, true, false, true, 100},
        {"2|0|7|90|10", 95, true, false, true, 100},
        {"2|0|7|90|10", 50, true, false, false, -1},
        {"3|0|5|1|127", 5, false, false, false, -1},
        {"", 1, false, false, false, -1},
    };
    for (const Case& c : cases) {
        CTrigger t;
        t.ParseMidi(c.form);
        const std::string what = c.form.toStdString() + " @" + std::to_string(c.value);
        // on starts opposite to the expected state, so a Test that reports is seen to write it.
        bool on = !c.on;
        EXPECT_EQ(t.m_midi.Test(c.value, on), c.testResult) << what;
        if (c.testResult) {
            EXPECT_EQ(on, c.on) << what;
        }
        int percent = -1;
        EXPECT_EQ(t.m_midi.Level(c.value, percent), c.levelResult) << what;
        EXPECT_EQ(percent, c.percent) << what;
    }
}

} // namespace

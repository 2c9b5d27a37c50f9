/*
 * Reads and writes a fixture profile as an element tree: OVProfile holding OVProperties with an
 * optional OVBeams list, then OVModes, OVMode, OVChannel and the preset lists. Preset attributes
 * go both ways through one template walk, PresetFields, driven by PresetWriter or PresetReader, so
 * writing and reading see the same attributes under the same conditions. Attributes are always set
 * and got on the file's current element, which adding or visiting an element moves, so the entry
 * points save and restore it. Files hold partner and target indexes, not links; Load calls
 * LinkChannels once reading is done.
 */
#include "Profile.h"
#include "ProfileData.h"
#include "XmlFile.h"

#include <cmath>

namespace {

// Preset types by the attributes they carry beyond the eight common ones.
enum class PresetForm {
    None,
    Color,             // OVPresetColor
    HalfColor,         // colour count, then 2 to 4 colours
    TargetEffect,      // OVPresetTarget, then the effect block
    ParamRange,        // OVPresetParamMin, OVPresetParamMax
    Param,             // OVPresetParamMin
    Effect,            // the effect block
    Gobo,              // colour, rotary, shake, then maybe self rotary and the effect block
    Lamp,              // effect type, then maybe OVPresetParamMin
    Prism,             // prism type, rotary, then maybe self rotary and the effect block
    ParamColor,        // OVPresetParamMin, OVPresetColor
};

// Maps a preset type number to the attribute set it carries; a number not listed carries only the
// common attributes, and reader and writer agree because both go through this switch.
PresetForm FormOf(int type)
{
    switch (type) {
    case 1: return PresetForm::Color;
    case 2: return PresetForm::HalfColor;
    case 3: case 8: case 9: case 10: case 11: case 28: case 29: case 30: case 32: case 33:
        return PresetForm::TargetEffect;
    case 4: case 12: case 15: case 26: case 34: case 37:
        return PresetForm::ParamRange;
    case 5: case 13: case 16: case 27: case 38:
        return PresetForm::Param;
    case 6: case 14: case 21: case 22: case 36: case 39:
        return PresetForm::Effect;
    case 7: return PresetForm::Gobo;
    case 17: case 18: return PresetForm::Lamp;
    case 31: return PresetForm::Prism;
    case 35: return PresetForm::ParamColor;
    default: return PresetForm::None;
    }
}

const QString kColorAttrs[4] = {
    QStringLiteral("OVPresetColor"), QStringLiteral("OVPresetColor2"),
    QStringLiteral("OVPresetColor3"), QStringLiteral("OVPresetColor4"),
};

// Beam coordinates are stored in hundredths. Rounding (not truncating) keeps a
// value such as 0.29, whose float is 28.999998 hundredths, from losing one
// hundredth on every save.
int BeamHundredths(float value)
{
    return int(std::lround(double(value) * 100.0));
}

// The preset attributes beyond the common ones, by preset type. One walk
// serves both directions: the writer passes each field out, the reader
// fills it in place, and every condition tests the value just written or
// read, as the file form asks.
template <typename Io, typename P>
void EffectBlock(Io& io, P& p)
{
    // Target, effect and self-rotating presets keep their parameter range here, under the same
    // names a ParamRange preset uses.
    io.Int(QStringLiteral("OVPresetParamMin"), p.m_paramMin);
    io.Int(QStringLiteral("OVPresetParamMax"), p.m_paramMax);
    io.Byte(QStringLiteral("OVPresetLevelMin"), p.m_levelMin);
    io.Byte(QStringLiteral("OVPresetLevelMax"), p.m_levelMax);
    io.Int(QStringLiteral("OVPresetEffectType"), p.m_effectType);
    io.Bool(QStringLiteral("OVPresetPriority"), p.m_priority);
}

template <typename Io, typename P>
void SelfRotary(Io& io, P& p)
{
    // The self-rotary flag gates the rest: when it is false neither the index flag nor the effect
    // block is written, and on reading those fields keep the values they had.
    io.Bool(QStringLiteral("OVPresetSelfRotary"), p.m_selfRotary);
    if (p.m_selfRotary) {
        io.Bool(QStringLiteral("OVPresetIndex"), p.m_indexed);
        EffectBlock(io, p);
    }
}

template <typename Io, typename P>
void PresetFields(Io& io, P& p)
{
    // The common attributes come first; the type has to be known before FormOf picks the rest, and
    // on reading a missing OVPresetType leaves the type the preset started with.
    io.Int(QStringLiteral("OVPresetType"), p.m_type);
    io.Text(QStringLiteral("OVPresetName"), p.m_name);
    io.Text(QStringLiteral("OVPresetIcon"), p.m_icon);
    io.Byte(QStringLiteral("OVPresetDmxStart"), p.m_dmxStart);
    io.Byte(QStringLiteral("OVPresetDmxEnd"), p.m_dmxEnd);
    io.Byte(QStringLiteral("OVPresetDmxDefault"), p.m_dmxDefault);
    io.Bool(QStringLiteral("OVPresetShowDimmer"), p.m_showDimmer);
    // Placed after the common fields so that CanBeDefault sees the type and the rest of what was
    // just read.
    io.DefaultPreset(p);
    switch (FormOf(p.m_type)) {
    case PresetForm::None:
        break;
    case PresetForm::Color:
        io.Color(kColorAttrs[0], p.m_colors[0]);
        break;
    case PresetForm::HalfColor:
        io.Int(QStringLiteral("OVPresetEffectType"), p.m_effectType);
        // Colour slots 0 and 1 are always present; slot i beyond them needs an effect type above
        // i. Example: effect type 3 gives slots 0, 1 and 2, type 4 or more all four, and type 2 or
        // less only two.
        for (int i = 0; i < 4; ++i)
            if (i < 2 || p.m_effectType > i)
                io.Color(kColorAttrs[i], p.m_colors[size_t(i)]);
        break;
    case PresetForm::TargetEffect:
        io.Int(QStringLiteral("OVPresetTarget"), p.m_target);
        EffectBlock(io, p);
        break;
    case PresetForm::ParamRange:
        io.Int(QStringLiteral("OVPresetParamMin"), p.m_paramMin);
        io.Int(QStringLiteral("OVPresetParamMax"), p.m_paramMax);
        break;
    case PresetForm::Param:
        io.Int(QStringLiteral("OVPresetParamMin"), p.m_paramMin);
        break;
    case PresetForm::Effect:
        EffectBlock(io, p);
        break;
    case PresetForm::Gobo:
        io.Color(kColorAttrs[0], p.m_colors[0]);
        io.Bool(QStringLiteral("OVPresetRotary"), p.m_rotary);
        io.Bool(QStringLiteral("OVPresetShake"), p.m_shake);
        // Gobos reach the self-rotary part when they rotate or shake; prisms below only when they
        // rotate.
        if (p.m_rotary || p.m_shake)
            SelfRotary(io, p);
        break;
    case PresetForm::Lamp:
        io.Int(QStringLiteral("OVPresetEffectType"), p.m_effectType);
        // With an effect type of 0 or less no parameter is written or read.
        if (p.m_effectType > 0)
            io.Int(QStringLiteral("OVPresetParamMin"), p.m_paramMin);
        break;
    case PresetForm::Prism:
        // Prisms keep their prism type in m_effectType under their own attribute name.
        io.Int(QStringLiteral("OVPresetPrismType"), p.m_effectType);
        io.Bool(QStringLiteral("OVPresetRotary"), p.m_rotary);
        if (p.m_rotary)
            SelfRotary(io, p);
        break;
    case PresetForm::ParamColor:
        io.Int(QStringLiteral("OVPresetParamMin"), p.m_paramMin);
        io.Color(kColorAttrs[0], p.m_colors[0]);
        break;
    }
}

// Each field becomes an attribute of the current element.
struct PresetWriter
{
    void Int(const QString& name, int value) { xml.SetIntAttribute(name, value); }
    void Byte(const QString& name, quint8 value) { xml.SetByteAttribute(name, value); }
    void Bool(const QString& name, bool value) { xml.SetBoolAttribute(name, value); }
    void Text(const QString& name, const QString& value) { xml.SetAttribute(name, value); }
    void Color(const QString& name, const QColor& value) { xml.SetColorAttribute(name, value); }
    void DefaultPreset(const CPreset& p)
    {
        // A preset that cannot be default is always written as false, whatever its flag holds.
        xml.SetBoolAttribute(QStringLiteral("OVPresetDefaultPreset"), p.CanBeDefault() && p.m_defaultPreset);
    }

    CXmlFile& xml;
};

// Each present attribute of the current element fills its field; a missing
// one leaves the field as it was.
struct PresetReader
{
    void Int(const QString& name, int& value) { xml.GetIntAttribute(name, value); }
    void Byte(const QString& name, quint8& value) { xml.GetByteAttribute(name, value); }
    void Bool(const QString& name, bool& value) { xml.GetBoolAttribute(name, value); }
    void Text(const QString& name, QString& value) { xml.GetStringAttribute(name, value); }
    void Color(const QString& name, QColor& value) { xml.GetColorAttribute(name, value); }
    void DefaultPreset(CPreset& p)
    {
        // On reading, the flag is forced false when CanBeDefault rejects the preset, so a file
        // cannot make such a preset default.
        if (p.CanBeDefault())
            xml.GetBoolAttribute(QStringLiteral("OVPresetDefaultPreset"), p.m_defaultPreset);
        else
            p.m_defaultPreset = false;
    }

    CXmlFile& xml;
};

// ---- writing ----

void WritePresets(CXmlFile& xml, CXmlElement channel, const QString& tag, const CChannel::PresetList& presets)
{
    // ReadPresets walks the OVPreset elements and does not read OVNbPreset; the other readers here
    // likewise ignore their count attributes.
    const CXmlElement list = xml.AddElement(channel, tag);
    xml.SetIntAttribute(QStringLiteral("OVNbPreset"), int(presets.size()));
    for (const auto& preset : presets) {
        xml.AddElement(list, QStringLiteral("OVPreset"));
        // A fresh writer per preset; it holds only the file reference, and its attributes land on
        // the OVPreset element just added.
        PresetWriter writer{xml};
        const CPreset& p = *preset;
        PresetFields(writer, p);
    }
}

void WriteChannel(CXmlFile& xml, CXmlElement modeElement, const CChannel& c)
{
    // Every channel attribute is set before the first child list is added, because attributes go
    // to the current element and adding a child moves it.
    const CXmlElement element = xml.AddElement(modeElement, QStringLiteral("OVChannel"));
    xml.SetIntAttribute(QStringLiteral("OVChannelType"), c.m_type);
    xml.SetAttribute(QStringLiteral("OVChannelName"), c.m_name);
    xml.SetIntAttribute(QStringLiteral("OVChannelTypeIndex"), c.m_typeIndex);
    if (c.m_type == 31 || c.m_type == 32) {
        xml.SetColorAttribute(QStringLiteral("OVChannelColorMin"), c.m_colorMin);
        xml.SetColorAttribute(QStringLiteral("OVChannelColorMax"), c.m_colorMax);
    }
    // A 16-bit flag is stored only when the link exists, so a pair whose partner index did not
    // resolve is written as a plain channel. MSB wins when both flags are set, matching the
    // reader, which reads LSB only when MSB is false.
    const bool msb = c.m_msb && c.m_partner16;
    const bool lsb = !msb && c.m_lsb && c.m_partner16;
    xml.SetBoolAttribute(QStringLiteral("OVChannelMSB"), msb);
    xml.SetBoolAttribute(QStringLiteral("OVChannelLSB"), lsb);
    if (msb || lsb)
        xml.SetIntAttribute(QStringLiteral("OVChannel16BitsIndex"), c.m_partner16Index);
    // Likewise the second preset set is declared only when its partner was linked.
    const bool twoSets = c.m_twoPresetSets && c.m_secondSetPartner;
    xml.SetBoolAttribute(QStringLiteral("OVChannel2Presets"), twoSets);
    if (twoSets) {
        xml.SetIntAttribute(QStringLiteral("OVChannel2PresetsIndex"), c.m_secondSetPartnerIndex);
        // The ranges written are capped by the count and by both arrays: a count of 3 with two
        // mins and two maxes writes two, and a negative count writes none.
        const int ranges = qMin(c.m_rangeCount, qMin(c.m_rangeMin.size(), c.m_rangeMax.size()));
        const CXmlElement list = xml.AddElement(element, QStringLiteral("OVChannelDmxRanges"));
        xml.SetIntAttribute(QStringLiteral("OVChannelNbRange"), qMax(ranges, 0));
        for (int i = 0; i < ranges; ++i) {
            xml.AddElement(list, QStringLiteral("OVChannelDmxRange"));
            xml.SetByteAttribute(QStringLiteral("OVChannelRangeMin"), quint8(c.m_rangeMin[i]));
            xml.SetByteAttribute(QStringLiteral("OVChannelRangeMax"), quint8(c.m_rangeMax[i]));
        }
    }
    if (!c.m_beamIndexes.isEmpty()) {
        const CXmlElement list = xml.AddElement(element, QStringLiteral("OVBeams"));
        xml.SetIntAttribute(QStringLiteral("OVNbBeam"), c.m_beamIndexes.size());
        // Beam indexes sit in a char array; the cast back to quint8 stores 0 to 255 rather than
        // negative numbers.
        for (const char index : c.m_beamIndexes) {
            xml.AddElement(list, QStringLiteral("OVBeam"));
            xml.SetByteAttribute(QStringLiteral("OVBeamIndex"), quint8(index));
        }
    }
    // An LSB channel stores no presets. The second list needs the flag and the set itself, whether
    // or not the partner linked.
    if (!lsb) {
        WritePresets(xml, element, QStringLiteral("OVPresets"), c.m_presets);
        if (c.m_twoPresetSets && c.m_secondPresetSet)
            WritePresets(xml, element, QStringLiteral("OVPresets2"), c.m_secondPresetSet->m_presets);
    }
}

void WriteMode(CXmlFile& xml, CXmlElement modes, const CProfileData& profile, int index)
{
    // An index outside the list, such as a current mode of -1, writes nothing.
    if (index < 0 || index >= int(profile.m_modes.size()))
        return;
    const CMode& mode = *profile.m_modes[size_t(index)];
    // An empty mode is skipped entirely, so the trailing empty mode that Reset(false) appends does
    // not come back from a save and load.
    if (mode.m_channels.empty())
        return;
    const CXmlElement element = xml.AddElement(modes, QStringLiteral("OVMode"));
    xml.SetIntAttribute(QStringLiteral("OVNbChannel"), int(mode.m_channels.size()));
    for (const auto& channel : mode.m_channels)
        WriteChannel(xml, element, *channel);
}

// ---- reading ----

// Runs f on each child element with that tag, with the child as current element.
template <typename F>
void ForEachChild(CXmlFile& xml, const CXmlElement& parent, const QString& tag, F f)
{
    // The child becomes the current element before f runs, so attribute reads inside f see that
    // child; f may move it again, and the next sibling is found from the child, not from the
    // current element.
    for (CXmlElement child = parent.FirstChildElement(tag); !child.IsNull();
         child = child.NextSiblingElement(tag)) {
        xml.SetCurrent(child);
        f(child);
    }
}

void ReadPresets(CXmlFile& xml, const CXmlElement& list, CChannel::PresetList& presets)
{
    ForEachChild(xml, list, QStringLiteral("OVPreset"), [&](const CXmlElement&) {
        auto preset = std::make_unique<CPreset>();
        // Presets here and channels in ReadChannels are numbered by their 0-based position in the
        // file's list.
        preset->m_index = int(presets.size());
        PresetReader reader{xml};
        PresetFields(reader, *preset);
        presets.push_back(std::move(preset));
    });
}

void ReadChannels(CXmlFile& xml, const CXmlElement& modeElement, CMode& mode)
{
    ForEachChild(xml, modeElement, QStringLiteral("OVChannel"), [&](const CXmlElement& element) {
        auto c = std::make_unique<CChannel>();
        c->m_number = int(mode.m_channels.size());
        xml.GetIntAttribute(QStringLiteral("OVChannelType"), c->m_type);
        // Only a name that was present is cleaned of U+FFFD replacement characters.
        if (xml.GetStringAttribute(QStringLiteral("OVChannelName"), c->m_name))
            c->m_name.remove(QChar(0xFFFD));
        xml.GetIntAttribute(QStringLiteral("OVChannelTypeIndex"), c->m_typeIndex);
        if (c->m_type == 31 || c->m_type == 32) {
            xml.GetColorAttribute(QStringLiteral("OVChannelColorMin"), c->m_colorMin);
            xml.GetColorAttribute(QStringLiteral("OVChannelColorMax"), c->m_colorMax);
        }
        xml.GetBoolAttribute(QStringLiteral("OVChannelMSB"), c->m_msb);
        if (!c->m_msb)
            xml.GetBoolAttribute(QStringLiteral("OVChannelLSB"), c->m_lsb);
        if (c->m_msb || c->m_lsb)
            xml.GetIntAttribute(QStringLiteral("OVChannel16BitsIndex"), c->m_partner16Index);
        xml.GetBoolAttribute(QStringLiteral("OVChannel2Presets"), c->m_twoPresetSets);
        // All attributes of the channel element are read above this point, since each nested list
        // walk leaves the current element on one of its children.
        if (c->m_twoPresetSets) {
            xml.GetIntAttribute(QStringLiteral("OVChannel2PresetsIndex"), c->m_secondSetPartnerIndex);
            // Each range read adds one to m_rangeCount and one byte to each array, so the three
            // grow together; a missing min or max reads as 0.
            ForEachChild(xml, element.FirstChildElement(QStringLiteral("OVChannelDmxRanges")),
                         QStringLiteral("OVChannelDmxRange"), [&](const CXmlElement&) {
                             quint8 min = 0;
                             quint8 max = 0;
                             xml.GetByteAttribute(QStringLiteral("OVChannelRangeMin"), min);
                             xml.GetByteAttribute(QStringLiteral("OVChannelRangeMax"), max);
                             ++c->m_rangeCount;
                             c->m_rangeMin.append(char(min));
                             c->m_rangeMax.append(char(max));
                         });
        }
        // A beam without OVBeamIndex is dropped rather than stored as 0.
        ForEachChild(xml, element.FirstChildElement(QStringLiteral("OVBeams")), QStringLiteral("OVBeam"),
                     [&](const CXmlElement&) {
                         quint8 index = 0;
                         if (xml.GetByteAttribute(QStringLiteral("OVBeamIndex"), index))
                             c->m_beamIndexes.append(char(index));
                     });
        // As the writer does, an LSB channel's preset lists are not read even when present.
        if (!c->m_lsb) {
            const CXmlElement presets = element.FirstChildElement(QStringLiteral("OVPresets"));
            if (!presets.IsNull())
                ReadPresets(xml, presets, c->m_presets);
            const CXmlElement second = element.FirstChildElement(QStringLiteral("OVPresets2"));
            // The second list needs both the flag and its element; its presets live in a separate
            // channel object.
            if (c->m_twoPresetSets && !second.IsNull()) {
                c->m_secondPresetSet = std::make_unique<CChannel>();
                ReadPresets(xml, second, c->m_secondPresetSet->m_presets);
            }
        }
        mode.m_channels.push_back(std::move(c));
    });
}

// Numbers that reach arithmetic are held to their range where they are read.
constexpr int kMaxPictureIndex = 999;       // pictures of a fixture family, 0-based
// Beam positions clamp to 0 to 10000 hundredths, 0 to 100 cells; 12345 reads as 100.0.
constexpr int kMaxBeamPosition = 100 * 100;   // 100 cells, in hundredths

void ReadBounded(CXmlFile& xml, const QString& name, int& value, int low, int high)
{
    int v = 0;
    // A missing attribute leaves the value as it was; an out-of-range one is clamped, so a picture
    // index of 1500 reads as 999 and names picture file 1000.
    if (xml.GetIntAttribute(name, v))
        value = qBound(low, v, high);
}

bool ReadProfile(CXmlFile& xml, const CXmlElement& properties, CProfileData& profile)
{
    if (properties.IsNull())
        return false;
    // The properties are attributes of OVProperties itself and are read before its beam list moves
    // the current element.
    xml.SetCurrent(properties);
    // Load later replaces this with the path the file was opened from.
    xml.GetStringAttribute(QStringLiteral("OVFixtPath"), profile.m_libraryPath);
    xml.GetIntAttribute(QStringLiteral("OVFixtType"), profile.m_fixtureType);
    xml.GetIntAttribute(QStringLiteral("OVShapeType"), profile.m_shapeType);
    ReadBounded(xml, QStringLiteral("OVPictureIndex"), profile.m_pictureIndex, 0, kMaxPictureIndex);
    xml.GetIntAttribute(QStringLiteral("OVBeamOpening"), profile.m_beamOpening);
    xml.GetIntAttribute(QStringLiteral("OVAmpliPan"), profile.m_panAmplitude);
    xml.GetIntAttribute(QStringLiteral("OVAmpliTilt"), profile.m_tiltAmplitude);
    xml.GetIntAttribute(QStringLiteral("OVTimePan"), profile.m_panTime);
    xml.GetIntAttribute(QStringLiteral("OVTimeTilt"), profile.m_tiltTime);
    xml.GetByteAttribute(QStringLiteral("OVPanCenter"), profile.m_panCenter);
    xml.GetByteAttribute(QStringLiteral("OVTiltCenter"), profile.m_tiltCenter);
    // Derived from the type and picture index just read, so the picture follows the file rather
    // than the previous record.
    profile.UpdatePicturePath();

    profile.m_beams.clear();
    // Carried from beam to beam: a beam missing OVBeamPosX or OVBeamPosY takes that coordinate
    // from the beam before it, and the first beam from 0.
    CBeam previous;
    ForEachChild(xml, properties.FirstChildElement(QStringLiteral("OVBeams")), QStringLiteral("OVBeam"),
                 [&](const CXmlElement&) {
                     int x = 0;
                     int y = 0;
                     if (xml.GetIntAttribute(QStringLiteral("OVBeamPosX"), x))
                         previous.m_x = float(qBound(0, x, kMaxBeamPosition)) / 100.0f;
                     if (xml.GetIntAttribute(QStringLiteral("OVBeamPosY"), y))
                         previous.m_y = float(qBound(0, y, kMaxBeamPosition)) / 100.0f;
                     profile.m_beams.push_back(std::make_unique<CBeam>(previous));
                 });
    return true;
}

// The file's modes come first, in file order, with no trailing empty mode; a
// mode list element without modes leaves the one empty mode a profile always has.
bool ReadModes(CXmlFile& xml, const CXmlElement& modes, CProfileData& profile)
{
    if (modes.IsNull())
        return false;
    // Reached only when the mode list element exists; without it the modes from before remain.
    profile.ClearModes();
    ForEachChild(xml, modes, QStringLiteral("OVMode"), [&](const CXmlElement& element) {
        profile.m_currentMode = int(profile.m_modes.size());
        profile.m_modes.push_back(std::make_unique<CMode>());
        ReadChannels(xml, element, *profile.m_modes.back());
    });
    if (profile.m_modes.empty())
        profile.m_modes.push_back(std::make_unique<CMode>());
    // Whatever mode was being filled, the loaded profile starts at its first mode.
    profile.m_currentMode = 0;
    return true;
}

} // namespace

void WriteProfile(CXmlFile& xml, const CProfileData& profile, bool allModes)
{
    // Saved so the caller's current element is restored at the end, wherever the writes below
    // moved it.
    const CXmlElement current = xml.Current();
    const CXmlElement root = xml.AddElement(current, QStringLiteral("OVProfile"));

    const CXmlElement properties = xml.AddElement(root, QStringLiteral("OVProperties"));
    xml.SetAttribute(QStringLiteral("OVFixtPath"), profile.m_libraryPath);
    xml.SetIntAttribute(QStringLiteral("OVFixtType"), profile.m_fixtureType);
    xml.SetIntAttribute(QStringLiteral("OVShapeType"), profile.m_shapeType);
    xml.SetIntAttribute(QStringLiteral("OVPictureIndex"), profile.m_pictureIndex);
    xml.SetIntAttribute(QStringLiteral("OVBeamOpening"), profile.m_beamOpening);
    xml.SetIntAttribute(QStringLiteral("OVAmpliPan"), profile.m_panAmplitude);
    xml.SetIntAttribute(QStringLiteral("OVAmpliTilt"), profile.m_tiltAmplitude);
    xml.SetIntAttribute(QStringLiteral("OVTimePan"), profile.m_panTime);
    xml.SetIntAttribute(QStringLiteral("OVTimeTilt"), profile.m_tiltTime);
    xml.SetByteAttribute(QStringLiteral("OVPanCenter"), profile.m_panCenter);
    xml.SetByteAttribute(QStringLiteral("OVTiltCenter"), profile.m_tiltCenter);
    // Beams are stored only for a multi-beam fixture; one beam, like none, writes no list, and
    // reading such a file leaves m_beams empty.
    if (profile.m_beams.size() >= 2) {
        const CXmlElement beams = xml.AddElement(properties, QStringLiteral("OVBeams"));
        xml.SetIntAttribute(QStringLiteral("OVNbBeam"), int(profile.m_beams.size()));
        for (const auto& beam : profile.m_beams) {
            xml.AddElement(beams, QStringLiteral("OVBeam"));
            xml.SetIntAttribute(QStringLiteral("OVBeamPosX"), BeamHundredths(beam->m_x));
            xml.SetIntAttribute(QStringLiteral("OVBeamPosY"), BeamHundredths(beam->m_y));
        }
    }

    // With allModes an empty mode list writes no OVModes at all; otherwise exactly one mode is
    // declared, the current one, which writes no OVMode if its index is out of range or it has no
    // channels.
    if (allModes) {
        if (!profile.m_modes.empty()) {
            const CXmlElement modes = xml.AddElement(root, QStringLiteral("OVModes"));
            xml.SetIntAttribute(QStringLiteral("OVNbMode"), int(profile.m_modes.size()));
            for (int i = 0; i < int(profile.m_modes.size()); ++i)
                WriteMode(xml, modes, profile, i);
        }
    } else {
        const CXmlElement modes = xml.AddElement(root, QStringLiteral("OVModes"));
        xml.SetIntAttribute(QStringLiteral("OVNbMode"), 1);
        WriteMode(xml, modes, profile, profile.m_currentMode);
    }
    xml.SetCurrent(current);
}

bool ReadProfileAll(CXmlFile& xml, CProfileData& profile)
{
    const CXmlElement current = xml.Current();
    const CXmlElement root = current.FirstChildElement(QStringLiteral("OVProfile"));
    // A missing OVProfile or OVProperties fails before anything is read, leaving the record
    // untouched.
    bool ok = !root.IsNull() && ReadProfile(xml, root.FirstChildElement(QStringLiteral("OVProperties")), profile);
    // The result of ReadModes is ignored: a profile without OVModes still loads, with the mode
    // list it had.
    if (ok)
        ReadModes(xml, root.FirstChildElement(QStringLiteral("OVModes")), profile);
    xml.SetCurrent(current);
    return ok;
}

CProfileData::CProfileData(const QString& path, const QString& pictureFolder, bool flag)
    : m_pictureFolder(pictureFolder)
{
    // Reset first so that even a failed Load leaves a fully initialised record; Load resets again
    // itself.
    Reset(false);
    Load(path, flag);
}

bool CProfileData::Load(const QString& path, bool flag)
{
    // Everything from a previous load goes before the file is opened, so a file that cannot be
    // opened leaves a new, empty profile.
    Q_UNUSED(flag)
    Reset(true);
    CXmlFile xml;
    if (!xml.Open(path, nullptr))
        return false;
    // A second reset clears whatever a partly read file had already filled in.
    if (!ReadProfileAll(xml, *this)) {
        Reset(true);
        return false;
    }
    // Indexes read from the file become links only here.
    LinkChannels();
    UpdateBeamExtent();
    // The library path comes from where the file was loaded, overriding OVFixtPath.
    SetLibraryPath(path);
    return true;
}

bool CProfileData::Save(const QString& path, QString* error, QString* notice)
{
    // Set before writing so that OVFixtPath in the saved file matches its new location.
    SetLibraryPath(path);
    CXmlFile xml;
    xml.CreateRoot();
    WriteProfile(xml, *this, true);
    return xml.Save(path, error, notice);
}

CProfile::CProfile(const QString& path)
    : CProfileData(path, QString::fromLatin1(kFixturePictureFolder), false)
{
    // AnalyseChannels runs whether or not the load succeeded, on the loaded or the reset record.
    AnalyseChannels();
}

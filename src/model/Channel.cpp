/*
 * Copies and queries CChannel, the model of one DMX channel of a profile mode. The copy
 * constructor clones every preset and the second preset set, so the copy owns its own objects, but
 * it copies the partner pointers unchanged. The remaining methods only read or append to the
 * preset list, and none of them touch the partner links.
 */
#include "Channel.h"

#include "ChannelTypes.h"

namespace {
// SetTypeDefaults puts this value in place of kParamArg entries of the preset type table and puts
// half of it in place of kParamHalfArg entries.
constexpr int kDefaultsScale = 16;   // the zoom scale every caller of SetTypeDefaults uses
}

CChannel::CChannel(const CChannel& other)
    : m_type(other.m_type),
      m_name(other.m_name),
      m_number(other.m_number),
      m_typeIndex(other.m_typeIndex),
      m_msb(other.m_msb),
      m_lsb(other.m_lsb),
      m_twoPresetSets(other.m_twoPresetSets),
      m_secondSetPartnerMark(other.m_secondSetPartnerMark),
      m_spareFlag(other.m_spareFlag),
      m_partner16Index(other.m_partner16Index),
      m_secondSetPartnerIndex(other.m_secondSetPartnerIndex),
      m_rangeCount(other.m_rangeCount),
      m_colorMin(other.m_colorMin),
      m_colorMax(other.m_colorMax),
      m_beamIndexes(other.m_beamIndexes),
      m_partner16(other.m_partner16),
      m_secondSetPartner(other.m_secondSetPartner)
{
    // With a range count of 0 the copy's range byte arrays stay empty, whatever the source's
    // arrays hold.
    if (m_rangeCount > 0) {
        m_rangeMin = other.m_rangeMin;
        m_rangeMax = other.m_rangeMax;
    }
    // Each preset is cloned, so editing the copy's presets never reaches the source. List order,
    // and with it FindPreset's choice, is kept.
    m_presets.reserve(other.m_presets.size());
    for (const auto& preset : other.m_presets)
        m_presets.push_back(std::make_unique<CPreset>(*preset));
    // The copy is recursive. A source that sets the flag but has no second set yields a copy
    // without one.
    if (m_twoPresetSets && other.m_secondPresetSet)
        m_secondPresetSet = std::make_unique<CChannel>(*other.m_secondPresetSet);
}

CChannel::~CChannel() = default;

CPreset* CChannel::AddDimmerPreset(quint8 start, quint8 end, bool isDefault)
{
    auto preset = std::make_unique<CPreset>();
    preset->m_type = PresetType::Dimmer;
    preset->m_name = QStringLiteral("Dimmer");
    preset->m_icon = QStringLiteral("System/Presets/Dimmer/Dimmer.png");
    // The index equals the preset's position in the list, provided the earlier presets' indexes
    // match their positions too.
    preset->m_index = int(m_presets.size());
    preset->m_dmxStart = start;
    preset->m_dmxEnd = end;
    preset->m_defaultPreset = isDefault;
    preset->m_effectType = 0;
    preset->UpdateDefaultValue();
    // The Dimmer row of the type table turns show dimmer on and sets the parameter range to 0 to
    // 100.
    preset->SetTypeDefaults(kDefaultsScale);
    m_presets.push_back(std::move(preset));
    return m_presets.back().get();
}

// Ranges may overlap, and then list order decides. With presets 0..127 and 100..255, the value 110
// gives the first preset.
CPreset* CChannel::FindPreset(quint8 value) const
{
    for (const auto& preset : m_presets) {
        if (preset->m_dmxStart <= value && value <= preset->m_dmxEnd)
            return preset.get();
    }
    return nullptr;
}

// Ranges are compared position by position. The same ranges in a different order count as
// different, and names and types are ignored.
bool CChannel::SamePresetRanges(const CChannel& other) const
{
    if (m_presets.size() != other.m_presets.size())
        return false;
    for (size_t i = 0; i < m_presets.size(); ++i) {
        if (m_presets[i]->m_dmxStart != other.m_presets[i]->m_dmxStart
            || m_presets[i]->m_dmxEnd != other.m_presets[i]->m_dmxEnd)
            return false;
    }
    return true;
}

bool CChannel::SpansBeams(int beamCount) const
{
    // Two or more beam indexes give true, as does an empty list when the fixture has more than one
    // beam. A single index, or an empty list with one beam, gives false.
    return m_beamIndexes.size() > 1 || (m_beamIndexes.isEmpty() && beamCount > 1);
}

bool CChannel::IsColorChannel() const
{
    // This relies on types 25 to 31 being contiguous. Cyan, Magenta and Yellow fall inside, while
    // Color Dimmer (32) falls outside.
    return m_type >= ChannelType::Red && m_type <= ChannelType::White;
}

bool CChannel::IsMovementChannel() const
{
    // Only types 1 to 3 match: Pan, Tilt and Roller X.
    return m_type >= ChannelType::Pan && m_type <= ChannelType::RollerX;
}

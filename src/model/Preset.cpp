/*
 * Copies a preset while dropping a default flag its type cannot carry, and fills a preset's
 * default level and parameter range from the table entry of its type.
 */
#include "Preset.h"

#include "ChannelTypes.h"

CPreset::CPreset(const CPreset& other)
    : m_type(other.m_type),
      m_name(other.m_name),
      m_icon(other.m_icon),
      m_index(other.m_index),
      m_dmxStart(other.m_dmxStart),
      m_dmxEnd(other.m_dmxEnd),
      m_dmxDefault(other.m_dmxDefault),
      m_defaultPreset(other.m_defaultPreset),
      m_showDimmer(other.m_showDimmer),
      m_colors(other.m_colors),
      m_target(other.m_target),
      m_paramMin(other.m_paramMin),
      m_paramMax(other.m_paramMax),
      m_levelMin(other.m_levelMin),
      m_levelMax(other.m_levelMax),
      m_effectType(other.m_effectType),
      m_priority(other.m_priority),
      m_rotary(other.m_rotary),
      m_shake(other.m_shake),
      m_indexed(other.m_indexed),
      m_selfRotary(other.m_selfRotary),
      m_partnerChannel(other.m_partnerChannel),
      m_targetChannel(other.m_targetChannel)
{
    // The flag is cleared both when the type table has no entry for m_type and when the entry
    // marks the type unable to be default.
    if (!CanBeDefault())
        m_defaultPreset = false;
}

bool CPreset::CanBeDefault() const
{
    const PresetTypeInfo* info = GetPresetTypeInfo(m_type);
    return info && info->canBeDefault;
}

void CPreset::UpdateDefaultValue()
{
    switch (m_type) {
    case PresetType::Dimmer:
    case PresetType::Iris:
    case PresetType::Zoom:
        m_dmxDefault = m_dmxEnd;   // full range open by default
        break;
    default:
        // The sum is taken in int, so a range of 200 to 250 gives 225 with no byte overflow.
        m_dmxDefault = quint8((m_dmxStart + m_dmxEnd) / 2);
        break;
    }
}

void CPreset::SetTypeDefaults(int value)
{
    const PresetTypeInfo* info = GetPresetTypeInfo(m_type);
    if (!info)
        return;
    // Each table entry is a marker or a literal: kParamKeep keeps the current value, kParamArg
    // takes value, kParamHalfArg takes half of it (16 gives 8), and any other entry is used as it
    // stands.
    const auto resolve = [value](int entry, int current) {
        switch (entry) {
        case kParamKeep: return current;
        case kParamArg: return value;
        case kParamHalfArg: return value / 2;
        default: return entry;
        }
    };
    // Only ever sets the flag, so a type without it leaves an earlier true in place.
    if (info->showDimmer)
        m_showDimmer = true;
    m_paramMin = resolve(info->paramMin, m_paramMin);
    m_paramMax = resolve(info->paramMax, m_paramMax);
}

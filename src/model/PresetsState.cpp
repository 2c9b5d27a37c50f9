/*
 * Holds the presets panel's capability flags and component state, with the activation modes
 * starting all on and a lookup of which components the flags allow.
 */
#include "PresetsState.h"

CPresetsState::CPresetsState()
{
    // m_values is already zeroed by its initializer; only the modes need setting.
    ResetModes();
}

void CPresetsState::ResetModes()
{
    for (int& mode : m_modes)
        mode = 1;
}

void CPresetsState::ClearCapabilities()
{
    // Component values and activation modes are left as they are.
    m_perBeamColor = m_sharedColor = m_perBeamPanTilt = m_sharedPanTilt = 0;
    m_sameProfile = m_subtractive = m_white = m_panTilt16Bit = 0;
    m_allPerBeamDimmers = m_allSharedDimmers = 0;
    m_firstFixture = nullptr;
    m_firstProfile = nullptr;
}

bool CPresetsState::IsComponentEnabled(int component) const
{
    switch (component) {
    case kPresetRed:
    case kPresetGreen:
    case kPresetBlue:
        return m_perBeamColor;
    // A white component needs both its colour flag and m_white.
    case kPresetWhite:
        return m_perBeamColor && m_white;
    case kPresetSharedRed:
    case kPresetSharedGreen:
    case kPresetSharedBlue:
        return m_sharedColor;
    case kPresetSharedWhite:
        return m_sharedColor && m_white;
    case kPresetPan:
    case kPresetTilt:
        return m_perBeamPanTilt;
    case kPresetSharedPan:
    case kPresetSharedTilt:
        return m_sharedPanTilt;
    case kPresetDimmer:
        return m_allPerBeamDimmers;
    case kPresetSharedDimmer:
        return m_allSharedDimmers;
    default:
        // An index outside the enum offers nothing.
        return false;
    }
}

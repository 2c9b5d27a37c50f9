// What the presets panel may offer for the current selection of fixtures and
// the values it shows: capability flags, the first fixture and its profile,
// fourteen component values and the panel's fourteen activation modes. The
// document holds one and recomputes it when the selection changes.
#pragma once

#include <QtGlobal>

class CFixture;
class CProfile;

constexpr int kPresetComponents = 14;   // per-beam RGBW, shared RGBW, two pan/tilt pairs, two dimmers

class CPresetsState
{
public:
    CPresetsState();

    // Turns every activation mode on.
    void ResetModes();

    // Capabilities of the selection.
    quint8 m_perBeamColor = 0;
    quint8 m_sharedColor = 0;
    quint8 m_perBeamPanTilt = 0;
    quint8 m_sharedPanTilt = 0;
    quint8 m_sameProfile = 0;
    quint8 m_subtractive = 0;
    quint8 m_white = 0;
    quint8 m_panTilt16Bit = 0;
    quint8 m_allPerBeamDimmers = 0;
    quint8 m_allSharedDimmers = 0;

    const CFixture* m_firstFixture = nullptr;   // not owned
    const CProfile* m_firstProfile = nullptr;   // not owned

    // Per-beam red, green, blue, white; shared red, green, blue, white;
    // per-beam pan, tilt; shared pan, tilt; per-beam dimmer; shared dimmer.
    // 2 marks a component that differs between the selected fixtures.
    int m_values[kPresetComponents] = {};
    int m_modes[kPresetComponents] = {};        // 1 on, 0 off
};

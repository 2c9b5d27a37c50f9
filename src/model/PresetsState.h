// What the presets panel may offer for the current selection of fixtures and
// the values it shows: capability flags, the first fixture and its profile,
// fourteen component values and the panel's fourteen activation modes. The
// document holds one and recomputes it when the selection changes.
#pragma once

#include <QtGlobal>

class CFixture;
class CProfile;

constexpr int kPresetComponents = 14;   // per-beam RGBW, shared RGBW, two pan/tilt pairs, two dimmers
constexpr int kPresetDiffers = 2;       // a component value that differs between the selected fixtures

// Index of each component in m_values and m_modes (the order of ChannelRole).
enum PresetComponent : int {
    kPresetRed, kPresetGreen, kPresetBlue, kPresetWhite,
    kPresetSharedRed, kPresetSharedGreen, kPresetSharedBlue, kPresetSharedWhite,
    kPresetPan, kPresetTilt,
    kPresetSharedPan, kPresetSharedTilt,
    kPresetDimmer, kPresetSharedDimmer,
};

class CPresetsState
{
public:
    CPresetsState();

    // Turns every activation mode on.
    void ResetModes();
    // Capability flags and the first fixture and profile back to none.
    void ClearCapabilities();
    // Whether the selection offers the component at all.
    bool IsComponentEnabled(int component) const;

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

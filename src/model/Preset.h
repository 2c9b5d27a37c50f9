// One named DMX range of a profile channel (a colour, a gobo, a dimmer range, an
// effect), as the profile file stores it and the preset panels, rendering and
// effect generator read it. Owned by its CChannel; the two channel pointers are
// links into the same mode, set by CProfileData::LinkChannels.
#pragma once

#include <QColor>
#include <QString>
#include <array>

class CChannel;

class CPreset
{
public:
    CPreset() = default;
    // Links are copied as they stand (same channels as the source); the
    // default-preset flag survives only for types that can be default.
    CPreset(const CPreset& other);
    CPreset& operator=(const CPreset&) = delete;
    ~CPreset() = default;

    bool CanBeDefault() const;
    // The value the channel takes when the preset is chosen without a level.
    void UpdateDefaultValue();
    // Show dimmer and parameter range of the type; value scales the zoom types
    // (every caller passes 16).
    void SetTypeDefaults(int value);

    int m_type = 0;                 // PresetType
    QString m_name;
    QString m_icon;                 // icon file, relative to the program folder ("System/…")
    int m_index = 0;                // position in the channel's preset list
    quint8 m_dmxStart = 0;
    quint8 m_dmxEnd = 0;
    quint8 m_dmxDefault = 0;
    bool m_defaultPreset = false;   // only kept for the types that can be default
    bool m_showDimmer = false;
    std::array<QColor, 4> m_colors{{Qt::white, Qt::white, Qt::white, Qt::white}};
    int m_target = -1;              // position in the mode of the target channel
    int m_paramMin = 0;
    int m_paramMax = 0;
    quint8 m_levelMin = 0;
    quint8 m_levelMax = 255;
    int m_effectType = 0;           // Half Color: colour count; Prism: prism type
    bool m_priority = false;
    bool m_rotary = false;
    bool m_shake = false;
    bool m_indexed = false;
    bool m_selfRotary = false;
    CChannel* m_partnerChannel = nullptr;   // link: LSB of the pair when the channel is MSB
    CChannel* m_targetChannel = nullptr;    // link: the channel at m_target
};

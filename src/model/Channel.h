// One DMX channel of a profile mode: what it does (its channel type), its presets,
// its 16-bit and second-preset-set partners and the beams it drives. Owned by
// its CMode; the profile editor edits a copy that then takes the original's
// place. Partner pointers are links into the same mode (CProfileData::LinkChannels).
#pragma once

#include "Preset.h"

#include <QByteArray>
#include <QColor>
#include <QString>
#include <memory>
#include <vector>

class CChannel
{
public:
    using PresetList = std::vector<std::unique_ptr<CPreset>>;

    CChannel() = default;
    // Deep copy of presets and second preset set; the partner links still name
    // the source's partners, so a copy made for editing stays tied to its mode.
    CChannel(const CChannel& other);
    CChannel& operator=(const CChannel&) = delete;
    ~CChannel();

    // Appends a full "Dimmer" preset over start..end and returns it.
    CPreset* AddDimmerPreset(quint8 start, quint8 end, bool isDefault);
    // First preset in list order whose range holds value; null when none does.
    CPreset* FindPreset(quint8 value) const;
    bool SamePresetRanges(const CChannel& other) const;
    // True for a channel shared by several beams of a multi-beam fixture.
    bool SpansBeams(int beamCount) const;
    bool IsColorChannel() const;
    bool IsMovementChannel() const;

    int m_type = 0;                          // ChannelType
    QString m_name;
    int m_number = 0;                        // position in the mode, offset from the fixture address
    int m_typeIndex = 0;
    bool m_msb = false;                      // coarse byte of a 16-bit pair
    bool m_lsb = false;                      // fine byte of a 16-bit pair; has no presets of its own
    bool m_twoPresetSets = false;            // has a second preset set and DMX ranges
    bool m_secondSetPartnerMark = false;     // named by another channel as its second-set partner
    quint8 m_spareFlag = 0;                  // not stored in files
    int m_partner16Index = -1;               // position of the other channel of the 16-bit pair
    int m_secondSetPartnerIndex = -1;
    int m_rangeCount = 0;                    // entries in m_rangeMin and m_rangeMax
    QColor m_colorMin{0, 0, 0};              // Color Dimmer and White: colour at level 0
    QColor m_colorMax{255, 255, 255};        // colour at level 255
    QByteArray m_beamIndexes;                // signed beam numbers; empty = not tied to one beam
    QByteArray m_rangeMin;                   // first DMX value of each range
    QByteArray m_rangeMax;                   // last DMX value of each range
    std::unique_ptr<CChannel> m_secondPresetSet;   // only its preset list is used
    CChannel* m_partner16 = nullptr;         // link: the other channel of the 16-bit pair
    CChannel* m_secondSetPartner = nullptr;  // link
    PresetList m_presets;                    // in file order
};

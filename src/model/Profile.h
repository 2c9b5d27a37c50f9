// A fixture profile as the patch, the writers, the renderers and the editors
// use it: the stored part (CProfileData) plus the channel groups derived from
// its current mode (colour groups, pan/tilt pairs, dimmers, colour dimmers) and
// a picture per preset. Each derived set exists twice: per-beam channels and
// channels shared by several beams (the "alt" or shared set).
#pragma once

#include "ProfileData.h"

#include <QList>
#include <QPixmap>
#include <QRect>
#include <memory>
#include <vector>

// The pictures of one channel's presets, in the channel's preset order.
class CPresetPicture
{
public:
    int m_presetCount = 0;
    CChannel* m_channel = nullptr;      // not owned
    std::vector<QPixmap> m_pictures;
};

// One set of colour groups; index i of each list belongs to group i.
struct CColorGroups
{
    int Count() const { return m_red.size(); }

    QList<CChannel*> m_red;             // or cyan
    QList<CChannel*> m_green;           // or magenta
    QList<CChannel*> m_blue;            // or yellow
    QList<CChannel*> m_white;           // null until AssignWhites gives the group one
};

// One set of pan/tilt pairs; a fine channel is null when the coarse one has no partner.
struct CPanTiltPairs
{
    int Count() const { return m_pan.size(); }

    QList<CChannel*> m_pan;
    QList<CChannel*> m_finePan;
    QList<CChannel*> m_tilt;
    QList<CChannel*> m_fineTilt;
};

// One set of dimmer channels with the Dimmer preset that gives each its range.
struct CDimmers
{
    int Count() const { return m_channels.size(); }

    QList<CChannel*> m_channels;
    QList<CPreset*> m_presets;
};

// Not polymorphic, like its base; the lists point into the profile's own modes.
class CProfile : public CProfileData
{
public:
    // Every profile is analysed from the moment it exists: the patch and the
    // matrix grid read its figures before any Ok.
    // An empty profile: no beams, one empty mode.
    CProfile();
    // A copy of another profile's stored part, analysed.
    explicit CProfile(const CProfileData& data);
    // Read from a profile file; a file that fails to load gives an empty profile.
    explicit CProfile(const QString& path);
    // Reads a profile file in place of this one's contents and analyses it
    // (hides the stored part's Load, which derives nothing).
    bool Load(const QString& path, bool flag);
    ~CProfile();
    CProfile(const CProfile&) = delete;
    CProfile& operator=(const CProfile&) = delete;

    // Links the channels, takes the beam extent, then AnalyseChannels.
    void Relink();
    // Builds the derived data of the current mode; run again after every edit
    // of the mode, since the derived lists point at its channels.
    void AnalyseChannels();
    bool AddPanTiltPair(CChannel* pan, CChannel* tilt);
    bool AddRgbGroup(CChannel* r, CChannel* g, CChannel* b);
    bool AddCmyGroup(CChannel* c, CChannel* m, CChannel* y);
    void AddChannel(CChannel* c);
    void AssignWhites(const QList<CChannel*>& perBeam, const QList<CChannel*>& shared);
    void Check16BitPanTilt();
    bool SpansBeams(const CChannel* c) const;
    // The preset's picture; the undefined-preset picture when c has no record
    // or p is not one of its presets.
    const QPixmap* GetPresetPixmap(const CChannel* c, const CPreset* p) const;
    // Numbers of the other members of c's per-beam colour group, -1 where none.
    void GetColorPartners(const CChannel* c, int& a, int& b, int& d) const;

    // Channel count of the current mode (0 when the index names no mode), read
    // from the mode itself so an edit or a mode change counts at once.
    int GetChannelCount() const;
    // The channel at that position of the current mode; null outside it.
    CChannel* GetChannel(int index) const;
    int GetModeCount() const { return int(m_modes.size()); }
    // At least 1: a profile without beams is a single-beam fixture.
    int GetBeamCount() const;
    // Same library file and same mode; false for null.
    bool IsSameProfile(const CProfile* other) const;
    // The 2D symbol for a cell size: (0, 0) to ((extent x + 1) * w - 1, (extent y + 1) * h - 1).
    QRect GetSymbolRect(int width, int height) const;

    const CColorGroups& GetColorGroups(bool shared) const { return shared ? m_sharedColors : m_beamColors; }
    const CPanTiltPairs& GetPanTiltPairs(bool shared) const { return shared ? m_sharedPanTilt : m_beamPanTilt; }
    const CDimmers& GetDimmers(bool shared) const { return shared ? m_sharedDimmers : m_beamDimmers; }
    bool HasColorGroups(bool shared) const { return GetColorGroups(shared).Count() > 0; }
    bool HasPanTilt(bool shared) const { return GetPanTiltPairs(shared).Count() > 0; }
    bool HasDimmers(bool shared) const { return GetDimmers(shared).Count() > 0; }
    bool HasOtherChannels() const { return !m_otherChannels.isEmpty(); }
    bool HasColorDimmers() const { return !m_colorDimmers.isEmpty(); }
    int GetPresetPictureCount() const { return int(m_presetPictures.size()); }

    // The picture shown for a preset that has none of its own, built on first use.
    static const QPixmap* GetUndefinedPresetPixmap();

    bool m_subtractive = false;         // the colour groups are cyan/magenta/yellow
    bool m_hasWhite = false;            // AssignWhites gave the groups their whites
    bool m_panTilt16Bit = false;        // every pan/tilt pair has both fine channels
    QPixmap m_picture;                  // from the picture path
    CColorGroups m_beamColors;
    CPanTiltPairs m_beamPanTilt;
    CColorGroups m_sharedColors;
    CPanTiltPairs m_sharedPanTilt;
    QList<CChannel*> m_otherChannels;   // every channel that is no colour or pan/tilt member
    QList<CChannel*> m_otherPartners;   // each one's 16-bit partner, or null
    CDimmers m_beamDimmers;
    CDimmers m_sharedDimmers;
    QList<CChannel*> m_colorDimmers;
    std::vector<std::unique_ptr<CPresetPicture>> m_presetPictures;

private:
    bool AddColorGroup(CChannel* a, CChannel* b, CChannel* c, bool subtractive);
    std::unique_ptr<CPresetPicture> BuildPresetPicture(CChannel* c) const;
};

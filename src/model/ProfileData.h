// The stored part of a fixture profile: properties, beam layout and modes of
// channels with their presets. The profile file reads and writes it, the
// profile editor edits it in place, and the patched-fixture profile CProfile
// extends it with the channel groups derived from its current mode.
#pragma once

#include "Channel.h"

#include <QString>
#include <memory>
#include <vector>

class CXmlFile;

// Folder of the fixture family pictures; patched-fixture profiles always use it.
constexpr const char kFixturePictureFolder[] = ":/Orvane/Images/Fixtures/";

// Fixture families, the fixture type of a profile; they pick the picture set.
namespace FixtureType {
enum : int {
    Led = 0,           // LED fixtures
    Traditional = 1,   // traditional lamps
    Scanner = 2,       // mirror scanners
    MovingHead = 3,    // moving heads
    Laser = 4,         // lasers
    Other = 5,         // everything else (as is any higher number)
};
}

// Position of one beam of a multi-beam fixture, as fractions of the cell grid.
struct CBeam
{
    float m_x = 0;
    float m_y = 0;
};

// One mode of a profile: its channels in DMX address order, owned.
class CMode
{
public:
    using ChannelList = std::vector<std::unique_ptr<CChannel>>;

    CMode() = default;
    // Channels are deep-copied; their links still name the source's channels
    // until the owning profile relinks them.
    CMode(const CMode& other);
    CMode& operator=(const CMode&) = delete;
    ~CMode();

    ChannelList m_channels;
};

// Not polymorphic: CProfile derives from it without virtual operations, so a
// profile is never deleted through a CProfileData pointer.
class CProfileData
{
public:
    using BeamList = std::vector<std::unique_ptr<CBeam>>;
    using ModeList = std::vector<std::unique_ptr<CMode>>;

    explicit CProfileData(const QString& pictureFolder);
    // Reset, then Load (path, flag); a file that fails to load leaves the reset record.
    CProfileData(const QString& path, const QString& pictureFolder, bool flag);
    // Deep copy whose links all point into the copy.
    CProfileData(const CProfileData& other);
    CProfileData& operator=(const CProfileData&) = delete;
    ~CProfileData();

    // Back to a new profile; the picture folder is kept. Without deleteModes the
    // existing modes stay and an empty one is appended.
    void Reset(bool deleteModes);
    void ClearModes();

    // Keeps the path below the last "Profiles/" folder, or the whole path.
    void SetLibraryPath(const QString& path);
    QString GetName() const;
    void UpdatePicturePath();
    void UpdateBeamExtent();
    // Resolves every partner and target index into a link within its mode.
    void LinkChannels();
    // The mode at the current mode index, or null when the index names none.
    CMode* GetCurrentMode() const;

    // Profile files (ProfileFile.cpp). Load leaves the record reset when it
    // fails; every caller passes false for the flag. Save fails only when the
    // file cannot be written, with the reason in *error; *notice: what the
    // file replaced could not keep (WriteFileWhole).
    bool Load(const QString& path, bool flag);
    bool Save(const QString& path, QString* error = nullptr, QString* notice = nullptr);

    QString m_picturePath;
    QString m_libraryPath;
    QString m_pictureFolder;
    int m_currentMode = 0;        // also the mode being filled while a file is read
    int m_pictureIndex = 0;       // 0-based picture within the fixture family
    int m_beamOpening = 16;
    int m_panAmplitude = 360;
    int m_tiltAmplitude = 220;
    int m_panTime = 0;
    int m_tiltTime = 0;
    quint8 m_panCenter = 127;     // DMX value of the pan centre
    quint8 m_tiltCenter = 127;
    int m_fixtureType = 0;        // FixtureType
    int m_shapeType = 0;          // symbol shape on the 2D plan
    float m_beamExtentX = 0;      // largest beam x
    float m_beamExtentY = 0;      // largest beam y
    BeamList m_beams;             // empty or one entry: a single-beam fixture
    ModeList m_modes;             // never empty after construction or Reset
};

// The profile tree below the current element of a file: OVProfile with its
// properties and modes. Project files embed it with the current mode only
// (allModes false). Both leave the file's current element where it was.
void WriteProfile(CXmlFile& xml, const CProfileData& profile, bool allModes);
// False when there is no OVProfile or it has no OVProperties.
bool ReadProfileAll(CXmlFile& xml, CProfileData& profile);

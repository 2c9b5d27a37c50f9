/*
 * Implements the stored profile record: a deep copy that re-points every channel link into the
 * copy, a reset to the defaults of a new profile, and the library name and picture path derived
 * from the record. Channels refer to one another by index in a file and by pointer in memory.
 * LinkChannels turns indexes into pointers and has to run after any load or copy; ClearLinks first
 * drops pointers that still name another profile's channels.
 */
#include "ProfileData.h"

#include <QFileInfo>
#include <algorithm>

namespace {

const QString kProfilesFolder = QStringLiteral("Profiles/");

// A copied channel still links into the profile it came from; in a profile copy
// those links would dangle once the source is gone, so they are dropped before
// the copy is relinked within itself.
void ClearLinks(CChannel& channel)
{
    channel.m_partner16 = nullptr;
    channel.m_secondSetPartner = nullptr;
    for (const auto& preset : channel.m_presets) {
        preset->m_partnerChannel = nullptr;
        preset->m_targetChannel = nullptr;
    }
    if (channel.m_secondPresetSet)
        ClearLinks(*channel.m_secondPresetSet);
}

} // namespace

CMode::CMode(const CMode& other)
{
    m_channels.reserve(other.m_channels.size());
    for (const auto& channel : other.m_channels)
        m_channels.push_back(std::make_unique<CChannel>(*channel));
}

CMode::~CMode() = default;

CProfileData::CProfileData(const QString& pictureFolder)
    : m_pictureFolder(pictureFolder)
{
    // Reset(false) on the still-empty mode list leaves exactly one empty mode, so a new profile
    // always has a mode 0.
    Reset(false);
}

CProfileData::CProfileData(const CProfileData& other)
    : m_picturePath(other.m_picturePath),
      m_libraryPath(other.m_libraryPath),
      m_pictureFolder(other.m_pictureFolder),
      m_pictureIndex(other.m_pictureIndex),
      m_beamOpening(other.m_beamOpening),
      m_panAmplitude(other.m_panAmplitude),
      m_tiltAmplitude(other.m_tiltAmplitude),
      m_panTime(other.m_panTime),
      m_tiltTime(other.m_tiltTime),
      m_panCenter(other.m_panCenter),
      m_tiltCenter(other.m_tiltCenter),
      m_fixtureType(other.m_fixtureType),
      m_shapeType(other.m_shapeType),
      m_beamExtentX(other.m_beamExtentX),
      m_beamExtentY(other.m_beamExtentY)
{
    m_beams.reserve(other.m_beams.size());
    for (const auto& beam : other.m_beams)
        m_beams.push_back(std::make_unique<CBeam>(*beam));
    m_modes.reserve(other.m_modes.size());
    // Links are cleared per mode right after copying because LinkChannels sets only the links
    // whose index is valid and would otherwise leave a copied pointer into the source in place.
    for (const auto& mode : other.m_modes) {
        m_modes.push_back(std::make_unique<CMode>(*mode));
        for (const auto& channel : m_modes.back()->m_channels)
            ClearLinks(*channel);
    }
    m_currentMode = other.m_currentMode;
    LinkChannels();
}

CProfileData::~CProfileData()
{
    ClearModes();
}

void CProfileData::Reset(bool deleteModes)
{
    m_picturePath.clear();
    m_libraryPath.clear();
    m_currentMode = 0;
    m_pictureIndex = 0;
    m_beamOpening = 16;
    m_panAmplitude = 360;
    m_tiltAmplitude = 220;
    m_panTime = 0;
    m_tiltTime = 0;
    m_panCenter = 127;
    m_tiltCenter = 127;
    m_fixtureType = 0;
    m_shapeType = 0;
    m_beamExtentX = 0;
    m_beamExtentY = 0;
    m_beams.clear();
    // Without deleteModes the old modes stay and m_currentMode, now 0, names the first of them
    // rather than the empty mode appended next.
    if (deleteModes)
        ClearModes();
    m_modes.push_back(std::make_unique<CMode>());
}

void CProfileData::ClearModes()
{
    // Leaves the list empty; Reset appends a mode afterwards and ReadModes fills it, and until
    // then GetCurrentMode returns null.
    m_modes.clear();
    m_currentMode = 0;
}

void CProfileData::SetLibraryPath(const QString& path)
{
    m_libraryPath = path;
    // Example: "/data/Profiles/Led/Par.dvp" becomes "Led/Par.dvp"; a path without "Profiles/" is
    // kept whole.
    const int at = path.lastIndexOf(kProfilesFolder);   // case-sensitive
    if (at >= 0)
        m_libraryPath = path.mid(at + kProfilesFolder.size());
}

QString CProfileData::GetName() const
{
    // Only the last suffix goes: "Led/Par.v2.dvp" gives "Par.v2".
    return QFileInfo(m_libraryPath).completeBaseName();
}

void CProfileData::UpdatePicturePath()
{
    const char* pattern;
    // Negative types and any above Laser fall to the OTHER set, as Other itself does.
    switch (m_fixtureType) {
    case FixtureType::Led: pattern = "LED/LED%1.png"; break;
    case FixtureType::Traditional: pattern = "TRAD/TRAD%1.png"; break;
    case FixtureType::Scanner: pattern = "SCAN/SCAN%1.png"; break;
    case FixtureType::MovingHead: pattern = "MH/MH%1.png"; break;
    case FixtureType::Laser: pattern = "OTHER/LASER%1.png"; break;
    default: pattern = "OTHER/OTHER%1.png"; break;
    }
    // The file number is 1-based: fixture type 3 with picture index 0 gives the folder followed by
    // "MH/MH1.png".
    m_picturePath = m_pictureFolder + QString::fromLatin1(pattern).arg(m_pictureIndex + 1);
}

void CProfileData::UpdateBeamExtent()
{
    // A single-beam or beamless profile keeps whatever extent it had, zero after Reset.
    if (m_beams.size() < 2)
        return;
    m_beamExtentX = m_beams.front()->m_x;
    m_beamExtentY = m_beams.front()->m_y;
    // The front beam seeds the maxima, so negative coordinates are handled too; beams (0.5, 2) and
    // (1.5, 1) give an extent of (1.5, 2).
    for (const auto& beam : m_beams) {
        m_beamExtentX = std::max(m_beamExtentX, beam->m_x);
        m_beamExtentY = std::max(m_beamExtentY, beam->m_y);
    }
}

void CProfileData::LinkChannels()
{
    for (const auto& mode : m_modes) {
        const CMode::ChannelList& channels = mode->m_channels;
        const int n = int(channels.size());
        // Indexes come from the file as they are; any outside [0, n) leaves that link untouched.
        const auto valid = [n](int index) { return index >= 0 && index < n; };

        for (const auto& c : channels) {
            const bool partnerValid = valid(c->m_partner16Index);
            // Both halves of a 16-bit pair point at their partner, but only the MSB channel hands
            // it on to its presets below.
            if ((c->m_msb || c->m_lsb) && partnerValid)
                c->m_partner16 = channels[c->m_partner16Index].get();

            if (c->m_twoPresetSets && valid(c->m_secondSetPartnerIndex)) {
                CChannel* k = channels[c->m_secondSetPartnerIndex].get();
                c->m_secondSetPartner = k;
                // The second-set link is made both ways from whichever channel carries the flag,
                // and the far channel is marked as reached from its partner.
                k->m_secondSetPartner = c.get();
                k->m_secondSetPartnerMark = true;
            }

            for (const auto& p : c->m_presets) {
                if (c->m_msb && partnerValid)
                    p->m_partnerChannel = channels[c->m_partner16Index].get();
                if (valid(p->m_target))
                    p->m_targetChannel = channels[p->m_target].get();
            }
        }
    }
}

CMode* CProfileData::GetCurrentMode() const
{
    // A negative or too large index, as on an empty mode list, gives null rather than an
    // out-of-range access.
    if (m_currentMode < 0 || m_currentMode >= int(m_modes.size()))
        return nullptr;
    return m_modes[size_t(m_currentMode)].get();
}

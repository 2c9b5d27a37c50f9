/*
 * Binds a start address and universe to a profile and keeps one selection flag per beam. That
 * selection decides, through IsChannelActive, which channels every writer may touch. The Write
 * methods put values straight into the project's computed levels through WriteLevel, which checks
 * the universe and channel first. The Set methods forward values into a CStepFixture record by
 * group or pair index. Each constructor takes a slot from CSlotTable and the destructor gives it
 * back, and SetProfile rebuilds the beam and colour lists so they match the new profile.
 */
#include "Fixture.h"

#include "Profile.h"
#include "Project.h"
#include "StepFixture.h"

namespace {

// Index of the first group whose lead channel is active; with fewer than two
// groups there is nothing to choose.
template <typename IsActive>
int FirstActive(const QList<CChannel*>& leads, IsActive isActive)
{
    // With zero or one group the result is 0 and isActive is never called.
    if (leads.size() < 2)
        return 0;
    for (int i = 0; i < leads.size(); ++i) {
        if (isActive(leads[i]))
            return i;
    }
    // When no lead is active this falls back to group 0, as a single group would.
    return 0;
}

} // namespace

quint8 ScaleToRange(int level, int start, int end)
{
    // Same result as the formula below for 0..255, without the arithmetic.
    if (start == 0 && end == 255)
        return quint8(level);
    // Integer division truncates: level 128 with range 10..20 gives 10 + 10*128/255 = 10 + 5 = 15.
    return quint8(start + (end - start) * level / 255);
}

CFixture::CFixture(int address, int universe, int id, int matrixIndex, const QString& name,
                   CProfile* profile, bool invertPan, bool invertTilt, bool drawPicture,
                   bool drawFull, const QPoint& position)
    : m_id(id), m_matrixIndex(matrixIndex), m_address(address), m_universe(universe),
      m_invertPan(invertPan), m_invertTilt(invertTilt), m_drawPicture(drawPicture),
      m_drawFull(drawFull), m_name(name), m_position(position), m_profile(profile),
      m_slot(CSlotTable<CFixture>::Take(this))
{
    // Every beam starts unselected, and the colour lists get one black entry per group.
    InitBeams();
    InitColorLists();
}

CFixture::CFixture(int address, int universe, int id, int matrixIndex, const QString& name,
                   CProfile* profile, bool invertPan, bool invertTilt, CPlanItem* item)
    : m_id(id), m_matrixIndex(matrixIndex), m_address(address), m_universe(universe),
      m_invertPan(invertPan), m_invertTilt(invertTilt), m_name(name), m_item(item),
      m_profile(profile), m_slot(CSlotTable<CFixture>::Take(this))
{
    InitBeams();
    InitColorLists();
}

// No profile is set and no lists are built, so m_selectedBeams stays empty: IsSelected is false
// and HitBeam always returns false.
CFixture::CFixture(int channel, int universe)
    : m_address(channel), m_universe(universe), m_slot(CSlotTable<CFixture>::Take(this))
{
}

CFixture::~CFixture()
{
    // Releases the slot number taken in the constructor.
    CSlotTable<CFixture>::Give(m_slot);
}

void CFixture::SetProfile(CProfile* profile)
{
    m_profile = profile;
    InitBeams();
    // InitColorLists only appends, so without these clears the lists would keep growing with each
    // profile change.
    m_sharedColors.clear();
    m_beamColors.clear();
    m_beamColorSet.clear();
    InitColorLists();
}

void CFixture::InitBeams()
{
    // Cleared first, so a profile change drops the old selection even when the new profile is
    // null.
    m_selectedBeams.clear();
    if (!m_profile)
        return;
    for (int i = 0; i < m_profile->GetBeamCount(); ++i)
        m_selectedBeams.append(false);
}

void CFixture::InitColorLists()
{
    // The 2D view reads these lists only for profiles with shared colour groups.
    if (!m_profile || !m_profile->HasColorGroups(true))
        return;
    // One black entry per shared group; the per-beam lists below get black plus an unset flag.
    for (int i = 0; i < m_profile->m_sharedColors.Count(); ++i)
        m_sharedColors.append(QColor(Qt::black));
    for (int i = 0; i < m_profile->m_beamColors.Count(); ++i) {
        m_beamColors.append(QColor(Qt::black));
        m_beamColorSet.append(false);
    }
}

int CFixture::GetChannelCount() const
{
    return m_profile ? m_profile->GetChannelCount() : 1;
}

bool CFixture::IsChannelActive(const CChannel* c) const
{
    if (!c)
        return false;
    // A channel tied to no beam belongs to the whole fixture and is always active.
    if (c->m_beamIndexes.isEmpty())
        return true;
    for (const char byte : c->m_beamIndexes) {
        // Read as signed, so bytes above 127 come out negative and are skipped, as are indexes
        // past the selection. For example, indexes {1,3} with flags [false,true] are active
        // through beam 1.
        const int b = qint8(byte);
        if (b >= 0 && b < m_selectedBeams.size() && m_selectedBeams[b])
            return true;
    }
    return false;
}

bool CFixture::IsSelected() const
{
    // False when there are no beams at all.
    return m_selectedBeams.contains(true);
}

bool CFixture::HitBeam(int beam, bool toggle, bool exclusive)
{
    // An out-of-range beam leaves the selection unchanged and reports false.
    if (beam < 0 || beam >= m_selectedBeams.size())
        return false;
    if (toggle) {
        m_selectedBeams[beam] = !m_selectedBeams[beam];
        return m_selectedBeams[beam];
    }
    // For example, flags [T,F,T] with an exclusive hit on beam 1 become [F,T,F], while an
    // exclusive hit on beam 0 leaves [T,F,T] as it is.
    if (exclusive && !m_selectedBeams[beam])
        for (bool& flag : m_selectedBeams)
            flag = false;
    m_selectedBeams[beam] = true;
    return true;
}

int CFixture::FirstActiveColorGroup(bool alt) const
{
    if (!m_profile)
        return 0;
    // Each colour group is judged by its red channel.
    return FirstActive(m_profile->GetColorGroups(alt).m_red,
                       [this](const CChannel* c) { return IsChannelActive(c); });
}

int CFixture::FirstActivePanTiltGroup(bool alt) const
{
    if (!m_profile)
        return 0;
    return FirstActive(m_profile->GetPanTiltPairs(alt).m_pan,
                       [this](const CChannel* c) { return IsChannelActive(c); });
}

int CFixture::FirstActiveDimmer(bool alt) const
{
    if (!m_profile)
        return 0;
    return FirstActive(m_profile->GetDimmers(alt).m_channels,
                       [this](const CChannel* c) { return IsChannelActive(c); });
}

// A fixture patched near the end of a universe, or onto a universe the
// buffers do not hold, must never write into a neighbouring buffer.
void CFixture::WriteLevel(int channelNumber, quint8 value)
{
    // For example, address 10 and channel number 3 write to slot 13 of the universe.
    const int channel = m_address + channelNumber;
    // With no project, or a channel outside the buffers, the value is dropped silently.
    if (!g_project || !g_project->IsValidChannel(m_universe, channel))
        return;
    g_project->m_computedLevels[size_t(m_universe)][size_t(channel)] = value;
}

void CFixture::WriteChannel(const CChannel* c, quint8 value)
{
    if (IsChannelActive(c))
        WriteLevel(c->m_number, value);
}

void CFixture::WriteColor(quint8 r, quint8 g, quint8 b, quint8 w, bool alt)
{
    if (!m_profile)
        return;
    // Subtractive profiles take inverted RGB, so r=200 becomes 55; white is written as given.
    if (m_profile->m_subtractive) {
        r = quint8(255 - r);
        g = quint8(255 - g);
        b = quint8(255 - b);
    }
    const CColorGroups& groups = m_profile->GetColorGroups(alt);
    for (int i = 0; i < groups.Count(); ++i) {
        // Green and blue follow the red channel's activity and are not checked on their own.
        if (!IsChannelActive(groups.m_red[i]))
            continue;
        WriteLevel(groups.m_red[i]->m_number, r);
        WriteLevel(groups.m_green[i]->m_number, g);
        WriteLevel(groups.m_blue[i]->m_number, b);
        // One has-white flag serves both sets, so a group may still lack its white.
        if (m_profile->m_hasWhite && groups.m_white[i])
            WriteLevel(groups.m_white[i]->m_number, w);
    }
}

void CFixture::WritePanTilt(quint8 pan, quint8 tilt, quint8 finePan, quint8 fineTilt, bool alt)
{
    if (!m_profile)
        return;
    const CPanTiltPairs& pairs = m_profile->GetPanTiltPairs(alt);
    for (int i = 0; i < pairs.Count(); ++i) {
        if (!IsChannelActive(pairs.m_pan[i]))
            continue;
        WriteLevel(pairs.m_pan[i]->m_number, pan);
        WriteLevel(pairs.m_tilt[i]->m_number, tilt);
        // The fine channels are written only when the profile is 16-bit and this pair has both of
        // them.
        if (m_profile->m_panTilt16Bit && pairs.m_finePan[i] && pairs.m_fineTilt[i]) {
            WriteLevel(pairs.m_finePan[i]->m_number, finePan);
            WriteLevel(pairs.m_fineTilt[i]->m_number, fineTilt);
        }
    }
}

void CFixture::SetChannelValue(CStepFixture* sf, const CChannel* c, int value)
{
    // The step record receives the channel number as given, not offset by the fixture address.
    if (sf && IsChannelActive(c))
        sf->SetChannel(c->m_number, value);
}

bool CFixture::SetGroupColor(CStepFixture* sf, int group, int r, int g, int b, int w)
{
    // The group indexes the per-beam colour groups whatever set is in use, and SetColor is always
    // called with alt false.
    if (!sf || !m_profile || group < 0 || group >= m_profile->m_beamColors.Count()
        || !IsChannelActive(m_profile->m_beamColors.m_red[group]))
        return false;
    sf->SetColor(group, r, g, b, w, false);
    return true;
}

void CFixture::SetColor(CStepFixture* sf, int r, int g, int b, int w, bool alt)
{
    if (!sf || !m_profile)
        return;
    const CColorGroups& groups = m_profile->GetColorGroups(alt);
    for (int i = 0; i < groups.Count(); ++i) {
        if (IsChannelActive(groups.m_red[i]))
            sf->SetColor(i, r, g, b, w, alt);
    }
}

bool CFixture::SetGroupPanTilt(CStepFixture* sf, int pair, int pan, int tilt, int finePan,
                               int fineTilt)
{
    // Like SetGroupColor, this indexes the per-beam pan/tilt pairs and always writes with alt
    // false.
    if (!sf || !m_profile || pair < 0 || pair >= m_profile->m_beamPanTilt.Count()
        || !IsChannelActive(m_profile->m_beamPanTilt.m_pan[pair]))
        return false;
    sf->SetPanTilt(pair, pan, tilt, finePan, fineTilt, false);
    return true;
}

void CFixture::SetPanTilt(CStepFixture* sf, int pan, int tilt, int finePan, int fineTilt, bool alt)
{
    if (!sf || !m_profile)
        return;
    const CPanTiltPairs& pairs = m_profile->GetPanTiltPairs(alt);
    for (int i = 0; i < pairs.Count(); ++i) {
        if (IsChannelActive(pairs.m_pan[i]))
            sf->SetPanTilt(i, pan, tilt, finePan, fineTilt, alt);
    }
}

bool CFixture::SetDimmer(CStepFixture* sf, int dimmer, quint8 level)
{
    if (!sf || !m_profile)
        return false;
    // Always reads the per-beam dimmers, while SetDimmers chooses its set by alt.
    const CDimmers& dimmers = m_profile->m_beamDimmers;
    if (dimmer < 0 || dimmer >= dimmers.Count() || !IsChannelActive(dimmers.m_channels[dimmer]))
        return false;
    // With a preset the level is squeezed into the preset's DMX range; without one it is written
    // raw.
    const CPreset* range = dimmers.m_presets[dimmer];
    sf->SetChannel(dimmers.m_channels[dimmer]->m_number,
                   range ? ScaleToRange(level, range->m_dmxStart, range->m_dmxEnd) : level);
    return true;
}

void CFixture::SetAllDimmers(CStepFixture* sf, quint8 level)
{
    // Always uses the non-alt dimmer set.
    SetDimmers(sf, level, false);
}

void CFixture::SetDimmers(CStepFixture* sf, quint8 level, bool alt)
{
    if (!sf || !m_profile)
        return;
    const CDimmers& dimmers = m_profile->GetDimmers(alt);
    for (int i = 0; i < dimmers.Count(); ++i) {
        if (!IsChannelActive(dimmers.m_channels[i]))
            continue;
        const CPreset* range = dimmers.m_presets[i];
        sf->SetChannel(dimmers.m_channels[i]->m_number,
                       range ? ScaleToRange(level, range->m_dmxStart, range->m_dmxEnd) : level);
    }
}

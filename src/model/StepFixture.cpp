/*
 * Keeps one fixture's levels within a step and marks the matching channels as activated in the
 * owning scene when that scene is a program. Records of exactly this class are allocated from
 * StepMemory. Owner and fixture are read through slot lookups, so each method sees null once
 * either object is gone. CaptureLevels copies levels from the computed or DMX input buffers;
 * SetChannel and the colour and pan/tilt writers go through it, and both reach ActivateChannel,
 * which also activates 16-bit and colour partners.
 */
#include "StepFixture.h"

#include "Fixture.h"
#include "Profile.h"
#include "Project.h"
#include "Scene.h"
#include "StepMemory.h"

void* CStepFixture::operator new(std::size_t size)
{
    // A larger derived class falls back to the global heap; only exact-size records use the pool.
    if (size != sizeof(CStepFixture))
        return ::operator new(size);
    return StepMemory::TakeRecord();
}

void CStepFixture::operator delete(void* record, std::size_t size)
{
    if (!record)
        return;
    // The size picks the allocator as in operator new, so each block returns to where it came
    // from.
    if (size != sizeof(CStepFixture)) {
        ::operator delete(record);
        return;
    }
    StepMemory::ReturnRecord(record);
}

template <>
quint32 CSlotRef<CScene>::SlotOf(const CScene* scene)
{
    // A null pointer becomes slot 0, which CSlotTable::At reads back as null.
    return scene ? scene->m_slot : 0;
}

template <>
quint32 CSlotRef<CFixture>::SlotOf(const CFixture* fixture)
{
    return fixture ? fixture->m_slot : 0;
}

CStepFixture::CStepFixture(CFixture* fixture, CScene* owner, bool capture, bool fromInput)
    : m_channelCount(quint16(fixture && fixture->m_profile
                                 ? qBound(0, fixture->m_profile->GetChannelCount(), int(CStepLevels::kMaxSize))
                                 : 1)),
      m_levels(m_channelCount, '\0'),
      m_owner(owner),
      m_fixture(fixture)
{
    if (capture)
        CaptureLevels(fromInput);
}

CStepFixture::CStepFixture(const CStepFixture& source, CScene* owner)
    : m_channelCount(source.m_channelCount),
      m_levels(source.m_levels),
      m_owner(owner),
      m_fixture(source.m_fixture)
{
}

CStepFixture::CStepFixture(CFixture* fixture, CScene* owner, const char* levels, int count)
    : m_channelCount(quint16(qBound(0, count, int(CStepLevels::kMaxSize)))),
      m_levels(levels, count),
      m_owner(owner),
      m_fixture(fixture)
{
}

bool CStepFixture::IsOwnerProgram() const
{
    // One slot lookup; null once the owning scene is gone.
    const CScene* owner = m_owner;
    return owner && owner->IsProgram();
}

bool CStepFixture::IsMasked(int channel) const
{
    const CScene* owner = m_owner;
    const CFixture* fixture = m_fixture;
    // True when the owner already activated the fixture's address plus this offset.
    return owner && fixture && owner->IsActivated(fixture->m_universe, fixture->m_address + channel);
}

bool CStepFixture::CaptureLevels(bool fromInput)
{
    const CFixture* fixture = m_fixture;
    if (!g_project || !fixture)
        return false;
    const int universe = fixture->m_universe;
    const UniverseBuffers& source = fromInput ? g_project->m_dmxInputLevels : g_project->m_computedLevels;
    // An unknown universe leaves the levels untouched and reports no activation.
    if (universe < 0 || universe >= int(source.size()))
        return false;
    // Channels past the end of the universe are never output; they keep their level.
    for (int i = 0; i < m_levels.size(); ++i) {
        const int channel = fixture->m_address + i;
        if (channel >= 0 && channel < kUniverseSize)
            m_levels[i] = char(source[universe][channel]);
    }
    // Only program owners activate channels; a scene's capture ends here with false.
    if (!IsOwnerProgram())
        return false;
    bool activated = false;
    const CProfile* profile = Profile();
    for (int i = 0; i < m_levels.size(); ++i) {
        if (m_levels.at(i) == 0 || IsMasked(i))
            continue;
        if (profile && !fixture->IsChannelActive(profile->GetChannel(i))) {
            m_levels[i] = char(0);   // belongs only to unselected beams
            continue;
        }
        // Program owner, level 200 on channel 2, not yet activated and active on the fixture:
        // channel 2 is activated and the result becomes true.
        ActivateChannel(i);
        activated = true;
    }
    return activated;
}

void CStepFixture::SetChannel(int channel, int value)
{
    if (channel < 0 || channel >= m_levels.size())
        return;
    // Only the low byte is kept: 300 stores 44.
    m_levels[channel] = char(quint8(value));
    // Unlike capture, a written 0 still activates the channel.
    if (IsOwnerProgram() && !IsMasked(channel))
        ActivateChannel(channel);
}

void CStepFixture::ActivateChannel(int channel)
{
    CScene* owner = m_owner;
    const CFixture* fixture = m_fixture;
    if (!owner || !fixture)
        return;
    const int universe = fixture->m_universe;
    const int address = fixture->m_address;
    // The channel itself is activated even without a profile; partners need the profile's channel.
    owner->SetActivated(universe, address + channel, true);
    const CProfile* profile = Profile();
    const CChannel* c = profile ? profile->GetChannel(channel) : nullptr;
    if (!c)
        return;
    if (c->m_partner16)
        owner->SetActivated(universe, address + c->m_partner16->m_number, true);
    if (c->IsColorChannel()) {
        int partners[3];
        profile->GetColorPartners(c, partners[0], partners[1], partners[2]);
        // Negative partner numbers mean none.
        for (int partner : partners)
            if (partner >= 0)
                owner->SetActivated(universe, address + partner, true);
    }
}

void CStepFixture::SetColor(int group, int r, int g, int b, int w, bool shared)
{
    const CProfile* profile = Profile();
    if (!profile)
        return;
    const CColorGroups& groups = profile->GetColorGroups(shared);
    if (group < 0 || group >= groups.Count())
        return;
    // Subtractive profiles store inverted red, green and blue, so 255 becomes 0; white is written
    // as given.
    if (profile->m_subtractive) {
        r = 255 - r;
        g = 255 - g;
        b = 255 - b;
    }
    const CChannel* channels[3] = {groups.m_red[group], groups.m_green[group], groups.m_blue[group]};
    const int values[3] = {r, g, b};
    for (int i = 0; i < 3; ++i)
        if (channels[i])
            SetChannel(channels[i]->m_number, values[i]);
    // White needs both a white-capable profile and a white channel for this group.
    if (profile->m_hasWhite && group < groups.m_white.size() && groups.m_white[group])
        SetChannel(groups.m_white[group]->m_number, w);
}

void CStepFixture::SetPanTilt(int pair, int pan, int tilt, int finePan, int fineTilt, bool shared)
{
    const CProfile* profile = Profile();
    if (!profile)
        return;
    const CPanTiltPairs& pairs = profile->GetPanTiltPairs(shared);
    if (pair < 0 || pair >= pairs.Count())
        return;
    if (pairs.m_pan[pair])
        SetChannel(pairs.m_pan[pair]->m_number, pan);
    if (pairs.m_tilt[pair])
        SetChannel(pairs.m_tilt[pair]->m_number, tilt);
    // Fine channels are written only for 16-bit profiles, even when the pair lists them.
    if (!profile->m_panTilt16Bit)
        return;
    if (pairs.m_finePan[pair])
        SetChannel(pairs.m_finePan[pair]->m_number, finePan);
    if (pairs.m_fineTilt[pair])
        SetChannel(pairs.m_fineTilt[pair]->m_number, fineTilt);
}

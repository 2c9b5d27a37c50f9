/*
 * Implements CProject's edits of the selected fixtures and the current item's selected steps. Most
 * setters follow one path: write the level into the fixtures or into m_computedLevels, then, when
 * CanStoreInSteps() allows, write the same value into every step in
 * m_currentItem->m_selectedSteps, then tell the host through NotifyColors and NotifyModified.
 * m_renderGuard is shared state: most setters return while it is set, and SetFixtureChannel and
 * UpdatePresetCapabilities raise it around work that could call back into them. Program channels
 * are turned on and off through ZeroChannel and SetChannelMode, which edit the current item's
 * activation masks. UpdatePresetCapabilities works out what the preset panels may offer for the
 * whole selection, then ReadSelectionPresetValues fills in each component's state.
 */
#include "Project.h"

#include "Channel.h"
#include "ChannelTypes.h"
#include "Fixture.h"
#include "Profile.h"
#include "Scene.h"
#include "Step.h"
#include "StepFixture.h"
#include "StepLevels.h"

namespace {

// The DMX default of the channel's first default preset, skipping Dimmer
// presets when asked; -1 when it has none.
int DefaultPresetValue(const CChannel* c, bool skipDimmer)
{
    // The first preset flagged as default wins, unless it is a skipped Dimmer preset. For example,
    // with presets [Dimmer default 255, Strobe default 0], skipDimmer gives 0 and no skipDimmer
    // gives 255.
    for (const auto& preset : c->m_presets) {
        if (!preset->m_defaultPreset)
            continue;
        if (skipDimmer && preset->m_type == PresetType::Dimmer)
            continue;
        return preset->m_dmxDefault;
    }
    return -1;
}

// Only SetFixtureChannel consults this; the other setters check their own lock flag directly.
bool IsLocked(const CProject& project, const CChannel* c)
{
    return (project.m_colorLock && c->IsColorChannel())
           || (project.m_dimmerLock && c->m_type == ChannelType::Dimmer)
           || (project.m_panTiltLock && c->IsMovementChannel());
}

// Whether component k of the preset state reads this fixture: a white is
// read only where the profile has white.
bool ReadsComponent(const CFixture* fixture, int component)
{
    if (!fixture || !fixture->m_profile)
        return false;
    if (component == kPresetWhite || component == kPresetSharedWhite)
        return fixture->m_profile->m_hasWhite;
    return true;
}

} // namespace

void CProject::NotifyModified()
{
    // Runs before the host check, so the step-edit note is taken even with no host.
    NoteStepEdit();   // may change how steps render
    if (m_host)
        m_host->SetModified();
}

void CProject::NotifyColors()
{
    if (m_host)
        m_host->RefreshColors();
}

void CProject::ZeroChannel(int universe, int channel)
{
    // m_currentItem must be non-null. SetActivated refuses positions outside the masks, and the
    // computed level is zeroed only for a valid channel.
    m_currentItem->SetActivated(universe, channel, false);
    if (IsValidChannel(universe, channel))
        m_computedLevels[size_t(universe)][size_t(channel)] = 0;
}

// On only activates; off also silences the level.
void CProject::SetChannelMode(const CFixture* fixture, const CChannel* channel, bool on)
{
    // The absolute channel is the fixture's address plus the channel's number: a fixture at 10
    // with channel number 3 gives 13 in the fixture's universe.
    const int at = fixture->m_address + channel->m_number;
    if (on)
        m_currentItem->SetActivated(fixture->m_universe, at, true);
    else
        ZeroChannel(fixture->m_universe, at);
}

void CProject::SetDmxLevel(int universe, int channel, int level)
{
    // While the guard is up, for example during a panel refresh, writes are dropped rather than
    // stored.
    if (m_renderGuard || !IsValidChannel(universe, channel))
        return;
    m_computedLevels[size_t(universe)][size_t(channel)] = quint8(level);
    // Flags the universe as carrying levels.
    m_activeUniverses[size_t(universe)] = 1;
    if (!CanStoreInSteps())
        return;
    // A raw channel is stored through its free-channel record, with the level at the record's
    // channel 0.
    CFixture* record = GetFreeChannel(universe, channel);
    for (CStep* step : qAsConst(m_currentItem->m_selectedSteps)) {
        if (CStepFixture* sf = step->FindFixture(record))
            sf->SetChannel(0, level);
        else
            step->AddFixture(record, m_currentItem);   // captures the level just written
    }
    NotifyModified();
}

void CProject::SetFixtureChannel(CFixture* fixture, const CChannel* channel, int level)
{
    if (m_renderGuard || !fixture || !channel || IsLocked(*this, channel))
        return;
    // The entry test returns when the guard is set, so it was 0 here, and clearing it at the end
    // restores it.
    m_renderGuard = 1;
    const int at = fixture->m_address + channel->m_number;
    if (IsValidChannel(fixture->m_universe, at))
        m_computedLevels[size_t(fixture->m_universe)][size_t(at)] = quint8(level);
    // Unlike SetDmxLevel, this leaves m_activeUniverses alone and calls NotifyColors even when
    // nothing can be stored in steps.
    if (CanStoreInSteps()) {
        for (CStep* step : qAsConst(m_currentItem->m_selectedSteps)) {
            if (CStepFixture* sf = step->FindFixture(fixture))
                sf->SetChannel(channel->m_number, level);
            else
                step->AddFixture(fixture, m_currentItem);
        }
        NotifyModified();
    }
    NotifyColors();
    m_renderGuard = 0;
}

void CProject::SetSelectionColor(int red, int green, int blue, int white, bool shared)
{
    if (m_renderGuard || m_colorLock)
        return;
    // The ints are narrowed to quint8, so out-of-range values wrap, for example 256 becomes 0.
    for (CFixture* fixture : qAsConst(m_selectedFixtures))
        fixture->WriteColor(quint8(red), quint8(green), quint8(blue), quint8(white), shared);
    if (CanStoreInSteps())
        for (CStep* step : qAsConst(m_currentItem->m_selectedSteps))
            step->SetColorOnSelection(m_currentItem, quint8(red), quint8(green), quint8(blue), quint8(white),
                                      shared);
    NotifyColors();
    NotifyModified();
}

void CProject::SetDimmerLevel(int level, bool shared)
{
    if (m_renderGuard || m_dimmerLock)
        return;
    for (CFixture* fixture : qAsConst(m_selectedFixtures)) {
        if (!fixture->m_profile)
            continue;
        const CDimmers& dimmers = fixture->m_profile->GetDimmers(shared);
        for (int i = 0; i < dimmers.Count(); ++i) {
            const CPreset* range = dimmers.m_presets[i];
            // With a preset range, the level is scaled into that preset's DMX start..end; without
            // one, the raw level is written.
            const quint8 value = range ? ScaleToRange(level, range->m_dmxStart, range->m_dmxEnd) : quint8(level);
            fixture->WriteChannel(dimmers.m_channels[i], value);
        }
    }
    if (CanStoreInSteps())
        for (CStep* step : qAsConst(m_currentItem->m_selectedSteps))
            step->SetDimmerOnSelection(m_currentItem, quint8(level), shared);
    NotifyColors();
    NotifyModified();
}

void CProject::SetSelectionPanTilt(int pan, int finePan, int tilt, int fineTilt, bool shared)
{
    if (m_renderGuard || m_panTiltLock)
        return;
    for (CFixture* fixture : qAsConst(m_selectedFixtures))
        fixture->WritePanTilt(quint8(pan), quint8(tilt), quint8(finePan), quint8(fineTilt), shared);
    if (CanStoreInSteps())
        for (CStep* step : qAsConst(m_currentItem->m_selectedSteps))
            step->SetPanTiltOnSelection(m_currentItem, quint8(pan), quint8(tilt), quint8(finePan),
                                        quint8(fineTilt), shared);
    // No NotifyColors here: pan and tilt are not treated as colour changes.
    NotifyModified();
}

void CProject::PreviewSelectionPanTilt(int pan, int finePan, int tilt, int fineTilt)
{
    // Writes the fixtures only: no steps, no notification.
    if (m_renderGuard)
        return;
    for (CFixture* fixture : qAsConst(m_selectedFixtures))
        fixture->WritePanTilt(quint8(pan), quint8(tilt), quint8(finePan), quint8(fineTilt), false);
}

void CProject::ApplySelPreset(const CChannel* channel, int value)
{
    // Only the dimmer lock is checked, and only for Dimmer channels.
    if (m_renderGuard || !channel || (m_dimmerLock && channel->m_type == ChannelType::Dimmer))
        return;
    for (CFixture* fixture : qAsConst(m_selectedFixtures))
        fixture->WriteChannel(channel, quint8(value));
    if (CanStoreInSteps())
        for (CStep* step : qAsConst(m_currentItem->m_selectedSteps))
            step->SetPresetOnSelection(m_currentItem, channel, value);
    NotifyColors();
    NotifyModified();
}

void CProject::DeactivateChannel(int universe, int channel)
{
    // Deactivation edits the current item's masks, so it needs the same precondition as storing
    // into steps.
    if (!CanStoreInSteps())
        return;
    ZeroChannel(universe, channel);
    NotifyColors();
}

void CProject::DeactivateFixtureChannels(CFixture* fixture, int position, bool onlyActive)
{
    if (!CanStoreInSteps() || !fixture)
        return;
    const int u = fixture->m_universe;
    const int a = fixture->m_address;
    if (fixture->m_profile) {
        const CChannel* c = fixture->m_profile->GetChannel(position);
        // With onlyActive set, a channel the fixture does not currently use is left alone. A
        // 16-bit channel's partner is zeroed with it.
        if (!c || (onlyActive && !fixture->IsChannelActive(c)))
            return;
        ZeroChannel(u, a + position);
        if (c->m_partner16)
            ZeroChannel(u, a + c->m_partner16->m_number);
    } else {
        // Without a profile, position is taken as a raw offset from the address.
        ZeroChannel(u, a + position);
    }
    // DeactivateSelectionChannel passes onlyActive and notifies once after its loop, so colours
    // are refreshed here only for single calls.
    if (!onlyActive)
        NotifyColors();
}

void CProject::DeactivateSelectionChannel(int position)
{
    if (!CanStoreInSteps())
        return;
    for (CFixture* fixture : qAsConst(m_selectedFixtures))
        DeactivateFixtureChannels(fixture, position, true);
    NotifyColors();
}

void CProject::SetColorChannelsMode(int component, bool on, bool shared)
{
    // Component 0..3 picks the red, green, blue or white list below.
    if (!CanStoreInSteps() || component < 0 || component > 3)
        return;
    for (const CFixture* fixture : qAsConst(m_selectedFixtures)) {
        if (!fixture->m_profile)
            continue;
        const CColorGroups& groups = fixture->m_profile->GetColorGroups(shared);
        const QList<CChannel*>* lists[4] = {&groups.m_red, &groups.m_green, &groups.m_blue, &groups.m_white};
        const QList<CChannel*>& list = *lists[component];
        for (int i = 0; i < list.size(); ++i) {
            const CChannel* c = list[i];
            if (c && fixture->IsChannelActive(c))
                SetChannelMode(fixture, c, on);
        }
    }
    NotifyColors();
}

void CProject::SetPanTiltChannelsMode(int component, bool on, bool shared)
{
    if (!CanStoreInSteps() || component < 0 || component > 1)
        return;
    for (const CFixture* fixture : qAsConst(m_selectedFixtures)) {
        if (!fixture->m_profile)
            continue;
        const CPanTiltPairs& pairs = fixture->m_profile->GetPanTiltPairs(shared);
        const QList<CChannel*>& coarse = component == 0 ? pairs.m_pan : pairs.m_tilt;
        const QList<CChannel*>& fine = component == 0 ? pairs.m_finePan : pairs.m_fineTilt;
        for (int i = 0; i < coarse.size(); ++i) {
            if (!coarse[i] || !fixture->IsChannelActive(coarse[i]))
                continue;
            SetChannelMode(fixture, coarse[i], on);
            // QList::value returns null past the end, so a pair with no fine channel sets only the
            // coarse one.
            if (fine.value(i))
                SetChannelMode(fixture, fine[i], on);
        }
    }
    NotifyColors();
}

void CProject::RenderDefaultLevels(bool white, bool centre, bool dimmers)
{
    if (m_selectedFixtures.isEmpty())
        return;
    for (CFixture* fixture : qAsConst(m_selectedFixtures)) {
        const CProfile* profile = fixture->m_profile;
        if (!profile)
            continue;
        // Colour channels get 255 only when white is asked for and the profile is not subtractive;
        // otherwise 0. White channels are set to 255 whatever the flag.
        const quint8 colour = (white && !profile->m_subtractive) ? 255 : 0;
        const CColorGroups& groups = profile->GetColorGroups(false);
        for (int i = 0; i < groups.Count(); ++i) {
            fixture->WriteChannel(groups.m_red[i], colour);
            fixture->WriteChannel(groups.m_green[i], colour);
            fixture->WriteChannel(groups.m_blue[i], colour);
            if (profile->m_hasWhite)
                fixture->WriteChannel(groups.m_white[i], 255);
        }
        // Centring writes 127 to both the coarse and the fine channels of 16-bit pairs.
        const quint8 position = centre ? 127 : 0;
        const CPanTiltPairs& pairs = profile->GetPanTiltPairs(false);
        for (int i = 0; i < pairs.Count(); ++i) {
            fixture->WriteChannel(pairs.m_pan[i], position);
            fixture->WriteChannel(pairs.m_tilt[i], position);
            if (profile->m_panTilt16Bit) {
                fixture->WriteChannel(pairs.m_finePan[i], position);
                fixture->WriteChannel(pairs.m_fineTilt[i], position);
            }
        }
        // After shared dimmers have been given their preset defaults, the other channels take
        // their first non-Dimmer default preset instead.
        const bool sharedDimmers = dimmers && profile->HasDimmers(true);
        if (sharedDimmers) {
            const CDimmers& shared = profile->GetDimmers(true);
            for (int i = 0; i < shared.Count(); ++i)
                if (shared.m_presets[i])
                    fixture->WriteChannel(shared.m_channels[i], shared.m_presets[i]->m_dmxDefault);
        }
        for (const CChannel* c : profile->m_otherChannels) {
            const int value = c ? DefaultPresetValue(c, sharedDimmers) : -1;
            if (value >= 0)
                fixture->WriteChannel(c, quint8(value));
        }
    }
    const bool stored = CanStoreInSteps();
    if (stored)
        for (CStep* step : qAsConst(m_currentItem->m_selectedSteps))
            step->CaptureSelection(m_currentItem);
    if (!m_renderGuard) {
        // Without steps holding them, a render from the current step would
        // wipe the levels just written.
        if (stored)
            RenderCurrentStep(true);
        else if (m_host)
            m_host->RefreshFixtureLevels();
    }
    NotifyModified();
}

// Idempotent: the host is told only when the lock state changes.
void CProject::LockFixturesWnd()
{
    if (m_fixturesWndLock)
        return;
    m_fixturesWndLock = 1;
    if (m_host)
        m_host->EnableFixturesEdit(false);
}

void CProject::UnlockFixturesWnd()
{
    if (!m_fixturesWndLock)
        return;
    m_fixturesWndLock = 0;
    if (m_host)
        m_host->EnableFixturesEdit(true);
}

void CProject::UpdatePresetCapabilities()
{
    CPresetsState& caps = m_presets;
    // Cleared first, so an empty selection or a first fixture without a profile offers nothing.
    caps.ClearCapabilities();
    const CFixture* first = m_selectedFixtures.value(0);
    const CProfile* p = first ? first->m_profile : nullptr;
    if (p) {
        caps.m_firstFixture = first;
        caps.m_firstProfile = p;
        caps.m_perBeamColor = p->HasColorGroups(false);
        caps.m_sharedColor = p->HasColorGroups(true);
        caps.m_perBeamPanTilt = p->HasPanTilt(false);
        caps.m_sharedPanTilt = p->HasPanTilt(true);
        caps.m_sameProfile = p->HasOtherChannels();
        if (caps.m_perBeamColor) {
            caps.m_white = p->m_hasWhite;
            caps.m_subtractive = p->m_subtractive;
        }
        if (caps.m_perBeamPanTilt)
            caps.m_panTilt16Bit = p->m_panTilt16Bit;
        bool allPerBeamDimmers = p->HasDimmers(false);
        bool allSharedDimmers = p->HasDimmers(true);
        // Colour, pan/tilt, subtractive and same-profile must hold for every fixture, while white
        // and 16-bit hold if any fixture has them. For example, two per-beam colour fixtures where
        // only the second has white still give m_white 1.
        for (int i = 1; i < m_selectedFixtures.size(); ++i) {
            const CProfile* q = m_selectedFixtures[i]->m_profile;
            caps.m_perBeamColor &= quint8(q && q->HasColorGroups(false));
            caps.m_sharedColor &= quint8(q && q->HasColorGroups(true));
            caps.m_perBeamPanTilt &= quint8(q && q->HasPanTilt(false));
            caps.m_sharedPanTilt &= quint8(q && q->HasPanTilt(true));
            caps.m_white |= quint8(q && q->m_hasWhite);
            caps.m_panTilt16Bit |= quint8(q && q->m_panTilt16Bit);
            caps.m_subtractive &= quint8(q && q->m_subtractive);
            caps.m_sameProfile &= quint8(p->IsSameProfile(q));
            allPerBeamDimmers = allPerBeamDimmers && q && q->HasDimmers(false);
            allSharedDimmers = allSharedDimmers && q && q->HasDimmers(true);
        }
        // White, subtractive and 16-bit are offered only alongside the groups they belong to.
        if (!caps.m_perBeamColor)
            caps.m_subtractive = caps.m_white = 0;
        if (!caps.m_perBeamPanTilt)
            caps.m_panTilt16Bit = 0;
        // In the same-profile branch, m_allSharedDimmers keeps its cleared value.
        if (caps.m_sameProfile) {
            // One profile: its shared dimmer is offered among its channel presets.
            caps.m_allPerBeamDimmers = p->HasDimmers(false);
        } else {
            caps.m_allPerBeamDimmers = allPerBeamDimmers;
            caps.m_allSharedDimmers = allSharedDimmers;
        }
    }
    ReadSelectionPresetValues();
    if (!m_host)
        return;
    // The panels' refresh moves their sliders; those moves must not write levels back.
    const quint8 guard = m_renderGuard;
    m_renderGuard = 1;
    m_host->RefreshEffectsAndPresets();
    m_renderGuard = guard;
}

void CProject::ReadSelectionPresetValues()
{
    if (!m_currentItem || m_selectedFixtures.isEmpty())
        return;
    // Each enabled component becomes 1 when every fixture that reads it has the role inactive, 0
    // when each has it active, and kPresetDiffers at the first disagreement. For example,
    // inactive, inactive, active gives kPresetDiffers. When no fixture reads the component, it
    // stays 0.
    m_presets.ResetModes();
    for (int k = 0; k < kPresetComponents; ++k) {
        int& value = m_presets.m_values[k];
        value = 0;
        if (!m_presets.IsComponentEnabled(k))
            continue;
        bool read = false;
        for (const CFixture* fixture : qAsConst(m_selectedFixtures)) {
            if (!ReadsComponent(fixture, k))
                continue;
            // k is cast straight to ChannelRole, so component k must be numbered as role k.
            const int v = m_currentItem->IsChannelInactive(fixture, ChannelRole(k)) ? 1 : 0;
            if (!read) {
                value = v;
                read = true;
            } else if (v != value) {
                value = kPresetDiffers;
                break;
            }
        }
    }
}

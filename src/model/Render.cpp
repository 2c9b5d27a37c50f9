/*
 * Writes step records into per-universe output buffers. RenderFixture clips a record to its
 * universe and copies its stored levels: all of them for a scene, only the activated channels for
 * a program. In live mode it then rescales dimmers and colour groups by the live level and applies
 * black-out or a colour override. The owning scene's snap mask is cleared over the record's
 * channels and set on the channels those last two forced. An optional second buffer set marks each
 * byte written.
 */
#include "Project.h"

#include "ChannelTypes.h"
#include "Fixture.h"
#include "Profile.h"
#include "Scene.h"
#include "Step.h"
#include "StepFixture.h"

#include <algorithm>

namespace {

constexpr int kNeutralLevel = 50;   // live level that leaves levels as stored
constexpr int kShortRecord = 16;    // channels moved byte by byte

// Nothing is activated in a universe the item's masks do not reach.
const UniverseBuffer kNoMask{};

// Where one record lands: its channels [lo, hi) lie inside the universe;
// record channel c is byte a + c of the destination and of the masks.
struct RecordTarget
{
    quint8* out = nullptr;
    quint8* written = nullptr;       // null when the caller does not ask which bytes were written
    quint8* snap = nullptr;          // null when the owner has no masks there
    const quint8* mask = nullptr;    // null for a scene: every channel is written
    int a = 0;
    int lo = 0;
    int hi = 0;

    bool Inside(int c) const { return c >= lo && c < hi; }
    // True when channel c lands in the universe and may be written; a scene has no mask, so for it
    // only the range counts.
    bool Written(int c) const { return Inside(c) && (!mask || mask[a + c]); }
    void Write(int c, quint8 value) const
    {
        // Write ignores the mask, so callers test Written first, except black-out, which writes
        // through it.
        out[a + c] = value;
        if (written)
            written[a + c] = 0xFF;
    }
    void Snap(int c) const
    {
        if (snap)
            snap[a + c] = 1;
    }
};

// Types that black-out forces to 0; subtractive types are forced to 255 instead, and every other
// type keeps its rendered level.
bool IsBlackOutZero(int type)
{
    switch (type) {
    case ChannelType::Dimmer:
    case ChannelType::Iris:
    case ChannelType::Zoom:
    case ChannelType::Shutter:
    case ChannelType::Lamp:
    case ChannelType::Red:
    case ChannelType::Green:
    case ChannelType::Blue:
    case ChannelType::White:
    case ChannelType::ColorDimmer:
        return true;
    default:
        return false;
    }
}

bool IsSubtractiveType(int type)
{
    return type == ChannelType::Cyan || type == ChannelType::Magenta || type == ChannelType::Yellow;
}

} // namespace

// At or below 50 the three values scale together: level 25 turns (200, 100, 0) into (100, 50, 0).
// Above 50 each value gains a share of its headroom, weighted by its ratio to the brightest value.
// At level 75 (k = 0.5), (200, 100, 0) becomes (227, 138, 0), so zero channels stay dark. A colour
// whose brightest value is 255, or that is all 0, is left as it is.
void CProject::ScaleColorLevel(quint8& r, quint8& g, quint8& b, int level)
{
    quint8* values[3] = {&r, &g, &b};
    if (level <= kNeutralLevel) {
        for (quint8* v : values)
            *v = quint8(qBound(0, int(*v) * level / kNeutralLevel, 255));
        return;
    }
    const int m = qMax(int(r), qMax(int(g), int(b)));
    if (m == 255 || m == 0)
        return;
    const float k = float(level - kNeutralLevel) / float(kNeutralLevel);
    for (quint8* v : values) {
        const float value = float(*v);
        const float gain = value / float(m) * ((255.0f - value) * k);
        *v = quint8(qBound(0, int(*v) + int(gain), 255));
    }
}

// Above 50 the value moves toward 255 by (level - 50) / 50 of its headroom, so level 75 lifts 100
// to 177. Below 50 it scales down, and level 25 halves 200 to 100. Zero stays zero at any level,
// and the result is bounded to 0..255.
quint8 CProject::ScaleLevel(quint8 value, int level)
{
    if (value == 0 || level == kNeutralLevel)
        return value;
    int scaled;
    if (level > kNeutralLevel)
        scaled = int(value) + int(float(level - kNeutralLevel) / float(kNeutralLevel) * float(255 - value));
    else
        scaled = int(float(level) / float(kNeutralLevel) * float(value));
    return quint8(qBound(0, scaled, 255));
}

void CProject::RenderFixtures(const CStep* step, UniverseBuffers& dest, const CRenderParams& params) const
{
    // Records render in list order, so a later record for the same channels overwrites an earlier
    // one.
    if (!step)
        return;
    for (const CStepFixture* record : step->m_fixtures)
        RenderFixture(record, dest, params);
}

void CProject::RenderFixture(const CStepFixture* record, UniverseBuffers& dest, const CRenderParams& params,
                             UniverseBuffers* written) const
{
    const CFixture* fixture = record ? static_cast<const CFixture*>(record->m_fixture) : nullptr;
    if (!fixture)
        return;
    const int u = fixture->m_universe;
    const int a = fixture->m_address;
    if (u < 0 || u >= int(dest.size()))
        return;
    const int n = qMin(int(record->m_channelCount), int(record->m_levels.size()));
    RecordTarget t;
    // With address -3 and 8 channels, lo = 3 and bytes 0..4 receive channels 3..7. With address
    // kUniverseSize - 2 and 6 channels, hi = 2 and only the first two land. An empty range renders
    // nothing.
    t.lo = qMax(0, -a);
    t.hi = qMin(n, kUniverseSize - a);
    if (t.lo >= t.hi)
        return;
    t.a = a;
    t.out = dest[size_t(u)].data();
    if (written && u < int(written->size()))
        t.written = (*written)[size_t(u)].data();
    CScene* owner = record->m_owner;
    // Counted for every owned record that reaches a universe, whether or not the owner has snap
    // masks there.
    if (owner)
        ++owner->m_snapWrites;
    if (owner && u < int(owner->m_snapMasks.size()))
        t.snap = owner->m_snapMasks[size_t(u)].data();
    // Only programs write through their activation mask; scenes leave the mask null and write
    // every channel.
    if (owner && owner->IsProgram())
        t.mask = u < int(owner->m_activationMasks.size()) ? owner->m_activationMasks[size_t(u)].data()
                                                          : kNoMask.data();
    const quint8* levels = reinterpret_cast<const quint8*>(record->m_levels.constData());

    // Outside live mode the level is neutral, so the scaling block below is skipped.
    const int level = params.m_liveMode ? params.m_liveLevel : kNeutralLevel;

    // Most records are a few channels: a library call per record would
    // cost more than the bytes it moves.
    if (t.hi - t.lo <= kShortRecord) {
        // Both branches clear the record's snap bytes. For a scene they also copy every level and
        // mark it written; a program's copy happens in the masked loop below.
        for (int i = t.lo; i < t.hi; ++i) {
            if (t.snap)
                t.snap[a + i] = 0;
            if (!t.mask)
                t.Write(i, levels[i]);
        }
    } else {
        if (t.snap)
            std::fill(t.snap + a + t.lo, t.snap + a + t.hi, quint8(0));
        if (!t.mask) {
            std::copy(levels + t.lo, levels + t.hi, t.out + a + t.lo);
            if (t.written)
                std::fill(t.written + a + t.lo, t.written + a + t.hi, quint8(0xFF));
        }
    }
    if (t.mask)
        for (int i = t.lo; i < t.hi; ++i)
            if (t.mask[a + i])
                t.Write(i, levels[i]);

    const CProfile* profile = fixture->m_profile;

    // Live level: only the per-beam dimmers and colour groups follow it.
    if (level != kNeutralLevel && profile) {
        // Scaling reads the stored levels, not the output, so it does not compound with the copy
        // above; dimmers outside the record, or not written by a program, stay as they are.
        const CDimmers& dimmers = profile->GetDimmers(false);
        for (const CChannel* c : dimmers.m_channels)
            if (c && c->m_number < n && t.Written(c->m_number))
                t.Write(c->m_number, ScaleLevel(levels[c->m_number], level));
        const CColorGroups& groups = profile->GetColorGroups(false);
        for (int g = 0; g < groups.Count(); ++g) {
            const CChannel* rgb[3] = {groups.m_red[g], groups.m_green[g], groups.m_blue[g]};
            // A group is scaled only when red, green and blue are all present and written, since
            // ScaleColorLevel needs all three; white is scaled on its own with ScaleLevel.
            bool all = true;
            for (const CChannel* c : rgb)
                all = all && c && c->m_number < n && t.Written(c->m_number);
            if (all) {
                quint8 r = levels[rgb[0]->m_number];
                quint8 gr = levels[rgb[1]->m_number];
                quint8 b = levels[rgb[2]->m_number];
                ScaleColorLevel(r, gr, b, level);
                t.Write(rgb[0]->m_number, r);
                t.Write(rgb[1]->m_number, gr);
                t.Write(rgb[2]->m_number, b);
            }
            const CChannel* w = (profile->m_hasWhite && g < groups.m_white.size()) ? groups.m_white[g] : nullptr;
            if (w && w->m_number < n && t.Written(w->m_number))
                t.Write(w->m_number, ScaleLevel(levels[w->m_number], level));
        }
    }

    if (!params.m_liveMode)
        return;

    if (params.m_blackOut) {
        // Black-out goes through every mask: nothing may stay lit.
        if (!profile) {
            // Without a profile there are no channel types, so only channel 0 is zeroed and
            // snapped.
            t.Write(0, 0);
            t.Snap(0);
            return;
        }
        const CMode* mode = profile->GetCurrentMode();
        if (!mode)
            return;
        // Channels past the current mode's list are left as rendered and are not snapped.
        const int channels = qMin(t.hi, int(mode->m_channels.size()));
        for (int i = t.lo; i < channels; ++i) {
            const int type = mode->m_channels[size_t(i)]->m_type;
            if (IsBlackOutZero(type))
                t.Write(i, 0);
            else if (IsSubtractiveType(type))
                t.Write(i, 255);
            else
                continue;
            t.Snap(i);
        }
        return;
    }

    if (params.m_colorOverride && profile && profile->HasColorGroups(false)) {
        const CColorGroups& groups = profile->GetColorGroups(false);
        // A subtractive profile takes the complement, so an override red of 200 writes 55; white
        // is written as given.
        const bool inverted = profile->m_subtractive;
        const quint8 colour[3] = {params.m_red, params.m_green, params.m_blue};
        for (int g = 0; g < groups.Count(); ++g) {
            const CChannel* rgb[3] = {groups.m_red[g], groups.m_green[g], groups.m_blue[g]};
            for (int k = 0; k < 3; ++k) {
                const CChannel* c = rgb[k];
                // Unlike black-out, the override keeps to a program's activation mask.
                if (!c || c->m_number >= n || !t.Written(c->m_number))
                    continue;
                t.Write(c->m_number, inverted ? quint8(255 - colour[k]) : colour[k]);
                t.Snap(c->m_number);
            }
            const CChannel* w = (profile->m_hasWhite && g < groups.m_white.size()) ? groups.m_white[g] : nullptr;
            if (w && w->m_number < n && t.Written(w->m_number)) {
                t.Write(w->m_number, params.m_white);
                t.Snap(w->m_number);
            }
        }
    }
}

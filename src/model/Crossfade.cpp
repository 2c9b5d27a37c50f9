#include "Project.h"

#include "Channel.h"
#include "ChannelTypes.h"
#include "Fixture.h"
#include "PlayingScene.h"
#include "Profile.h"
#include "Scene.h"
#include "Step.h"
#include "StepFixture.h"
#include "StepLevels.h"

#include <algorithm>
#include <cstring>

namespace {

// A ratio outside 0..1 (a negative elapsed time, a NaN) would push the mix
// outside the byte and wrap it; the fade can only stand somewhere between.
float ClampRatio(float r)
{
    if (!(r > 0.0f))
        return 0.0f;
    return r < 1.0f ? r : 1.0f;
}

// Single precision, truncated toward zero, as the interfaces' own players do.
inline int Mix(int start, int target, float r)
{
    return int(float(start) * (1.0f - r) + float(target) * r);
}

inline quint8 Mix8(quint8 start, quint8 target, float r)
{
    return quint8(qBound(0, Mix(start, target, r), 255));
}

inline bool InUniverse(int index)
{
    return index >= 0 && index < kUniverseSize;
}

// The buffers of one universe that a crossfade reads and writes.
struct MixBuffers
{
    const quint8* start;
    const quint8* target;
    const quint8* snap;
    const quint8* mask;      // null: no activation test
    quint8* out;

    void Channel(int index, float r) const
    {
        if (snap[index])
            out[index] = target[index];
        else if (!mask || mask[index])
            out[index] = Mix8(start[index], target[index], r);
    }
};

// Every channel of one patched fixture; a 16-bit pair moves as one value so a
// pan never passes through coarse 0, fine 127 on its way from 255 to 256.
void MixFixture(const CFixture* fixture, const MixBuffers& b, float r)
{
    const CProfile* profile = fixture->m_profile;
    const CMode* mode = profile ? profile->GetCurrentMode() : nullptr;
    if (!mode)
        return;
    const int a = fixture->m_address;
    const int count = qMin(profile->GetChannelCount(), int(mode->m_channels.size()));
    for (int i = 0; i < count; ++i) {
        const CChannel* c = mode->m_channels[size_t(i)].get();
        const int coarse = a + i;
        if (!InUniverse(coarse))
            continue;
        if (c->m_lsb && c->m_partner16)
            continue;   // its coarse partner mixes it
        if (!c->m_partner16) {
            b.Channel(coarse, r);
            continue;
        }
        const int fine = a + c->m_partner16->m_number;
        if (!InUniverse(fine)) {
            b.Channel(coarse, r);
            continue;
        }
        if (b.snap[coarse]) {
            b.out[coarse] = b.target[coarse];
            b.out[fine] = b.target[fine];
        } else if (!b.mask || b.mask[coarse]) {
            const int start = b.start[coarse] * 256 + b.start[fine];
            const int target = b.target[coarse] * 256 + b.target[fine];
            const int value = qBound(0, Mix(start, target, r), 65535);
            b.out[coarse] = quint8(value >> 8);
            b.out[fine] = quint8(value & 255);
        }
    }
}

// The DMX value beam-on gives a channel type; -1 leaves the channel alone.
int BeamOnValue(const CChannel* c)
{
    switch (c->m_type) {
    case ChannelType::Dimmer:
    case ChannelType::Iris:
    case ChannelType::Zoom:
    case ChannelType::Shutter:
    case ChannelType::Lamp:
        for (const auto& preset : c->m_presets)
            if (preset->m_defaultPreset)
                return preset->m_dmxDefault;
        return 255;
    case ChannelType::Red:
    case ChannelType::Green:
    case ChannelType::Blue:
    case ChannelType::White:
    case ChannelType::ColorDimmer:
        return 255;
    case ChannelType::Cyan:
    case ChannelType::Magenta:
    case ChannelType::Yellow:
        return 0;
    default:
        return -1;
    }
}

void InvertChannel(UniverseBuffer& out, const UniverseBuffer& computed, int index)
{
    if (InUniverse(index))
        out[size_t(index)] = quint8(255 - computed[size_t(index)]);
}

} // namespace

void CProject::Crossfade(CPlayingScene* entry, const CStep* step, float ratio)
{
    if (!entry || !entry->m_scene || !step)
        return;
    CScene* scene = entry->m_scene;
    const float r = ClampRatio(ratio);
    const size_t universes = std::min({size_t(qMax(0, m_universeCount)), m_crossfadeLevels.size(),
                                       m_computedLevels.size()});
    const UniverseBuffers* target = RenderedTarget(entry, step);
    if (!target) {
        for (size_t u = 0; u < universes; ++u)
            m_crossfadeLevels[u].fill(0);
        RenderFixtures(step, m_crossfadeLevels, m_render);
        target = &m_crossfadeLevels;
    }

    // Universes every buffer of the mix reaches.
    const int mixable = int(std::min({universes, entry->m_previousLevels.size(), scene->m_snapMasks.size(),
                                      scene->m_activationMasks.size()}));
    const bool program = scene->IsProgram();
    auto buffers = [&](int u) {
        return MixBuffers{entry->m_previousLevels[size_t(u)].data(), (*target)[size_t(u)].data(),
                          scene->m_snapMasks[size_t(u)].data(),
                          program ? scene->m_activationMasks[size_t(u)].data() : nullptr,
                          m_computedLevels[size_t(u)].data()};
    };
    auto mixable_ = [&](const CFixture* f) { return f->m_universe >= 0 && f->m_universe < mixable; };

    if (program) {
        // A program leaves every channel it does not activate to what the
        // entries before it computed.
        for (const CStepFixture* record : step->m_fixtures) {
            const CFixture* fixture = record->m_fixture;
            if (!fixture || !mixable_(fixture))
                continue;
            const MixBuffers b = buffers(fixture->m_universe);
            if (!fixture->m_profile) {
                if (InUniverse(fixture->m_address))
                    b.Channel(fixture->m_address, r);
            } else {
                MixFixture(fixture, b, r);
            }
        }
        return;
    }
    // A scene owns the whole patch: what its step does not name fades to 0.
    for (const CFixture* channel : qAsConst(m_freeChannels))
        if (mixable_(channel) && InUniverse(channel->m_address))
            buffers(channel->m_universe).Channel(channel->m_address, r);
    for (const CFixture* fixture : qAsConst(m_patch))
        if (mixable_(fixture))
            MixFixture(fixture, buffers(fixture->m_universe), r);
}

namespace {

bool SameRendering(const CRenderParams& a, const CRenderParams& b)
{
    // Speed and beam-on act after the rendering; the live level only in live mode.
    if (a.m_liveMode != b.m_liveMode || (a.m_liveMode && a.m_liveLevel != b.m_liveLevel))
        return false;
    if (a.m_blackOut != b.m_blackOut || a.m_colorOverride != b.m_colorOverride)
        return false;
    return !a.m_colorOverride
        || (a.m_red == b.m_red && a.m_green == b.m_green && a.m_blue == b.m_blue && a.m_white == b.m_white);
}

bool SameBuffers(const UniverseBuffers& a, const UniverseBuffers& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t u = 0; u < a.size(); ++u)
        if (std::memcmp(a[u].data(), b[u].data(), kUniverseSize) != 0)
            return false;
    return true;
}

} // namespace

const UniverseBuffers* CProject::RenderedWrites(CPlayingScene* entry, const CStep* step)
{
    CPlayingScene::RenderedStep& r = entry->m_rendered;
    if (!RenderedTarget(entry, step))
        return nullptr;
    if (r.hasWritten)
        return &r.written;
    // A byte the rendering writes comes out the same over zeros and over
    // ones; one it leaves alone does not.
    for (UniverseBuffer& ones : r.written)
        ones.fill(1);
    RenderFixtures(step, r.written, m_render);
    for (size_t u = 0; u < r.written.size(); ++u) {
        const quint8* zeros = r.levels[u].data();
        quint8* written = r.written[u].data();
        for (int c = 0; c < kUniverseSize; ++c)
            written[c] = written[c] == zeros[c] ? 0xFF : 0;
    }
    r.hasWritten = true;
    r.snapWrites = entry->m_scene->m_snapWrites;   // the same snap bytes, written again
    return &r.written;
}

const UniverseBuffers* CProject::RenderedTarget(CPlayingScene* entry, const CStep* step)
{
    CScene* scene = entry->m_scene;
    CPlayingScene::RenderedStep& r = entry->m_rendered;
    if (!m_keepRenderedSteps || m_crossfadeLevels.size() != m_computedLevels.size()) {
        r.step = nullptr;
        return nullptr;
    }
    const bool program = scene->IsProgram();
    if (r.step == step && r.edits == g_stepEdits && r.snapWrites == scene->m_snapWrites
        && r.patchSize == m_patch.size() && SameRendering(r.params, m_render)
        && r.levels.size() == m_computedLevels.size() && (!program || SameBuffers(r.masks, scene->m_activationMasks)))
        return &r.levels;

    r.step = nullptr;
    // Sized once per universe count; every later rendering reuses the buffers.
    const size_t universes = m_computedLevels.size();
    r.levels.resize(universes);
    r.written.resize(universes);
    for (size_t u = 0; u < universes; ++u)
        r.levels[u].fill(0);
    r.hasWritten = false;
    // Records of another item write that item's snap bytes, which this item
    // cannot watch: such a step is rendered afresh every tick.
    bool foreign = false;
    for (const CStepFixture* record : step->m_fixtures) {
        foreign = foreign || record->m_owner != scene;
        RenderFixture(record, r.levels, m_render);
    }
    if (foreign)
        return nullptr;
    if (program)
        r.masks = scene->m_activationMasks;
    r.step = step;
    r.edits = g_stepEdits;
    r.snapWrites = scene->m_snapWrites;
    r.patchSize = m_patch.size();
    r.params = m_render;
    return &r.levels;
}

void CProject::ApplyBeamOn()
{
    for (const CFixture* fixture : qAsConst(m_patch)) {
        const CMode* mode = fixture->m_profile ? fixture->m_profile->GetCurrentMode() : nullptr;
        const int u = fixture->m_universe;
        if (!mode || u < 0 || u >= int(m_computedLevels.size()))
            continue;
        UniverseBuffer& levels = m_computedLevels[size_t(u)];
        for (const auto& c : mode->m_channels) {
            const int value = BeamOnValue(c.get());
            const int index = fixture->m_address + c->m_number;
            if (value >= 0 && InUniverse(index))
                levels[size_t(index)] = quint8(value);
        }
    }
}

void CProject::OutputUniverses()
{
    const size_t universes = std::min({m_activeUniverses.size(), m_computedLevels.size(), m_outputLevels.size()});
    for (size_t u = 0; u < universes; ++u)
        if (m_activeUniverses[u])
            m_outputLevels[u] = m_computedLevels[u];

    if (m_inversion) {
        for (const CFixture* fixture : qAsConst(m_invertedFixtures)) {
            const CProfile* profile = fixture->m_profile;
            const int u = fixture->m_universe;
            if (!profile || u < 0 || u >= int(universes))
                continue;
            UniverseBuffer& out = m_outputLevels[size_t(u)];
            const UniverseBuffer& computed = m_computedLevels[size_t(u)];
            const int a = fixture->m_address;
            const CPanTiltPairs& pairs = profile->GetPanTiltPairs(false);
            for (int i = 0; i < pairs.Count(); ++i) {
                if (fixture->m_invertPan && pairs.m_pan[i]) {
                    InvertChannel(out, computed, a + pairs.m_pan[i]->m_number);
                    if (profile->m_panTilt16Bit && pairs.m_finePan[i])
                        InvertChannel(out, computed, a + pairs.m_finePan[i]->m_number);
                }
                if (fixture->m_invertTilt && pairs.m_tilt[i]) {
                    InvertChannel(out, computed, a + pairs.m_tilt[i]->m_number);
                    if (profile->m_panTilt16Bit && pairs.m_fineTilt[i])
                        InvertChannel(out, computed, a + pairs.m_fineTilt[i]->m_number);
                }
            }
        }
    }

    if (!m_remoteChannels.isEmpty() && !m_remoteGuard) {
        m_remoteGuard = 1;
        for (const CRemoteChannel& remote : qAsConst(m_remoteChannels))
            if (IsValidChannel(remote.m_universe, remote.m_channel) && remote.m_universe < int(m_outputLevels.size()))
                m_outputLevels[size_t(remote.m_universe)][size_t(remote.m_channel)] = quint8(remote.m_level);
        m_remoteGuard = 0;
    }
}

void CProject::SetRemoteChannel(int universe, int channel, quint8 level, bool on)
{
    // A universe or channel outside the buffers (a remote's -1 or 512) must
    // not reach them.
    if (universe < 0 || universe >= m_universeCount || universe >= int(m_outputLevels.size()) || channel < 0
        || channel >= kUniverseSize)
        return;
    int found = -1;
    for (int i = 0; i < m_remoteChannels.size(); ++i)
        if (m_remoteChannels[i].m_universe == universe && m_remoteChannels[i].m_channel == channel) {
            found = i;
            break;
        }
    if (on) {
        if (found >= 0)
            m_remoteChannels[found].m_level = level;
        else
            m_remoteChannels.append(CRemoteChannel{universe, channel, level});
        return;
    }
    if (found < 0)
        return;
    m_outputLevels[size_t(universe)][size_t(channel)] = 0;
    m_remoteChannels.removeAt(found);
}

void CProject::UpdateActiveUniverses(bool rebuild)
{
    NoteStepEdit();   // may change how steps render
    m_presets.ClearCapabilities();

    if (rebuild)
        std::stable_sort(m_patch.begin(), m_patch.end(), [](const CFixture* x, const CFixture* y) {
            return x->m_universe != y->m_universe ? x->m_universe < y->m_universe : x->m_address < y->m_address;
        });
    std::fill(m_activeUniverses.begin(), m_activeUniverses.end(), quint8(0));
    auto mark = [this](const CFixture* fixture) {
        if (fixture->m_universe >= 0 && fixture->m_universe < int(m_activeUniverses.size()))
            m_activeUniverses[size_t(fixture->m_universe)] = 1;
    };
    for (const CFixture* fixture : qAsConst(m_patch))
        mark(fixture);
    for (const CFixture* channel : qAsConst(m_freeChannels))
        mark(channel);
}

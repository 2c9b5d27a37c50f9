/*
 * Runs the per-tick DMX fade of a playing scene or program and the output stage that follows it.
 * Crossfade mixes each byte between the item's previous levels and a target rendering of the step
 * into m_computedLevels. Snapped bytes jump to the target, programs touch only bytes set in their
 * activation mask, and 16-bit pairs are mixed as one value. RenderedTarget keeps each item's
 * target between ticks, filled by RenderByPlan or from kept steps. The cache is discarded when
 * g_stepEdits, the patch size, the render parameters or the scene's snap write count change.
 * OutputUniverses then copies the computed levels to output and applies pan/tilt inversion and
 * remote overrides.
 */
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
    // Every comparison with NaN is false, so NaN and negatives both give 0. For example, -0.2
    // gives 0 and 1.5 gives 1.
    if (!(r > 0.0f))
        return 0.0f;
    return r < 1.0f ? r : 1.0f;
}

// Single precision, truncated toward zero, as the interfaces' own players do.
inline int Mix(int start, int target, float r)
{
    // For example, Mix(0, 255, 0.5f) is 127.5, which truncates to 127, and Mix(255, 0, 0.5f) also
    // gives 127.
    return int(float(start) * (1.0f - r) + float(target) * r);
}

inline quint8 Mix8(quint8 start, quint8 target, float r)
{
    return quint8(qBound(0, Mix(start, target, r), 255));
}

inline bool InUniverse(int index)
{
    // Indexes are 0-based within a universe, so valid values run from 0 to kUniverseSize - 1.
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

    // The snap test comes before the mask, so a snapped byte takes its target even when the
    // program does not activate it. A masked-off byte keeps whatever out already holds.
    void Channel(int index, float r) const
    {
        if (snap[index])
            out[index] = target[index];
        else if (!mask || mask[index])
            out[index] = Mix8(start[index], target[index], r);
    }
};

// Every channel of one patched fixture, as the crossfade writes them: a
// 16-bit pair moves as one value so a pan never passes through coarse 0,
// fine 127 on its way from 255 to 256.
template <typename Sink>
void WalkFixture(const CFixture* fixture, Sink& sink)
{
    const CProfile* profile = fixture->m_profile;
    const CMode* mode = profile ? profile->GetCurrentMode() : nullptr;
    if (!mode)
        return;
    const int u = fixture->m_universe;
    const int a = fixture->m_address;
    // The smaller of the two counts is taken, so neither a short mode nor a short profile count is
    // overrun.
    const int count = qMin(profile->GetChannelCount(), int(mode->m_channels.size()));
    for (int i = 0; i < count; ++i) {
        const CChannel* c = mode->m_channels[size_t(i)].get();
        // The coarse byte sits at the channel's list position, while the fine byte is found
        // through its partner's m_number.
        const int coarse = a + i;
        if (!InUniverse(coarse))
            continue;
        // An LSB without a linked partner is not skipped, so it is mixed as a lone byte.
        if (c->m_lsb && c->m_partner16)
            continue;   // its coarse partner mixes it
        // With no partner, fine is -1 and the coarse byte is mixed alone. The same happens when
        // the fine byte falls outside the universe, for example a fixture at 510 whose fine
        // channel sits at offset 2, giving 512.
        const int fine = c->m_partner16 ? a + c->m_partner16->m_number : -1;
        if (!InUniverse(fine))
            sink.Channel(u, coarse);
        else
            sink.Pair(u, coarse, fine);
    }
}

// Every channel the crossfade of a step writes, in the order it writes them.
// A program leaves every channel it does not activate to what the entries
// before it computed; a scene owns the whole patch, so what its step does not
// name fades to 0.
template <typename Sink>
void WalkMix(const CStep* step, bool program, int mixable, const QList<CFixture*>& freeChannels,
             const QList<CFixture*>& patch, Sink& sink)
{
    // Fixtures whose universe lies beyond what every mix buffer covers are skipped.
    auto reached = [mixable](const CFixture* f) { return f->m_universe >= 0 && f->m_universe < mixable; };
    if (program) {
        // Only fixtures recorded in the step are walked. A fixture without a profile is a single
        // free channel at its address.
        for (const CStepFixture* record : step->m_fixtures) {
            const CFixture* fixture = record->m_fixture;
            if (!fixture || !reached(fixture))
                continue;
            if (fixture->m_profile)
                WalkFixture(fixture, sink);
            else if (InUniverse(fixture->m_address))
                sink.Channel(fixture->m_universe, fixture->m_address);
        }
        return;
    }
    // Free channels come before the patch. Where two writers reach the same byte, the direct walk
    // mixes it twice and the later result stays.
    for (const CFixture* channel : freeChannels)
        if (reached(channel) && InUniverse(channel->m_address))
            sink.Channel(channel->m_universe, channel->m_address);
    for (const CFixture* fixture : patch)
        if (reached(fixture))
            WalkFixture(fixture, sink);
}

// The two bytes of a pair's mix.
inline void MixPair(const MixBuffers& b, int coarse, int fine, float r, quint8& high, quint8& low)
{
    // For example, start 0x0000 and target coarse 1, fine 0 (256) at r 0.5 give 128, which is high
    // byte 0 and low byte 128.
    const int start = b.start[coarse] * 256 + b.start[fine];
    const int target = b.target[coarse] * 256 + b.target[fine];
    const int value = qBound(0, Mix(start, target, r), 65535);
    high = quint8(value >> 8);
    low = quint8(value & 255);
}

// A run of bytes each mixed alone, of a scene (no activation mask). The
// same single-precision operations as Mix8, laid out so the compiler does
// them many bytes at a time.
#if defined(__GNUC__) && !defined(__clang__)
__attribute__((optimize("O3", "vect-cost-model=dynamic")))
#endif
void MixByteRun(const quint8* __restrict start, const quint8* __restrict target, const quint8* __restrict snap,
                quint8* __restrict out, int count, float r)
{
    const float keep = 1.0f - r;
    for (int c = 0; c < count; ++c) {
        const int m = int(float(start[c]) * keep + float(target[c]) * r);
        const quint8 mixed = quint8(m < 0 ? 0 : (m > 255 ? 255 : m));
        // Choosing by mask instead of a branch keeps the loop vectorisable. The result equals
        // MixBuffers::Channel without a mask.
        const quint8 held = quint8(snap[c] ? 0xFF : 0);   // a snapped byte takes its target at once
        out[c] = quint8((target[c] & held) | (mixed & ~held));
    }
}

// Mixes each channel as the walk reaches it.
template <typename Buffers>
struct DirectMix
{
    // This callable gives the MixBuffers of one universe. At rebuilds them only when the universe
    // changes, so a patch sorted by universe switches rarely.
    Buffers buffers;
    float r;
    int u = -1;
    MixBuffers b{};

    const MixBuffers& At(int universe)
    {
        if (universe != u) {
            b = buffers(universe);
            u = universe;
        }
        return b;
    }
    void Channel(int universe, int index) { At(universe).Channel(index, r); }
    void Pair(int universe, int coarse, int fine)
    {
        const MixBuffers& m = At(universe);
        // Snap and mask are read at the coarse byte only, and the fine byte follows its coarse
        // partner.
        if (m.snap[coarse]) {
            m.out[coarse] = m.target[coarse];
            m.out[fine] = m.target[fine];
        } else if (!m.mask || m.mask[coarse]) {
            MixPair(m, coarse, fine, r, m.out[coarse], m.out[fine]);
        }
    }
};

// What the crossfade does to each byte, per universe, so a tick mixes flat
// buffers instead of walking the patch. Built by the same walk; a byte two
// writers reach (overlapping fixtures) makes the plan unusable.
struct PlanSink
{
    CPlayingScene::MixPlan& plan;

    // A byte that already holds an op flags the whole plan as overlapping, and the later op still
    // replaces it. The partner is the byte's own index for a single byte, the fine index for a
    // high byte and the coarse index for a low byte.
    bool Take(int u, int index, quint8 op, int partner)
    {
        quint8& at = plan.ops[size_t(u)][size_t(index)];
        if (at != CPlayingScene::kMixNone)
            plan.overlapping = true;
        at = op;
        plan.partners[size_t(u)][size_t(index)] = qint16(partner);
        return true;
    }
    void Channel(int u, int index) { Take(u, index, CPlayingScene::kMixByte, index); }
    void Pair(int u, int coarse, int fine)
    {
        Take(u, coarse, CPlayingScene::kMixHigh, fine);
        Take(u, fine, CPlayingScene::kMixLow, coarse);
    }
};

// The DMX value beam-on gives a channel type; -1 leaves the channel alone.
int BeamOnValue(const CChannel* c)
{
    // Dimmer, iris, zoom, shutter and lamp channels take the DMX default of their first default
    // preset, or 255 when they have none. Additive colours, white and colour dimmer take 255, and
    // cyan, magenta and yellow take 0.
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

// The value is inverted from the computed level rather than from out, so repeated calls give the
// same byte. For example, 200 becomes 55.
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
    // Only universes that the project count and both level buffers cover are mixed.
    const size_t universes = std::min({size_t(qMax(0, m_universeCount)), m_crossfadeLevels.size(),
                                       m_computedLevels.size()});
    const UniverseBuffers* target = RenderedTarget(entry, step);
    // Without a kept rendering, the step is rendered afresh on every call. Bytes the rendering
    // does not write keep the target 0.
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

    // Only a kept rendering stays fixed from tick to tick, which is what makes a plan worth
    // building. A fresh rendering goes to the direct walk below.
    if (target == &entry->m_rendered.levels) {
        CPlayingScene::MixPlan& plan = entry->m_rendered.plan;
        // The walk reads the patch and the profiles and, for a program, the
        // step's records; not the live parameters.
        const CStep* walked = program ? step : nullptr;
        // The plan is rebuilt when anything the walk reads has changed: the step, step edits, the
        // patch, the universe count or the free channels.
        if (!plan.built || plan.step != walked || plan.edits != g_stepEdits || plan.patchSize != m_patch.size()
            || plan.mixable != mixable || plan.freeChannels != m_freeChannels.size()) {
            plan.ops.resize(size_t(mixable));
            plan.partners.resize(size_t(mixable));
            plan.ranges.resize(size_t(mixable));
            // Every op starts at none, so Take can detect a byte reached twice.
            for (auto& ops : plan.ops)
                ops.fill(CPlayingScene::kMixNone);
            plan.overlapping = false;
            PlanSink sink{plan};
            WalkMix(step, program, mixable, m_freeChannels, m_patch, sink);
            plan.bytesOnly.resize(size_t(mixable));
            for (int u = 0; u < mixable; ++u) {
                const auto& ops = plan.ops[size_t(u)];
                int lo = 0;
                int hi = kUniverseSize;
                // The range is trimmed to the first and last planned byte. If ops are set only at
                // 10..39, the range is 10..40. An empty universe ends with lo equal to hi at 512
                // and is skipped.
                while (lo < hi && ops[size_t(lo)] == CPlayingScene::kMixNone)
                    ++lo;
                while (hi > lo && ops[size_t(hi - 1)] == CPlayingScene::kMixNone)
                    --hi;
                plan.ranges[size_t(u)] = {qint16(lo), qint16(hi)};
                // A universe holding only single bytes, with no pairs, can use the vectorised
                // MixByteRun.
                plan.bytesOnly[size_t(u)] = std::all_of(ops.begin() + lo, ops.begin() + hi, [](quint8 op) {
                    return op == CPlayingScene::kMixByte;
                });
            }
            plan.built = true;
            plan.step = walked;
            plan.edits = g_stepEdits;
            plan.patchSize = m_patch.size();
            plan.mixable = mixable;
            plan.freeChannels = m_freeChannels.size();
        }
        // An overlapping plan is not used. The direct walk then mixes in walk order instead.
        if (!plan.overlapping) {
            for (int u = 0; u < mixable; ++u) {
                const int lo = plan.ranges[size_t(u)].first;
                const int hi = plan.ranges[size_t(u)].second;
                if (lo >= hi)
                    continue;
                const MixBuffers b = buffers(u);
                // The fast path applies only to scenes, which have no mask. Inside the range every
                // op is a single byte, so no untouched byte is written.
                if (!b.mask && plan.bytesOnly[size_t(u)]) {
                    MixByteRun(b.start + lo, b.target + lo, b.snap + lo, b.out + lo, hi - lo, r);
                    continue;
                }
                const quint8* ops = plan.ops[size_t(u)].data();
                const qint16* partners = plan.partners[size_t(u)].data();
                quint8 high = 0;
                quint8 low = 0;
                for (int c = lo; c < hi; ++c) {
                    switch (ops[c]) {
                    case CPlayingScene::kMixByte:
                        b.Channel(c, r);
                        break;
                    // Each byte of a pair is written once, in its own case. The low case computes
                    // the pair again from its coarse partner rather than relying on the high case
                    // having run.
                    case CPlayingScene::kMixHigh:
                        if (b.snap[c])
                            b.out[c] = b.target[c];
                        else if (!b.mask || b.mask[c]) {
                            MixPair(b, c, partners[c], r, high, low);
                            b.out[c] = high;
                        }
                        break;
                    case CPlayingScene::kMixLow: {
                        const int coarse = partners[c];
                        // The low byte follows the coarse byte's snap and mask, as in
                        // DirectMix::Pair.
                        if (b.snap[coarse])
                            b.out[c] = b.target[c];
                        else if (!b.mask || b.mask[coarse]) {
                            MixPair(b, coarse, c, r, high, low);
                            b.out[c] = low;
                        }
                        break;
                    }
                    default:
                        break;
                    }
                }
            }
            return;
        }
    }
    // This runs when there is no kept target or when the plan overlaps.
    DirectMix<decltype(buffers)> sink{buffers, r};
    WalkMix(step, program, mixable, m_freeChannels, m_patch, sink);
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

inline void Prefetch(const void* address)
{
#if defined(__GNUC__)
    __builtin_prefetch(address);
#else
    Q_UNUSED(address)
#endif
}

// A scene's rendering that only copies the stored levels: no live level,
// black-out or colour override to apply.
bool PlainRendering(const CRenderParams& p)
{
    // Outside live mode the level counts as 50, and black-out and override are ignored. In live
    // mode, for example, a level of 60 or an active black-out makes the rendering not plain.
    const int level = p.m_liveMode ? p.m_liveLevel : 50;
    return level == 50 && !(p.m_liveMode && (p.m_blackOut || p.m_colorOverride));
}

bool SameBuffers(const UniverseBuffers& a, const UniverseBuffers& b)
{
    // Every universe is compared in full, byte by byte.
    if (a.size() != b.size())
        return false;
    for (size_t u = 0; u < a.size(); ++u)
        if (std::memcmp(a[u].data(), b[u].data(), kUniverseSize) != 0)
            return false;
    return true;
}

} // namespace

bool CProject::RenderByPlan(CPlayingScene* entry, const CStep* step)
{
    // Writes what RenderFixture writes for a scene's own record under plain
    // rendering, with the record's target taken from the plan.
    CScene* scene = entry->m_scene;
    CPlayingScene::RenderedStep& r = entry->m_rendered;
    CPlayingScene::RecordPlan& plan = r.records;
    const size_t universes = r.levels.size();
    // The kept record targets are dropped when step edits, the patch size or the universe count
    // change, because fixtures and addresses may have moved.
    if (plan.edits != g_stepEdits || plan.patchSize != m_patch.size() || plan.universes != universes) {
        plan.targets.clear();
        plan.edits = g_stepEdits;
        plan.patchSize = m_patch.size();
        plan.universes = universes;
    }
    const int records = step->m_fixtures.size();
    // Targets are indexed by record position and never shrink, so a shorter step reuses the front
    // entries.
    if (plan.targets.size() < size_t(records))
        plan.targets.resize(size_t(records));   // grows once to the largest step
    const size_t snapUniverses = scene->m_snapMasks.size();
    quint64 writes = 0;
    // Records lie wherever the show was read into; asked for well ahead,
    // they come in while the ones before are copied.
    constexpr int kAhead = 64;
    auto ask = [&](int i) {
        const auto* at = reinterpret_cast<const char*>(step->m_fixtures[i]);
        Prefetch(at);
        Prefetch(at + sizeof(CStepFixture) - 1);   // a record may straddle two lines
    };
    for (int i = 0; i < std::min(records, kAhead); ++i)
        ask(i);
    for (int i = 0; i < records; ++i) {
        if (i + kAhead < records)
            ask(i + kAhead);
        const CStepFixture* record = step->m_fixtures[i];
        // At the first record of another item the method stops and returns true, leaving the
        // levels partly written. RenderedTarget then returns null, and the records counted so far
        // still reach m_snapWrites.
        if (record->m_owner != scene) {
            scene->m_snapWrites += writes;
            return true;
        }
        const int count = qMin(int(record->m_channelCount), int(record->m_levels.size()));
        CPlayingScene::RecordTarget& t = plan.targets[size_t(i)];
        // The clipped span is worked out again only when the record's fixture or channel count
        // changes.
        if (t.fixture != record->m_fixture || t.count != count) {
            t = CPlayingScene::RecordTarget{};
            t.fixture = record->m_fixture;
            t.count = count;
            const CFixture* fixture = record->m_fixture;
            if (fixture && fixture->m_universe >= 0 && fixture->m_universe < int(universes)) {
                const int a = fixture->m_address;
                // The span is clipped to the universe. For example, address 500 with 20 channels
                // gives lo 0, hi 12, so bytes 500..511 are written. Address -3 gives lo 3,
                // starting at byte 0.
                const int lo = qMax(0, -a);
                const int hi = qMin(count, kUniverseSize - a);
                if (lo < hi) {
                    t.universe = qint16(fixture->m_universe);
                    t.at = qint16(a + lo);
                    t.from = qint16(lo);
                    t.length = qint16(hi - lo);
                }
            }
        }
        // A length of 0 means the record has no fixture, its universe is out of range, or it lies
        // wholly outside the universe.
        if (t.length == 0)
            continue;
        // Writing records are counted so that RenderedTarget's snap write comparison sees that
        // snap bytes changed.
        ++writes;
        const auto u = size_t(t.universe);
        const quint8* levels = reinterpret_cast<const quint8*>(record->m_levels.constData()) + t.from;
        quint8* out = r.levels[u].data() + t.at;
        quint8* written = r.written[u].data() + t.at;
        quint8* snap = u < snapUniverses ? scene->m_snapMasks[u].data() + t.at : nullptr;
        for (int k = 0; k < t.length; ++k) {
            out[k] = levels[k];
            written[k] = 0xFF;
        }
        // Snap bytes under the record's span are cleared, in universes that have a snap mask.
        if (snap)
            for (int k = 0; k < t.length; ++k)
                snap[k] = 0;
    }
    scene->m_snapWrites += writes;
    return false;
}

bool CProject::TakeKeptStep(CPlayingScene* entry, const CStep* step)
{
    CPlayingScene::RenderedStep& r = entry->m_rendered;
    CPlayingScene::KeptSteps& kept = r.kept;
    // A stale cache is emptied entirely. The step then gets walked, and KeepStep can refill the
    // cache.
    if (kept.edits != g_stepEdits || kept.patchSize != m_patch.size() || kept.universes != r.levels.size()) {
        kept.steps.clear();
        kept.bytes = 0;
        kept.edits = g_stepEdits;
        kept.patchSize = m_patch.size();
        kept.universes = r.levels.size();
        return false;
    }
    const auto found = std::find_if(kept.steps.begin(), kept.steps.end(),
                                    [step](const CPlayingScene::KeptStep& k) { return k.step == step; });
    if (found == kept.steps.end())
        return false;
    // The same bytes the walk over the records writes, snap bytes included.
    r.levels = found->levels;
    r.written = found->written;
    CScene* scene = entry->m_scene;
    const size_t snapUniverses = std::min(scene->m_snapMasks.size(), r.written.size());
    // The written bytes are replayed onto the snap masks, so they end as RenderByPlan would leave
    // them.
    for (size_t u = 0; u < snapUniverses; ++u)
        ClearMarked(r.written[u].data(), scene->m_snapMasks[u].data());
    // The walk's snap write count is added, so m_snapWrites advances exactly as a real walk would.
    scene->m_snapWrites += found->snapWrites;
    return true;
}

void CProject::KeepStep(CPlayingScene* entry, const CStep* step, quint64 snapWrites)
{
    CPlayingScene::RenderedStep& r = entry->m_rendered;
    CPlayingScene::KeptSteps& kept = r.kept;
    // Levels and written marks are both stored. For example, 4 universes give 2 × 4 × 512 = 4096
    // bytes.
    const size_t bytes = 2 * r.levels.size() * kUniverseSize;
    if (kept.steps.size() >= CPlayingScene::KeptSteps::kKeptSteps
        || kept.bytes + bytes > CPlayingScene::KeptSteps::kKeptBytes)
        return;   // later steps are walked each time; the first ones stay
    kept.steps.push_back(CPlayingScene::KeptStep{step, r.levels, r.written, snapWrites});
    kept.bytes += bytes;
}

const UniverseBuffers* CProject::RenderedTarget(CPlayingScene* entry, const CStep* step)
{
    CScene* scene = entry->m_scene;
    CPlayingScene::RenderedStep& r = entry->m_rendered;
    // With keeping off, or with buffer counts that differ, the cache is disabled and the caller
    // renders afresh each time.
    if (!m_keepRenderedSteps || m_crossfadeLevels.size() != m_computedLevels.size()) {
        r.step = nullptr;
        return nullptr;
    }
    const bool program = scene->IsProgram();
    // The kept rendering is reused only if nothing it was made from has changed. For a program
    // this includes its activation masks.
    if (r.step == step && r.program == program && r.edits == g_stepEdits && r.snapWrites == scene->m_snapWrites
        && r.patchSize == m_patch.size() && SameRendering(r.params, m_render)
        && r.levels.size() == m_computedLevels.size() && (!program || SameBuffers(r.masks, scene->m_activationMasks)))
        return &r.levels;

    // Clearing the key first means that any later null return leaves no stale hit behind.
    r.step = nullptr;
    // Records of another item write that item's snap bytes, which this item
    // cannot watch: such a step is left to the caller's fresh rendering, on
    // every tick.
    const bool planned = !program && PlainRendering(m_render);
    if (!planned)
        for (const CStepFixture* record : step->m_fixtures)
            if (record->m_owner != scene)
                return nullptr;
    // Sized once per universe count; every later rendering reuses the buffers.
    const size_t universes = m_computedLevels.size();
    r.levels.resize(universes);
    r.written.resize(universes);
    // A planned step is first looked up among the kept steps. Otherwise the buffers are cleared
    // and the step is rendered.
    if (!planned || !TakeKeptStep(entry, step)) {
        for (size_t u = 0; u < universes; ++u) {
            r.levels[u].fill(0);
            r.written[u].fill(0);
        }
        if (!planned) {
            for (const CStepFixture* record : step->m_fixtures)
                RenderFixture(record, r.levels, m_render, &r.written);
        } else {
            const quint64 before = scene->m_snapWrites;
            if (RenderByPlan(entry, step))
                return nullptr;   // met a record of another item
            // Only the snap writes of this rendering are stored, so a later reuse adds the same
            // amount.
            KeepStep(entry, step, scene->m_snapWrites - before);
        }
    }
    // The masks are copied so the next call can compare them.
    if (program)
        r.masks = scene->m_activationMasks;
    r.step = step;
    r.program = program;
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
            // The byte position comes from the channel's m_number, and every channel a type gives
            // a value to is overwritten.
            const int index = fixture->m_address + c->m_number;
            if (value >= 0 && InUniverse(index))
                levels[size_t(index)] = quint8(value);
        }
    }
}

void CProject::OutputUniverses()
{
    const size_t universes = std::min({m_activeUniverses.size(), m_computedLevels.size(), m_outputLevels.size()});
    // Only active universes are copied. Inactive ones keep their previous output.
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
            // Fine pan and tilt bytes are inverted only when the profile is 16-bit.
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

    // Remote overrides are applied last, so they win over every earlier stage. They are skipped
    // while the guard is set.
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
    // The search on universe and channel means each byte appears in the list at most once.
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
    // Switching a remote override off clears its output byte at once. The next OutputUniverses
    // fills it again only in active universes.
    m_outputLevels[size_t(universe)][size_t(channel)] = 0;
    m_remoteChannels.removeAt(found);
}

void CProject::UpdateActiveUniverses(bool rebuild)
{
    NoteStepEdit();   // may change how steps render
    m_presets.ClearCapabilities();

    // The stable sort keeps the current order of fixtures that share a universe and address.
    if (rebuild)
        std::stable_sort(m_patch.begin(), m_patch.end(), [](const CFixture* x, const CFixture* y) {
            return x->m_universe != y->m_universe ? x->m_universe < y->m_universe : x->m_address < y->m_address;
        });
    // Universes are marked from scratch. Fixtures and free channels outside the array's range mark
    // nothing.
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

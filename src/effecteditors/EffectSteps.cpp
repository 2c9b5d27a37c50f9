/*
 * Turns the tables an EffectGenerator has rendered into CStep objects for one scene, choosing a
 * writer by the bound record's kind. Each writer asks CMadeSteps for steps tied to the scene and
 * fills the fixture records found in each step through the CFixture setters. MakeEffectSteps hands
 * the collected steps back. WriteEffectSteps opens a CStepsEdit on the scene first, then inserts
 * the steps and keeps the edit. A target with no fixture, no record in the step or no table entry
 * for the index is passed over, so a step can carry fewer targets than the generator has.
 */
#include "EffectSteps.h"

#include "Channel.h"
#include "ChannelTypes.h"
#include "CurveChannels.h"
#include "Effect.h"
#include "EffectGenerator.h"
#include "Fixture.h"
#include "Profile.h"
#include "Project.h"
#include "Scene.h"
#include "Step.h"
#include "StepsEdit.h"

#include <QHash>

#include <memory>
#include <vector>

namespace {

constexpr int kTimeQuantum = 40;   // ms; written step times are multiples of it

// The steps as they are made, aside from the scene they are for.
class CMadeSteps
{
public:
    explicit CMadeSteps(CScene* scene) : m_scene(scene) {}

    // Each step is bound to the scene through its constructor but owned only here, by unique_ptr,
    // until Take moves the whole list out.
    std::unique_ptr<CStep> NewStep(int fade, int hold, CMatrix* matrix = nullptr) const
    {
        return std::make_unique<CStep>(m_scene, fade, hold, matrix);
    }
    void Add(std::unique_ptr<CStep> step) { m_steps.push_back(std::move(step)); }
    std::vector<std::unique_ptr<CStep>> Take() { return std::move(m_steps); }

private:
    CScene* m_scene;
    std::vector<std::unique_ptr<CStep>> m_steps;
};

// Integer mean that truncates: 255, 0 and 1 give 256 / 3 = 85.
quint8 Average(quint8 r, quint8 g, quint8 b)
{
    return quint8((int(r) + int(g) + int(b)) / 3);
}

// One step of the gradient: per target the whole fixture's colour, or its
// dimmers for a dimmer-only selection.
void WriteGradientStep(const EffectGenerator& gen, CStep& step, int index, bool intensityOnly)
{
    // A target is passed over when it has no fixture, when the step holds no record for it, or
    // when its red table has no entry at index.
    for (const auto& target : gen.GetColorTargets()) {
        CFixture* fixture = target->m_fixture;
        CStepFixture* record = fixture ? step.FindFixture(fixture) : nullptr;
        if (!record || size_t(index) >= target->m_red.size())
            continue;
        const quint8 r = target->m_red[size_t(index)];
        const quint8 g = target->m_green[size_t(index)];
        const quint8 b = target->m_blue[size_t(index)];
        if (intensityOnly)
            fixture->SetAllDimmers(record, Average(r, g, b));
        else
            fixture->SetColor(record, r, g, b, target->m_white[size_t(index)], false);
    }
}

void WriteGradient(const EffectGenerator& gen, CMadeSteps& out)
{
    const auto& record = static_cast<const CGradientEffect&>(*gen.GetEffect());
    // Mode 0 is static: it writes a single step from index 0, with no fade and held for the whole
    // duration, and it writes nothing when the generator has no steps.
    if (record.m_mode == 0) {
        if (gen.GetStepCount() < 1)
            return;
        auto step = out.NewStep(0, record.m_duration);
        WriteGradientStep(gen, *step, 0, record.m_intensityOnly);
        out.Add(std::move(step));
        return;
    }
    for (int k = 0; k < gen.GetStepCount(); ++k) {
        // Each step fades in over its own time; past the end of m_stepTimes it falls back to 40
        // ms.
        const int fade = size_t(k) < record.m_stepTimes.size() ? record.m_stepTimes[size_t(k)] : kTimeQuantum;
        auto step = out.NewStep(fade, 0);
        WriteGradientStep(gen, *step, k, record.m_intensityOnly);
        out.Add(std::move(step));
    }
}

// Three-colour and matrix kinds: per target one colour group (or dimmer) of a fixture.
void WriteGroupColors(const EffectGenerator& gen, CMadeSteps& out, int fade, CMatrix* matrix)
{
    const auto& record = static_cast<const CColorEffect&>(*gen.GetEffect());
    for (int k = 0; k < gen.GetStepCount(); ++k) {
        auto step = out.NewStep(fade, 0, matrix);
        for (const auto& target : gen.GetColorTargets()) {
            CFixture* fixture = target->m_fixture;
            // A target with a negative sub index is skipped, like a target without a record in the
            // step.
            CStepFixture* sf = fixture && target->m_subIndex >= 0 ? step->FindFixture(fixture) : nullptr;
            if (!sf || size_t(k) >= target->m_red.size())
                continue;
            const quint8 r = target->m_red[size_t(k)];
            const quint8 g = target->m_green[size_t(k)];
            const quint8 b = target->m_blue[size_t(k)];
            // Intensity only: the group's dimmer gets the truncated mean of the three colours
            // instead of the colour.
            if (record.m_intensityOnly)
                fixture->SetDimmer(sf, target->m_subIndex, Average(r, g, b));
            else
                fixture->SetGroupColor(sf, target->m_subIndex, r, g, b, target->m_white[size_t(k)]);
        }
        out.Add(std::move(step));
    }
}

void WritePanTilt(const EffectGenerator& gen, CMadeSteps& out)
{
    const auto& record = static_cast<const CPanTiltEffect&>(*gen.GetEffect());
    for (int k = 0; k < gen.GetStepCount(); ++k) {
        auto step = out.NewStep(record.m_stepTime, 0);
        for (const auto& target : gen.GetPanTiltTargets()) {
            CFixture* fixture = target->fixture;
            CStepFixture* sf = fixture ? step->FindFixture(fixture) : nullptr;
            if (!sf || size_t(k) >= target->pan.size())
                continue;
            const size_t i = size_t(k);
            // The fine bytes are optional: a missing or short fine table writes 0.
            fixture->SetGroupPanTilt(sf, target->subIndex, target->pan[i], target->tilt[i],
                                     i < target->panFine.size() ? target->panFine[i] : 0,
                                     i < target->tiltFine.size() ? target->tiltFine[i] : 0);
        }
        out.Add(std::move(step));
    }
}

// An index out of range, negative included, reads 0 rather than failing.
quint8 TableAt(const ByteTable& table, int i)
{
    return i >= 0 && size_t(i) < table.size() ? table[size_t(i)] : 0;
}

// The fine channel is written only alongside a coarse one; a null coarse writes nothing at all.
void SetCoarseFine(CFixture* fixture, CStepFixture* sf, const CChannel* coarse, const CChannel* fine,
                   const SCurveTarget& t, int i)
{
    if (coarse)
        fixture->SetChannelValue(sf, coarse, TableAt(t.coarse, i));
    if (coarse && fine)
        fixture->SetChannelValue(sf, fine, TableAt(t.fine, i));
}

// Every checked curve row writes its value at index i for target j into the
// channels of the fixture that the row's channel type stands for.
void WriteCurveValues(const CCurveEffect& record, CFixture* fixture, CStepFixture* sf, int j, int i)
{
    for (size_t k = 0; k < record.m_channels.size(); ++k) {
        const CChannel* channel = record.m_channels[k];
        // A row is skipped when its channel is null, when it is unchecked or missing from
        // m_checked, or when it has no target j.
        if (!channel || k >= record.m_checked.size() || !record.m_checked[k] || k >= record.m_rowTargets.size()
            || j >= int(record.m_rowTargets[k].size()))
            continue;
        const SCurveTarget& t = record.m_rowTargets[k][size_t(j)];
        ForEachCurveChannel(*fixture, *channel, [&](const CChannel* coarse, const CChannel* fine) {
            SetCoarseFine(fixture, sf, coarse, fine, t, i);
        });
    }
}

// One step per generated step whose time, carried over, reaches 40 ms; the
// wave is sampled on every iteration so the written steps span it whole.
void WriteCurve(CProject& project, const EffectGenerator& gen, CMadeSteps& out)
{
    const auto& record = static_cast<const CCurveEffect&>(*gen.GetEffect());
    const int n = record.m_stepCount;
    if (n < 1)
        return;
    // Each selected fixture writes its own target's tables, wherever the
    // fixture sits among the targets.
    QHash<const CFixture*, int> targetOf;
    const auto& fixtures = gen.GetTargetFixtures();
    // The fixtures are walked from the last target to the first, so when a fixture appears twice
    // the lowest index is inserted last and wins.
    for (int j = int(fixtures.size()) - 1; j >= 0; --j)
        if (fixtures[size_t(j)])
            targetOf.insert(fixtures[size_t(j)], j);

    // The tables hold 200 entries per period, so phase moves 200 / n per generated step; stepTime
    // is each generated step's share of the duration.
    const float increment = 200.0f / float(n);
    const float stepTime = float(record.m_duration) / float(n);
    float phase = 0;
    float total = 0;
    int written = 0;
    for (int s = 0; s < n; ++s) {
        total += stepTime;
        // Example: duration 1000 and n 30 give stepTime 33.3. At s 0, t is 33, cut to 0, so no
        // step is written and phase moves to 6.7. At s 1 the 66 ms not yet written are cut to 40,
        // a 40 ms step is written from table index 6, and written becomes 40. Cutting to whole
        // quanta and carrying the rest keeps the written total within 40 ms of the duration.
        int t = int(total - float(written));
        t -= t % kTimeQuantum;
        if (t > 0) {
            auto step = out.NewStep(t, 0);
            // Only selected fixtures that are also targets get values, and only where the new step
            // holds a record for them.
            for (CFixture* fixture : qAsConst(project.m_selectedFixtures)) {
                const int j = targetOf.value(fixture, -1);
                CStepFixture* sf = j >= 0 ? step->FindFixture(fixture) : nullptr;
                if (sf)
                    WriteCurveValues(record, fixture, sf, j, int(phase));
            }
            out.Add(std::move(step));
            written += t;
        }
        phase += increment;
    }
}

} // namespace

// Returns an empty list for a null scene or a generator with no bound record, and also for kinds
// outside the switch.
std::vector<std::unique_ptr<CStep>> MakeEffectSteps(CProject& project, CScene* scene,
                                                    const EffectGenerator& generator, CMatrix* matrix)
{
    const CEffect* record = generator.GetEffect();
    if (!scene || !record)
        return {};
    CMadeSteps out(scene);
    switch (record->m_type) {
    case eEffectGradient:
        WriteGradient(generator, out);
        break;
    case eEffectTrichro:
        // The sequencer writes per group with no matrix; the four matrix kinds pass the selected
        // matrix so their steps are made with it.
        WriteGroupColors(generator, out, static_cast<const CTrichroEffect&>(*record).m_stepTime, nullptr);
        break;
    case eEffectCurve:
        WriteCurve(project, generator, out);
        break;
    case eEffectPanTilt:
        WritePanTilt(generator, out);
        break;
    case eEffectMatrixAnim:
    case eEffectMatrixGif:
    case eEffectMatrixMedia:
    case eEffectMatrixText:
        WriteGroupColors(generator, out, static_cast<const CMatrixColorEffect&>(*record).m_stepTime, matrix);
        break;
    default:
        break;
    }
    return out.Take();
}

int WriteEffectSteps(CProject& project, CScene* scene, const EffectGenerator& generator, CMatrix* matrix,
                     int insertAt)
{
    if (!scene)
        return insertAt;
    // Before the steps are made: in a program, making them activates channels.
    CStepsEdit edit(*scene);
    std::vector<std::unique_ptr<CStep>> steps = MakeEffectSteps(project, scene, generator, matrix);
    const int count = int(steps.size());
    edit.Insert(insertAt, std::move(steps), {});
    edit.Keep();
    // count is taken before the vector is moved into Insert.
    return insertAt + count;
}

#include "Scene.h"

#include "Fixture.h"
#include "Project.h"
#include "Step.h"
#include "StepFixture.h"

#include <algorithm>
#include <memory>

namespace {

// One scene's walk along the time line: the step being laid down, what is
// left of its fade and hold, and the steps still to come.
struct Walk
{
    QList<CStep*> queue;
    CStep* step = nullptr;
    int fade = 0;   // ms left
    int hold = 0;

    bool Done() const { return fade < 1 && hold < 1; }
    bool InFade() const { return fade >= 1; }
    bool InHold() const { return fade < 1 && hold >= 1; }
    void Next()
    {
        step = queue.takeFirst();
        fade = step->m_fade;
        hold = step->m_hold;
    }
};

// The records of source's fixtures in merged take the current levels, or
// with r >= 0 the levels r of the way from previous to current.
void TakeLevels(CStep* merged, const CStep* source, const UniverseBuffers& current, const UniverseBuffers& previous,
                float r)
{
    for (int k = 0; k < source->m_fixtures.size(); ++k) {
        const CFixture* fixture = source->m_fixtures[k]->m_fixture;
        // The merged step starts as a copy of one source, in its order.
        CStepFixture* target = k < merged->m_fixtures.size() && merged->m_fixtures.at(k)->m_fixture == fixture
                                   ? merged->m_fixtures.at(k)
                                   : merged->FindFixture(fixture);
        if (!target || !fixture || fixture->m_universe < 0 || fixture->m_universe >= int(current.size()))
            continue;
        const UniverseBuffer& now = current[size_t(fixture->m_universe)];
        const UniverseBuffer& before = previous[size_t(fixture->m_universe)];
        for (int i = 0; i < target->m_levels.size(); ++i) {
            const int c = fixture->m_address + i;
            if (c < 0 || c >= kUniverseSize)
                continue;
            const float value = r < 0.0f ? float(now[size_t(c)])
                                         : float(before[size_t(c)]) * (1.0f - r) + float(now[size_t(c)]) * r;
            target->m_levels[i] = char(quint8(int(value)));
        }
    }
}

float FadeShare(int part, int fullFade)
{
    return fullFade > 0 ? std::min(1.0f, float(part) / float(fullFade)) : 1.0f;
}

// Appends the merged step of one segment: aFade or aHold (and bFade or bHold)
// is the segment's length in that phase of a (of b).
void AppendSegment(CScene* scene, const CStep* a, const CStep* b, int aFade, int aHold, int bFade, int bHold,
                   UniverseBuffers& current, const UniverseBuffers& previous)
{
    auto made = std::make_unique<CStep>(scene, *a);
    made->AddMissingFixtures(*b, scene);
    CStep* merged = made.get();
    scene->m_steps.append(merged);
    made.release();

    const CRenderParams neutral;
    g_project->RenderFixtures(a, current, neutral);
    g_project->RenderFixtures(b, current, neutral);

    const float kCurrent = -1.0f;
    merged->m_hold = 0;
    if (aFade > 0) {
        merged->m_fade = aFade;
        TakeLevels(merged, a, current, previous, FadeShare(aFade, a->m_fade));
        TakeLevels(merged, b, current, previous, bFade > 0 ? FadeShare(bFade, b->m_fade) : kCurrent);
    } else if (bFade > 0) {
        merged->m_fade = bFade;
        TakeLevels(merged, a, current, previous, kCurrent);
        TakeLevels(merged, b, current, previous, FadeShare(bFade, b->m_fade));
    } else {
        merged->m_fade = 0;
        merged->m_hold = aHold;
        Q_UNUSED(bHold)
        TakeLevels(merged, a, current, previous, kCurrent);
        TakeLevels(merged, b, current, previous, kCurrent);
    }
}

// A copy of what is left of a walked step, then of the steps after it.
void AppendRest(CScene* scene, const Walk& walk)
{
    if (!walk.Done()) {
        auto rest = std::make_unique<CStep>(scene, *walk.step);
        rest->m_fade = std::max(0, walk.fade);
        rest->m_hold = std::max(0, walk.hold);
        scene->m_steps.append(rest.get());
        rest.release();
    }
    for (const CStep* step : walk.queue) {
        auto copy = std::make_unique<CStep>(scene, *step);
        scene->m_steps.append(copy.get());
        copy.release();
    }
}

// Walks a and b along one time line into the scene's (empty) step list.
void Merge(CScene* scene, Walk& a, Walk& b)
{
    const UniverseBuffers zero(g_project->m_computedLevels.size(), UniverseBuffer{});
    UniverseBuffers current = zero;
    UniverseBuffers previous = zero;

    a.Next();
    b.Next();
    const int firstFade = std::max(a.step->m_fade, b.step->m_fade);
    // The first steps' fades are the merged first step's own fade, not walked.
    a.fade = 0;
    b.fade = 0;
    const CStep* firstA = a.step;
    const CStep* firstB = b.step;

    for (;;) {
        int d = 0;
        int aF = 0, aH = 0, bF = 0, bH = 0;
        if (a.InFade() && b.InFade()) {
            d = aF = bF = std::min(a.fade, b.fade);
        } else if (a.InFade() && b.InHold()) {
            d = aF = bH = std::min(a.fade, b.hold);
        } else if (a.InHold() && b.InFade()) {
            d = aH = bF = std::min(a.hold, b.fade);
        } else if (a.InHold() && b.InHold()) {
            d = aH = bH = std::min(a.hold, b.hold);
        }
        if (d > 0) {
            AppendSegment(scene, a.step, b.step, aF, aH, bF, bH, current, previous);
            a.fade -= aF;
            a.hold -= aH;
            b.fade -= bF;
            b.hold -= bH;
        }
        if (a.Done()) {
            if (a.queue.isEmpty()) {
                AppendRest(scene, b);
                break;
            }
            previous = current;
            a.Next();
        }
        if (b.Done()) {
            if (b.queue.isEmpty()) {
                AppendRest(scene, a);
                break;
            }
            previous = current;
            b.Next();
        }
    }

    // Two first steps without time of their own would leave nothing at all:
    // keep them as one step showing both.
    if (scene->m_steps.isEmpty())
        AppendSegment(scene, firstA, firstB, 0, 0, 0, 0, current, previous);
    scene->m_steps.first()->m_fade = firstFade;
}

} // namespace

void CScene::MergeScenes(const CScene* other)
{
    if (!other || !g_project || m_steps.isEmpty() || other->m_steps.isEmpty())
        return;

    const QList<CStep*> oldSteps = m_steps;
    CStep* const oldCurrent = m_currentStep;
    const QList<CStep*> oldSelection = m_selectedSteps;
    Walk a;
    Walk b;
    a.queue = m_steps;
    // B's steps are walked as copies owned here, so rendering them touches
    // only this scene and the other stays exactly as it was.
    QList<CStep*> copiesOfB;
    bool merging = false;   // m_steps holds merged steps
    try {
        copiesOfB.reserve(other->m_steps.size());
        for (const CStep* step : other->m_steps) {
            auto copy = std::make_unique<CStep>(this, *step);
            copiesOfB.append(copy.get());
            copy.release();
        }
        b.queue = copiesOfB;
        // The selection and the current step name the steps about to go.
        ClearStepSelection();
        m_steps.clear();
        merging = true;
        Merge(this, a, b);
    } catch (...) {
        // Short of memory: the scene keeps its own steps, as before.
        if (merging)
            qDeleteAll(m_steps);
        qDeleteAll(copiesOfB);
        m_steps = oldSteps;
        m_currentStep = oldCurrent;
        m_selectedSteps = oldSelection;
        throw;
    }
    qDeleteAll(oldSteps);
    qDeleteAll(copiesOfB);
    UpdateDuration();
}

/*
 * Builds and edits the fixture records of one step. Each constructor fills m_fixtures inside
 * Filling, so an exception while filling deletes the records already adopted before it leaves.
 * Records come from the selection, from matrix members, from a walk over a universe's patched
 * fixtures and used free channels, or as copies of another step's records given to a new owner.
 * Apart from the copying constructor, every path that adopts a record first checks FindFixture or
 * is reached only after such a check, which keeps one record per fixture.
 */
#include "Step.h"

#include "Fixture.h"
#include "MatrixHooks.h"
#include "MemoryGrowth.h"
#include "Project.h"
#include "Scene.h"
#include "StepFixture.h"

namespace {

// Runs a constructor's filling of records: when memory runs out on the way,
// the records made so far go, since no destructor runs for a step that was
// never made.
template <class Fill>
void Filling(CStepRecords& records, Fill fill)
{
    MemoryGrowth::Grow();
    try {
        fill();
    } catch (...) {
        records.DeleteAll();
        // Rethrowing makes the constructor itself fail, so no caller ever holds a half-filled
        // step.
        throw;
    }
}

} // namespace

CStep::CStep(CScene* owner, int fade, int hold, int universe)
    : m_fade(fade), m_hold(hold)
{
    // BuildFixtures checks the universe itself; an invalid one leaves the step empty.
    Filling(m_fixtures, [&] { BuildFixtures(owner, universe); });
}

CStep::CStep(CScene* owner, int fade, int hold, CMatrix* matrix)
    : m_fade(fade), m_hold(hold)
{
    Filling(m_fixtures, [&] {
        // With no matrix this works like the selection constructor but keeps the given fade and
        // hold.
        if (!matrix) {
            AddSelection(owner);
            return;
        }
        const MatrixHooks* hooks = GetMatrixHooks();
        // Without a project or registered hooks the step is left empty rather than failing.
        if (!g_project || !hooks)
            return;
        // The matrix's members are the patched fixtures that name it.
        const int number = hooks->number(matrix);
        // A fixture joins only when its matrix index matches, it is selected and it is not yet
        // listed; records capture the computed levels, not the DMX input.
        for (CFixture* fixture : qAsConst(g_project->m_patch))
            if (fixture->m_matrixIndex == number && fixture->IsSelected() && !FindFixture(fixture))
                m_fixtures.Adopt(new CStepFixture(fixture, owner, true, false));
    });
}

CStep::CStep(CScene* owner, bool withSelection)
    : m_fade(0), m_hold(kDefaultStepHold)
{
    Filling(m_fixtures, [&] {
        if (withSelection)
            AddSelection(owner);
    });
}

CStep::CStep(CScene* owner, const CStep& source)
    : m_fade(source.m_fade), m_hold(source.m_hold)
{
    // Each copy keeps the source record's fixture and levels but gets the new owner, so later
    // activation goes to that scene.
    Filling(m_fixtures, [&] {
        for (const CStepFixture* record : source.m_fixtures)
            m_fixtures.Adopt(new CStepFixture(*record, owner));
    });
}

CStep::~CStep()
{
    // Its address may name a new step later: what playback keeps of it goes.
    NoteStepEdit();
    m_fixtures.DeleteAll();
}

void CStep::AddSelection(CScene* owner)
{
    if (!g_project)
        return;
    // Null selection entries are skipped; the records capture the computed levels.
    for (CFixture* fixture : qAsConst(g_project->m_selectedFixtures))
        if (fixture && !FindFixture(fixture))
            m_fixtures.Adopt(new CStepFixture(fixture, owner, true, false));
}

CStepFixture* CStep::FindFixture(const CFixture* fixture) const
{
    return m_fixtures.Find(fixture);
}

CStepFixture* CStep::AddFixture(CFixture* fixture, CScene* owner)
{
    // Made without capture so it is adopted before CaptureLevels runs; this step already lists the
    // fixture when the owner is asked to add it to all steps.
    auto* record = new CStepFixture(fixture, owner, false, false);
    m_fixtures.Adopt(record);
    // True only for a program owner with at least one newly activated channel; a null owner skips
    // the spreading.
    if (record->CaptureLevels(false) && owner)
        owner->AddFixtureToAllSteps(fixture);
    return record;
}

void CStep::AddMissingFixtures(const CStep& other, CScene* owner)
{
    // Counted before the loop, so records appended here are never the ones compared at a matching
    // index.
    const int count = m_fixtures.size();
    for (int i = 0; i < other.m_fixtures.size(); ++i) {
        const CStepFixture* record = other.m_fixtures[i];
        // Steps of one show mostly list the same fixtures in the same order.
        if (i < count && m_fixtures.at(i)->m_fixture == record->m_fixture)
            continue;
        // This step A, B and other A, C, B: i=0 matches; i=1 finds C not at index 1 and absent, so
        // copies it; i=2 is past count 2, FindFixture finds B and skips it.
        if (!FindFixture(record->m_fixture))
            m_fixtures.Adopt(new CStepFixture(*record, owner));
    }
}

void CStep::BuildFixtures(CScene* owner, int universe)
{
    // The universe is validated through channel 0 before m_computedLevels[universe] is indexed
    // below.
    if (!g_project || !g_project->IsValidChannel(universe, 0))
        return;
    int c = 0;
    while (c < kUniverseSize) {
        if (CFixture* fixture = g_project->FindFixtureAt(universe, c)) {
            if (!FindFixture(fixture))
                m_fixtures.Adopt(new CStepFixture(fixture, owner, true, true));
            // Jumps past the fixture's channels: one at c=10 with 6 channels moves c to 16; qMax
            // keeps a fixture reporting 0 channels from stalling the walk.
            c += qMax(1, fixture->GetChannelCount());
            continue;
        }
        // A channel with no fixture is recorded as a free channel only when its computed level is
        // nonzero.
        if (g_project->m_computedLevels[universe][c] != 0) {
            CFixture* channel = g_project->GetFreeChannel(universe, c);
            if (channel && !FindFixture(channel))
                m_fixtures.Adopt(new CStepFixture(channel, owner, true, true));
        }
        ++c;
    }
}

CStepFixture* CStep::RecordForWrite(CScene* owner, CFixture* fixture)
{
    if (CStepFixture* record = FindFixture(fixture))
        return record;
    // The new record is captured, but null is returned, so the writing loops write nothing for
    // that fixture this time.
    AddFixture(fixture, owner);
    return nullptr;
}

void CStep::SetPresetOnSelection(CScene* owner, const CChannel* channel, int value)
{
    if (!g_project)
        return;
    for (CFixture* fixture : qAsConst(g_project->m_selectedFixtures))
        if (CStepFixture* record = RecordForWrite(owner, fixture))
            fixture->SetChannelValue(record, channel, value);
}

void CStep::SetColorOnSelection(CScene* owner, quint8 r, quint8 g, quint8 b, quint8 w, bool shared)
{
    if (!g_project)
        return;
    for (CFixture* fixture : qAsConst(g_project->m_selectedFixtures))
        if (CStepFixture* record = RecordForWrite(owner, fixture))
            fixture->SetColor(record, r, g, b, w, shared);
}

void CStep::SetDimmerOnSelection(CScene* owner, quint8 level, bool shared)
{
    if (!g_project)
        return;
    for (CFixture* fixture : qAsConst(g_project->m_selectedFixtures))
        if (CStepFixture* record = RecordForWrite(owner, fixture))
            fixture->SetDimmers(record, level, shared);
}

void CStep::SetPanTiltOnSelection(CScene* owner, quint8 pan, quint8 tilt, quint8 finePan, quint8 fineTilt,
                                  bool shared)
{
    if (!g_project)
        return;
    for (CFixture* fixture : qAsConst(g_project->m_selectedFixtures))
        if (CStepFixture* record = RecordForWrite(owner, fixture))
            fixture->SetPanTilt(record, pan, tilt, finePan, fineTilt, shared);
}

void CStep::CaptureSelection(CScene* owner)
{
    if (!g_project)
        return;
    for (CFixture* fixture : qAsConst(g_project->m_selectedFixtures))
        CaptureFixture(owner, fixture);
}

void CStep::CaptureFixture(CScene* owner, CFixture* fixture)
{
    if (!fixture)
        return;
    // An existing record recaptures in place; its CaptureLevels result is dropped, so unlike
    // AddFixture the fixture is not spread to the owner's other steps.
    if (CStepFixture* record = FindFixture(fixture))
        record->CaptureLevels(false);
    else
        AddFixture(fixture, owner);
}

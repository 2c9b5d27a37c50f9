/*
 * Builds scenes, programs and steps into the show's project and plays it one tick at a time,
 * recording the levels of watched channels after every tick. The Add calls and Set fill the
 * project before playing. Watch picks channels, and each Tick then appends one row holding one
 * computed and one output level per watch, in watch order. Computed and Output read one watch's
 * column down all rows. A row recorded before a later Watch call is shorter, so it reads -1 at
 * that watch.
 */
#include "PlaybackHarness.h"

#include "Scene.h"
#include "Step.h"
#include "StepFixture.h"

PlaybackHarness::PlaybackHarness(TestShow& testShow)
    : show(testShow), project(testShow.project)
{
}

CScene* PlaybackHarness::AddScene(const QString& name, int sceneFade, int loops)
{
    // The list's current size is the position, so the new scene goes after every existing one.
    CScene* scene = project.NewScene(project.m_scenes.size(), name);
    scene->m_sceneFade = sceneFade;
    // The loop count is stored as a 16-bit value.
    scene->m_loopCount = quint16(loops);
    return scene;
}

CScene* PlaybackHarness::AddProgram(const QString& name, int sceneFade, int loops)
{
    CScene* program = project.NewProgram(project.m_programs.size(), name);
    program->m_sceneFade = sceneFade;
    program->m_loopCount = quint16(loops);
    return program;
}

CStep* PlaybackHarness::AddStep(CScene* item, int fade, int hold)
{
    auto* step = new CStep(item, false);
    step->m_fade = fade;
    step->m_hold = hold;
    item->m_steps.append(step);
    // Called after the append so that the item's duration includes the new step.
    item->UpdateDuration();
    return step;
}

CScene* PlaybackHarness::Owner(const CStep* step) const
{
    // Scenes are searched before programs. The result is null for a step that was never appended
    // to any item.
    for (const QList<CScene*>* items : {&project.m_scenes, &project.m_programs})
        for (CScene* item : *items)
            if (item->m_steps.contains(const_cast<CStep*>(step)))
                return item;
    return nullptr;
}

CStepFixture* PlaybackHarness::Set(CStep* step, CFixture* fixture, int channel, int level)
{
    // Reusing the step's existing record means repeated Set calls for one fixture add channels to
    // a single record instead of making duplicates.
    CStepFixture* record = step->FindFixture(fixture);
    if (!record) {
        // The record is told which item holds the step; that is how a program's channel gets
        // activated.
        record = new CStepFixture(fixture, Owner(step), false, false);
        step->m_fixtures.append(record);
    }
    record->SetChannel(channel, level);
    return record;
}

void PlaybackHarness::Watch(int universe, int channel)
{
    m_watches.append(qMakePair(universe, channel));
}

void PlaybackHarness::Tick(int ms)
{
    // Same order as the main window: levels are read only after both the tick and the output
    // stage.
    project.Tick(ms);
    project.OutputUniverses();
    Row row;
    for (const auto& w : qAsConst(m_watches)) {
        // Universe and channel are used directly as indexes, so a watch must name an existing
        // universe and channel.
        row.computed << project.m_computedLevels[size_t(w.first)][size_t(w.second)];
        row.output << project.m_outputLevels[size_t(w.first)][size_t(w.second)];
    }
    m_rows << row;
}

void PlaybackHarness::Run(int ticks, int ms)
{
    for (int i = 0; i < ticks; ++i)
        Tick(ms);
}

QList<int> PlaybackHarness::Computed(int watch) const
{
    QList<int> levels;
    // For example, after Watch(0,1), three ticks, then Watch(0,2) and two more ticks, Computed(1)
    // gives -1, -1, -1 followed by two levels.
    for (const Row& row : m_rows)
        levels << row.computed.value(watch, -1);
    return levels;
}

QList<int> PlaybackHarness::Output(int watch) const
{
    QList<int> levels;
    for (const Row& row : m_rows)
        levels << row.output.value(watch, -1);
    return levels;
}

QList<int> PlaybackHarness::LastComputed() const
{
    // Empty until the first tick.
    return m_rows.isEmpty() ? QList<int>() : m_rows.last().computed;
}

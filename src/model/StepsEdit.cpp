/*
 * Makes a batch of step insertions into a scene reversible. The constructor notes the step list,
 * each step's record count, the current and selected steps and a program's activation masks.
 * Insert builds everything that needs memory before it touches the item. The destructor calls Undo
 * unless Keep came first. Inserted steps stay owned by the edit in m_inserted until Keep hands
 * them to the item by forgetting them. Undo deletes them and trims each noted step's records back
 * to its noted count, so records added to old steps go too.
 */
#include "StepsEdit.h"

#include "Scene.h"
#include "Step.h"
#include "StepFixture.h"

#include <QSet>

#include <utility>

CStepsEdit::CStepsEdit(CScene& item)
    : m_item(item),
      m_steps(item.m_steps),
      m_currentStep(item.m_currentStep),
      m_selectedSteps(item.m_selectedSteps),
      m_activation(item.IsProgram() ? item.m_activationMasks : UniverseBuffers())
{
    // m_recordCounts is positional: entry i belongs to m_steps[i], and Undo relies on that when it
    // trims records.
    m_recordCounts.reserve(size_t(m_steps.size()));
    for (const CStep* step : qAsConst(m_steps))
        m_recordCounts.push_back(step->m_fixtures.size());
}

CStepsEdit::~CStepsEdit()
{
    if (!m_kept)
        Undo();
}

void CStepsEdit::Keep()
{
    m_kept = true;
    // Forgetting the pointers leaves the steps to the item, and m_kept stops the destructor from
    // undoing.
    m_inserted.clear();
}

void CStepsEdit::Insert(int index, std::vector<std::unique_ptr<CStep>> steps,
                        const std::vector<const CStep*>& spread)
{
    if (steps.empty())
        return;
    // Everything that takes memory first, aside: the new list, ...
    const QList<CStep*>& now = m_item.m_steps;
    // The index is held to the list: with 3 steps, an index of 10 appends at 3 and -1 inserts at
    // 0.
    const int at = qBound(0, index, int(now.size()));
    QList<CStep*> list;
    list.reserve(now.size() + int(steps.size()));
    for (int i = 0; i < at; ++i)
        list.append(now[i]);
    for (const auto& step : steps)
        list.append(step.get());
    for (int i = at; i < now.size(); ++i)
        list.append(now[i]);
    // Reserving here means the push_backs in the commit below cannot allocate, so the commit
    // cannot throw halfway.
    m_inserted.reserve(m_inserted.size() + steps.size());

    // ... and the records a program's steps lack, with room for them.
    struct Missing
    {
        CStep* step;
        std::vector<std::unique_ptr<CStepFixture>> records;
    };
    std::vector<Missing> missing;
    if (m_item.IsProgram() && !spread.empty()) {
        std::vector<CFixture*> fixtures;
        // Each fixture is taken once, in the order the spread steps hold it; the QSet only filters
        // duplicates.
        QSet<const CFixture*> seen;
        for (const CStep* source : spread)
            for (const CStepFixture* record : source->m_fixtures) {
                CFixture* fixture = record->m_fixture;
                if (fixture && !seen.contains(fixture)) {
                    seen.insert(fixture);
                    fixtures.push_back(fixture);
                }
            }
        // The list already holds the new steps, so they too receive whatever they lack of the
        // spread's fixtures.
        for (CStep* step : qAsConst(list)) {
            Missing lacked{step, {}};
            for (CFixture* fixture : fixtures)
                if (!step->FindFixture(fixture))
                    lacked.records.push_back(std::make_unique<CStepFixture>(fixture, &m_item, false, false));
            if (!lacked.records.empty())
                missing.push_back(std::move(lacked));
        }
        // No lookup follows: the room stays unindexed until the appends.
        for (Missing& m : missing)
            m.step->m_fixtures.ReserveAppends(int(m.records.size()));
    }

    // Then the change, which takes no memory.
    m_item.m_steps = list;
    // Each append goes into room reserved above, so no released record can be lost for want of
    // memory.
    for (Missing& m : missing)
        for (auto& record : m.records)
            m.step->m_fixtures.AppendReserved(record.release());
    for (auto& step : steps)
        m_inserted.push_back(step.release());
    // The steps were pushed in order, so back() is the last step of this call.
    m_item.m_currentStep = m_inserted.back();
}

void CStepsEdit::InsertCopy(int index, const CStep* source)
{
    // When source is one of the item's steps, spread stays empty and Insert adds no records
    // anywhere.
    const bool ownSource = source && m_item.m_steps.contains(const_cast<CStep*>(source));
    std::vector<std::unique_ptr<CStep>> made;
    made.push_back(source ? std::make_unique<CStep>(&m_item, *source) : std::make_unique<CStep>(&m_item, true));
    std::vector<const CStep*> spread;
    // An empty item has no first step to share with, so spread stays empty there too.
    if (!m_item.m_steps.isEmpty() && !ownSource)
        spread = {made.front().get(), m_item.m_steps.first()};
    Insert(index, std::move(made), spread);
}

void CStepsEdit::InsertCopies(int index, const QList<CStep*>& sources)
{
    std::vector<std::unique_ptr<CStep>> copies;
    std::vector<const CStep*> spread;
    copies.reserve(size_t(sources.size()));
    spread.reserve(size_t(sources.size()) + 1);
    for (const CStep* source : sources) {
        copies.push_back(std::make_unique<CStep>(&m_item, *source));
        spread.push_back(copies.back().get());
    }
    // With the first existing step in the spread, old steps gain the copies' fixtures and the
    // copies gain the first step's.
    if (!m_item.m_steps.isEmpty())
        spread.push_back(m_item.m_steps.first());
    Insert(index, std::move(copies), spread);
}

void CStepsEdit::Undo() noexcept
{
    // Records past the noted count were appended by Insert; they are trimmed before the old list
    // is put back.
    for (int i = 0; i < m_steps.size(); ++i)
        m_steps.at(i)->m_fixtures.DeleteFrom(m_recordCounts[size_t(i)]);
    m_item.m_steps = m_steps;
    for (CStep* step : m_inserted)
        delete step;
    m_inserted.clear();
    m_item.m_currentStep = m_currentStep;
    m_item.m_selectedSteps = m_selectedSteps;
    // The noted copy is written back only when its universe count matches. A non-program noted an
    // empty copy, which matches only when the item's masks are empty too.
    if (m_activation.size() == m_item.m_activationMasks.size())
        for (size_t u = 0; u < m_activation.size(); ++u)
            m_item.m_activationMasks[u] = m_activation[u];
    m_item.UpdateDuration();
}

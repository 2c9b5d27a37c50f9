// A change of one item's steps that happens whole or not at all. Steps made
// aside go in through it, and in a program every step then gets the fixtures
// of the new ones; when memory runs out on the way, or in the windows'
// refresh that follows, the edit ends without Keep and the item is as it
// was: its steps, their records, its current step, its selection and a
// program's activated channels. The steps window's paste and new step and
// the effects window's generator add their steps through one.
#pragma once

#include "Universe.h"

#include <QList>

#include <memory>
#include <vector>

class CScene;
class CStep;

class CStepsEdit
{
public:
    // Notes the item as it is. Throws std::bad_alloc, the item untouched,
    // when even the note finds no memory.
    explicit CStepsEdit(CScene& item);
    // Puts the item back as it was, unless kept.
    ~CStepsEdit();
    CStepsEdit(const CStepsEdit&) = delete;
    CStepsEdit& operator=(const CStepsEdit&) = delete;

    // Puts steps made for the item into its list at index (held to the
    // list), the last of them current. In a program, every step then holds
    // a record, at level 0, of each fixture that a step of spread holds and
    // it lacks, as UnifyStepFixtures gives them. On std::bad_alloc nothing
    // of this call is in the item and the steps are gone.
    void Insert(int index, std::vector<std::unique_ptr<CStep>> steps, const std::vector<const CStep*>& spread);
    // A copy of source, or without one a new step holding the selected
    // fixtures, at index (New step): in a program it and the first step
    // share their fixtures, unless source is a step of the item.
    void InsertCopy(int index, const CStep* source);
    // Copies of sources at index, in order (Paste): in a program every step
    // then holds the fixtures of the copies and of the first step.
    void InsertCopies(int index, const QList<CStep*>& sources);

    // The change stays.
    void Keep();

private:
    void Undo() noexcept;

    CScene& m_item;
    QList<CStep*> m_steps;              // the item's list as it was (shared, not copied)
    std::vector<int> m_recordCounts;    // records each of those steps held
    CStep* m_currentStep;
    QList<CStep*> m_selectedSteps;
    UniverseBuffers m_activation;       // a program's masks as they were
    std::vector<CStep*> m_inserted;     // owned until kept
    bool m_kept = false;
};

// Memory that runs out on purpose: the n-th allocation of this thread from
// now on fails with std::bad_alloc, as the system refuses one when the show
// has grown to what it holds. Every operator new counts (this test program's
// own replacement, handing on to the sanitizer's), and so does every growth
// point of the show (MemoryGrowth.h), which stands for the memory Qt's
// containers take from malloc. The failure comes once: later allocations
// succeed, as they do in the program once the refused action has freed its
// own, so the box that tells the user can be shown.
#pragma once

#include <functional>

namespace FailingAllocations {

// The allocation that many from now fails: 0 the next one.
void FailAfter(long n);
// The same counting only the show's growth points: a place in the show's
// own work (the n-th node of a file's tree, say) whatever the toolkit
// allocates around it.
void FailAtGrowthPoint(long n);
// Nothing fails any more.
void Stop();
// The armed failure has happened since it was armed.
bool Happened();
// The allocations fn makes.
long Count(const std::function<void()>& fn);

// What a sweep walks: every allocation, or only the growth points of the
// show, for actions that pass through the toolkit's widgets, which cannot
// meet an exception of their own safely.
enum class Walk
{
    kEveryAllocation,
    kGrowthPoints,
};

// Runs action with its first allocation failing, then its second, and so on
// (every step-th), until a run meets no failure, which is the last; prepare,
// when given, runs before each, unarmed. After each refused run, refused
// checks what it left. Returns the refused runs.
int EveryFailure(const std::function<void()>& prepare, const std::function<void()>& action,
                 const std::function<void()>& refused, long step = 1, Walk walk = Walk::kEveryAllocation);

} // namespace FailingAllocations

/*
 * Counts each operator new and each show growth point on the calling thread, and throws
 * std::bad_alloc from the one an armed countdown reaches. The replaced operator new and new[]
 * count before handing the request to the next definition found with dlsym, and growth points
 * reach the same counter through a hook registered at static initialisation. FailAfter or
 * FailAtGrowthPoint arm the countdown, Happened reports whether it fired, and EveryFailure arms it
 * at 0, step, 2·step and so on until a run finishes unrefused.
 */
#include "FailingAllocations.h"

#include "MemoryGrowth.h"

#include <cstddef>
#include <dlfcn.h>
#include <new>

namespace {

thread_local long t_left = -1;          // allocations before the failing one; -1 none armed
thread_local bool t_growthOnly = false; // only growth points count towards it
thread_local bool t_happened = false;
thread_local long t_counted = 0;

void Pass(bool growthPoint)
{
    ++t_counted;
    if (t_left < 0 || (t_growthOnly && !growthPoint))
        return;
    // Post-decrement: after FailAfter(2) two counted calls pass and the third fails; the countdown
    // is disarmed before the throw so later allocations succeed.
    if (t_left-- == 0) {
        t_left = -1;
        t_happened = true;
        throw std::bad_alloc();
    }
}

void GrowthPoint()
{
    Pass(true);
}

// The operator new this program would have had: the sanitizer's, which
// keeps its checks of every new and delete.
using New = void* (*)(std::size_t);
New Next(const char* symbol)
{
    return reinterpret_cast<New>(::dlsym(RTLD_NEXT, symbol));
}

[[maybe_unused]] const bool g_hooked = (MemoryGrowth::g_hook = &GrowthPoint, true);

} // namespace

void* operator new(std::size_t size)
{
    static const New next = Next("_Znwm");
    Pass(false);
    return next(size);
}

void* operator new[](std::size_t size)
{
    static const New next = Next("_Znam");
    Pass(false);
    return next(size);
}

namespace FailingAllocations {

void FailAfter(long n)
{
    t_happened = false;
    t_growthOnly = false;
    // A negative n fails the very next allocation.
    t_left = n < 0 ? 0 : n;
}

void FailAtGrowthPoint(long n)
{
    FailAfter(n);
    t_growthOnly = true;
}

void Stop()
{
    t_left = -1;
}

bool Happened()
{
    return t_happened;
}

long Count(const std::function<void()>& fn)
{
    const long before = t_counted;
    fn();
    return t_counted - before;
}

int EveryFailure(const std::function<void()>& prepare, const std::function<void()>& action,
                 const std::function<void()>& refused, long step, Walk walk)
{
    int refusals = 0;
    for (long n = 0;; n += step) {
        if (prepare)
            prepare();
        if (walk == Walk::kGrowthPoints)
            FailAtGrowthPoint(n);
        else
            FailAfter(n);
        action();
        const bool failed = Happened();
        Stop();
        if (!failed)
            return refusals;
        ++refusals;
        refused();
    }
}

} // namespace FailingAllocations

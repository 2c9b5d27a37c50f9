// Counts every heap allocation of a benchmark program, so a benchmark can
// report allocations per operation on its hot path (which must be 0).
// Include it in exactly one source of a benchmark program: it replaces the
// global allocation operators.
#pragma once

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>

inline std::atomic<long long> g_allocations{0};

// Allocations made since the program started.
inline long long AllocationCount()
{
    return g_allocations.load(std::memory_order_relaxed);
}

// True when the replacement below is really in use: a zero count then means
// nothing was allocated rather than nothing was seen.
inline bool AllocationsAreCounted()
{
    const long long before = AllocationCount();
    auto probe = std::make_unique<volatile int>(1);
    (void)probe;
    return AllocationCount() != before;
}

void* operator new(std::size_t size)
{
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}

void* operator new[](std::size_t size)
{
    return operator new(size);
}

void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size ? size : 1);
}

void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept
{
    return operator new(size, tag);
}

void operator delete(void* p) noexcept
{
    std::free(p);
}

void operator delete[](void* p) noexcept
{
    std::free(p);
}

void operator delete(void* p, std::size_t) noexcept
{
    std::free(p);
}

void operator delete[](void* p, std::size_t) noexcept
{
    std::free(p);
}

// Where an action's memory grows with the show: every step and step record
// made, every node of a file's tree, every row of a printed patch. When the
// system refuses memory the action meets std::bad_alloc, from operator new or
// from Qt's containers (which take theirs from malloc and throw when it
// fails), and is refused whole. A test cannot make malloc fail, so it makes
// the refusal happen here on purpose; the program installs no hook.
#pragma once

#include "MemoryRoom.h"

#include <new>

constexpr int kTextNoMemoryToOpen = 407;   // "Not enough memory to open the file."
constexpr int kTextNoMemoryToSave = 408;   // "Not enough memory to save the file. ..."
constexpr int kTextNoMemory = 409;         // "Not enough memory for “%1”. ..." (%1 the action)
constexpr int kTextMemoryLow = 450;        // "Memory is running low: save the show now."
constexpr int kTextRemoteRefused = 451;    // "Not enough memory to answer the remote at %1: ..."

namespace MemoryGrowth {

// Called at every growth point; may throw std::bad_alloc.
using Hook = void (*)();
inline Hook g_hook = nullptr;

inline void Grow()
{
    if (g_hook)
        g_hook();
}

// What an action that grows the show takes beside its growth: its tables
// filled again, its windows drawn.
constexpr size_t kActionRoom = 16 * MemoryRoom::kMB;

// Where such an action begins, inside its refusal: short of room, and while
// memory is low, it is refused before anything of it is made, so the room
// given back stays for the windows and a save.
inline void Begin(size_t bytes = kActionRoom)
{
    if (!MemoryRoom::ToGrow(bytes))
        throw std::bad_alloc();
}

} // namespace MemoryGrowth

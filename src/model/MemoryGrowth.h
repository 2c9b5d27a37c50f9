// Where an action's memory grows with the show: every step and step record
// made, every node of a file's tree, every row of a printed patch. When the
// system refuses memory the action meets std::bad_alloc, from operator new or
// from Qt's containers (which take theirs from malloc and throw when it
// fails), and is refused whole. A test cannot make malloc fail, so it makes
// the refusal happen here on purpose; the program installs no hook.
#pragma once

constexpr int kTextNoMemoryToOpen = 407;   // "Not enough memory to open the file."
constexpr int kTextNoMemoryToSave = 408;   // "Not enough memory to save the file. ..."
constexpr int kTextNoMemory = 409;         // "Not enough memory for this action. ..."

namespace MemoryGrowth {

// Called at every growth point; may throw std::bad_alloc.
using Hook = void (*)();
inline Hook g_hook = nullptr;

inline void Grow()
{
    if (g_hook)
        g_hook();
}

} // namespace MemoryGrowth

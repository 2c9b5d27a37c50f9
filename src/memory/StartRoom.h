// The start of either program short of memory: decided from a plain probe
// before the toolkit or a box works, since short of room the toolkit can
// neither start nor take down what it half built. A refused start says why
// on the error output, and in a box only where the room for one is there;
// then the program ends with status 1, never a signal or a wait without end.
#pragma once

#include "MemoryRoom.h"

#include <QString>

#include <cstdio>
#include <functional>

constexpr int kTextNoMemoryToStart = 448;          // "Not enough memory to start Orvane."
constexpr int kTextNoMemoryToStartRemote = 449;    // "Not enough memory to start Nimbra Remote."

namespace StartRoom {

// What the toolkit takes to start: its display's plugin, the connection, the
// fonts, the thread that reads the display. Measured on a virtual display
// (some 21 MB), with a margin.
constexpr size_t kToolkit = 48 * MemoryRoom::kMB;
// A box as the first window of a run: its fonts, its picture, and the thread
// of the session bus that accessibility starts for it (some 17 MB).
constexpr size_t kBox = 32 * MemoryRoom::kMB;

// First thing, before any thread or the application object is made: one
// heap for every thread, since each thread's first allocation would otherwise
// set aside an arena of 64 MB of address space (128 MB while it aligns it),
// which an address-space limit counts, so the room found for a window would
// be gone before the window is built; the toolkit's own event loop rather
// than GLib's, which ends a program when it cannot get memory; and a toolkit
// that cannot start ends the program with its message and a status, not an
// abort.
void PrepareProcess();

// True while the toolkit has room to start: asked before the application
// object is made.
bool ForToolkit();
// After it: every thread of the shared pool made now, with small stacks, and
// kept. The toolkit splits picture conversions over the pool and waits for
// every part, so a thread the system refused later would leave that wait
// without end. False when the system had no room for them: the start is
// refused.
bool PrepareThreadPool();

// Says text on err, then shows it with box where a box has room (box empty:
// the toolkit is not up). The status the program ends with.
int Refuse(const QString& text, const std::function<void(const QString&)>& box, std::FILE* err = stderr);

} // namespace StartRoom

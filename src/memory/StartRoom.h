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

namespace StartRoom {

// What the toolkit takes to start: its display's plugin, the connection, the
// fonts. Measured on a virtual display, with a margin.
constexpr size_t kToolkit = 48 * MemoryRoom::kMB;
// A box as the first window of a run: its fonts, its picture, and the thread
// of the session bus that accessibility starts for it.
constexpr size_t kBox = 32 * MemoryRoom::kMB;

// True while the toolkit has room to start: asked before the application
// object is made.
bool ForToolkit();

// Says text on err, then shows it with box where a box has room (box empty:
// the toolkit is not up). The status the program ends with.
int Refuse(const QString& text, const std::function<void(const QString&)>& box, std::FILE* err = stderr);

} // namespace StartRoom

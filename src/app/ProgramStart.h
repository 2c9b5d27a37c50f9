// What the program sets up around its main window so that memory running
// short never ends it by itself: the toolkit's own event loop rather than
// GLib's, which ends a program when it cannot get memory; and the shared
// thread pool made whole at the start, since the toolkit splits picture
// conversions over it and waits for every part, and a thread the system
// refuses later would leave that wait without end. main calls both, as do
// the measuring tools that run the program as a user does.
#pragma once

// Before the application object is made; a toolkit that cannot start then
// ends the program with its message and a status, not an abort.
void PrepareEventLoop();
// After it: every thread of the pool made now, with small stacks, and kept.
// False when the system had no room for them: the start is refused.
bool PrepareThreadPool();
// True while the system has room for the main window to be built. Short of
// memory inside the toolkit's own widget code, a half-built window cannot
// even be taken down again, so the start asks first.
bool RoomToStart();
// A start that found no memory for the main window ends with a word, not an
// abort: a box when one can still be shown, else a line on the error output.
void TellNoMemoryToStart();

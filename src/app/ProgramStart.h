// What the program sets up around its main window so that memory running
// short never ends it by itself: the toolkit's own event loop rather than
// GLib's, which ends a program when it cannot get memory; the shared thread
// pool made whole at the start, since the toolkit splits picture conversions
// over it and waits for every part, and a thread the system refuses later
// would leave that wait without end; the room decided before the toolkit or a
// box works; the spare reserve; and what the toolkit makes once, made while
// memory is plenty. main calls them in order, as do the measuring tools that
// run the program as a user does.
#pragma once

#include <QString>

#include <cstddef>
#include <cstdio>

class CShellDialogs;
class QWidget;

// Before the application object is made; a toolkit that cannot start then
// ends the program with its message and a status, not an abort.
void PrepareEventLoop();
// After it: every thread of the pool made now, with small stacks, and kept.
// False when the system had no room for them: the start is refused.
bool PrepareThreadPool();
// True while the system has room for the main window to be built and the
// spare reserve beside it. Short of memory inside the toolkit's own widget
// code, a half-built window cannot even be taken down again, so the start
// asks first.
bool RoomToStart();
// A start refused for lack of memory says so in the user's language, read
// from the settings beside the program: on err always, and with a box only
// where the room for one is there (toolkitUp: the application object exists).
// Returns the program's status, 1.
int RefuseStart(bool toolkitUp, const QString& programDir, CShellDialogs& dialogs, std::FILE* err = stderr);

// The reserve for the windows that follow a refusal: the largest of what
// the user may still open (the add-fixtures dialog with its grid for each of
// the most universes, the print preview, the screen drawn whole), and a box
// beside it.
size_t ReserveBytes();
// Takes the reserve and has operator new give it back when it finds no
// memory. False when there is no room for it: the start is refused.
bool TakeReserve();
// What the toolkit makes once, made now while memory is plenty: made for the
// first time short of memory, it would be left half made and freeze every
// later use (the print-support plugin, the print preview, the icon theme,
// accessibility and its session bus, the menus' windows).
void PrepareToolkit(QWidget* mainWindow);

// What Orvane sets up around its main window so that memory running short
// never ends it by itself, beside what both programs set up around the
// toolkit's start (StartRoom.h): the room decided before the window or a box
// is built; the spare reserve; and what the toolkit makes once, made while
// memory is plenty. main calls them in order, as do the measuring tools that
// run the program as a user does.
#pragma once

#include "StartRoom.h"

#include <QString>

#include <cstddef>
#include <cstdio>

class CShellDialogs;
class QWidget;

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
// the most universes, the print preview, the live board, the screen drawn
// whole). The word's room, a box's worth, is held beside it.
size_t ReserveBytes();
// Takes the reserve and the word's room and has an allocation that finds no
// memory give them back and try again. False when there is no room for
// them: the start is refused.
bool TakeReserve();
// What the toolkit makes once, made now while memory is plenty: made for the
// first time short of memory, it would be left half made and freeze every
// later use (the print-support plugin, the print preview, the icon theme,
// accessibility and its session bus, the menus' windows).
void PrepareToolkit(QWidget* mainWindow);

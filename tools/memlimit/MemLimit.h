// What the runs of the memory-limit tool share: the shows they write and
// count, the line each stage prints, and the wait for what a stage left to
// the event loop. MemLimit.cpp opens and saves a big show under a limit set
// from outside; UserActions.cpp lowers the limit itself and acts as a user.
#pragma once

#include <QString>
#include <QStringList>

class CProject;

constexpr int kNoStart = 3;   // exit status of a start refused for lack of memory

// What the stage left for the event loop (the splash, deferred boxes and
// deletions) runs. The toolkit's own event loop, which the program uses,
// announces no idle moment to wait for.
void Settle();
// One line of the run's report, "stage: what".
void Say(const char* stage, const QString& what);
// A show of pars RGB pars (three channels each, 170 to a universe) and
// scenes scenes of steps steps, every step a record of every par.
bool WriteShow(const QString& path, int scenes, int steps, int pars);
// The step records of the open show.
int Records(const CProject& project);
// The step records of the show in the file; -1 when it does not open.
int RecordsInFile(const QString& path);

// The user's commands in the main window on the large show, the limit
// lowered to what the process uses plus roomMb (none when negative); only
// those named, in their order, then Ctrl+S with the limit lifted. The
// process's exit status.
int Actions(const QString& folder, int roomMb, const QStringList& actions);
// The large show of "actions" and the settings that patch it whole.
bool WriteActionsShow(const QString& folder);
// The commands "actions" knows, in the order of a whole run.
QStringList ActionNames();

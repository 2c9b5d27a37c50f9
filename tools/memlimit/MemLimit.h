// What the runs of the main window's memory-limit tool share: the shows
// they write and count, and the runs themselves. MemLimit.cpp opens and
// saves a big show under a limit set from outside; UserActions.cpp lowers
// the limit itself and gives the user's commands one by one; Scenarios.cpp
// plays what a user does once memory is short, step by step.
#pragma once

#include "LimitRun.h"

#include <QString>
#include <QStringList>

class CProject;

constexpr int kNoStart = 3;   // exit status of a start refused for lack of memory

// A show of pars RGB pars (three channels each, 170 to a universe) and
// scenes scenes of steps steps, every step a record of every par.
bool WriteShow(const QString& path, int scenes, int steps, int pars);
// The step records and the steps of a show.
struct ShowCount
{
    int records = 0;
    int steps = 0;
};
ShowCount Count(const CProject& project);
// Of the show in the file; records -1 when it does not open.
ShowCount CountInFile(const QString& path);
// The step records alone.
int Records(const CProject& project);
int RecordsInFile(const QString& path);

// The user's commands in the main window on the large show, the limit
// lowered to what the process uses plus roomMb (none when negative); only
// those named, in their order, then Ctrl+S with the limit lifted. The
// process's exit status.
int Actions(const QString& folder, int roomMb, const QStringList& actions);
// The large show of "actions" and the settings that patch it whole, and,
// when asked, start the remote-control server with the program.
bool WriteActionsShow(const QString& folder, bool remoteAtStart = false);
// Its file, relative to the folder.
QString ActionsShow();
// The commands "actions" knows, in the order of a whole run.
QStringList ActionNames();

// A scenario of the user's steps once memory is short, on the large show
// with a new step not yet saved, in a process of its own; then, the limit
// lifted, Ctrl+S must save the show whole with the new step. The process's
// exit status: 0 when every step was answered and the show saved. A long
// scenario may begin at a later step (first, from 0), where the process
// before it froze or ended.
int Scenario(const QString& folder, const QString& name, int first = 0);
// The scenarios Scenario knows.
QStringList ScenarioNames();

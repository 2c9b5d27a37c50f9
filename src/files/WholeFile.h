// Writing a file whole or not at all, for every file either program writes
// (shows, profiles, the two settings files): the bytes go into a temporary
// file beside the target, which then takes the target's name in one step.
// The file replaced is the one the system reaches through any links, and the
// new one keeps its owner, group and mode; what cannot be kept is told. The
// temporary name is short, so that a target whose own name is as long as the
// file system allows still gets one.
#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

// False when anything failed: the file at path is then as it was, no
// temporary file is left, and *error (when given) says why, in the system's
// words ("No space left on device"), naming the folder when it is the folder
// that takes no new file. A file nobody may write (mode 0444) is refused for
// every user, root included. step, when given, is called after each stage,
// for kill tests: 0 temporary opened, 1 half written, 2 all written, 3 in
// place. *notice (when given) is emptied, and on success says in words for
// the user what of the file replaced could not be kept: its owner or group
// (the system lets only root give a file away), or its other names (hard
// links, which keep the earlier content). Temporaries that killed writes of
// processes no longer running left beside the target are removed first.
bool WriteFileWhole(const QString& path, const QByteArray& bytes, QString* error = nullptr,
                    const std::function<void(int step)>& step = {}, QString* notice = nullptr);

// What the user is told of a write to path that failed for reason (the
// system's words, as WriteFileWhole gives them), in the user's language.
QString WriteFailureText(const QString& path, const QString& reason);

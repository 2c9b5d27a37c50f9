// What both programs tell the user of their settings file: after reading it,
// when it could not be read whole, and at exit, when it could not be written
// (SettingsFile.h).
#pragma once

#include <QString>

// Empty when the file at path was read whole. shownName names the file in
// the text; empty leaves the name to the box's title.
QString SettingsReadWarning(const QString& path, const QString& shownName);

// The settings file at path could not be written at exit, for reason: the
// text names the file and the reason. It goes to standard error at once, a
// line a box at exit may never reach; the box shows the returned text.
// Empty, and nothing printed, when the start already told that this file
// would not be written (SettingsWriteRefused).
QString SettingsWriteWarning(const QString& path, const QString& reason);

// The settings file was written at exit but could not keep what notice
// says (its owner, group or other names): the notice goes to standard error
// at once and the box shows it. Empty notice: empty, nothing printed.
QString SettingsWriteNotice(const QString& notice);

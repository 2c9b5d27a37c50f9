// What both programs tell the user after reading their settings file, when
// it could not be read whole (SettingsFile.h).
#pragma once

#include <QString>

// Empty when the file at path was read whole. shownName names the file in
// the text; empty leaves the name to the box's title.
QString SettingsReadWarning(const QString& path, const QString& shownName);

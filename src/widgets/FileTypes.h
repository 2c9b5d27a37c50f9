// The extension a save dialog's file type stands for. Every save dialog of
// the program passes the name it got through WithFileTypeSuffix, so a name
// typed without the extension still lands where the open dialogs list it.
#pragma once

#include <QString>

// The extension of the first pattern of a dialog filter ("Projects (*.dv2)"
// gives "dv2"); empty when the filter names none.
QString FileTypeSuffix(const QString& filter);

// path with the filter's extension added when its file name does not already
// end in one of the filter's extensions (any case); an empty path or a filter
// without extension leaves it as it is.
QString WithFileTypeSuffix(const QString& path, const QString& filter);

// The question a save asks before it replaces the file at path, in the
// user's language.
QString ReplaceFileQuestion(const QString& path);

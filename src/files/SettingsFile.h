// The reading and writing of the key=value settings files of both programs
// (Orvane's "OVP.ini", the remote's "Nimbra.ini").
#pragma once

#include "TextLines.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>

// Far above any real settings file; a larger one is not read.
constexpr qint64 kMaxSettingsFileBytes = 4 * 1024 * 1024;

struct SettingsFileText
{
    QString text;
    bool exists = false;   // the file could be opened
    bool whole = true;     // every byte was read: false for a file over the bound or a failed read
};

// Reads the file whole when it is within the bound. Text is UTF-8, or one
// byte per character for a file in an older 8-bit encoding; NUL bytes are
// kept as characters. A file that cannot be read whole is first copied
// beside itself ("<name>.bak", or "<name>.<n>.bak" when that exists), so
// the next write loses nothing of it.
SettingsFileText ReadSettingsFile(const QString& path);
// The copy ReadSettingsFile made of the file at path in this process, to
// tell the user once; empty when none was needed.
QString SettingsBackup(const QString& path);
// The file at path could not be read whole and no copy could be made:
// WriteSettingsFile never replaces it.
bool SettingsWriteRefused(const QString& path);

// The lines of a text, ended by LF, CRLF or a lone CR; no ends kept.
QStringList SettingsLines(const QString& text);

// Writes the bytes whole or not at all (WholeFile.h). False when anything
// failed, or the file may not be replaced (above); the old file is then as
// it was, and *error (when given) says why. *notice: what the file replaced
// could not keep (WriteFileWhole).
bool WriteSettingsFile(const QString& path, const QByteArray& bytes, QString* error = nullptr,
                       QString* notice = nullptr);

// Seam for kill tests: called at each step of WriteSettingsFile (0 opened,
// 1 half written, 2 all written, 3 committed). Empty: nothing is called.
void SetSettingsWriteHook(std::function<void(int step)> hook);

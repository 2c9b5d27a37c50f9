#include "SettingsWarning.h"

#include "SettingsFile.h"
#include "TextList.h"

#include <QDir>

#include <cstdio>

namespace {

// Without the file's name, and with it.
constexpr int kTextKeptAs[2] = {419, 420};     // "The settings file [%1] could not be read whole; it is kept as %2."
constexpr int kTextLeftAsIs[2] = {421, 422};   // "The settings file [%1] could not be read whole; it is left ..."
constexpr int kTextNotWritten = 423;           // "The settings file %1 could not be written: %2. ..."

// Printed at once: a box at exit may never reach the user.
QString Printed(const QString& text)
{
    std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
    std::fflush(stderr);
    return text;
}

} // namespace

QString SettingsReadWarning(const QString& path, const QString& shownName)
{
    // A text of its own with and without the name: each language places it
    // where its sentence needs it.
    const bool named = !shownName.isEmpty();
    const QString backup = SettingsBackup(path);
    if (!backup.isEmpty()) {
        const QString shown = QDir::toNativeSeparators(backup);
        return named ? GetText(kTextKeptAs[1]).arg(shownName, shown) : GetText(kTextKeptAs[0]).arg(shown);
    }
    if (SettingsWriteRefused(path))
        return named ? GetText(kTextLeftAsIs[1]).arg(shownName) : GetText(kTextLeftAsIs[0]);
    return QString();
}

QString SettingsWriteWarning(const QString& path, const QString& reason)
{
    if (SettingsWriteRefused(path))
        return QString();
    return Printed(GetText(kTextNotWritten).arg(QDir::toNativeSeparators(path), reason));
}

QString SettingsWriteNotice(const QString& notice)
{
    return notice.isEmpty() ? QString() : Printed(notice);
}

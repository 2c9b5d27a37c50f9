#include "SettingsWarning.h"

#include "SettingsFile.h"

#include <QDir>

#include <cstdio>

namespace {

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
    const QString file = shownName.isEmpty() ? QStringLiteral("The settings file")
                                             : QStringLiteral("The settings file %1").arg(shownName);
    const QString backup = SettingsBackup(path);
    if (!backup.isEmpty())
        return QStringLiteral("%1 could not be read whole; it is kept as %2.")
            .arg(file, QDir::toNativeSeparators(backup));
    if (SettingsWriteRefused(path))
        return QStringLiteral("%1 could not be read whole; it is left as it is and this session's settings are "
                              "not saved.")
            .arg(file);
    return QString();
}

QString SettingsWriteWarning(const QString& path, const QString& reason)
{
    if (SettingsWriteRefused(path))
        return QString();
    return Printed(QStringLiteral("The settings file %1 could not be written: %2. This session's settings are not "
                                 "saved.")
                       .arg(QDir::toNativeSeparators(path), reason));
}

QString SettingsWriteNotice(const QString& notice)
{
    return notice.isEmpty() ? QString() : Printed(notice);
}

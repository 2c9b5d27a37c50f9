#include "SettingsFile.h"

#include "TextList.h"
#include "WholeFile.h"

#include <QFile>
#include <QHash>
#include <QSet>
#include <QDir>
#include <QFileInfo>
#include <QTextCodec>

namespace {

constexpr int kTextNotReadWhole = 418;   // "Not read whole at start, and no copy could be kept"

std::function<void(int)>& WriteHook()
{
    static std::function<void(int)> hook;
    return hook;
}

QString Decode(const QByteArray& bytes)
{
    if (QTextCodec* bom = QTextCodec::codecForUtfText(bytes, nullptr))
        return bom->toUnicode(bytes);
    QTextCodec::ConverterState state;
    const QString text = QTextCodec::codecForName("UTF-8")->toUnicode(bytes.constData(), bytes.size(), &state);
    if (state.invalidChars == 0)
        return text;
    return QString::fromLatin1(bytes.constData(), bytes.size());   // NULs included
}

// What ReadSettingsFile found of files it could not read whole, by path.
struct Kept
{
    QHash<QString, QString> backups;
    QSet<QString> refused;
};

Kept& KeptFiles()
{
    static Kept kept;
    return kept;
}

QString KeepBackup(const QString& path)
{
    const QFileInfo info(path);
    for (int n = 0; n < 100; ++n) {
        const QString name = n == 0 ? info.fileName() + QStringLiteral(".bak")
                                    : QStringLiteral("%1.%2.bak").arg(info.fileName()).arg(n);
        const QString backup = info.dir().filePath(name);
        if (QFileInfo::exists(backup))
            continue;   // an older copy is never replaced
        return QFile::copy(path, backup) ? backup : QString();
    }
    return QString();
}

} // namespace

SettingsFileText ReadSettingsFile(const QString& path)
{
    SettingsFileText result;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return result;
    result.exists = true;
    const qint64 size = file.size();
    QByteArray bytes = file.read(kMaxSettingsFileBytes);
    // A file that grows while read counts as over the bound too.
    result.whole = size <= kMaxSettingsFileBytes && bytes.size() == size && file.atEnd();
    // The last line of a file not read whole is cut mid-value: keep whole
    // lines only. Without a byte order mark a line end is a byte of its own,
    // and cutting the bytes keeps a character split at the bound from
    // turning the whole text to 8-bit.
    if (!result.whole && !QTextCodec::codecForUtfText(bytes, nullptr))
        bytes.truncate(qMax(bytes.lastIndexOf('\n'), bytes.lastIndexOf('\r')) + 1);
    result.text = Decode(bytes);
    if (!result.whole)
        result.text.truncate(qMax(result.text.lastIndexOf(QLatin1Char('\n')),
                                  result.text.lastIndexOf(QLatin1Char('\r'))) + 1);
    file.close();
    Kept& kept = KeptFiles();
    kept.backups.remove(path);
    kept.refused.remove(path);
    if (!result.whole) {
        const QString backup = KeepBackup(path);
        if (backup.isEmpty())
            kept.refused.insert(path);
        else
            kept.backups.insert(path, backup);
    }
    return result;
}

QString SettingsBackup(const QString& path)
{
    return KeptFiles().backups.value(path);
}

bool SettingsWriteRefused(const QString& path)
{
    return KeptFiles().refused.contains(path);
}

QStringList SettingsLines(const QString& text)
{
    QStringList lines = TextLines(text);
    if (lines.last().isEmpty())
        lines.removeLast();   // the end of the last line, or an empty text
    return lines;
}

bool WriteSettingsFile(const QString& path, const QByteArray& bytes, QString* error, QString* notice)
{
    if (notice)
        notice->clear();
    if (SettingsWriteRefused(path)) {
        if (error)
            *error = GetText(kTextNotReadWhole);
        return false;
    }
    return WriteFileWhole(path, bytes, error, WriteHook(), notice);
}

void SetSettingsWriteHook(std::function<void(int step)> hook)
{
    WriteHook() = std::move(hook);
}

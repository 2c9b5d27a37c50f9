#include "FileTypes.h"

#include "TextList.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringList>

namespace {

constexpr int kTextReplaceFile = 412;   // "%1 already exists, do you want to replace it?"

// The extensions of a filter's patterns, in order: "*.jpg *.png" gives jpg, png.
QStringList FilterSuffixes(const QString& filter)
{
    static const QRegularExpression pattern(QStringLiteral("\\*\\.([^\\s;()*]+)"));
    QStringList suffixes;
    // Only the first file type counts when a filter lists several.
    const QString first = filter.section(QStringLiteral(";;"), 0, 0);
    for (auto match = pattern.globalMatch(first); match.hasNext();)
        suffixes.append(match.next().captured(1));
    return suffixes;
}

} // namespace

QString FileTypeSuffix(const QString& filter)
{
    return FilterSuffixes(filter).value(0);
}

QString WithFileTypeSuffix(const QString& path, const QString& filter)
{
    const QStringList suffixes = FilterSuffixes(filter);
    const QString name = QFileInfo(path).fileName();
    if (name.isEmpty() || suffixes.isEmpty())
        return path;
    for (const QString& suffix : suffixes)
        if (name.endsWith(QLatin1Char('.') + suffix, Qt::CaseInsensitive) && name.size() > suffix.size() + 1)
            return path;
    return path + (path.endsWith(QLatin1Char('.')) ? QString() : QStringLiteral(".")) + suffixes.first();
}

QString ReplaceFileQuestion(const QString& path)
{
    return GetText(kTextReplaceFile).arg(QDir::toNativeSeparators(path));
}

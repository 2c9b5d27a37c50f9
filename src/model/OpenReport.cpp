#include "OpenReport.h"

#include "TextList.h"

namespace {

// More names than this would fill the screen; the count still says how many.
constexpr int kMaxNames = 10;

// Per kind: the text for one record, then for several ("%1" the count, "%2" the names).
constexpr int kTexts[COpenReport::kKindCount][2] = {
    {399, 400},   // fixtures outside their universe
    {401, 402},   // step records that do not fit their fixture
    {403, 404},   // steps whose levels do not decode
    {405, 406},   // times too long to play
};

} // namespace

void COpenReport::Add(Kind kind, const QString& name)
{
    Entry& entry = m_entries[size_t(kind)];
    ++entry.count;
    if (!entry.names.contains(name))
        entry.names.append(name);
}

void COpenReport::Clear()
{
    m_entries = {};
}

bool COpenReport::IsEmpty() const
{
    for (const Entry& entry : m_entries)
        if (entry.count > 0)
            return false;
    return true;
}

QString COpenReport::Text() const
{
    QStringList lines;
    for (int kind = 0; kind < kKindCount; ++kind) {
        const Entry& entry = m_entries[size_t(kind)];
        if (entry.count == 0)
            continue;
        QStringList names = entry.names.mid(0, kMaxNames);
        if (entry.names.size() > kMaxNames)
            names << QStringLiteral("...");
        lines << GetText(kTexts[kind][entry.count == 1 ? 0 : 1])
                     .arg(entry.count)
                     .arg(names.join(QStringLiteral(", ")));
    }
    return lines.join(QLatin1Char('\n'));
}

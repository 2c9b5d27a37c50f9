/*
 * Keeps the remote's settings in a key=value text file: the password lock, two fixed sets of
 * on/off flags, and tables by id of scene and program names, icons and colours. Load reads the
 * file into the members and Save writes all of them back. Store fills the tables, and Lookup reads
 * them through the SceneParams flags. Table fields are escaped on writing; on reading they are
 * split first and unescaped after, so separators inside names survive the round trip.
 */
#include "RemoteSettings.h"

#include "SettingsFile.h"

#include <QCoreApplication>
#include <QStringList>
#include <QTextStream>

namespace nimbra {

namespace {

const QChar kEscape('\\');
const QChar kEntrySep('|');
const QChar kFieldSep(';');

bool Escapable(QChar c)
{
    return c == kEntrySep || c == kFieldSep || c == kEscape;
}

// A ";" or "|" inside a name or icon path would split its entry on reading,
// so it is written behind a backslash, and so is a backslash that could be
// taken for an escape (before one of the three, or at the end). Files of
// older versions hold no such escapes and read as they always did.
QString EscapeField(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == kEntrySep || c == kFieldSep
            || (c == kEscape && (i + 1 == text.size() || Escapable(text[i + 1]))))
            out += kEscape;
        out += c;
    }
    return out;
}

QString UnescapeField(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (int i = 0; i < text.size(); ++i) {
        if (text[i] == kEscape && i + 1 < text.size() && Escapable(text[i + 1]))
            ++i;
        out += text[i];
    }
    return out;
}

// Splits at separators that are not escaped; empty parts are kept and the
// parts keep their escapes.
QStringList SplitUnescaped(const QString& text, QChar separator)
{
    QStringList parts;
    QString part;
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        // The escaped pair is copied whole so that UnescapeField, run later, still sees it; this
        // also lets an escaped semicolon survive the entry split for the field split to honour.
        if (c == kEscape && i + 1 < text.size() && Escapable(text[i + 1])) {
            part += c;
            part += text[++i];
        } else if (c == separator) {
            parts << part;
            part.clear();
        } else {
            part += c;
        }
    }
    parts << part;
    return parts;
}

QString Flags(const bool* flags, int count)
{
    QStringList parts;
    for (int i = 0; i < count; ++i)
        parts << (flags[i] ? QStringLiteral("1") : QStringLiteral("0"));
    return parts.join(kEntrySep);
}

template <size_t N>
void ReadFlags(const QString& value, std::array<bool, N>& flags)
{
    const QStringList parts = value.split(kEntrySep);
    // A wrong count leaves every flag as it was; otherwise only a part that reads 1 sets its flag.
    if (parts.size() != int(N))
        return;
    for (size_t i = 0; i < N; ++i)
        flags[i] = parts[int(i)].toInt() == 1;
}

QString Table(const QList<RemoteItemInfo>& table)
{
    QStringList entries;
    for (const RemoteItemInfo& info : table) {
        // Packed as red + 256 × green + 65536 × blue, so (255, 128, 0) gives 33023; an invalid
        // colour is written as −1.
        const int color = info.color.isValid()
            ? info.color.red() + info.color.green() * 256 + info.color.blue() * 65536 : -1;
        entries << QString::number(info.id) + kFieldSep + EscapeField(info.name) + kFieldSep
                       + EscapeField(info.icon) + kFieldSep + QString::number(color);
    }
    return entries.join(kEntrySep);
}

void ReadTable(const QString& value, QList<RemoteItemInfo>& table)
{
    for (const QString& entry : SplitUnescaped(value, kEntrySep)) {
        const QStringList fields = SplitUnescaped(entry, kFieldSep);
        // Entries that do not have exactly four fields are skipped, among them the single empty
        // entry that an empty value splits into.
        if (fields.size() != 4)
            continue;
        RemoteItemInfo info;
        info.id = fields[0].toInt();
        info.name = UnescapeField(fields[1]);
        info.icon = UnescapeField(fields[2]);
        bool ok = false;
        const int c = fields[3].toInt(&ok);
        // A negative or unreadable number leaves the colour invalid; 33023 unpacks to (255, 128,
        // 0).
        if (ok && c >= 0)
            info.color = QColor(c & 255, (c >> 8) & 255, (c >> 16) & 255);
        table << info;
    }
}

RemoteItemInfo* Find(QList<RemoteItemInfo>& table, int id)
{
    // The first entry with the id wins, and the pointer stays good only until the list changes.
    for (RemoteItemInfo& info : table)
        if (info.id == id)
            return &info;
    return nullptr;
}

void Store(QList<RemoteItemInfo>& table, int id, const QString& name, const QString& icon, const QColor& color)
{
    RemoteItemInfo* info = Find(table, id);
    if (!info) {
        // A new entry takes the values exactly as given, empty or invalid ones included.
        table << RemoteItemInfo{id, name, icon, color};
        return;
    }
    // On an existing entry, an empty name or icon, or an invalid colour, keeps what was stored.
    if (!name.isEmpty())
        info->name = name;
    if (!icon.isEmpty())
        info->icon = icon;
    if (color.isValid())
        info->color = color;
}

} // namespace

RemoteSettings::RemoteSettings(const QString& folder)
{
    const QString dir = folder.isEmpty() ? QCoreApplication::applicationDirPath() : folder;
    m_path = dir + QStringLiteral("/Nimbra.ini");
}

void RemoteSettings::Load()
{
    // Only the tables are cleared; the lock, password and flags keep their values when the file is
    // missing or lacks their keys.
    m_scenes.clear();
    m_programs.clear();
    const SettingsFileText file = ReadSettingsFile(m_path);
    if (!file.exists)
        return;
    for (const QString& line : SettingsLines(file.text)) {
        const int eq = line.indexOf(QLatin1Char('='));
        // Skips lines that have no = or an empty key; the value is everything after the first =,
        // so it may hold more = signs.
        if (eq <= 0)
            continue;
        const QString key = line.left(eq);
        const QString value = line.mid(eq + 1);
        if (key == QLatin1String("PwdState"))
            PwdState = value.toInt() == 1;
        else if (key == QLatin1String("PwdValue"))
            PwdValue = value;
        else if (key == QLatin1String("MenuVisible"))
            ReadFlags(value, MenuVisible);
        else if (key == QLatin1String("SceneParams"))
            ReadFlags(value, SceneParams);
        else if (key == QLatin1String("Scenes"))
            ReadTable(value, m_scenes);
        else if (key == QLatin1String("Programs"))
            ReadTable(value, m_programs);
    }
    // A lock stored without a password is no lock.
    if (PwdValue.isEmpty())
        PwdState = false;
}

bool RemoteSettings::Save(QString* error, QString* notice) const
{
    QString text;
    QTextStream out(&text, QIODevice::WriteOnly);
    // The lock is written as on only with a non-empty password, the same rule Load applies.
    out << "PwdState=" << (PwdState && !PwdValue.isEmpty() ? "1" : "0") << '\n'
        << "PwdValue=" << PwdValue << '\n'
        << "MenuVisible=" << Flags(MenuVisible.data(), int(MenuVisible.size())) << '\n'
        << "SceneParams=" << Flags(SceneParams.data(), int(SceneParams.size())) << '\n';
    // Empty tables are left out; because Load clears the tables first, a missing table reads back
    // as empty.
    if (!m_scenes.isEmpty())
        out << "Scenes=" << Table(m_scenes) << '\n';
    if (!m_programs.isEmpty())
        out << "Programs=" << Table(m_programs) << '\n';
    out.flush();

    return WriteSettingsFile(m_path, text.toUtf8(), error, notice);
}

void RemoteSettings::StoreSceneInfo(int id, const QString& name, const QString& icon, const QColor& color)
{
    Store(m_scenes, id, name, icon, color);
}

void RemoteSettings::StoreProgramInfo(int id, const QString& name, const QString& icon, const QColor& color)
{
    Store(m_programs, id, name, icon, color);
}

void RemoteSettings::GetSceneInfo(int id, QString& name, QString& icon, QColor& color) const
{
    Lookup(m_scenes, id, name, icon, color);
}

void RemoteSettings::GetProgramInfo(int id, QString& name, QString& icon, QColor& color) const
{
    Lookup(m_programs, id, name, icon, color);
}

void RemoteSettings::Lookup(const QList<RemoteItemInfo>& table, int id, QString& name, QString& icon,
                            QColor& color) const
{
    for (const RemoteItemInfo& info : table) {
        if (info.id != id)
            continue;
        // Each SceneParams flag gates one field: 0 the name, 1 the icon, 2 the colour. An output
        // is replaced only when its flag is on and a stored value exists; otherwise it keeps what
        // the caller passed in. Only the first entry with the id is read.
        if (SceneParams[0] && !info.name.isEmpty())
            name = info.name;
        if (SceneParams[1] && !info.icon.isEmpty())
            icon = info.icon;
        if (SceneParams[2] && info.color.isValid())
            color = info.color;
        return;
    }
}

bool RemoteSettings::TakePassword(const QString& typed)
{
    PwdValue = typed;
    if (PwdValue.isEmpty())
        PwdState = false;
    // A non-empty password leaves PwdState as it was, so the result is the lock's current state;
    // an empty one turns the lock off and returns false.
    return PwdState;
}

} // namespace nimbra

// What the project reader left out or changed while it opened a show: the
// reader keeps every record it can place and notes each one it cannot, and
// the main window tells the user once, after the load, from this note.
#pragma once

#include <QString>
#include <QStringList>

#include <array>

class COpenReport
{
public:
    // Kinds of damage a record can carry; each is told in a line of its own.
    enum Kind
    {
        kFixtureOutside,    // a fixture outside its universe: left out with its step data
        kStepMismatch,      // step data that do not fit their fixture: that record left out
        kStepLevels,        // a step level text that does not decode: the step kept without levels
        kTimeShortened,     // a time the play clock cannot count: shortened to what it can
        kKindCount
    };

    // One record of that kind, named as the user knows it (a fixture's name,
    // the scene holding a step); a name is listed once however often it comes.
    void Add(Kind kind, const QString& name);
    void Clear();

    bool IsEmpty() const;
    int Count(Kind kind) const { return m_entries[size_t(kind)].count; }
    const QStringList& Names(Kind kind) const { return m_entries[size_t(kind)].names; }

    // One line per kind that occurred, in the current language, such as
    // "2 fixtures outside their universe were left out: Spot.3, Spot.4";
    // empty when nothing was left out.
    QString Text() const;

private:
    struct Entry
    {
        int count = 0;
        QStringList names;
    };
    std::array<Entry, kKindCount> m_entries;
};

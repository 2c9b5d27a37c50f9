// The remote's own settings, "Nimbra.ini" beside the program: the settings
// page lock and its password, which pages the side menu offers, which local
// customisations the scene and program lists apply, and the names, icons and
// colours given to scenes and programs on the remote. They stay local: the
// main program never learns them. The main widget loads the store when it
// starts and saves it when it ends.
#pragma once

#include <QColor>
#include <QList>
#include <QString>

#include <array>

namespace nimbra {

// A scene or program customised on the remote.
struct RemoteItemInfo
{
    int id = 0;            // the item's number as the main program gives it
    QString name;          // empty: not renamed
    QString icon;          // resource path of the chosen picture; empty: default
    QColor color;          // invalid: default colour
};

class RemoteSettings
{
public:
    // folder: where "Nimbra.ini" lives; empty means the program's directory.
    explicit RemoteSettings(const QString& folder = QString());

    // Reads the file over the defaults; a missing file leaves them.
    void Load();
    // Writes the file whole; false (old file untouched) when it cannot be
    // written, with the reason in *error when given. *notice: what the file
    // replaced could not keep (WriteFileWhole).
    bool Save(QString* error = nullptr, QString* notice = nullptr) const;

    // Empty texts and an invalid colour leave the stored value as it is.
    void StoreSceneInfo(int id, const QString& name, const QString& icon, const QColor& color);
    void StoreProgramInfo(int id, const QString& name, const QString& icon, const QColor& color);
    // The caller passes its defaults; the stored values replace them where the
    // list-style flags allow.
    void GetSceneInfo(int id, QString& name, QString& icon, QColor& color) const;
    void GetProgramInfo(int id, QString& name, QString& icon, QColor& color) const;

    // The password typed on the settings page becomes the stored one. A lock
    // without a password would open to an empty field, so it is refused:
    // the lock goes off. Returns whether the page must lock.
    bool TakePassword(const QString& typed);

    const QString& Path() const { return m_path; }
    const QList<RemoteItemInfo>& Scenes() const { return m_scenes; }
    const QList<RemoteItemInfo>& Programs() const { return m_programs; }

    bool PwdState = false;                          // settings page lock on
    QString PwdValue;                               // its password, in clear
    std::array<bool, 4> MenuVisible{{true, true, true, true}};   // scenes, programs, colour, channels
    std::array<bool, 3> SceneParams{{true, true, true}};         // own names, icons, colours

private:
    void Lookup(const QList<RemoteItemInfo>& table, int id, QString& name, QString& icon, QColor& color) const;

    QString m_path;
    QList<RemoteItemInfo> m_scenes;
    QList<RemoteItemInfo> m_programs;
};

} // namespace nimbra

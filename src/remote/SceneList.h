// The cells of the remote's scenes page and programs page: one big touch
// cell per item the main program lists, with its name, number, icon, check
// box and, while it plays, a coloured fill. A left press switches the item,
// a right press renames it, colours it or gives it a picture. Names, icons
// and colours stay on the remote: they are reported to the main widget,
// which keeps them in the settings store.
#pragma once

#include "RemoteState.h"

#include <QColor>
#include <QImage>
#include <QList>
#include <QRect>
#include <QWidget>

#include <vector>

namespace nimbra {

class RemoteSettings;

struct SceneListEntry
{
    QString name;
    QString iconPath;      // resource path of the picture
    QRect cell;            // inclusive corners, set by the layout
    QColor color;          // of the name while off
    QImage icon;           // null when the path names no picture
    int id = 0;            // the main program's number, sent back with presses
    int l = 0;             // kept as received, never used
    bool on = false;       // plays
};

// A list's entries built apart from those it shows, so that a full state is
// shown whole or not at all.
struct SceneListEntries
{
    std::vector<SceneListEntry> entries;
    bool cut = false;      // more items came than the list holds
};

class CSceneList : public QWidget
{
    Q_OBJECT

public:
    enum Kind : quint8
    {
        kProgramKind = 0,
        kSceneKind = 1,    // at most one scene shows as playing
    };

    // Entries a list holds; the rest of a longer one is cut.
    static constexpr int kMaxEntries = 1000;

    explicit CSceneList(quint8 kind, QWidget* parent = nullptr);

    // Replaces every entry by the received items with the stored names,
    // icons and colours.
    void Fill(const QList<RemoteItemState>& items, const RemoteSettings& settings);
    // The entries Fill shows, built apart: short of memory it throws
    // std::bad_alloc, and the list is as it was.
    SceneListEntries Entries(const QList<RemoteItemState>& items, const RemoteSettings& settings) const;
    // Shows entries in place of the present ones; nothing here grows with
    // their number.
    void Show(SceneListEntries&& entries);
    // A received on/off state; an unknown id changes nothing.
    void UpdateEntry(const RemoteItemState& item);
    // Gives the context menu's entry the picture at path and reports it.
    void SetIcon(const QString& path);
    // Lays the cells out in two columns of the current width.
    void UpdateHeight();

    quint8 Kind() const { return m_kind; }
    int Count() const { return int(m_entries.size()); }
    // What the list says below its last cell when it was cut; empty when not.
    QString CutText() const;
    const SceneListEntry& Entry(int index) const { return m_entries[size_t(index)]; }

signals:
    void mousePressed();
    void stateChanged(int id, bool on);
    void nameChanged(int id, const QString& name);
    void iconChanged(int id, const QString& path);
    void colorChanged(int id, const QColor& color);

public slots:
    void OnRename();
    void OnColor();
    void OnDefaultIcon();
    void OnIcon1();
    void OnIcon2();
    void OnIcon3();
    void OnIcon4();
    void OnIcon5();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    SceneListEntry* MenuEntry();
    void OpenMenu(const QPoint& globalPos);
    void OnGroupIcon(int group);
    void SetOn(size_t index, bool on);

    quint8 m_kind;
    int m_menuEntry = -1;
    std::vector<SceneListEntry> m_entries;
    bool m_cut = false;   // more items came than the list holds
};

} // namespace nimbra

/*
 * Builds, lays out, paints and handles presses for the cells of one scene or program list. Entries
 * turns received items into cells, laying the stored names, icons and colours over the defaults
 * and cutting the list at kMaxEntries. Show swaps those cells in, and UpdateHeight places them in
 * two columns; resizeEvent repeats that layout. A left press flips a cell and reports it. A right
 * press records the cell in m_menuEntry and opens a menu whose slots act on that cell through
 * MenuEntry. Scene lists keep at most one cell on, program lists any number.
 */
#include "SceneList.h"

#include "MemoryGrowth.h"
#include "RemoteIcons.h"
#include "RemoteSeams.h"
#include "RemoteSettings.h"
#include "RemoteUi.h"

#include <QAction>
#include <QImageReader>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPaintEvent>

#include <algorithm>

namespace nimbra {

namespace {

const int kRowHeight = 53;
const int kMaxIconHeight = 40;
const int kNumberBoxWidth = 40;   // the number's box at the bottom right of a cell
const int kMaxIconFileSide = 4096;   // a larger icon file is not read
const QColor kOffGrey(120, 120, 120);
const QColor kOutline(180, 180, 180);
const QColor kSceneBlue(100, 160, 255);
const QColor kProgramGreen(0, 255, 0);

struct ListPictures
{
    QImage checkBox = Picture(QStringLiteral("CheckBox"));
    QImage checkBoxSel = Picture(QStringLiteral("CheckBoxSel"));
    QFont nameFont{QStringLiteral("Arial"), 14, QFont::Bold};
    QFont numberFont{QStringLiteral("Comic"), 12, QFont::Bold};
};

// A function-local static, built at the first call (in this file only from paintEvent) and shared
// by every list of either kind.
const ListPictures& Shared()
{
    static const ListPictures pictures;
    return pictures;
}

// An icon a settings file names on disk may be of any size: its declared
// size is read first, and it is kept only as large as a cell draws it.
QImage ReadListIcon(const QString& path)
{
    // Compiled-in and empty paths go through the shared cache of LoadPicture; an empty path gives
    // a null image, which paintEvent skips.
    if (path.startsWith(QLatin1String(":/")) || path.isEmpty())
        return LoadPicture(path);
    QImageReader reader(path);
    const QSize declared = reader.size();
    // A file whose size cannot be read, or that is wider or taller than 4096, returns a null image
    // before read() is reached, so it is never decoded.
    if (!declared.isValid() || declared.width() > kMaxIconFileSide || declared.height() > kMaxIconFileSide)
        return QImage();
    // Scaled while decoding to 40 high, with the width in proportion and at least 1: a 200 × 100
    // file becomes 80 × 40, and a 10 × 1000 one becomes 1 × 40. Shorter files keep their size.
    if (declared.height() > kMaxIconHeight)
        reader.setScaledSize(QSize(std::max(1, declared.width() * kMaxIconHeight / declared.height()), kMaxIconHeight));
    return reader.read();
}

} // namespace

CSceneList::CSceneList(quint8 kind, QWidget* parent)
    : QWidget(parent)
    , m_kind(kind)
{
    // Expanding so the scroll area can stretch it; the height it needs comes from setMinimumHeight
    // in UpdateHeight.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

void CSceneList::Fill(const QList<RemoteItemState>& items, const RemoteSettings& settings)
{
    // Entries runs first, so when building throws, Show is never reached and the list keeps its
    // old cells.
    Show(Entries(items, settings));
}

SceneListEntries CSceneList::Entries(const QList<RemoteItemState>& items, const RemoteSettings& settings) const
{
    // A longer list could not be scrolled through on a touch screen, and
    // each entry costs memory: the rest is cut, and the list says so.
    const int count = std::min(items.size(), kMaxEntries);
    SceneListEntries built;
    // Set from the full count, so 1001 items give 1000 entries and a list that says it was cut.
    built.cut = items.size() > kMaxEntries;
    built.entries.reserve(size_t(count));
    for (int i = 0; i < count; ++i) {
        MemoryGrowth::Grow();
        const RemoteItemState& item = items[i];
        SceneListEntry entry;
        entry.name = item.name;
        entry.id = item.id;
        entry.l = item.l;
        entry.on = item.on;
        // The defaults go in before the settings: a grey name and the default picture 0 for scenes
        // or 1 for programs. GetSceneInfo or GetProgramInfo then replace them where something is
        // stored and the flags allow.
        entry.color = kOffGrey;
        entry.iconPath = DefaultIconPath(m_kind == kSceneKind ? 0 : 1);
        if (m_kind == kSceneKind)
            settings.GetSceneInfo(item.id, entry.name, entry.iconPath, entry.color);
        else
            settings.GetProgramInfo(item.id, entry.name, entry.iconPath, entry.color);
        // The picture is decoded here, once per fill, so paintEvent only draws it.
        entry.icon = ReadListIcon(entry.iconPath);
        built.entries.push_back(entry);
    }
    return built;
}

void CSceneList::Show(SceneListEntries&& entries)
{
    // A swap: the old cells move into the caller's object and are freed with it, and nothing is
    // copied here.
    m_entries.swap(entries.entries);
    m_cut = entries.cut;
    m_menuEntry = -1;   // a menu still open acts on nothing
    UpdateHeight();
}

void CSceneList::SetOn(size_t index, bool on)
{
    m_entries[index].on = on;
    // Only scene lists switch the other cells off, so at most one scene shows as playing; program
    // lists keep any number on. Turning a cell off touches no other cell.
    if (on && m_kind == kSceneKind)
        for (size_t i = 0; i < m_entries.size(); ++i)
            if (i != index)
                m_entries[i].on = false;
}

void CSceneList::UpdateEntry(const RemoteItemState& item)
{
    // Ids are matched in order, and only the first cell with that id changes; a later duplicate
    // keeps its state.
    for (size_t i = 0; i < m_entries.size(); ++i)
        if (m_entries[i].id == item.id) {
            SetOn(i, item.on);
            update();
            return;
        }
}

void CSceneList::UpdateHeight()
{
    // Column 0 starts at 0 and column 1 at half − 1, and each cell is half − 1 wide with inclusive
    // corners: at width 400 the cells span x 0–198 and 199–397. Row r spans y 53r to 53r + 52.
    const int half = width() / 2;
    for (size_t i = 0; i < m_entries.size(); ++i) {
        const int column = int(i % 2);
        const int row = int(i / 2);
        const int left = column * (half - 1);
        const int top = kRowHeight * row;
        m_entries[i].cell = QRect(QPoint(left, top), QPoint(left + half - 2, top + kRowHeight - 1));
    }
    // The last cell's bottom sets the minimum height, plus one row for CutText when the list was
    // cut. Five entries end at y 158, so the list asks for 158, or 211 when cut.
    const int bottom = m_entries.empty() ? 0 : m_entries.back().cell.bottom();
    setMinimumHeight(m_cut ? bottom + kRowHeight : bottom);
    update();
}

void CSceneList::resizeEvent(QResizeEvent* event)
{
    // Cell positions depend on the width, so every resize lays them out again.
    QWidget::resizeEvent(event);
    UpdateHeight();
}

void CSceneList::mousePressEvent(QMouseEvent* event)
{
    // Emitted for every press, including one outside any cell, before anything else happens.
    emit mousePressed();
    // Rounded to the nearest pixel: at width 400, a press at x 198.6 counts as 199 and lands in
    // the second column.
    const QPoint pos = RoundedPos(event->localPos());
    for (size_t i = 0; i < m_entries.size(); ++i) {
        if (!m_entries[i].cell.contains(pos))
            continue;
        // Any button other than the right one switches the cell.
        if (event->button() == Qt::RightButton) {
            // The menu's slots find their cell through this index.
            m_menuEntry = int(i);
            OpenMenu(event->globalPos());
            return;
        }
        // The cell switches at once, as the press asks; a peer that reports
        // what it plays then sets it through UpdateEntry.
        SetOn(i, !m_entries[i].on);
        update();
        emit stateChanged(m_entries[i].id, m_entries[i].on);
        return;
    }
}

void CSceneList::OpenMenu(const QPoint& globalPos)
{
    // The menu icons below are built from paths, so the compiled-in pictures must be reachable
    // first.
    RegisterPictures();
    QMenu menu(this);
    menu.addAction(QIcon(PicturePath(QStringLiteral("Text"))), QStringLiteral("Rename"), this,
                   &CSceneList::OnRename);
    menu.addAction(QIcon(PicturePath(QStringLiteral("Color"))), QStringLiteral("Color"), this,
                   &CSceneList::OnColor);
    menu.addSeparator();
    // The two default pictures carry 0 and 1 in their data, so OnDefaultIcon knows which one was
    // picked.
    for (int i = 0; i < 2; ++i) {
        QAction* action = menu.addAction(QIcon(DefaultIconPath(i)), QString(), this, &CSceneList::OnDefaultIcon);
        action->setData(i);
    }
    // Slots take no argument, so each group has its own slot, and the picture's index within the
    // group rides in the action's data.
    void (CSceneList::*const groupSlots[kIconGroupCount])() = {&CSceneList::OnIcon1, &CSceneList::OnIcon2,
                                                          &CSceneList::OnIcon3, &CSceneList::OnIcon4,
                                                          &CSceneList::OnIcon5};
    for (int group = 0; group < kIconGroupCount; ++group) {
        // The group's first picture marks its row, which would otherwise be blank.
        QMenu* sub = menu.addMenu(QIcon(GroupIconPath(group, 0)), QString());
        for (int i = 0; i < kIconGroups[group].count; ++i) {
            QAction* action = sub->addAction(QIcon(GroupIconPath(group, i)), QString(), this, groupSlots[group]);
            action->setData(i);
        }
    }
    Seams().execMenu(menu, globalPos);
}

SceneListEntry* CSceneList::MenuEntry()
{
    // Null when no cell is recorded or the index no longer fits, for example after Show has reset
    // it to −1.
    if (m_menuEntry < 0 || m_menuEntry >= Count())
        return nullptr;
    return &m_entries[size_t(m_menuEntry)];
}

void CSceneList::OnRename()
{
    SceneListEntry* entry = MenuEntry();
    if (!entry)
        return;
    QString name = entry->name;
    // A refused dialog or an emptied field keeps the old name and reports nothing.
    if (!Seams().askText(this, QStringLiteral("Rename"), QStringLiteral("Name :"), name) || name.isEmpty())
        return;
    entry->name = name;
    update();
    emit nameChanged(entry->id, name);
}

void CSceneList::OnColor()
{
    SceneListEntry* entry = MenuEntry();
    if (!entry)
        return;
    const QColor color = Seams().askColor(this, entry->color);
    // An invalid colour leaves the cell as it was and reports nothing.
    if (!color.isValid())
        return;
    entry->color = color;
    update();
    emit colorChanged(entry->id, color);
}

void CSceneList::SetIcon(const QString& path)
{
    SceneListEntry* entry = MenuEntry();
    if (!entry)
        return;
    entry->iconPath = path;
    // Read again from the path, with the same size limits as when filling.
    entry->icon = ReadListIcon(path);
    update();
    emit iconChanged(entry->id, path);
}

void CSceneList::OnDefaultIcon()
{
    auto* action = qobject_cast<QAction*>(sender());
    // A call that does not come from an action, or data outside 0–1, does nothing.
    const int index = action ? action->data().toInt() : -1;
    if (index >= 0 && index < 2)
        SetIcon(DefaultIconPath(index));
}

void CSceneList::OnGroupIcon(int group)
{
    auto* action = qobject_cast<QAction*>(sender());
    const int index = action ? action->data().toInt() : -1;
    // The index must lie within the count that kIconGroups gives for this group.
    if (index >= 0 && index < kIconGroups[group].count)
        SetIcon(GroupIconPath(group, index));
}

void CSceneList::OnIcon1() { OnGroupIcon(0); }
void CSceneList::OnIcon2() { OnGroupIcon(1); }
void CSceneList::OnIcon3() { OnGroupIcon(2); }
void CSceneList::OnIcon4() { OnGroupIcon(3); }
void CSceneList::OnIcon5() { OnGroupIcon(4); }

QString CSceneList::CutText() const
{
    if (!m_cut)
        return QString();
    return QStringLiteral("Only the first %1 %2 are listed").arg(kMaxEntries)
        .arg(m_kind == kSceneKind ? QStringLiteral("scenes") : QStringLiteral("programs"));
}

void CSceneList::paintEvent(QPaintEvent* event)
{
    const ListPictures& shared = Shared();
    const QColor accent = m_kind == kSceneKind ? kSceneBlue : kProgramGreen;
    QPainter p(this);
    // The cut notice fills the row below the last cell, which is the row UpdateHeight reserved for
    // it.
    if (m_cut) {
        const int top = m_entries.empty() ? 0 : m_entries.back().cell.bottom() + 1;
        p.setPen(kOffGrey);
        p.setFont(shared.nameFont);
        p.drawText(QRect(0, top, width(), kRowHeight), Qt::AlignCenter, CutText());
    }
    for (const SceneListEntry& entry : m_entries) {
        const QRect& cell = entry.cell;
        // Cells outside the area to repaint are skipped, so a scroll only draws the cells that
        // come into view.
        if (!cell.intersects(event->rect()))
            continue;
        p.setPen(kOutline);
        p.setBrush(Qt::NoBrush);
        p.drawRect(cell);
        // The name sits between the icon column, which ends 60 pixels from the left, and the check
        // box, 40 pixels from the right.
        const QRect nameRect(QPoint(cell.left() + 60, cell.top()), QPoint(cell.right() - 40, cell.bottom()));
        p.setFont(shared.nameFont);
        const QPoint checkAt(cell.right() - 30, cell.top() + 6);
        if (entry.on) {
            // The fill starts one pixel inside the cell, so the outline stays visible on the top
            // and left.
            p.fillRect(QRect(QPoint(cell.left() + 1, cell.top() + 1), cell.bottomRight()), accent);
            p.setPen(Qt::white);
            p.drawText(nameRect, Qt::AlignLeft | Qt::AlignVCenter, entry.name);
            p.drawImage(checkAt, shared.checkBoxSel);
        } else {
            p.setPen(entry.color);
            p.drawText(nameRect, Qt::AlignLeft | Qt::AlignVCenter, entry.name);
            p.drawImage(checkAt, shared.checkBox);
            // Off cells draw their number in the list's accent colour; on cells keep the white pen
            // over the fill.
            p.setPen(accent);
        }
        p.setFont(shared.numberFont);
        // Numbers of three digits and more widen their box to the left.
        const QString number = QStringLiteral("#%1").arg(entry.id);
        // The box is at least 40 pixels wide. A number whose text is wider gets its text width
        // plus 4, with its right edge kept one pixel inside the cell.
        const int numberWidth = std::max(kNumberBoxWidth, p.fontMetrics().horizontalAdvance(number) + 4);
        p.drawText(QRect(QPoint(cell.right() - numberWidth, cell.bottom() - 21), QPoint(cell.right() - 1, cell.bottom() - 2)),
                   Qt::AlignCenter, number);
        if (entry.icon.isNull())
            continue;
        const int h = entry.icon.height();
        // Icons up to 40 high are centred in the 53-pixel row; a 30-high icon is drawn at top +
        // 11. Taller ones come only from compiled-in pictures, which ReadListIcon does not scale,
        // and are drawn scaled to 40 high at top + 6.
        if (h <= kMaxIconHeight)
            p.drawImage(cell.left() + 10, cell.top() + (kRowHeight - h) / 2, entry.icon);
        else
            p.drawImage(QRect(cell.left() + 10, cell.top() + 6, entry.icon.width() * kMaxIconHeight / h,
                              kMaxIconHeight),
                        entry.icon);
    }
}

} // namespace nimbra

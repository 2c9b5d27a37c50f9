/*
 * Shows the project's scenes or programs as table rows and edits them. The caller's Column array
 * fixes which cells appear and their widths; a cell's column is its index in that array. Selecting
 * a row sets m_project.m_currentItem, which refills the steps view and enables the tools;
 * m_filling guards OnCelChanged against the panel's own cell writes. Add, paste, copy and cut go
 * through the project and its item clipboard, with allocation failures reported to the host.
 * PlaceTable and MakeItemTools must run before anything that uses the table or the tool actions.
 */
#include "ItemsWnd.h"

#include "AppSettings.h"
#include "ComboBoxDelegate.h"
#include "EditShell.h"
#include "ItemTableWnd.h"
#include "MemoryGrowth.h"
#include "SceneKeyDlg.h"
#include "Project.h"
#include "Scene.h"
#include "ScenePictures.h"
#include "ScenesHeaderView.h"
#include "SideToolBar.h"
#include "StepsWnd.h"
#include "TableRows.h"
#include "TextList.h"
#include "TextWidths.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMenu>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QToolBar>

#include <algorithm>
#include <memory>
#include <new>

namespace {

// Property on each live checkbox holding its row, read back by OnCheckLive.
const char* const kLiveIndex = "liveindex";
constexpr int kMinWidth = 620;

// Indices passed to GetText.
constexpr int kTextName = 0;
constexpr int kTextLoops = 1;
constexpr int kTextFadeTime = 4;
constexpr int kTextScene = 27;
constexpr int kTextDuration = 37;
constexpr int kTextAdd = 38;
constexpr int kTextRemove = 42;
constexpr int kTextPlay = 50;
constexpr int kTextCut = 52;
constexpr int kTextCopy = 53;
constexpr int kTextPaste = 54;
constexpr int kTextJump = 95;
constexpr int kTextProgram = 278;
constexpr int kTextKey = 301;

// A null project means the global one.
CProject& TakeProject(CProject* project)
{
    return project ? *project : *g_project;
}

// First column showing the cell, -1 when absent, so the duration and live columns may be -1.
int IndexOf(const QVector<CItemsWnd::Column>& columns, CItemsWnd::Cell cell)
{
    for (int column = 0; column < columns.size(); ++column)
        if (columns[column].cell == cell)
            return column;
    return -1;
}

} // namespace

CItemsWnd::CItemsWnd(QWidget* parent, CProject* project, bool program, const Column* columns, int count)
    : CListPanel(parent), m_project(TakeProject(project)), m_toolBar(new CSideToolBar(this)),
      m_columns(columns, columns + count), m_program(program),
      m_durationColumn(IndexOf(m_columns, Cell::Duration)), m_liveColumn(IndexOf(m_columns, Cell::Live))
{
    setMinimumWidth(kMinWidth);
    // One checkable action per column, at the column's index, checked while the column is shown.
    for (int column = 0; column < count; ++column) {
        QAction* action = new QAction(this);
        action->setCheckable(true);
        action->setChecked(true);
        connect(action, &QAction::triggered, this, &CItemsWnd::OnHideShowColumn);
        m_columnActs.append(action);
    }
}

CItemsWnd::~CItemsWnd() = default;

void CItemsWnd::PlaceTable(CItemTableWnd* table)
{
    m_view = table;
    table->setItemDelegateForColumn(ColumnOf(Cell::Fade), &m_fadeDelegate);
    table->setItemDelegateForColumn(ColumnOf(Cell::Loops), &m_loopDelegate);
    connect(&m_fadeDelegate, &CTimeBoxDelegate::timeChanged, this, &CItemsWnd::OnTimeFadeChanged);
    connect(&m_loopDelegate, &CComboBoxDelegate::comboChanged, this, &CItemsWnd::OnComboLoopChanged);
    // The static cast holds because CItemTableWnd's constructor installs a CScenesHeaderView.
    connect(static_cast<CScenesHeaderView*>(table->horizontalHeader()), &CScenesHeaderView::menuHeader, this,
            &CItemsWnd::OnMenuTable);
    connect(table, &QTableWidget::itemSelectionChanged, this, &CItemsWnd::OnSelChanged);
    connect(table, &QTableWidget::cellChanged, this, &CItemsWnd::OnCelChanged);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(table);
    layout->addWidget(m_toolBar);
    FollowCellTexts(table);
    // Columns whose settings flag is off start hidden; without settings all are shown.
    for (int column = 0; column < m_columnActs.size(); ++column) {
        const bool* shown = ColumnFlag(column);
        if (shown && !*shown) {
            table->setColumnHidden(column, true);
            m_columnActs[column]->setChecked(false);
        }
    }
    ResetColumnWidths();
}

void CItemsWnd::SetStepsWnd(CStepsWnd* steps)
{
    m_stepsWnd = steps;
    // The steps window calls back UpdateDuration to refresh the duration cell.
    if (steps)
        steps->SetDurationTarget([this] { UpdateDuration(); });
}

int CItemsWnd::ColumnOf(Cell cell) const
{
    return IndexOf(m_columns, cell);
}

QAction* CItemsWnd::MakeTool(const char* icon, int text)
{
    auto* action = new QAction(SceneIcon(QLatin1String(icon)), QString(), this);
    // Tools start disabled; UpdateActions enables them.
    action->setEnabled(false);
    // The text index is kept so Retranslate can relabel the tool.
    m_tools.append(Tool{action, text});
    return action;
}

void CItemsWnd::MakeItemTools()
{
    m_addAct = MakeTool("AddScene.png", kTextAdd);
    m_removeAct = MakeTool("DelScene.png", kTextRemove);
    m_playAct = MakeTool("Play.png", kTextPlay);
    m_cutAct = MakeTool("Cut.png", kTextCut);
    m_copyAct = MakeTool("Copy.png", kTextCopy);
    m_pasteAct = MakeTool("Paste.png", kTextPaste);
    // Adding needs no selection, so it is always on.
    m_addAct->setEnabled(true);
    // The toolbar order differs from the order of creation.
    for (QAction* action : {m_addAct, m_playAct, m_removeAct, m_cutAct, m_copyAct, m_pasteAct})
        m_toolBar->addAction(action);
}

QString CItemsWnd::ColumnLabel(Cell cell) const
{
    switch (cell) {
    case Cell::Name: return GetText(kTextName);
    // Language 0 shows a fixed text.
    case Cell::Fade: return GetLanguage() == 0 ? QStringLiteral("Cross fade time") : GetText(kTextFadeTime);
    case Cell::Loops: return GetText(kTextLoops);
    case Cell::Jump: return GetText(kTextJump);
    case Cell::Duration: return GetText(kTextDuration);
    case Cell::Key: return GetText(kTextKey);
    case Cell::Live: return QStringLiteral("Live");
    }
    return QString();
}

void CItemsWnd::Retranslate()
{
    QStringList labels;
    for (int column = 0; column < m_columns.size(); ++column) {
        labels << ColumnLabel(m_columns[column].cell);
        // The menu entry for a column carries the header's text.
        m_columnActs[column]->setText(labels.last());
    }
    m_view->setHorizontalHeaderLabels(labels);
    // Another language's longer texts widen the columns; wider ones stay as
    // the user left them.
    for (int column = 0; column < m_columns.size(); ++column)
        if (!m_view->isColumnHidden(column) && m_view->columnWidth(column) < ColumnNeed(column))
            m_view->setColumnWidth(column, ColumnNeed(column));
    FitMinimumWidth();
    for (const Tool& tool : qAsConst(m_tools)) {
        tool.action->setText(GetText(tool.text));
        tool.action->setToolTip(GetText(tool.text));
    }
    // Refills so the texts of the rows follow the language, keeping the current row.
    Fill(m_view->currentRow());
}

void CItemsWnd::Refresh()
{
    Fill(m_view->currentRow());
}

const QList<CScene*>& CItemsWnd::Items() const
{
    return m_program ? m_project.m_programs : m_project.m_scenes;
}

void CItemsWnd::UpdateActions()
{
    // While the project runs, the tools stay as SetPlaying left them.
    if (m_project.m_running)
        return;
    const CScene* item = m_project.m_currentItem;
    // Removing and cutting also need no effect lock; copying needs only a current item.
    for (QAction* action : {m_removeAct, m_cutAct})
        action->setEnabled(item != nullptr && !m_effectLocked);
    m_copyAct->setEnabled(item != nullptr);
    // Playing needs a current item that can play and editing not blocked; pasting needs a
    // clipboard item.
    m_playAct->setEnabled(item && !m_project.m_editingBlocked && item->CanPlay());
    m_pasteAct->setEnabled(m_project.m_itemClipboard != nullptr);
}

void CItemsWnd::SetPlaying()
{
    m_view->setEnabled(false);
    for (const Tool& tool : qAsConst(m_tools))
        tool.action->setEnabled(tool.action == m_playAct);
    m_playAct->setIcon(SceneIcon(QStringLiteral("Stop.png")));
}

void CItemsWnd::SetStopped()
{
    m_view->setEnabled(true);
    m_addAct->setEnabled(true);
    m_playAct->setIcon(SceneIcon(QStringLiteral("Play.png")));
    UpdateActions();
}

void CItemsWnd::Lock(bool locked)
{
    if (locked)
        SetPlaying();
    else
        SetStopped();
}

void CItemsWnd::LockForEffect(bool locked)
{
    m_effectLocked = locked;
    // An effect lock disables the whole table, then recomputes the tools.
    m_view->setEnabled(!locked);
    UpdateActions();
}

void CItemsWnd::SetModified()
{
    if (CProjectHost* host = m_project.GetHost())
        host->SetModified();
}

void CItemsWnd::keyPressEvent(QKeyEvent* event)
{
    // Keys pass to the parent instead of being taken here.
    event->ignore();
}

// ------------------------------------------------------------ rows

void CItemsWnd::Fill(int row)
{
    m_filling = true;
    {
        // The selection handling runs once, below, for the rows as they end:
        // clearing and reselecting would each refill the steps below.
        const QSignalBlocker blocker(m_view);
        m_view->clearContents();
        // clearContents keeps the row count, so it is set from the list afterwards.
        m_view->setRowCount(Items().size());
        for (int i = 0; i < Items().size(); ++i)
            SetRow(Items()[i], i);
        // An out-of-range row, such as -1, leaves nothing selected, so the current item becomes
        // null.
        if (row >= 0 && row < m_view->rowCount())
            m_view->selectRow(row);
    }
    // Signals are back on; the selection handling runs once, as the comment above says.
    OnSelChanged();
    m_filling = false;
}

void CItemsWnd::SetRow(CScene* item, int row)
{
    for (int column = 0; column < m_columns.size(); ++column) {
        switch (m_columns[column].cell) {
        // The table owns each new item.
        case Cell::Name: m_view->setItem(row, column, new QTableWidgetItem(item->GetName())); break;
        case Cell::Fade: m_view->setItem(row, column, new QTableWidgetItem(item->GetFadeText())); break;
        case Cell::Loops: m_view->setItem(row, column, new QTableWidgetItem(item->GetLoopText())); break;
        case Cell::Jump: m_view->setItem(row, column, new QTableWidgetItem(item->GetJumpText())); break;
        case Cell::Duration: SetReadOnlyItem(row, column, item->GetDurationText()); break;
        case Cell::Key: SetReadOnlyItem(row, column, item->m_trigger.GetText()); break;
        case Cell::Live: SetLiveBox(row, item); break;
        }
    }
}

void CItemsWnd::InsertItemRow(int row, CScene* item)
{
    m_filling = true;
    m_view->insertRow(row);
    SetRow(item, row);
    // Rows below the inserted one have moved, so each live box gets its row again; otherwise
    // OnCheckLive would write to the wrong item.
    RenumberLiveBoxes();
    if (row >= 0 && row < m_view->rowCount())
        m_view->setCurrentCell(row, 0);
    OnSelChanged();
    m_filling = false;
    // The effects window offers what the scenes allow; a program's selection
    // has refreshed it already.
    if (CProjectHost* host = m_project.GetHost(); host && !m_program)
        host->RefreshEffectsAndPresets();
    SetModified();
}

void CItemsWnd::RemoveItemRow(int row, bool deleted)
{
    SetModified();
    m_filling = true;
    m_view->removeRow(row);
    RenumberLiveBoxes();
    // The row above becomes current, or row 0 when the first was removed: removing row 3 selects
    // row 2. An emptied table selects nothing.
    const int next = row > 0 ? row - 1 : 0;
    if (next < m_view->rowCount())
        m_view->setCurrentCell(next, 0);
    OnSelChanged();
    // Live-board places follow list order: a deletion well inside the list
    // shifts the items after it, so their places start afresh.
    if (deleted && row < m_view->rowCount() - 1) {
        if (m_program)
            m_project.ResetProgramPositions();
        else
            m_project.ResetScenePositions();
    }
    m_filling = false;
}

void CItemsWnd::OnSelChanged()
{
    const int row = m_view->currentRow();
    // A row outside the list gives no current item.
    m_project.m_currentItem = row >= 0 && row < Items().size() ? Items()[row] : nullptr;
    // A steps window of its own takes precedence over the host's step selection.
    if (m_stepsWnd)
        m_stepsWnd->Fill(0);
    else if (CProjectHost* host = m_project.GetHost())
        host->SelectCurrentStep(m_program);
    if (CProjectHost* host = m_project.GetHost(); host && m_program)
        host->RefreshEffectsAndPresets();
    UpdateActions();
}

void CItemsWnd::OnCelChanged(int row, int column)
{
    // The panel's own writes and edits without a current item are ignored.
    if (m_filling || !m_project.m_currentItem)
        return;
    QTableWidgetItem* item = m_view->item(row, column);
    if (!item)
        return;
    m_filling = true;
    // Only a new name is copied into the item here; other columns just mark the project modified,
    // and fade and loops reach the item through the delegates' signals.
    if (column == ColumnOf(Cell::Name)) {
        CScene* renamed = m_project.m_currentItem;
        renamed->m_name = item->text();
        // The scenes that jump to it show its name.
        const int jump = ColumnOf(Cell::Jump);
        // Every row whose jump target is the renamed item gets its jump text again.
        for (int i = 0; jump >= 0 && i < Items().size(); ++i)
            if (QTableWidgetItem* cell = m_view->item(i, jump); cell && Items()[i]->m_jumpTarget == renamed)
                cell->setText(Items()[i]->GetJumpText());
    }
    SetModified();
    m_filling = false;
}

void CItemsWnd::SetReadOnlyItem(int row, int column, const QString& text)
{
    auto* item = new QTableWidgetItem(text);
    // Without ItemIsEditable the cell can be selected but not typed into.
    item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    m_view->setItem(row, column, item);
}

void CItemsWnd::SetLiveBox(int row, const CScene* item)
{
    auto* live = new QCheckBox;
    // The row is stored so the slot can find the item; RenumberLiveBoxes keeps it right after
    // insertions and removals.
    live->setProperty(kLiveIndex, row);
    live->setChecked(item->m_live != 0);
    connect(live, &QCheckBox::stateChanged, this, &CItemsWnd::OnCheckLive);
    m_view->setCellWidget(row, m_liveColumn, live);
}

void CItemsWnd::RenumberLiveBoxes()
{
    for (int row = 0; row < m_view->rowCount(); ++row)
        if (QWidget* box = m_view->cellWidget(row, m_liveColumn))
            box->setProperty(kLiveIndex, row);
}

void CItemsWnd::UpdateDuration()
{
    CScene* item = m_project.m_currentItem;
    const int row = m_view->currentRow();
    if (item && row >= 0 && row < m_view->rowCount()) {
        // The duration is recomputed before its text is written; the caller's filling state is
        // restored afterwards.
        item->UpdateDuration();
        const bool filling = m_filling;
        m_filling = true;
        SetReadOnlyItem(row, m_durationColumn, item->GetDurationText());
        m_filling = filling;
    }
    UpdateActions();
}

void CItemsWnd::SelectCurrentItem()
{
    // A current item not in the list selects nothing; OnSelChanged then takes the item of
    // whichever row is current.
    const int row = Items().indexOf(m_project.m_currentItem);
    if (row >= 0) {
        const bool filling = m_filling;
        m_filling = true;
        m_view->selectRow(row);
        m_filling = filling;
    }
    OnSelChanged();
}

// ------------------------------------------------------------ item operations

QString CItemsWnd::NewItemName(int row) const
{
    // One-based: row 2 gets the number 3 after the kind's text.
    return QStringLiteral("%1 %2").arg(GetText(m_program ? kTextProgram : kTextScene)).arg(row + 1);
}

void CItemsWnd::NewItem()
{
    // New items are always appended at the end.
    const int row = m_view->rowCount();
    const QString name = NewItemName(row);
    InsertItemRow(row, m_program ? m_project.NewProgram(row, name) : m_project.NewScene(row, name));
}

void CItemsWnd::PasteItem()
{
    const CScene* clip = m_project.m_itemClipboard;
    if (!clip)
        return;
    try {
        MemoryGrowth::Begin();
        const QString name = m_program ? m_project.MakeProgramCopyName(clip->m_name)
                                       : m_project.MakeSceneCopyName(clip->m_name);
        // The copy gets the project's copy name; a failed allocation shows the host's no-memory
        // message with the paste title.
        AddNewItem(std::make_unique<CScene>(*clip, name));
    } catch (const std::bad_alloc&) {
        Refused(kTextPaste);
    }
}

void CItemsWnd::AddNewItem(std::unique_ptr<CScene> made)
{
    const int row = m_view->rowCount();
    CScene* const previous = m_project.m_currentItem;
    CScene* const item = made.get();
    if (m_program)
        m_project.InsertProgram(row, item);
    else
        m_project.InsertScene(row, item);
    // Once the project list holds the item, the list owns it; if the insert throws, made still
    // frees it.
    made.release();
    try {
        InsertItemRow(row, item);
    } catch (...) {
        QList<CScene*>& list = m_program ? m_project.m_programs : m_project.m_scenes;
        list.removeAt(list.lastIndexOf(item));
        m_project.m_currentItem = previous;
        delete item;
        m_filling = false;
        // The table shows the list as it is again, as far as memory allows.
        try {
            // A second allocation failure during the refill is swallowed so the first one is the
            // one rethrown.
            Fill(Items().indexOf(previous));
        } catch (const std::bad_alloc&) {
        }
        throw;
    }
}

void CItemsWnd::Refused(int title)
{
    if (CProjectHost* host = m_project.GetHost())
        host->TellNoMemory(GetText(title));
}

void CItemsWnd::PlayCurrent()
{
    if (m_project.m_editingBlocked)
        return;
    // The same tool plays or, while running, stops.
    if (m_project.m_running)
        m_project.RequestStop(nullptr, false);
    else
        m_project.Play(m_program, false);
}

void CItemsWnd::RemoveCurrent()
{
    const int row = m_view->currentRow();
    // Removal with deleted set, so live-board places may be reset.
    if (row >= 0 && !m_effectLocked)
        RemoveRow(row, true);
}

void CItemsWnd::CutCurrent()
{
    if (m_effectLocked)
        return;
    // The item is moved, not copied, into the clipboard; its row goes with deleted false, so
    // places are not reset.
    delete m_project.m_itemClipboard;
    m_project.m_itemClipboard = m_project.m_currentItem;
    if (m_project.m_itemClipboard) {
        RemoveRow(m_view->currentRow(), false);
        SetModified();
    }
    UpdateActions();
}

void CItemsWnd::CopyCurrent()
{
    m_filling = true;
    try {
        MemoryGrowth::Begin();
        // The copy first: one that finds no room leaves the clipboard as it was.
        std::unique_ptr<CScene> copy;
        if (const CScene* item = m_project.m_currentItem)
            copy = std::make_unique<CScene>(*item, item->m_name);
        // Without a current item the clipboard ends up empty.
        delete m_project.m_itemClipboard;
        m_project.m_itemClipboard = copy.release();
    } catch (const std::bad_alloc&) {
        m_filling = false;
        Refused(kTextCopy);
        return;
    }
    UpdateActions();
    m_filling = false;
}

bool CItemsWnd::EditKey(int row, int column)
{
    CScene* item = m_project.m_currentItem;
    if (m_filling || !item || !m_view->item(row, column))
        return false;
    CEditShell& shell = EditShell();
    // Only one key dialog runs at a time.
    if (shell.m_keyDlg)
        return false;
    m_filling = true;
    CSceneKeyDlg dialog(item, m_project, this);
    // Set only while the dialog runs, so MIDI learn reaches it.
    shell.m_keyDlg = &dialog;
    const int result = shell.Exec(&dialog);
    shell.m_keyDlg = nullptr;
    if (result == QDialog::Accepted) {
        // Only an accepted dialog changes the cell and marks the project modified.
        m_view->item(row, column)->setText(item->m_trigger.GetText());
        SetModified();
    }
    m_filling = false;
    return result == QDialog::Accepted;
}

void CItemsWnd::OnTimeFadeChanged(QTime time)
{
    if (CScene* item = m_project.m_currentItem) {
        item->m_sceneFade = TimeToMs(time);
        SetModified();
    }
}

void CItemsWnd::OnComboLoopChanged(int n)
{
    CScene* item = m_project.m_currentItem;
    if (!item)
        return;
    item->m_loopCount = quint16(n);
    // An endless scene never reaches its end, so it jumps nowhere.
    const int jump = ColumnOf(Cell::Jump);
    // Only when a jump column exists and the item jumps at all.
    if (n == 0 && jump >= 0 && (item->m_autoJump || item->m_jumpTarget)) {
        item->m_autoJump = 0;
        item->m_jumpTarget = nullptr;
        item->m_jumpIndex = -1;
        if (QTableWidgetItem* cell = m_view->item(m_view->currentRow(), jump)) {
            const bool filling = m_filling;
            m_filling = true;
            cell->setText(QString());
            m_filling = filling;
        }
    }
    // The duration depends on the loop count.
    UpdateDuration();
    SetModified();
}

void CItemsWnd::OnCheckLive(int state)
{
    bool ok = false;
    // A sender without a valid index property is ignored.
    const int i = sender() ? sender()->property(kLiveIndex).toInt(&ok) : -1;
    if (!ok || i < 0 || i >= Items().size())
        return;
    Items()[i]->m_live = state == Qt::Checked ? 1 : 0;
    SetModified();
}

// ------------------------------------------------------------ columns

bool* CItemsWnd::ColumnFlag(int column) const
{
    if (!g_settings)
        return nullptr;
    // One flag per column index, kept apart for programs and scenes.
    return m_program ? &g_settings->ProgramColumnsVisible[std::size_t(column)]
                     : &g_settings->SceneColumnsVisible[std::size_t(column)];
}

void CItemsWnd::OnMenuTable(int section, const QPoint& position)
{
    Q_UNUSED(section)
    auto* menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    for (QAction* action : qAsConst(m_columnActs))
        menu->addAction(action);
    // popup returns at once; choices arrive through OnHideShowColumn.
    menu->popup(position);
}

void CItemsWnd::OnHideShowColumn()
{
    // An action's position in m_columnActs is its column.
    const int column = m_columnActs.indexOf(qobject_cast<QAction*>(sender()));
    if (column < 0)
        return;
    // ToggleColumn gives the column's new shown state, which the action and the settings flag take
    // over.
    const bool shown = ToggleColumn(*m_view, column);
    m_columnActs[column]->setChecked(shown);
    if (bool* flag = ColumnFlag(column))
        *flag = shown;
    ResetColumnWidths();
}

void CItemsWnd::ResetColumnWidths()
{
    for (int column = 0; column < m_columnActs.size(); ++column)
        m_view->setColumnWidth(
            column, ColumnWidthForTexts(m_view, column, std::max(m_columns[column].width, ColumnNeed(column))));
    FitMinimumWidth();
}

int CItemsWnd::ColumnNeed(int column) const
{
    // A default scene of the right kind supplies the texts to measure.
    const CScene sample(QString(), m_program ? kProgramKind : kSceneKind);
    QStringList texts;
    switch (m_columns[column].cell) {
    case Cell::Fade:
        texts << sample.GetFadeText();
        break;
    case Cell::Loops: {
        CScene loops(QString(), sample.m_kind);
        // Both loop counts 0 and 255 are measured, so the column fits either text.
        for (int count : {0, 255}) {
            loops.m_loopCount = quint16(count);
            texts << loops.GetLoopText();
        }
        break;
    }
    case Cell::Jump: {
        CScene next(QString(), sample.m_kind);
        // A scene with automatic jump gives the jump text to measure.
        next.m_autoJump = 1;
        texts << next.GetJumpText();
        break;
    }
    case Cell::Duration:
        texts << sample.GetDurationText();
        break;
    default:
        break;
    }
    // Other cells add no sample texts.
    return ::ColumnNeed(*m_view, column, texts);
}

void CItemsWnd::FitMinimumWidth()
{
    const int table =
        TableWidth(*m_view, [this](int column) { return std::max(m_columns[column].width, ColumnNeed(column)); });
    // The panel never gets narrower than kMinWidth or the table plus the toolbar.
    setMinimumWidth(std::max(kMinWidth, table + m_toolBar->sizeHint().width()));
}

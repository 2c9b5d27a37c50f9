/*
 * Edits the steps of the document's current scene or program in a table of fade, hold and running
 * total, beside a side tool bar. Edits change the scene first, then refresh the affected rows
 * through SetStepRows, then the duration and tool states through UpdateDuration, and end with
 * SetModified on the host. m_filling marks table writes made by the code itself, so the
 * cellChanged they raise does not recompute rows again. Inserts and pastes run inside a CStepsEdit
 * that is kept only as the try block's last call; on bad_alloc, Refused redraws the table and
 * tells the host.
 */
#include "StepsWnd.h"

#include "EditShell.h"
#include "MemoryGrowth.h"
#include "Project.h"
#include "Scene.h"
#include "ScenePictures.h"
#include "SideToolBar.h"
#include "Step.h"
#include "StepsEdit.h"
#include "StepsTableWnd.h"
#include "TableRows.h"
#include "TextList.h"
#include "TextWidths.h"
#include "TimeStepDlg.h"

#include <QAction>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QSignalBlocker>
#include <QToolBar>

#include <algorithm>
#include <memory>
#include <new>
#include <vector>

namespace {

constexpr int kTextHoldTime = 3;
constexpr int kTextFadeTime = 4;
constexpr int kTextAdd = 38;
constexpr int kTextRemove = 42;
constexpr int kTextCut = 52;
constexpr int kTextCopy = 53;
constexpr int kTextPaste = 54;
constexpr int kTextTotal = 128;
constexpr int kTextTime = 137;

constexpr int kMaxCellTime = 2580000;   // 43 minutes: the longest time a cell takes
constexpr int kShortestStep = 40;       // a step never lasts 0 ms
constexpr int kMinWidth = 620;

CProject& TakeProject(CProject* project)
{
    // A null project means the global document is used.
    return project ? *project : *g_project;
}

} // namespace

CStepsWnd::CStepsWnd(bool program, QWidget* parent, CProject* project)
    : CListPanel(parent), m_project(TakeProject(project)), m_program(program)
{
    setObjectName(QStringLiteral("CStepsWnd"));
    setWindowTitle(QStringLiteral("CStepsWnd"));
    setMinimumWidth(kMinWidth);

    m_toolBar = new CSideToolBar(this);
    m_table = new CStepsTableWnd(program, this);

    // Every action starts disabled; UpdateActions and SetPlaying decide when they are enabled.
    const auto tool = [this](const char* icon, void (CStepsWnd::*slot)()) {
        QAction* action = new QAction(SceneIcon(QLatin1String(icon)), QString(), this);
        action->setEnabled(false);
        connect(action, &QAction::triggered, this, slot);
        return action;
    };
    m_addAct = tool("AddStep.png", &CStepsWnd::NewStep);
    m_removeAct = tool("DelStep.png", &CStepsWnd::DelSteps);
    m_timeAct = tool("Time.png", &CStepsWnd::TimeSteps);
    m_cutAct = tool("Cut.png", &CStepsWnd::CutSteps);
    m_copyAct = tool("Copy.png", &CStepsWnd::CopySteps);
    m_pasteAct = tool("Paste.png", &CStepsWnd::PasteSteps);
    // The tool bar order puts Time between Add and Remove, unlike the order in which the actions
    // were created.
    for (QAction* action : {m_addAct, m_timeAct, m_removeAct, m_cutAct, m_copyAct, m_pasteAct})
        m_toolBar->addAction(action);

    m_table->setItemDelegateForColumn(kColFade, &m_fadeDelegate);
    m_table->setItemDelegateForColumn(kColHold, &m_holdDelegate);
    // A time edited in the fade or hold column goes to SetTime for the current step.
    connect(&m_fadeDelegate, &CTimeBoxDelegate::timeChanged, this, &CStepsWnd::OnTimeFadeChanged);
    connect(&m_holdDelegate, &CTimeBoxDelegate::timeChanged, this, &CStepsWnd::OnTimeWaitChanged);
    connect(m_table, &QTableWidget::itemSelectionChanged, this, &CStepsWnd::OnSelChanged);
    connect(m_table, &QTableWidget::cellChanged, this, &CStepsWnd::OnCelChanged);
    // A running total past 99 minutes takes a digit more.
    FollowCellTexts(m_table);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_table);
    layout->addWidget(m_toolBar);
    // Runs last, once the actions and the table exist, because it sets their texts and widths.
    Retranslate();
}

// The table is a child and goes first, so the delegates outlive their view.
CStepsWnd::~CStepsWnd()
{
    delete m_table;
}

void CStepsWnd::Retranslate()
{
    const struct { QAction* action; QString text; } tools[] = {
        {m_addAct, GetText(kTextAdd) + QStringLiteral(" (CTRL + 'M')")},
        {m_removeAct, GetText(kTextRemove) + QStringLiteral(" ('Delete')")},
        {m_timeAct, GetText(kTextTime)},
        {m_cutAct, GetText(kTextCut) + QStringLiteral(" (CTRL + 'X')")},
        {m_copyAct, GetText(kTextCopy) + QStringLiteral(" (CTRL + 'C')")},
        {m_pasteAct, GetText(kTextPaste) + QStringLiteral(" (CTRL + 'V')")},
    };
    for (const auto& t : tools) {
        t.action->setText(t.text);
        t.action->setToolTip(t.text);
    }
    m_table->setHorizontalHeaderLabels({GetText(kTextFadeTime), GetText(kTextHoldTime), GetText(kTextTotal)});
    // A language's longer header widens its column, the last one shows the
    // longest total whole, and the window keeps them all in view.
    const QStringList total{CScene(QString(), kSceneKind).GetDurationText()};
    // Every column but the last widens to fit its header and never shrinks. The last column is
    // measured against the longest total text instead.
    for (int column = 0; column + 1 < m_table->columnCount(); ++column)
        m_table->setColumnWidth(column, std::max(m_table->columnWidth(column), ColumnNeed(*m_table, column, {})));
    const auto need = [&](int column) {
        return column + 1 < m_table->columnCount() ? m_table->columnWidth(column) : ColumnNeed(*m_table, column, total);
    };
    // The minimum width covers the table's needed width plus the tool bar, and never drops below
    // 620 px.
    setMinimumWidth(std::max(kMinWidth, TableWidth(*m_table, need) + m_toolBar->sizeHint().width()));
}

void CStepsWnd::Refresh()
{
    Refill();
}

void CStepsWnd::Lock(bool locked)
{
    if (locked)
        SetPlaying();
    else
        SetStopped();
}

void CStepsWnd::SetModified()
{
    if (CProjectHost* host = m_project.GetHost())
        host->SetModified();
}

void CStepsWnd::RefreshProgramLevels()
{
    // The presets and channel panels show which channels the program activates.
    if (CProjectHost* host = m_project.GetHost())
        host->RefreshEffectsAndPresets();
}

void CStepsWnd::keyPressEvent(QKeyEvent* event)
{
    // The key goes on to the parent; shortcuts are handled through HandleKey.
    event->ignore();
}

// ------------------------------------------------------------ rows

void CStepsWnd::SetStepRows(int first)
{
    const CScene* item = m_project.m_currentItem;
    if (!item || first < 0)
        return;
    // The flag is saved and restored rather than cleared, so callers that have already set it keep
    // it set afterwards.
    const bool filling = m_filling;
    m_filling = true;
    // Rows past the end of either the scene or the table are left alone.
    const int count = qMin(int(item->m_steps.size()), m_table->rowCount());
    qint64 total = item->GetStepStartTime(first);
    const auto cell = [this](int row, int column, const QString& text, bool editable) {
        if (QTableWidgetItem* existing = m_table->item(row, column)) {
            existing->setText(text);
            return;
        }
        // Only new cells are created; existing ones get new text. Total cells are created
        // read-only.
        auto* created = new QTableWidgetItem(text);
        if (!editable)
            created->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
        m_table->setItem(row, column, created);
    };
    for (int row = first; row < count; ++row) {
        const CStep* step = item->m_steps[row];
        // The first fade leads into the pass and is no part of it.
        total = row == 0 ? step->m_hold : total + step->m_fade + step->m_hold;
        cell(row, kColFade, CellTimeText(step->m_fade), true);
        cell(row, kColHold, CellTimeText(step->m_hold), true);
        // A total that does not fit an int is shown as INT_MAX.
        cell(row, kColTotal, CellTimeText(int(qMin<qint64>(total, INT_MAX))), false);
    }
    m_filling = filling;
}

void CStepsWnd::Fill(int row)
{
    m_filling = true;
    {
        // Signals are blocked while the rows are rebuilt, so no selection or cell handler runs on
        // a half-filled table.
        const QSignalBlocker blocker(m_table);
        m_table->clearContents();
        const CScene* item = m_project.m_currentItem;
        m_table->setRowCount(item ? item->m_steps.size() : 0);
        SetStepRows(0);
    }
    m_filling = false;
    // With no current item the table is left empty and only the tool states are refreshed.
    if (!m_project.m_currentItem) {
        UpdateActions();
        return;
    }
    SelectRow(row);
}

// Selects one row and runs the selection handling once, also when the
// selection looks the same as before (the rows behind it changed).
void CStepsWnd::SelectRow(int row)
{
    {
        const QSignalBlocker blocker(m_table);
        m_table->clearSelection();
        if (row >= 0 && row < m_table->rowCount())
            m_table->setCurrentCell(row, kColFade);
    }
    m_table->viewport()->update();
    OnSelChanged();
}

// The current row only while it is highlighted: a click on the empty area
// below the rows clears the highlight but leaves the view's current row.
int CStepsWnd::HighlightedRow() const
{
    const int row = m_table->currentRow();
    return row >= 0 && m_table->selectionModel()->isRowSelected(row, QModelIndex()) ? row : -1;
}

void CStepsWnd::UpdateDuration()
{
    // A duration handler that has been set replaces the scene's own UpdateDuration.
    if (m_updateDuration)
        m_updateDuration();
    else if (CScene* item = m_project.m_currentItem)
        item->UpdateDuration();
    UpdateActions();
}

// ------------------------------------------------------------ selection and state

void CStepsWnd::OnSelChanged()
{
    // The selection is not taken over while the show is running.
    if (m_project.m_running)
        return;
    if (CScene* item = m_project.m_currentItem) {
        item->ClearStepSelection();
        const int rows = qMin(m_table->rowCount(), int(item->m_steps.size()));
        // With whole rows selected, every row has a cell in each column; counting only the fade
        // cells selects each step once. Rows beyond the scene's steps are ignored.
        for (const QTableWidgetItem* cell : m_table->selectedItems())
            if (cell->column() == kColFade && cell->row() < rows)
                item->SelectStep(cell->row());
    }
    // Rendering and the tool states follow the new selection even when the table holds no item.
    m_project.RenderCurrentStep(true);
    UpdateActions();
}

void CStepsWnd::UpdateActions()
{
    const CScene* item = m_project.m_currentItem;
    // Remove, time, cut and copy need a current step; paste needs an item and a non-empty step
    // clipboard.
    const bool step = item && item->m_currentStep;
    m_addAct->setEnabled(item != nullptr);
    for (QAction* action : {m_removeAct, m_timeAct, m_cutAct, m_copyAct})
        action->setEnabled(step);
    m_pasteAct->setEnabled(item && !m_project.m_stepClipboard.isEmpty());
}

void CStepsWnd::SelectCurrentStep()
{
    // A recording adds steps as it goes; the user's selection stays put.
    if (m_project.m_recordingScene)
        return;
    const CScene* item = m_project.m_currentItem;
    const int row = item ? item->m_steps.indexOf(item->m_currentStep) : -1;
    // selectRow reaches OnSelChanged through the selection signal. With no matching row,
    // OnSelChanged is called directly.
    if (row >= 0 && row < m_table->rowCount())
        m_table->selectRow(row);
    else
        OnSelChanged();
}

void CStepsWnd::SetPlaying()
{
    m_table->setEnabled(false);
    for (QAction* action : {m_addAct, m_removeAct, m_timeAct, m_cutAct, m_copyAct, m_pasteAct})
        action->setEnabled(false);
}

void CStepsWnd::SetStopped()
{
    m_table->setEnabled(true);
    // Stopping re-enables the table and restarts the selection at the first step.
    SelectRow(0);
}

// ------------------------------------------------------------ cell edits

void CStepsWnd::OnCelChanged(int row, int column)
{
    Q_UNUSED(column)
    if (m_filling)
        return;
    // Rewriting the rows from the edited one changes cells, and the flag keeps those changes from
    // coming back here.
    m_filling = true;
    SetStepRows(row);
    m_filling = false;
}

void CStepsWnd::SetTime(QTime time, bool fade)
{
    CScene* item = m_project.m_currentItem;
    CStep* step = item ? item->m_currentStep : nullptr;
    if (!step)
        return;
    int& edited = fade ? step->m_fade : step->m_hold;
    edited = TimeToMs(time);
    // A step may not last 0 ms: setting both times to 0 gives fade 0 and hold 40. Otherwise only
    // the edited time is capped.
    if (step->m_fade + step->m_hold == 0) {
        step->m_fade = 0;
        step->m_hold = kShortestStep;
    } else if (edited > kMaxCellTime) {
        edited = kMaxCellTime;
    }
    UpdateDuration();
    SetModified();
}

void CStepsWnd::OnTimeFadeChanged(QTime time)
{
    SetTime(time, true);
}

void CStepsWnd::OnTimeWaitChanged(QTime time)
{
    SetTime(time, false);
}

// ------------------------------------------------------------ tool actions

void CStepsWnd::NewStep()
{
    CScene* item = m_project.m_currentItem;
    if (!item)
        return;
    m_filling = true;
    const int highlighted = HighlightedRow();
    // The copy goes right after the highlighted row; with none highlighted, row -1 + 1 puts it at
    // the top.
    const int row = highlighted + 1;
    bool shown = false;   // the table began to change
    try {
        MemoryGrowth::Begin();
        CStepsEdit edit(*item);
        edit.InsertCopy(row, item->m_currentStep);
        // From here the table may differ from the scene, so a failure has to refill it.
        shown = true;
        {
            const QSignalBlocker blocker(m_table);
            m_table->insertRow(row);
        }
        SetStepRows(row);
        SelectRow(row);
        UpdateDuration();
        // A program's first step changes which channels it activates, so the other panels are
        // refreshed.
        if (m_program && item->m_steps.size() == 1)
            RefreshProgramLevels();
        edit.Keep();
    } catch (const std::bad_alloc&) {
        m_filling = false;
        Refused(kTextAdd, shown, highlighted);
        return;
    }
    m_filling = false;
    SetModified();
}

void CStepsWnd::DelSteps()
{
    RemoveSelectedSteps(true);
    SetModified();
}

void CStepsWnd::RemoveSelectedSteps(bool deleteSteps)
{
    CScene* item = m_project.m_currentItem;
    if (!item)
        return;
    m_filling = true;
    QList<int> removed;
    // removed receives the row indices taken out; with deleteSteps false the steps are only taken
    // out of the scene.
    item->DeleteSelectedSteps(removed, deleteSteps);
    {
        const QSignalBlocker blocker(m_table);
        RemoveTableRows(*m_table, removed);
    }
    SetStepRows(0);
    const int first = removed.isEmpty() ? 0 : *std::min_element(removed.begin(), removed.end());
    // The row before the first removed one gets the selection. Removing rows {3, 5} selects row 2;
    // removing row 0 or 1 selects row 0.
    SelectRow(first - 1 < 1 ? 0 : first - 1);
    // An emptied program has its activation cleared as well.
    if (m_program && item->m_steps.isEmpty()) {
        item->ClearActivation();
        RefreshProgramLevels();
    }
    UpdateDuration();
    m_filling = false;
    SetModified();
}

void CStepsWnd::CopySteps()
{
    CScene* item = m_project.m_currentItem;
    m_filling = true;
    try {
        MemoryGrowth::Begin();
        // The copies first: a copy that finds no room leaves the clipboard as it was.
        std::vector<std::unique_ptr<CStep>> copies;
        if (item)
            for (const CStep* step : qAsConst(item->m_selectedSteps))
                copies.push_back(std::make_unique<CStep>(item, *step));
        QList<CStep*> clipboard;
        clipboard.reserve(int(copies.size()));
        for (const auto& copy : copies)
            clipboard.append(copy.get());
        // The old clipboard is cleared only once every copy exists.
        m_project.ClearStepClipboard();
        m_project.m_stepClipboard = clipboard;
        // The clipboard now holds the steps, so the unique pointers give them up without deleting
        // them.
        for (auto& copy : copies)
            copy.release();
    } catch (const std::bad_alloc&) {
        m_filling = false;
        Refused(kTextCopy, false, -1);
        return;
    }
    UpdateActions();
    m_filling = false;
}

void CStepsWnd::CutSteps()
{
    m_project.ClearStepClipboard();
    CScene* item = m_project.m_currentItem;
    if (!item)
        return;
    // The clipboard takes the selected steps themselves, and RemoveSelectedSteps(false) takes them
    // out of the scene without deleting them.
    m_project.m_stepClipboard = item->m_selectedSteps;
    RemoveSelectedSteps(false);
    SetModified();
}

void CStepsWnd::PasteSteps()
{
    CScene* item = m_project.m_currentItem;
    if (!item || m_project.m_stepClipboard.isEmpty())
        return;
    m_filling = true;
    const int highlighted = HighlightedRow();
    // With no highlighted row, the paste goes after the last row; in an empty table that is row 0.
    const int before = highlighted >= 0 ? highlighted : m_table->rowCount() - 1;
    bool shown = false;   // the table began to change
    try {
        MemoryGrowth::Begin();
        CStepsEdit edit(*item);
        edit.InsertCopies(before + 1, m_project.m_stepClipboard);
        shown = true;
        // Selects the last pasted step. With row 2 highlighted and 3 steps on the clipboard, the
        // copies go to rows 3 to 5 and row 5 is selected.
        Fill(before + m_project.m_stepClipboard.size());
        UpdateDuration();
        if (item->IsProgram())
            RefreshProgramLevels();
        // The clipboard is left as it was, so the same steps can be pasted again.
        edit.Keep();
    } catch (const std::bad_alloc&) {
        m_filling = false;
        Refused(kTextPaste, shown, highlighted);
        return;
    }
    m_filling = false;
    SetModified();
}

void CStepsWnd::Refused(int title, bool shown, int row)
{
    // The item is as it was; a table that began to show the change shows it
    // again, as far as memory allows.
    if (shown) {
        try {
            // A second shortage while redrawing is swallowed; the message below is still shown.
            Fill(row);
            UpdateDuration();
            if (m_program)
                RefreshProgramLevels();
        } catch (const std::bad_alloc&) {
        }
    }
    if (CProjectHost* host = m_project.GetHost())
        host->TellNoMemory(GetText(title));
}

void CStepsWnd::TimeSteps()
{
    CScene* item = m_project.m_currentItem;
    if (!item || !item->m_currentStep)
        return;
    // The dialog opens on the current step's times, and what it returns is applied to every
    // selected step.
    CTimeStepDlg dialog(item->m_currentStep, this);
    if (EditShell().Exec(&dialog) != QDialog::Accepted)
        return;
    const int fade = TimeToMs(dialog.FadeTime());
    int hold = TimeToMs(dialog.HoldTime());
    // Both times at 0 become a 40 ms hold, as in SetTime.
    if (fade == 0 && hold == 0)
        hold = kShortestStep;
    m_filling = true;
    for (CStep* step : qAsConst(item->m_selectedSteps)) {
        step->m_fade = fade;
        step->m_hold = hold;
    }
    SetStepRows(0);
    UpdateDuration();
    m_filling = false;
    SetModified();
}

// ------------------------------------------------------------ keys

bool CStepsWnd::HandleKey(int key, bool ctrl)
{
    // No key is handled while running; true means the key was used.
    if (m_project.m_running)
        return false;
    // Delete works without Ctrl; the other keys need it.
    if (key == Qt::Key_Delete) {
        RemoveSelectedSteps(true);
        SetModified();
        return true;
    }
    if (!ctrl)
        return false;
    switch (key) {
    case Qt::Key_A: m_table->selectAll(); return true;
    case Qt::Key_C: CopySteps(); return true;
    case Qt::Key_M: NewStep(); return true;
    case Qt::Key_V: PasteSteps(); return true;
    case Qt::Key_X: CutSteps(); return true;
    default: return false;
    }
}

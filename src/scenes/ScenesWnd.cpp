/*
 * Builds the scenes window on CItemsWnd with seven columns, the standard item tools plus Record
 * and Merge, a combo delegate for the jump column and key editing on double click. Row removal
 * goes through the project first and refills the whole table when other scenes' jumps changed with
 * it. Recording runs the record dialog modally while both the host and this window point at it,
 * then shows the scene that its OK inserted. Merging builds the new scene aside and adds it only
 * when it completed. MergeSceneList, also here, combines the steps of several scenes into a new
 * scene.
 */
#include "ScenesWnd.h"

#include "EditShell.h"
#include "MemoryGrowth.h"
#include "MergeScenesDlg.h"
#include "Project.h"
#include "RecordDmxDlg.h"
#include "Scene.h"
#include "ScenesTableWnd.h"
#include "Step.h"

#include <QApplication>
#include <QToolBar>

#include <iterator>
#include <memory>
#include <new>

namespace {

constexpr int kTextRecord = 133;
constexpr int kTextMergeScenes = 371;

constexpr CItemsWnd::Column kColumns[] = {
    {CItemsWnd::Cell::Name, 97},     {CItemsWnd::Cell::Fade, 117}, {CItemsWnd::Cell::Loops, 97},
    {CItemsWnd::Cell::Jump, 97},     {CItemsWnd::Cell::Duration, 77}, {CItemsWnd::Cell::Key, 60},
    {CItemsWnd::Cell::Live, 20},
};
// Keeps the column table and kColumnCount the same length at compile time.
static_assert(std::size(kColumns) == CScenesWnd::kColumnCount, "one entry per column");

} // namespace

CScenesWnd::CScenesWnd(QWidget* parent, CProject* project)
    : CItemsWnd(parent, project, false, kColumns, kColumnCount), m_jumpDelegate(m_project)
{
    setObjectName(QStringLiteral("CScenesWnd"));
    setWindowTitle(QStringLiteral("CScenesWnd"));
    resize(391, 273);
    setBaseSize(400, 300);
    m_table = new CScenesTableWnd(this);

    AddItemTools(&CScenesWnd::NewScene, &CScenesWnd::DelScene, &CScenesWnd::PlayScene, &CScenesWnd::CutScene,
                 &CScenesWnd::CopyScene, &CScenesWnd::PasteScene);
    m_recordAct = AddTool("Record.png", kTextRecord, &CScenesWnd::RecScene);
    m_mergeAct = AddTool("MergeScenes.png", kTextMergeScenes, &CScenesWnd::MergeScenes);
    // Record goes just before the remove tool, while Merge goes at the end of the bar.
    m_toolBar->insertAction(m_removeAct, m_recordAct);
    m_toolBar->addAction(m_mergeAct);

    // The delegate is a member, not owned by the table, which is why the destructor deletes the
    // table first.
    m_table->setItemDelegateForColumn(kColJump, &m_jumpDelegate);
    connect(&m_jumpDelegate, &CComboBoxDelegate::comboChanged, this, &CScenesWnd::OnComboJumpChanged);
    connect(m_table, &QTableWidget::cellDoubleClicked, this, &CScenesWnd::OnCelDoubleClicked);

    PlaceTable(m_table);
    Retranslate();
}

// The table is a child and goes first, so the delegates outlive their views.
CScenesWnd::~CScenesWnd()
{
    delete m_table;
}

// ------------------------------------------------------------ rows

bool CScenesWnd::RemoveSceneRow(int row, bool deleteScene)
{
    bool jumpsChanged = false;
    // A refused removal leaves the table untouched.
    if (!m_project.RemoveScene(row, &jumpsChanged, deleteScene))
        return false;
    if (!jumpsChanged) {
        // No other scene's jump cell changed, so removing this one row is enough.
        RemoveItemRow(row, deleteScene);
        return true;
    }
    // The jump cells of other scenes changed with it: every row anew.
    SetModified();
    // Fill is given the row above the removed one, or 0 when the first row went.
    Fill(row > 0 ? row - 1 : 0);
    return true;
}

// ------------------------------------------------------------ selection and state

void CScenesWnd::UpdateActions()
{
    CItemsWnd::UpdateActions();
    // While the project runs, Record and Merge keep whatever state they had.
    if (m_project.m_running)
        return;
    // Recording needs a host, an input port and editing not blocked.
    m_recordAct->setEnabled(RecordHost() && RecordHost()->IsDmxInputAvailable() && !m_project.m_editingBlocked);
    m_mergeAct->setEnabled(m_project.m_currentItem != nullptr);
}

void CScenesWnd::OnPlayStopped()
{
    // m_recordDlg is set only during RecScene's Exec, so playback ending at any other time is not
    // forwarded.
    if (m_recordDlg)
        m_recordDlg->EndPreview();
}

// ------------------------------------------------------------ tool actions

void CScenesWnd::RecScene()
{
    CRecordHost* host = RecordHost();
    if (!host || m_project.m_editingBlocked || host->IsDmxRecording())
        return;
    // The dialog lives on this stack frame, so both pointers to it are cleared right after Exec,
    // before it is destroyed.
    CRecordDmxDlg dialog(nullptr, &m_project, nullptr, host);
    m_recordDlg = &dialog;
    host->SetRecordDlg(&dialog);
    const int result = EditShell().Exec(&dialog);
    host->SetRecordDlg(nullptr);
    m_recordDlg = nullptr;
    CScene* recorded = dialog.Inserted();
    // The scene is looked up in the list so that the row is inserted at the index where the dialog
    // put it; a missing scene or a Cancel adds no row.
    const int row = m_project.m_scenes.indexOf(recorded);
    if (result == QDialog::Accepted && recorded && row >= 0) {
        recorded->UpdateDuration();
        InsertSceneRow(row, recorded);
    }
}

void CScenesWnd::MergeScenes()
{
    CMergeScenesDlg dialog(this, &m_project);
    if (EditShell().Exec(&dialog) != QDialog::Accepted)
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Lets the wait cursor show before the merge starts.
    QApplication::processEvents();
    bool refused = false;
    try {
        MemoryGrowth::Begin();
        // Made aside whole, then put in: a merge short of memory adds nothing.
        std::unique_ptr<CScene> merged = MergeSceneList(dialog.Chosen(), NewItemName(m_table->rowCount()));
        if (merged)
            AddNewItem(std::move(merged));
    } catch (const std::bad_alloc&) {
        refused = true;
    }
    QApplication::restoreOverrideCursor();
    if (refused)
        Refused(kTextMergeScenes);
}

// Scenes without steps are skipped. The first non-empty scene's steps are copied into a new scene,
// and each later non-empty scene is merged into it. An empty list, or one of empty scenes only,
// returns null. For example, scenes of 0, 3 and 2 steps start from copies of the 3 and then merge
// the 2.
std::unique_ptr<CScene> MergeSceneList(const QList<CScene*>& scenes, const QString& name)
{
    std::unique_ptr<CScene> merged;
    for (const CScene* scene : scenes) {
        if (scene->m_steps.isEmpty())
            continue;
        if (!merged) {
            merged = std::make_unique<CScene>(name, kSceneKind);
            for (const CStep* step : scene->m_steps) {
                // The unique_ptr still owns the step while append runs, so a throw there frees it;
                // it is released only once the list holds it.
                auto copy = std::make_unique<CStep>(merged.get(), *step);
                merged->m_steps.append(copy.get());
                copy.release();
            }
        } else {
            merged->MergeScenes(scene);
        }
    }
    if (merged)
        merged->UpdateDuration();
    return merged;
}

// ------------------------------------------------------------ cell edits

void CScenesWnd::OnComboJumpChanged(int index)
{
    CScene* scene = m_project.m_currentItem;
    if (!scene)
        return;
    // The old target is cleared first, so any index ends with exactly one of auto jump or target
    // set.
    scene->m_jumpTarget = nullptr;
    scene->m_jumpIndex = -1;
    // Indices 0 and 1 are auto-jump values, with a negative index read as 0. From 2 on they count
    // the other scenes in order, skipping this one: editing B in A, B, C, index 3 picks C with
    // m_jumpIndex 2. An index past the last other scene leaves no target.
    if (index < 2) {
        scene->m_autoJump = quint8(qMax(0, index));
    } else {
        scene->m_autoJump = 0;
        int k = index - 2;
        for (int i = 0; i < m_project.m_scenes.size(); ++i) {
            CScene* other = m_project.m_scenes[i];
            if (other == scene)
                continue;
            if (k-- == 0) {
                scene->m_jumpTarget = other;
                scene->m_jumpIndex = i;
                break;
            }
        }
    }
    SetModified();
}

void CScenesWnd::OnCelDoubleClicked(int row, int column)
{
    // Only the Key column is edited here, and duplicates are cleared only when EditKey reports a
    // change.
    if (column == kColKey && EditKey(row, column))
        m_table->UpdateDuplicateTriggers(m_project.m_currentItem);
}

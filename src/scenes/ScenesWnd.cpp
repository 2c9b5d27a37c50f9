#include "ScenesWnd.h"

#include "EditShell.h"
#include "Project.h"
#include "Scene.h"
#include "SceneKeyDlg.h"
#include "ScenesTableWnd.h"
#include "MergeScenesDlg.h"
#include "RecordDmxDlg.h"
#include "Step.h"
#include "StepsWnd.h"
#include "TextList.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QToolBar>

namespace {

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
constexpr int kTextRecord = 133;
constexpr int kTextKey = 301;
constexpr int kTextMergeScenes = 371;

constexpr int kDefaultWidths[CScenesWnd::kColumnCount] = {97, 117, 97, 97, 77, 60, 20};
} // namespace

CScenesWnd::CScenesWnd(QWidget* parent, CProject* project)
    : CItemsWnd(parent, project, false, kColumnCount, kColDuration, kColLive, kDefaultWidths),
      m_jumpDelegate(m_project)
{
    setObjectName(QStringLiteral("CScenesWnd"));
    setWindowTitle(QStringLiteral("CScenesWnd"));
    resize(391, 273);
    setBaseSize(400, 300);
    m_table = new CScenesTableWnd(this);

    m_addAct = AddTool("AddScene.png", &CScenesWnd::NewScene);
    m_removeAct = AddTool("DelScene.png", &CScenesWnd::DelScene);
    m_playAct = AddTool("Play.png", &CScenesWnd::PlayScene);
    m_recordAct = AddTool("Record.png", &CScenesWnd::RecScene);
    m_cutAct = AddTool("Cut.png", &CScenesWnd::CutScene);
    m_copyAct = AddTool("Copy.png", &CScenesWnd::CopyScene);
    m_pasteAct = AddTool("Paste.png", &CScenesWnd::PasteScene);
    m_mergeAct = AddTool("MergeScenes.png", &CScenesWnd::MergeScenes);
    for (QAction* action : {m_addAct, m_playAct, m_recordAct, m_removeAct, m_cutAct, m_copyAct, m_pasteAct,
                            m_mergeAct})
        m_toolBar->addAction(action);
    for (QAction* action : {m_removeAct, m_playAct, m_recordAct, m_cutAct, m_copyAct, m_pasteAct, m_mergeAct})
        action->setEnabled(false);

    m_table->setItemDelegateForColumn(kColFade, &m_fadeDelegate);
    m_table->setItemDelegateForColumn(kColLoops, &m_loopDelegate);
    m_table->setItemDelegateForColumn(kColJump, &m_jumpDelegate);
    connect(&m_fadeDelegate, &CTimeBoxDelegate::timeChanged, this, &CScenesWnd::OnTimeFadeChanged);
    connect(&m_loopDelegate, &CComboBoxDelegate::comboChanged, this, &CScenesWnd::OnComboLoopChanged);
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

QString CScenesWnd::FadeLabel() const
{
    return GetLanguage() == 0 ? QStringLiteral("Cross fade time") : GetText(kTextFadeTime);
}

void CScenesWnd::Retranslate()
{
    const QStringList labels = {GetText(kTextName), FadeLabel(),        GetText(kTextLoops), GetText(kTextJump),
                                GetText(kTextDuration), GetText(kTextKey), QStringLiteral("Live")};
    SetColumnLabels(labels);
    const struct { QAction* action; int text; } tools[] = {
        {m_addAct, kTextAdd},   {m_removeAct, kTextRemove}, {m_playAct, kTextPlay},   {m_recordAct, kTextRecord},
        {m_cutAct, kTextCut},   {m_copyAct, kTextCopy},     {m_pasteAct, kTextPaste}, {m_mergeAct, kTextMergeScenes},
    };
    for (const auto& t : tools) {
        t.action->setText(GetText(t.text));
        t.action->setToolTip(GetText(t.text));
    }
    Fill(m_table->currentRow());
}

void CScenesWnd::Refresh()
{
    Fill(m_table->currentRow());
}

// ------------------------------------------------------------ rows

void CScenesWnd::SetRow(CScene* scene, int row)
{
    m_table->setItem(row, kColName, new QTableWidgetItem(scene->GetName()));
    m_table->setItem(row, kColFade, new QTableWidgetItem(scene->GetFadeText()));
    m_table->setItem(row, kColLoops, new QTableWidgetItem(scene->GetLoopText()));
    m_table->setItem(row, kColJump, new QTableWidgetItem(scene->GetJumpText()));
    SetReadOnlyItem(row, kColDuration, scene->GetDurationText());
    SetReadOnlyItem(row, kColKey, scene->m_trigger.GetText());
    SetLiveBox(row, scene);
}

void CScenesWnd::InsertSceneRow(int row, CScene* scene)
{
    InsertItemRow(row, scene);
    if (CProjectHost* host = m_project.GetHost())
        host->RefreshEffectsAndPresets();
    SetModified();
}

bool CScenesWnd::RemoveSceneRow(int row, bool deleteScene)
{
    bool jumpsChanged = false;
    if (!m_project.RemoveScene(row, &jumpsChanged, deleteScene))
        return false;
    if (!jumpsChanged) {
        RemoveItemRow(row, deleteScene);
        return true;
    }
    // The jump cells of other scenes changed with it: every row anew.
    SetModified();
    Fill(row > 0 ? row - 1 : 0);
    return true;
}

// ------------------------------------------------------------ selection and state

void CScenesWnd::UpdateActions()
{
    if (m_project.m_running)
        return;
    const CScene* item = m_project.m_currentItem;
    for (QAction* action : {m_removeAct, m_cutAct})
        action->setEnabled(item != nullptr && !m_effectLocked);
    m_copyAct->setEnabled(item != nullptr);
    m_playAct->setEnabled(item && !m_project.m_editingBlocked && item->CanPlay());
    m_recordAct->setEnabled(RecordHost() && RecordHost()->IsDmxInputAvailable() && !m_project.m_editingBlocked);
    m_mergeAct->setEnabled(item != nullptr);
    m_pasteAct->setEnabled(m_project.m_itemClipboard != nullptr);
}

void CScenesWnd::SetPlaying()
{
    m_table->setEnabled(false);
    for (QAction* action : {m_addAct, m_removeAct, m_recordAct, m_cutAct, m_copyAct, m_pasteAct, m_mergeAct})
        action->setEnabled(false);
    m_playAct->setEnabled(true);
    m_playAct->setIcon(SceneIcon(QStringLiteral("Stop.png")));
}

void CScenesWnd::SetStopped()
{
    m_table->setEnabled(true);
    m_addAct->setEnabled(true);
    m_playAct->setIcon(SceneIcon(QStringLiteral("Play.png")));
    UpdateActions();
}

void CScenesWnd::OnPlayStopped()
{
    if (m_recordDlg)
        m_recordDlg->EndPreview();
}

// ------------------------------------------------------------ tool actions

void CScenesWnd::NewScene()
{
    const int row = m_table->rowCount();
    CScene* scene = m_project.NewScene(row, QStringLiteral("%1 %2").arg(GetText(kTextScene)).arg(row + 1));
    InsertSceneRow(row, scene);
}

void CScenesWnd::RecScene()
{
    CRecordHost* host = RecordHost();
    if (!host || m_project.m_editingBlocked || host->IsDmxRecording())
        return;
    CRecordDmxDlg dialog(nullptr, &m_project, nullptr, host);
    m_recordDlg = &dialog;
    host->SetRecordDlg(&dialog);
    const int result = EditShell().Exec(&dialog);
    host->SetRecordDlg(nullptr);
    m_recordDlg = nullptr;
    CScene* recorded = dialog.Inserted();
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
    QApplication::processEvents();
    const int row = m_table->rowCount();
    CScene* merged = MergeSceneList(dialog.Chosen(), QStringLiteral("%1 %2").arg(GetText(kTextScene)).arg(row + 1));
    if (merged) {
        m_project.InsertScene(row, merged);
        InsertSceneRow(row, merged);
    }
    QApplication::restoreOverrideCursor();
}

CScene* MergeSceneList(const QList<CScene*>& scenes, const QString& name)
{
    CScene* merged = nullptr;
    for (const CScene* scene : scenes) {
        if (scene->m_steps.isEmpty())
            continue;
        if (!merged) {
            merged = new CScene(name, kSceneKind);
            for (const CStep* step : scene->m_steps)
                merged->m_steps.append(new CStep(merged, *step));
        } else {
            merged->MergeScenes(scene);
        }
    }
    if (merged)
        merged->UpdateDuration();
    return merged;
}

void CScenesWnd::PasteScene()
{
    const CScene* clip = m_project.m_itemClipboard;
    if (!clip)
        return;
    m_filling = true;
    const int row = m_table->rowCount();
    auto* scene = new CScene(*clip, m_project.MakeSceneCopyName(clip->m_name));
    m_project.InsertScene(row, scene);
    InsertSceneRow(row, scene);
    m_table->clearSelection();
    m_table->setCurrentCell(row, kColName);
    OnSelChanged();
    m_filling = false;
    SetModified();
}

// ------------------------------------------------------------ cell edits

void CScenesWnd::OnComboLoopChanged(int n)
{
    CScene* scene = m_project.m_currentItem;
    if (!scene)
        return;
    scene->m_loopCount = quint16(n);
    if (n == 0 && (scene->m_autoJump || scene->m_jumpTarget)) {
        // An endless scene never reaches its end, so it jumps nowhere.
        scene->m_autoJump = 0;
        scene->m_jumpTarget = nullptr;
        scene->m_jumpIndex = -1;
        const int row = m_table->currentRow();
        if (QTableWidgetItem* cell = m_table->item(row, kColJump)) {
            const bool filling = m_filling;
            m_filling = true;
            cell->setText(QString());
            m_filling = filling;
        }
    }
    UpdateDuration();
    SetModified();
}

void CScenesWnd::OnComboJumpChanged(int index)
{
    CScene* scene = m_project.m_currentItem;
    if (!scene)
        return;
    scene->m_jumpTarget = nullptr;
    scene->m_jumpIndex = -1;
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
    if (column == kColKey && EditKey(row, column))
        m_table->UpdateDuplicateTriggers(m_project.m_currentItem);
}

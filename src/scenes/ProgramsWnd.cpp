#include "ProgramsWnd.h"

#include "AppSettings.h"
#include "EditShell.h"
#include "ProgramsTableWnd.h"
#include "Project.h"
#include "Scene.h"
#include "SceneKeyDlg.h"
#include "ScenePictures.h"
#include "ScenesHeaderView.h"
#include "StepsWnd.h"
#include "TableRows.h"
#include "TextList.h"

#include <QAction>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMenu>
#include <QToolBar>

namespace {

constexpr int kTextName = 0;
constexpr int kTextLoops = 1;
constexpr int kTextFadeTime = 4;
constexpr int kTextDuration = 37;
constexpr int kTextAdd = 38;
constexpr int kTextRemove = 42;
constexpr int kTextPlay = 50;
constexpr int kTextCut = 52;
constexpr int kTextCopy = 53;
constexpr int kTextPaste = 54;
constexpr int kTextProgram = 278;
constexpr int kTextKey = 301;

constexpr int kDefaultWidths[CProgramsWnd::kColumnCount] = {97, 117, 97, 174, 60, 20};
const char* const kLiveIndex = "liveindex";

CProject& TakeProject(CProject* project)
{
    return project ? *project : *g_project;
}

bool* ColumnFlag(int column)
{
    return g_settings ? &g_settings->ProgramColumnsVisible[std::size_t(column)] : nullptr;
}

} // namespace

CProgramsWnd::CProgramsWnd(QWidget* parent, CProject* project)
    : CListPanel(parent), m_project(TakeProject(project))
{
    setObjectName(QStringLiteral("CProgramsWnd"));
    setWindowTitle(QStringLiteral("CProgramsWnd"));
    setMinimumWidth(620);

    m_toolBar = new QToolBar(this);
    m_toolBar->setOrientation(Qt::Vertical);
    m_toolBar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    m_toolBar->setIconSize(QSize(32, 32));
    m_table = new CProgramsTableWnd(this);

    for (int column = 0; column < kColumnCount; ++column) {
        QAction* action = new QAction(this);
        action->setCheckable(true);
        action->setChecked(true);
        connect(action, &QAction::triggered, this, &CProgramsWnd::OnHideShowColumn);
        m_columnActs[std::size_t(column)] = action;
    }
    const auto tool = [this](const char* icon, void (CProgramsWnd::*slot)()) {
        QAction* action = new QAction(SceneIcon(QLatin1String(icon)), QString(), this);
        connect(action, &QAction::triggered, this, slot);
        return action;
    };
    m_addAct = tool("AddScene.png", &CProgramsWnd::NewProgram);
    m_removeAct = tool("DelScene.png", &CProgramsWnd::DelProgram);
    m_playAct = tool("Play.png", &CProgramsWnd::PlayProgram);
    m_cutAct = tool("Cut.png", &CProgramsWnd::CutProgram);
    m_copyAct = tool("Copy.png", &CProgramsWnd::CopyProgram);
    m_pasteAct = tool("Paste.png", &CProgramsWnd::PasteProgram);
    for (QAction* action : {m_addAct, m_playAct, m_removeAct, m_cutAct, m_copyAct, m_pasteAct})
        m_toolBar->addAction(action);
    for (QAction* action : {m_removeAct, m_playAct, m_cutAct, m_copyAct, m_pasteAct})
        action->setEnabled(false);

    m_table->setItemDelegateForColumn(kColFade, &m_fadeDelegate);
    m_table->setItemDelegateForColumn(kColLoops, &m_loopDelegate);
    connect(&m_fadeDelegate, &CTimeBoxDelegate::timeChanged, this, &CProgramsWnd::OnTimeFadeChanged);
    connect(&m_loopDelegate, &CComboBoxDelegate::comboChanged, this, &CProgramsWnd::OnComboLoopChanged);
    connect(static_cast<CScenesHeaderView*>(m_table->horizontalHeader()), &CScenesHeaderView::menuHeader, this,
            &CProgramsWnd::OnMenuTable);
    connect(m_table, &QTableWidget::itemSelectionChanged, this, &CProgramsWnd::OnSelChanged);
    connect(m_table, &QTableWidget::cellChanged, this, &CProgramsWnd::OnCelChanged);
    connect(m_table, &QTableWidget::cellDoubleClicked, this, &CProgramsWnd::OnCelDoubleClicked);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_table);
    layout->addWidget(m_toolBar);

    for (int column = 0; column < kColumnCount; ++column) {
        const bool* shown = ColumnFlag(column);
        if (shown && !*shown) {
            m_table->setColumnHidden(column, true);
            m_columnActs[std::size_t(column)]->setChecked(false);
        }
    }
    for (int column = 0; column < kColumnCount; ++column)
        m_table->setColumnWidth(column, kDefaultWidths[column]);
    Retranslate();
}

// The table is a child and goes first, so the delegates outlive their view.
CProgramsWnd::~CProgramsWnd()
{
    delete m_table;
}

void CProgramsWnd::SetStepsWnd(CStepsWnd* steps)
{
    m_stepsWnd = steps;
    if (steps)
        steps->SetDurationTarget([this] { UpdateDuration(); });
}

void CProgramsWnd::Retranslate()
{
    const QString fade = GetLanguage() == 0 ? QStringLiteral("Cross fade time") : GetText(kTextFadeTime);
    const QStringList labels = {GetText(kTextName),     fade,          GetText(kTextLoops),
                                GetText(kTextDuration), GetText(kTextKey), QStringLiteral("Live")};
    for (int column = 0; column < kColumnCount; ++column)
        m_columnActs[std::size_t(column)]->setText(labels[column]);
    const struct { QAction* action; int text; } tools[] = {
        {m_addAct, kTextAdd}, {m_removeAct, kTextRemove}, {m_playAct, kTextPlay},
        {m_cutAct, kTextCut}, {m_copyAct, kTextCopy},     {m_pasteAct, kTextPaste},
    };
    for (const auto& t : tools) {
        t.action->setText(GetText(t.text));
        t.action->setToolTip(GetText(t.text));
    }
    m_table->setHorizontalHeaderLabels(labels);
    Fill(m_table->currentRow());
}

void CProgramsWnd::Refresh()
{
    Fill(m_table->currentRow());
}

void CProgramsWnd::Lock(bool locked)
{
    if (locked)
        SetPlaying();
    else
        SetStopped();
}

void CProgramsWnd::SetModified()
{
    if (CProjectHost* host = m_project.GetHost())
        host->SetModified();
}

void CProgramsWnd::RefreshProgramLevels()
{
    if (CProjectHost* host = m_project.GetHost())
        host->RefreshEffectsAndPresets();
}

void CProgramsWnd::keyPressEvent(QKeyEvent* event)
{
    event->ignore();
}

// ------------------------------------------------------------ rows

void CProgramsWnd::SetReadOnlyItem(int row, int column, const QString& text)
{
    auto* item = new QTableWidgetItem(text);
    item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    m_table->setItem(row, column, item);
}

void CProgramsWnd::SetRow(CScene* program, int row)
{
    m_table->setItem(row, kColName, new QTableWidgetItem(program->GetName()));
    m_table->setItem(row, kColFade, new QTableWidgetItem(program->GetFadeText()));
    m_table->setItem(row, kColLoops, new QTableWidgetItem(program->GetLoopText()));
    SetReadOnlyItem(row, kColDuration, program->GetDurationText());
    SetReadOnlyItem(row, kColKey, program->m_trigger.GetText());
    auto* live = new QCheckBox;
    live->setProperty(kLiveIndex, row);
    live->setChecked(program->m_live != 0);
    connect(live, &QCheckBox::stateChanged, this, &CProgramsWnd::OnCheckLive);
    m_table->setCellWidget(row, kColLive, live);
}

void CProgramsWnd::RenumberLiveBoxes()
{
    for (int row = 0; row < m_table->rowCount(); ++row)
        if (QWidget* box = m_table->cellWidget(row, kColLive))
            box->setProperty(kLiveIndex, row);
}

void CProgramsWnd::Fill(int row)
{
    m_filling = true;
    m_table->clearContents();
    m_table->setRowCount(m_project.m_programs.size());
    for (int i = 0; i < m_project.m_programs.size(); ++i)
        SetRow(m_project.m_programs[i], i);
    if (row >= 0 && row < m_table->rowCount())
        m_table->selectRow(row);
    OnSelChanged();
    m_filling = false;
}

void CProgramsWnd::InsertProgramRow(int row, CScene* program)
{
    m_filling = true;
    m_table->insertRow(row);
    SetRow(program, row);
    RenumberLiveBoxes();
    if (row >= 0 && row < m_table->rowCount())
        m_table->setCurrentCell(row, kColName);
    OnSelChanged();
    m_filling = false;
    SetModified();
}

bool CProgramsWnd::RemoveProgramRow(int row, bool deleteProgram)
{
    if (!m_project.RemoveProgram(row, deleteProgram))
        return false;
    SetModified();
    m_filling = true;
    m_table->removeRow(row);
    RenumberLiveBoxes();
    const int next = row > 0 ? row - 1 : 0;
    if (next < m_table->rowCount())
        m_table->setCurrentCell(next, kColName);
    OnSelChanged();
    // Live-board places follow list order: a deletion well inside the list
    // shifts the programs after it, so their places start afresh.
    if (deleteProgram && row < m_table->rowCount() - 1)
        m_project.ResetProgramPositions();
    m_filling = false;
    return true;
}

void CProgramsWnd::UpdateDuration()
{
    CScene* program = m_project.m_currentItem;
    const int row = m_table->currentRow();
    if (program && row >= 0 && row < m_table->rowCount()) {
        program->UpdateDuration();
        const bool filling = m_filling;
        m_filling = true;
        SetReadOnlyItem(row, kColDuration, program->GetDurationText());
        m_filling = filling;
    }
    UpdateActions();
}

// ------------------------------------------------------------ selection and state

void CProgramsWnd::OnSelChanged()
{
    const int row = m_table->currentRow();
    m_project.m_currentItem =
        row >= 0 && row < m_project.m_programs.size() ? m_project.m_programs[row] : nullptr;
    if (m_stepsWnd)
        m_stepsWnd->Fill(0);
    else if (CProjectHost* host = m_project.GetHost())
        host->SelectCurrentStep(true);
    RefreshProgramLevels();
    UpdateActions();
}

void CProgramsWnd::SelectCurrentProgram()
{
    const int row = m_project.m_programs.indexOf(m_project.m_currentItem);
    if (row >= 0) {
        const bool filling = m_filling;
        m_filling = true;
        m_table->selectRow(row);
        m_filling = filling;
    }
    OnSelChanged();
}

void CProgramsWnd::UpdateActions()
{
    if (m_project.m_running)
        return;
    const CScene* item = m_project.m_currentItem;
    for (QAction* action : {m_removeAct, m_cutAct, m_copyAct})
        action->setEnabled(item != nullptr);
    m_playAct->setEnabled(item && !m_project.m_editingBlocked && item->CanPlay());
    m_pasteAct->setEnabled(m_project.m_itemClipboard != nullptr);
}

void CProgramsWnd::SetPlaying()
{
    m_table->setEnabled(false);
    for (QAction* action : {m_addAct, m_removeAct, m_cutAct, m_copyAct, m_pasteAct})
        action->setEnabled(false);
    m_playAct->setEnabled(true);
    m_playAct->setIcon(SceneIcon(QStringLiteral("Stop.png")));
}

void CProgramsWnd::SetStopped()
{
    m_table->setEnabled(true);
    m_addAct->setEnabled(true);
    m_playAct->setIcon(SceneIcon(QStringLiteral("Play.png")));
    UpdateActions();
}

// ------------------------------------------------------------ tool actions

void CProgramsWnd::NewProgram()
{
    const int row = m_table->rowCount();
    CScene* program = m_project.NewProgram(row, QStringLiteral("%1 %2").arg(GetText(kTextProgram)).arg(row + 1));
    InsertProgramRow(row, program);
}

void CProgramsWnd::DelProgram()
{
    const int row = m_table->currentRow();
    if (row >= 0)
        RemoveProgramRow(row, true);
}

void CProgramsWnd::PlayProgram()
{
    if (m_project.m_editingBlocked)
        return;
    if (m_project.m_running)
        m_project.RequestStop(nullptr, false);
    else
        m_project.Play(true, false);
}

void CProgramsWnd::CutProgram()
{
    delete m_project.m_itemClipboard;
    m_project.m_itemClipboard = m_project.m_currentItem;
    if (m_project.m_itemClipboard) {
        RemoveProgramRow(m_table->currentRow(), false);
        SetModified();
    }
    UpdateActions();
}

void CProgramsWnd::CopyProgram()
{
    delete m_project.m_itemClipboard;
    m_project.m_itemClipboard = nullptr;
    m_filling = true;
    if (const CScene* program = m_project.m_currentItem)
        m_project.m_itemClipboard = new CScene(*program, program->m_name);
    UpdateActions();
    m_filling = false;
}

void CProgramsWnd::PasteProgram()
{
    const CScene* clip = m_project.m_itemClipboard;
    if (!clip)
        return;
    m_filling = true;
    const int row = m_table->rowCount();
    auto* program = new CScene(*clip, m_project.MakeProgramCopyName(clip->m_name));
    m_project.InsertProgram(row, program);
    InsertProgramRow(row, program);
    m_filling = false;
    SetModified();
}

// ------------------------------------------------------------ cell edits

void CProgramsWnd::OnCelChanged(int row, int column)
{
    if (m_filling || !m_project.m_currentItem)
        return;
    QTableWidgetItem* item = m_table->item(row, column);
    if (!item)
        return;
    if (column == kColName)
        m_project.m_currentItem->m_name = item->text();
    SetModified();
}

void CProgramsWnd::OnTimeFadeChanged(QTime time)
{
    if (CScene* program = m_project.m_currentItem) {
        program->m_sceneFade = TimeToMs(time);
        SetModified();
    }
}

void CProgramsWnd::OnComboLoopChanged(int n)
{
    CScene* program = m_project.m_currentItem;
    if (!program)
        return;
    program->m_loopCount = quint16(n);
    UpdateDuration();
    SetModified();
}

void CProgramsWnd::OnCelDoubleClicked(int row, int column)
{
    CScene* program = m_project.m_currentItem;
    if (column != kColKey || m_filling || !program || !m_table->item(row, column))
        return;
    CEditShell& shell = EditShell();
    if (shell.m_keyDlg)
        return;
    m_filling = true;
    CSceneKeyDlg dialog(program, m_project, this);
    shell.m_keyDlg = &dialog;
    const int result = shell.Exec(&dialog);
    shell.m_keyDlg = nullptr;
    if (result == QDialog::Accepted) {
        m_table->item(row, column)->setText(program->m_trigger.GetText());
        SetModified();
    }
    m_filling = false;
}

void CProgramsWnd::OnCheckLive(int state)
{
    bool ok = false;
    const int i = sender() ? sender()->property(kLiveIndex).toInt(&ok) : -1;
    if (!ok || i < 0 || i >= m_project.m_programs.size())
        return;
    m_project.m_programs[i]->m_live = state == Qt::Checked ? 1 : 0;
    SetModified();
}

// ------------------------------------------------------------ columns

void CProgramsWnd::OnMenuTable(int section, const QPoint& position)
{
    Q_UNUSED(section)
    auto* menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    for (QAction* action : m_columnActs)
        menu->addAction(action);
    menu->popup(position);
}

void CProgramsWnd::OnHideShowColumn()
{
    const auto it = std::find(m_columnActs.begin(), m_columnActs.end(), sender());
    if (it == m_columnActs.end())
        return;
    const int column = int(it - m_columnActs.begin());
    const bool shown = ToggleColumn(*m_table, column);
    (*it)->setChecked(shown);
    if (bool* flag = ColumnFlag(column))
        *flag = shown;
    for (int c = 0; c < kColumnCount; ++c)
        m_table->setColumnWidth(c, kDefaultWidths[c]);
}

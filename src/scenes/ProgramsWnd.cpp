#include "ProgramsWnd.h"

#include "EditShell.h"
#include "ProgramsTableWnd.h"
#include "Project.h"
#include "Scene.h"
#include "SceneKeyDlg.h"
#include "StepsWnd.h"
#include "TextList.h"

#include <QAction>
#include <QKeyEvent>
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
} // namespace

CProgramsWnd::CProgramsWnd(QWidget* parent, CProject* project)
    : CItemsWnd(parent, project, true, kColumnCount, kColDuration, kColLive, kDefaultWidths)
{
    setObjectName(QStringLiteral("CProgramsWnd"));
    setWindowTitle(QStringLiteral("CProgramsWnd"));
    m_table = new CProgramsTableWnd(this);

    m_addAct = AddTool("AddScene.png", &CProgramsWnd::NewProgram);
    m_removeAct = AddTool("DelScene.png", &CProgramsWnd::DelProgram);
    m_playAct = AddTool("Play.png", &CProgramsWnd::PlayProgram);
    m_cutAct = AddTool("Cut.png", &CProgramsWnd::CutProgram);
    m_copyAct = AddTool("Copy.png", &CProgramsWnd::CopyProgram);
    m_pasteAct = AddTool("Paste.png", &CProgramsWnd::PasteProgram);
    for (QAction* action : {m_addAct, m_playAct, m_removeAct, m_cutAct, m_copyAct, m_pasteAct})
        m_toolBar->addAction(action);
    for (QAction* action : {m_removeAct, m_playAct, m_cutAct, m_copyAct, m_pasteAct})
        action->setEnabled(false);

    m_table->setItemDelegateForColumn(kColFade, &m_fadeDelegate);
    m_table->setItemDelegateForColumn(kColLoops, &m_loopDelegate);
    connect(&m_fadeDelegate, &CTimeBoxDelegate::timeChanged, this, &CProgramsWnd::OnTimeFadeChanged);
    connect(&m_loopDelegate, &CComboBoxDelegate::comboChanged, this, &CProgramsWnd::OnComboLoopChanged);
    connect(m_table, &QTableWidget::cellDoubleClicked, this, &CProgramsWnd::OnCelDoubleClicked);
    PlaceTable(m_table);
    Retranslate();
}

// The table is a child and goes first, so the delegates outlive their view.
CProgramsWnd::~CProgramsWnd()
{
    delete m_table;
}

void CProgramsWnd::Retranslate()
{
    const QString fade = GetLanguage() == 0 ? QStringLiteral("Cross fade time") : GetText(kTextFadeTime);
    const QStringList labels = {GetText(kTextName),     fade,          GetText(kTextLoops),
                                GetText(kTextDuration), GetText(kTextKey), QStringLiteral("Live")};
    SetColumnLabels(labels);
    const struct { QAction* action; int text; } tools[] = {
        {m_addAct, kTextAdd}, {m_removeAct, kTextRemove}, {m_playAct, kTextPlay},
        {m_cutAct, kTextCut}, {m_copyAct, kTextCopy},     {m_pasteAct, kTextPaste},
    };
    for (const auto& t : tools) {
        t.action->setText(GetText(t.text));
        t.action->setToolTip(GetText(t.text));
    }
    Fill(m_table->currentRow());
}

void CProgramsWnd::Refresh()
{
    Fill(m_table->currentRow());
}

// ------------------------------------------------------------ rows

void CProgramsWnd::SetRow(CScene* program, int row)
{
    m_table->setItem(row, kColName, new QTableWidgetItem(program->GetName()));
    m_table->setItem(row, kColFade, new QTableWidgetItem(program->GetFadeText()));
    m_table->setItem(row, kColLoops, new QTableWidgetItem(program->GetLoopText()));
    SetReadOnlyItem(row, kColDuration, program->GetDurationText());
    SetReadOnlyItem(row, kColKey, program->m_trigger.GetText());
    SetLiveBox(row, program);
}

void CProgramsWnd::InsertProgramRow(int row, CScene* program)
{
    InsertItemRow(row, program);
    SetModified();
}

bool CProgramsWnd::RemoveProgramRow(int row, bool deleteProgram)
{
    if (!m_project.RemoveProgram(row, deleteProgram))
        return false;
    RemoveItemRow(row, deleteProgram);
    return true;
}

// ------------------------------------------------------------ selection and state

void CProgramsWnd::UpdateActions()
{
    if (m_project.m_running)
        return;
    const CScene* item = m_project.m_currentItem;
    for (QAction* action : {m_removeAct, m_cutAct})
        action->setEnabled(item != nullptr && !m_effectLocked);
    m_copyAct->setEnabled(item != nullptr);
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
    // Triggers shared with other programs or scenes are left as they are.
    if (column == kColKey)
        EditKey(row, column);
}

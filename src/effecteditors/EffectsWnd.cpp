/*
 * Runs the effects side panel: a list of effect kinds shown or hidden by what the selection
 * allows, and, once a kind is clicked, that kind's editor in place of the list. Picking a kind
 * blocks other editing, sets the project's locks, builds the generator's targets from the selected
 * matrix or fixtures, and opens the editor with Generate, Ok and Close buttons. Generate turns the
 * generator's tables into steps inserted after the current step through one CStepsEdit; Ok
 * generates, then closes. Close undoes what the pick did: it swaps the list back, restores the
 * presets panel, lifts every lock and reopens editing.
 */
#include "EffectsWnd.h"

#include "CurveEffectWnd.h"
#include "Effect.h"
#include "EffectSteps.h"
#include "EffectWnd.h"
#include "EffectsHost.h"
#include "Fixture.h"
#include "GifEffectWnd.h"
#include "GradientEffectWnd.h"
#include "InputRoom.h"
#include "Matrix.h"
#include "MatrixEffectWnd.h"
#include "MediaEffectWnd.h"
#include "MemoryGrowth.h"
#include "PanTiltEffectWnd.h"
#include "PresetsWnd.h"
#include "Profile.h"
#include "Project.h"
#include "Scene.h"
#include "Step.h"
#include "StepsEdit.h"
#include "TextEffectWnd.h"
#include "TextList.h"
#include "TrichroEffectWnd.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>
#include <new>
#include <vector>

// Kept at file scope, outside the anonymous namespace, because Q_INIT_RESOURCE cannot be used
// inside a namespace.
static void RegisterEffectsPictures()
{
    Q_INIT_RESOURCE(effects_images);
}

namespace {

// GetText ids of the three button labels; the Generate label also heads the out-of-memory message.
constexpr int kTextGenerate = 367;
constexpr int kTextOk = 258;
constexpr int kTextClose = 9;

// One list entry: its icon resource, the GetText id of its label, and the effect kind stored as
// the item's user data and read back on a click.
struct SEffectItem
{
    const char* icon;
    int text;
    int type;
};

// In list order.
const SEffectItem kEffectItems[CEffectsWnd::kItemCount] = {
    {":/Orvane/Images/Effects/Gradient.png", 236, eEffectGradient},     // "Gradient"
    {":/Orvane/Images/Effects/Color.png", 237, eEffectTrichro},         // "Sequencer"
    {":/Orvane/Images/Effects/Curve.png", 210, eEffectCurve},           // "Curve"
    {":/Orvane/Images/Effects/PanTilt.png", 238, eEffectPanTilt},       // "Pan / Tilt"
    {":/Orvane/Images/Effects/Matrix.png", 75, eEffectMatrixAnim},      // "Matrix"
    {":/Orvane/Images/Effects/GIF.png", 239, eEffectMatrixGif},         // "Animated"
    {":/Orvane/Images/Effects/Media.png", 240, eEffectMatrixMedia},     // "Media"
    {":/Orvane/Images/Effects/Text.png", 241, eEffectMatrixText},       // "Text"
};

// Relies on the four matrix kinds lying next to each other in the effect enum, from
// eEffectMatrixAnim to eEffectMatrixText.
bool IsMatrixType(int type)
{
    return type >= eEffectMatrixAnim && type <= eEffectMatrixText;
}

} // namespace

CEffectsList::CEffectsList(QWidget* parent) : QListWidget(parent)
{
    setViewMode(QListView::IconMode);
    setIconSize(QSize(49, 49));
    setResizeMode(QListView::Adjust);
    setSpacing(10);
    setDragEnabled(false);
}

// Drags are disabled and both enter and drop are ignored, so the icon view cannot rearrange its
// items.
void CEffectsList::dragEnterEvent(QDragEnterEvent* event)
{
    event->ignore();
}

void CEffectsList::dropEvent(QDropEvent* event)
{
    event->ignore();
}

CEffectsWnd::CEffectsWnd(CProject& project, CEffectsHost* host, QWidget* parent)
    : QWidget(parent), m_project(project), m_host(host)
{
    RegisterEffectsPictures();
    setFixedWidth(kWidth);
    setMinimumHeight(100);

    m_list = new CEffectsList(this);
    m_list->setObjectName(QStringLiteral("effectsList"));
    // Every item starts hidden; UpdateEffectList decides which ones show.
    for (int i = 0; i < kItemCount; ++i) {
        auto* item = new QListWidgetItem(QIcon(QString::fromLatin1(kEffectItems[i].icon)),
                                         GetText(kEffectItems[i].text), m_list);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        item->setTextAlignment(Qt::AlignCenter);
        item->setData(Qt::UserRole, kEffectItems[i].type);
        item->setHidden(true);
        m_items[i] = item;
    }
    connect(m_list, &QListWidget::itemClicked, this, &CEffectsWnd::OnSelChanged);

    m_scroll = new QScrollArea(this);
    m_scroll->setWidgetResizable(true);
    m_scroll->setWidget(m_list);

    m_generate = new QPushButton(GetText(kTextGenerate), this);
    m_ok = new QPushButton(GetText(kTextOk), this);
    m_close = new QPushButton(GetText(kTextClose), this);
    // The buttons stay hidden and out of the row until an editor opens; OnSelChanged inserts them
    // before the stretch and Close takes them out again.
    for (QPushButton* button : {m_generate, m_ok, m_close})
        button->hide();
    InputRoom::Keep(m_close);
    connect(m_generate, &QPushButton::pressed, this, &CEffectsWnd::OnGenerate);
    connect(m_ok, &QPushButton::pressed, this, &CEffectsWnd::OnOk);
    connect(m_close, &QPushButton::pressed, this, &CEffectsWnd::OnClose);

    m_layout = new QVBoxLayout(this);
    m_layout->addWidget(m_scroll);
    m_buttonRow = new QHBoxLayout;
    m_buttonRow->setContentsMargins(0, 0, 0, 0);
    m_buttonRow->addStretch();
    m_layout->addLayout(m_buttonRow);
}

CEffectsWnd::~CEffectsWnd()
{
    // The editor renders through the generator, a member that goes before
    // the children do.
    delete m_editor;
}

// Derives what the selection allows from the presets state; with no current item nothing is
// allowed. Example: per-beam dimmers without per-beam colour allow colour with intensity only, so
// the colour kinds write dimmers. The matrix kinds need colour plus exactly one selected matrix
// holding the whole selection, and that matrix becomes m_matrix.
void CEffectsWnd::UpdateEffectList()
{
    const CPresetsState& s = m_project.m_presets;
    const bool item = m_project.m_currentItem != nullptr;
    const bool colour = item && s.m_perBeamColor;
    const bool dimmer = item && s.m_allPerBeamDimmers;
    m_colorAllowed = colour || dimmer;
    m_intensityOnly = dimmer && !colour;
    m_panTiltAllowed = item && s.m_perBeamPanTilt;
    m_curveAllowed = item && (s.m_perBeamColor || s.m_sharedColor || s.m_perBeamPanTilt || s.m_sharedPanTilt
                              || s.m_sameProfile || s.m_allPerBeamDimmers || s.m_allSharedDimmers);
    m_matrixAllowed = m_colorAllowed && m_project.m_selectedMatrices.size() == 1
                      && m_project.AllSelectedInMatrix();
    m_matrix = m_matrixAllowed ? m_project.m_selectedMatrices.first() : nullptr;

    for (int i = 0; i < kItemCount; ++i) {
        const int type = kEffectItems[i].type;
        // The four matrix kinds keep this default and follow the matrix rule.
        bool shown = m_matrixAllowed;
        if (type == eEffectGradient || type == eEffectTrichro)
            shown = m_colorAllowed;
        else if (type == eEffectCurve)
            shown = m_curveAllowed;
        else if (type == eEffectPanTilt)
            shown = m_panTiltAllowed;
        m_items[i]->setHidden(!shown);
    }
}

void CEffectsWnd::DisableEdit()
{
    // The scroll area holds either the list or the open editor, so this disables whichever is
    // showing.
    m_scroll->setEnabled(false);
    for (QPushButton* button : {m_generate, m_ok, m_close})
        if (!button->isHidden())   // shown in the row, even while the panel is folded
            button->setEnabled(false);
}

void CEffectsWnd::EnableEdit()
{
    m_scroll->setEnabled(true);
    for (QPushButton* button : {m_generate, m_ok, m_close})
        if (!button->isHidden())
            button->setEnabled(true);
}

// Reloads every label from GetText, for when the texts change.
void CEffectsWnd::UpdateTexts()
{
    for (int i = 0; i < kItemCount; ++i)
        m_items[i]->setText(GetText(kEffectItems[i].text));
    m_generate->setText(GetText(kTextGenerate));
    m_ok->setText(GetText(kTextOk));
    m_close->setText(GetText(kTextClose));
}

void CEffectsWnd::OnSelChanged(QListWidgetItem* item)
{
    if (!item) {
        Close();
        return;
    }
    m_project.m_editingBlocked = 1;
    if (m_host)
        m_host->SetEditEnabled(false, true);
    const int type = item->data(Qt::UserRole).toInt();

    m_project.ClearActiveUniverses();
    // On the scenes tab the default levels are rendered first, with flags that depend on whether
    // the kind is the curve or one of the picture-based matrix kinds.
    if (!m_host || !m_host->IsProgramsTab()) {
        const bool curve = type == eEffectCurve;
        const bool picture = type == eEffectMatrixGif || type == eEffectMatrixMedia || type == eEffectMatrixText;
        m_project.RenderDefaultLevels(false, !curve, curve || picture);
    }
    // QScrollArea::setWidget destroys the widget it replaces, so the list is taken out before the
    // editor is set.
    if (m_scroll->widget() == m_list) {
        m_scroll->takeWidget()->setParent(this);   // taken out, still ours
        m_list->hide();
    }
    // Gradient and curve target whole fixtures; every other kind targets beams.
    BuildTargets(type != eEffectGradient && type != eEffectCurve);

    CDmxPresetsWnd* presets = m_host ? m_host->PresetsPanel() : nullptr;
    // The flags record what was changed on the presets panel, so Close undoes only that.
    if (presets && type == eEffectPanTilt) {
        presets->HidePanTiltCtrl();
        m_panTiltHidden = true;
    }
    if (presets && m_intensityOnly && type != eEffectCurve && type != eEffectPanTilt) {
        presets->AddColorCtrl();
        m_colorCtrlAdded = true;
    }

    // Colour kinds lock colour, and dimmers too when intensity only; pan/tilt locks pan/tilt; the
    // curve sets no lock.
    if (type == eEffectGradient || type == eEffectTrichro || IsMatrixType(type)) {
        m_project.m_colorLock = 1;
        if (m_intensityOnly)
            m_project.m_dimmerLock = 1;
    } else if (type == eEffectPanTilt) {
        m_project.m_panTiltLock = 1;
    }
    m_editor = CreateEditor(type);
    // With no editor for this kind, Close undoes the locks and panel changes made above and brings
    // the list back.
    if (!m_editor) {
        Close();
        return;
    }
    if (m_host)
        m_host->SetOpenEditor(m_editor);
    m_scroll->setWidget(m_editor);
    FitToEditor(m_editor);
    int at = 0;
    for (QPushButton* button : {m_generate, m_ok, m_close}) {
        m_buttonRow->insertWidget(at++, button);   // before the stretch
        button->show();
    }
}

// The colour editor is borrowed from the presets panel and is null without a host or panel; the
// pan/tilt and curve editors take none. A kind outside the list returns null.
CEffectWnd* CEffectsWnd::CreateEditor(int type)
{
    CDmxPresetsWnd* presets = m_host ? m_host->PresetsPanel() : nullptr;
    CColorPresetCtrl* colorCtrl = presets ? presets->ColorCtrl(false) : nullptr;
    switch (type) {
    case eEffectGradient:
        return new CGradientEffectWnd(&m_generator, colorCtrl, m_intensityOnly, this);
    case eEffectTrichro:
        return new CTrichroEffectWnd(&m_generator, colorCtrl, m_matrix, m_intensityOnly, this);
    case eEffectCurve:
        return new CCurveEffectWnd(&m_generator, m_matrix, this);
    case eEffectPanTilt:
        return new CPanTiltEffectWnd(&m_generator, this);
    case eEffectMatrixAnim:
        return new CMatrixEffectWnd(&m_generator, m_matrix, colorCtrl, m_intensityOnly, this);
    case eEffectMatrixGif:
        return new CGifEffectWnd(&m_generator, m_matrix, colorCtrl, m_intensityOnly, this);
    case eEffectMatrixMedia:
        return new CMediaEffectWnd(&m_generator, m_matrix, m_intensityOnly, this);
    case eEffectMatrixText:
        return new CTextEffectWnd(&m_generator, m_matrix, colorCtrl, m_intensityOnly, this);
    default:
        return nullptr;
    }
}

// Fills the generator's targets as two parallel lists, one fixture and one sub index per target.
// With a matrix there is one slot per cell. When perGroup, each beam is placed by its b-th dimmer
// or red channel, and slots no beam claims keep a null fixture and sub index -1. Otherwise each
// fixture fills its own cell with sub index 0. Without a matrix, selected fixtures give one target
// each, or one per selected beam.
void CEffectsWnd::BuildTargets(bool perGroup)
{
    std::vector<CFixture*> fixtures;
    std::vector<int> subIndices;
    if (m_matrix) {
        // One target per beam cell, or per fixture where fixtures are the unit.
        const int cells = perGroup ? m_matrix->CellRows() * m_matrix->CellColumns()
                                   : m_matrix->m_rows * m_matrix->m_columns;
        fixtures.assign(size_t(qMax(0, cells)), nullptr);
        subIndices.assign(size_t(qMax(0, cells)), perGroup ? -1 : 0);
        for (int k = 0; k < int(m_matrix->m_members.size()); ++k) {
            CFixture* fixture = m_matrix->m_members[size_t(k)];
            if (!perGroup) {
                const int cell = m_matrix->GetCellIndex(k);
                if (cell >= 0 && cell < cells)
                    fixtures[size_t(cell)] = fixture;
                continue;
            }
            const CProfile* profile = fixture->m_profile;
            // A fixture without a profile counts as one beam with an empty channel list, so
            // group.value(b) gives a null channel.
            const int beams = profile ? profile->GetBeamCount() : 1;
            for (int b = 0; b < beams; ++b) {
                const QList<CChannel*>& group = !profile ? QList<CChannel*>()
                                                : m_intensityOnly ? profile->GetDimmers(false).m_channels
                                                                  : profile->GetColorGroups(false).m_red;
                const int cell = m_matrix->GetBeamCell(k, group.value(b));
                if (cell >= 0 && cell < cells) {
                    fixtures[size_t(cell)] = fixture;
                    subIndices[size_t(cell)] = b;
                }
            }
        }
    } else {
        for (CFixture* fixture : qAsConst(m_project.m_selectedFixtures)) {
            if (!perGroup) {
                if (fixture->IsSelected()) {
                    fixtures.push_back(fixture);
                    subIndices.push_back(0);
                }
                continue;
            }
            const int beams = fixture->m_profile ? fixture->m_profile->GetBeamCount() : 1;
            // A fixture without a profile counts as one beam, and value() reads false for a beam
            // past the end of m_selectedBeams.
            for (int b = 0; b < beams; ++b)
                if (fixture->m_selectedBeams.value(b)) {
                    fixtures.push_back(fixture);
                    subIndices.push_back(b);
                }
        }
    }
    m_generator.SetTargetCount(int(fixtures.size()));
    m_generator.SetTargets(std::move(fixtures), std::move(subIndices));
}

// Writes the steps into the current scene or program. Example: with five steps and the current one
// at index 2 they are inserted at 3; with no current step they are appended at 5.
void CEffectsWnd::OnGenerate()
{
    CScene* item = m_project.m_currentItem;
    if (!item || !m_generator.GetEffect())
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Lets the wait cursor show while no clicks are handled.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);

    // In a program that already has steps, the first old step and the last new one are passed as
    // the spread pair.
    const bool unify = item->IsProgram() && !item->m_steps.isEmpty();
    const int current = item->m_currentStep ? item->m_steps.indexOf(item->m_currentStep) : -1;
    const int insertAt = current >= 0 ? current + 1 : item->m_steps.size();
    const bool programs = m_host && m_host->IsProgramsTab();
    bool refused = false;
    bool shown = false;   // the windows began to show the new steps
    try {
        MemoryGrowth::Begin();
        // Pan/tilt tables are regenerated first when the editor reports them stale.
        if (m_generator.GetEffect()->m_type == eEffectPanTilt && m_editor && m_editor->NeedsRegeneration())
            m_generator.Regenerate();
        // Made aside and put in as one change: short of memory, the item is
        // as it was, windows and outputs with it.
        CStepsEdit edit(*item);
        std::vector<std::unique_ptr<CStep>> steps = MakeEffectSteps(m_project, item, m_generator, m_matrix);
        // With no steps, last is insertAt - 1, which skips SetModified below.
        const int last = insertAt + int(steps.size()) - 1;
        std::vector<const CStep*> spread;
        if (unify && !steps.empty())
            spread = {item->m_steps.first(), steps.back().get()};
        edit.Insert(insertAt, std::move(steps), spread);
        // From here the windows may show the new steps, so a bad_alloc after this point refills
        // them with the old current row.
        shown = true;
        if (m_host) {
            m_host->UpdateDuration(programs);
            m_host->FillSteps(programs, last);
            if (programs)
                m_host->RefreshProgramLevels();
        }
        edit.Keep();
        if (last >= insertAt && m_project.GetHost())
            m_project.GetHost()->SetModified();
    } catch (const std::bad_alloc&) {
        refused = true;
        if (shown && m_host) {
            // A second bad_alloc while refilling is swallowed; the message below still goes out.
            try {
                m_host->UpdateDuration(programs);
                m_host->FillSteps(programs, current);
                if (programs)
                    m_host->RefreshProgramLevels();
            } catch (const std::bad_alloc&) {
            }
        }
    }
    QApplication::restoreOverrideCursor();
    if (refused && m_project.GetHost())
        m_project.GetHost()->TellNoMemory(GetText(kTextGenerate));
}

void CEffectsWnd::OnOk()
{
    // Clears the editing block before generating; Close clears it again afterwards.
    m_project.m_editingBlocked = 0;
    OnGenerate();
    Close();
}

void CEffectsWnd::OnClose()
{
    Close();
    if (m_host)
        m_host->ReselectSteps(m_host->IsProgramsTab());
    // An item left with no steps has its current step rendered again.
    if (m_project.m_currentItem && m_project.m_currentItem->m_steps.isEmpty())
        m_project.RenderCurrentStep(true);
}

void CEffectsWnd::FitToEditor(const QWidget* editor)
{
    int width = kWidth;
    if (editor) {
        // Room for the editor's controls beside the vertical scroll bar that
        // a tall editor brings: the editor never scrolls sideways.
        const QMargins margins = m_layout->contentsMargins();
        // The editor's minimum width plus the scroll area's two frame edges, the vertical scroll
        // bar and the layout margins; never narrower than kWidth, which Close returns to.
        width = std::max(width, editor->minimumSizeHint().width() + 2 * m_scroll->frameWidth()
                                    + m_scroll->verticalScrollBar()->sizeHint().width() + margins.left()
                                    + margins.right());
    }
    setFixedWidth(width);
}

void CEffectsWnd::Close()
{
    // Works with no editor open, as on the failure path of OnSelChanged; the editor is taken out
    // of the scroll area before it is deleted.
    if (m_editor) {
        if (m_scroll->widget() == m_editor)
            m_scroll->takeWidget();
        delete m_editor;
        m_editor = nullptr;
        if (m_host)
            m_host->SetOpenEditor(nullptr);
        for (QPushButton* button : {m_generate, m_ok, m_close}) {
            m_buttonRow->removeWidget(button);
            button->hide();
        }
    }
    // Whatever is left in the scroll area is taken out before the list goes back, so setWidget
    // does not destroy it.
    if (m_scroll->widget() != m_list) {
        if (m_scroll->widget())
            m_scroll->takeWidget();
        m_scroll->setWidget(m_list);
        m_list->show();
    }
    FitToEditor(nullptr);
    CDmxPresetsWnd* presets = m_host ? m_host->PresetsPanel() : nullptr;
    if (presets && m_colorCtrlAdded)
        presets->RemoveColorCtrl();
    if (presets && m_panTiltHidden)
        presets->ShowPanTiltCtrl();
    // The presets flags and every lock are reset whether or not an editor was open.
    m_colorCtrlAdded = false;
    m_panTiltHidden = false;
    if (m_host)
        m_host->SetEditEnabled(true, true);
    m_project.m_colorLock = 0;
    m_project.m_dimmerLock = 0;
    m_project.m_panTiltLock = 0;
    m_project.m_editingBlocked = 0;
    m_project.UnlockFixturesWnd();
}

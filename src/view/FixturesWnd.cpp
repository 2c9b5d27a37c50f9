/*
 * Wraps the 2D plan view in a scroll area, with a top toolbar of patch, zoom, drawing, placement
 * and selection actions and a side bar of F1 to F12 group buttons. The view's fixture and matrix
 * items are kept in step with the show's patch: each paint, tick or refresh compares a cheap
 * snapshot of the patch with the last one, and when the items no longer match, RebuildItems copies
 * positions back to the model and makes new items. Selection goes from the view's selChanged to
 * OnSelChanged, which rewrites the project's selected fixtures and matrices and the action states.
 * Adding fixtures goes through a dialog handed to OpenPatchDialog; while it is open, remove and
 * assign-ids stay disabled, and its Ok places the created fixtures in free space. OnPlayStarted
 * and OnPlayStopped switch the plan between editing and live refresh.
 */
#include "FixturesWnd.h"

#include "AppSettings.h"
#include "ControlSeams.h"
#include "Fixture.h"
#include "FixtureItem.h"
#include "FixturesView.h"
#include "GroupShortCutDlg.h"
#include "Matrix.h"
#include "MatrixItem.h"
#include "PatchDocument.h"
#include "Project.h"
#include "StepLevels.h"
#include "TextList.h"
#include "ViewOptionsDlg.h"
#include "ViewPictures.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QGridLayout>
#include <QRegularExpression>
#include <QScrollArea>
#include <QSet>
#include <QToolBar>

#include <algorithm>
#include <cmath>

namespace {

// UpdateRefreshPeriod multiplies the refresh setting by this: a setting of 2 gives 80 ms between
// level refreshes.
constexpr int kRefreshUnitMs = 40;    // the 2D refresh setting counts in these
// Used when the saved plan has no width or height of at least 1, and as the floor when the scene
// rectangle is invalid.
constexpr int kDefaultSceneWidth = 600;    // a show that gives no plan size
constexpr int kDefaultSceneHeight = 400;
// The zoom buttons' steps, out to in.
constexpr float kZoomLadder[] = {0.1f, 0.25f, 0.5f, 1.0f, 2.0f, 3.0f};
// Six steps; StepZoom and UpdateZoomActions treat index 0 and kZoomSteps - 1 as the bounds.
constexpr int kZoomSteps = int(sizeof kZoomLadder / sizeof kZoomLadder[0]);
const QString kIcons = QStringLiteral(":/Orvane/Images/Icons/");

// A fixture has its own plan item only when it belongs to no matrix, which a negative matrix index
// marks; members are drawn by their matrix's item.
bool StandsAlone(const CFixture* fixture)
{
    return fixture->m_matrixIndex < 0;
}

// True only with a project that is running; AddFixtures and DelFixtures do nothing then.
bool Running()
{
    return g_project && g_project->m_running;
}

// Fixtures in a matrix follow their matrix; the others are ordered by id.
void AddToSelection(QList<CFixture*>& fixtures, QList<CMatrix*>& matrices, CPlanItem* item, bool isMatrix)
{
    // Items without a fixture or matrix add nothing.
    if (!isMatrix) {
        CFixture* fixture = static_cast<CFixtureItem*>(item)->m_fixture;
        if (!fixture)
            return;
        int at = 0;
        // Stops at the first larger id, so equal ids keep their arrival order: with ids 3, 7 a new
        // 5 goes at index 1, a new 7 at index 2.
        while (at < fixtures.size() && fixtures[at]->m_id <= fixture->m_id)
            ++at;
        fixtures.insert(at, fixture);
        return;
    }
    CMatrix* matrix = static_cast<CMatrixItem*>(item)->GetMatrix();
    if (!matrix)
        return;
    // Only the members flagged as selected are taken, in member order, appended after everything
    // already in the list.
    for (CFixture* member : matrix->m_members)
        if (member->IsSelected())
            fixtures.append(member);
    matrices.append(matrix);
}

} // namespace

CFixturesWnd::AskIdsCall& CFixturesWnd::AskIds()
{
    // Filled by the main window before any window exists; a function-local
    // object, so no start-up order can overwrite it.
    static AskIdsCall call;
    return call;
}

QString CFixturesWnd::NameForId(const QString& name, int id)
{
    // Only a trailing ".digits" is an old id: "LED 2.5m" keeps its name, a
    // name without a dot gets the id appended.
    static const QRegularExpression trailingId(QStringLiteral("\\.\\d+$"));
    // The dot is part of the suffix.
    const QString suffix = QStringLiteral(".%1").arg(id);
    if (!name.contains(QLatin1Char('.')))
        return name + suffix;
    const QRegularExpressionMatch match = trailingId.match(name);
    // capturedStart is the position of the dot, so the part before it is kept: "Spot.3" given id
    // 12 becomes "Spot.12".
    return match.hasMatch() ? name.left(match.capturedStart()) + suffix : name;
}

CFixturesWnd::CFixturesWnd(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("fixturesWnd"));
    setMinimumSize(200, 150);
    // Qt's codes for F1 to F12 are consecutive, so entry n is the key of group button n, whose
    // data holds the same n.
    for (int n = 0; n < 12; ++n)
        m_shortcutKeys.append(Qt::Key_F1 + n);
    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("fixturesScroll"));
    m_scroll->setBackgroundRole(QPalette::Dark);
    // A saved scale of zero or less starts the view at 1; LoadFromProject applies the saved scale
    // again through ApplyViewParams.
    const float zoom = g_project && g_project->m_view.m_scale > 0 ? g_project->m_view.m_scale : 1.0f;
    m_view = new CFixturesView(zoom, nullptr);
    // setWidget reparents the view into the scroll area, which then owns it.
    m_scroll->setWidget(m_view);
    m_scroll->setAlignment(Qt::AlignCenter);
    InitFixturesWndPictures();
    // CreateActions must run after the view exists, since it fills the view's menu list and reads
    // its lock, and before CreateToolBars, which lays out the actions.
    CreateActions();
    CreateToolBars();
    connect(m_view, &CFixturesView::selChanged, this, &CFixturesWnd::OnSelChanged);
    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The top bar spans both columns; the group buttons sit to the left of the plan.
    layout->addWidget(m_topBar, 0, 0, 1, 2);
    layout->addWidget(m_sideBar, 1, 0);
    layout->addWidget(m_scroll, 1, 1);

    // Every paint first drops the items of fixtures and matrices the show no
    // longer has, so the plan never draws through a deleted one.
    m_view->installEventFilter(this);
    // The refresh period is read first; LoadFromProject then builds the items, records the patch
    // snapshot and sets every action's state.
    UpdateRefreshPeriod();
    LoadFromProject();
}

// The text id is remembered so UpdateTexts can retranslate the action later.
QAction* CFixturesWnd::NewAction(const char* name, const QString& icon, int textId, void (CFixturesWnd::*slot)(),
                                 bool checkable)
{
    auto* action = new QAction(QIcon(kIcons + icon + QStringLiteral(".png")), GetText(textId), this);
    action->setObjectName(QString::fromLatin1(name));
    action->setCheckable(checkable);
    // The base icon name, which SetChecked extends to pick the checked icon.
    action->setData(icon);
    connect(action, &QAction::triggered, this, slot);
    m_textIds.append({action, textId});
    return action;
}

void CFixturesWnd::CreateActions()
{
    m_addAct = NewAction("addAction", QStringLiteral("AddFixture"), 38, &CFixturesWnd::AddFixtures);
    m_removeAct = NewAction("removeAction", QStringLiteral("DelFixture"), 42, &CFixturesWnd::DelFixtures);
    m_defaultLevelsAct = NewAction("defaultLevelsAction", QStringLiteral("DefaultLevels"), 144,
                                   &CFixturesWnd::DefaultLevels);
    m_assignIdsAct = NewAction("assignIdsAction", QStringLiteral("AssignIDs"), 286, &CFixturesWnd::AssignIDs);
    m_zoomInAct = NewAction("zoomInAction", QStringLiteral("ZoomIn"), 46, &CFixturesWnd::ZoomIn);
    m_zoomOutAct = NewAction("zoomOutAction", QStringLiteral("ZoomOut"), 47, &CFixturesWnd::ZoomOut);
    m_drawPictureAct = NewAction("drawPictureAction", QStringLiteral("DrawPicture"), 114,
                                 &CFixturesWnd::DrawPicture, true);
    m_drawColorsAct = NewAction("drawColorsAction", QStringLiteral("DrawColors"), 168, &CFixturesWnd::DrawColors,
                                true);
    m_drawFullAct = NewAction("drawFullAction", QStringLiteral("DrawFullColors"), 376,
                              &CFixturesWnd::DrawFullColors, true);
    m_optionsAct = NewAction("optionsAction", QStringLiteral("Params"), 145, &CFixturesWnd::Options);
    m_lockAct = NewAction("lockAction", QStringLiteral("Lock"), 107, &CFixturesWnd::Lock, true);
    m_posLineAct = NewAction("posLineAction", QStringLiteral("PosLine"), 115, &CFixturesWnd::SetPosLine);
    m_posCircleAct = NewAction("posCircleAction", QStringLiteral("PosCircle"), 116, &CFixturesWnd::SetPosCircle);
    m_posMatrixAct = NewAction("posMatrixAction", QStringLiteral("PosMatrix"), 117, &CFixturesWnd::SetPosMatrix);
    m_groupAct = NewAction("groupAction", QStringLiteral("AddGroup"), 312, &CFixturesWnd::AddGroup);
    m_selectActivAct = NewAction("selectActivAction", QStringLiteral("SelectActiv"), 311,
                                 &CFixturesWnd::SelectActiv);
    m_selectAllAct = NewAction("selectAllAction", QStringLiteral("SelectAll"), 151, &CFixturesWnd::SelectAll);
    m_select12Act = NewAction("select12Action", QStringLiteral("Select12"), 152, &CFixturesWnd::Select12);
    m_invertAct = NewAction("invertAction", QStringLiteral("InvertSelect"), 153, &CFixturesWnd::InvertSelection);
    // The colours toggle follows the global setting, not the show.
    SetChecked(m_drawColorsAct, g_settings && g_settings->m_view2DColors);
    // The group buttons get fixed F labels and are not in m_textIds, so UpdateTexts leaves them
    // alone.
    for (int n = 1; n <= 12; ++n) {
        auto* action = new QAction(QIcon(QStringLiteral(":/Orvane/Images/Fx/F%1.png").arg(n)),
                                   QStringLiteral("F%1").arg(n), this);
        action->setData(n - 1);
        connect(action, &QAction::triggered, this, &CFixturesWnd::OnFx);
        m_fxActions.append(action);
    }
    // Null entries become separators in the view's context menu.
    m_view->m_menuActions = {m_removeAct,   m_assignIdsAct, nullptr,       m_drawPictureAct, m_drawFullAct,
                             nullptr,       m_posLineAct,   m_posCircleAct, m_posMatrixAct};
    // Nothing is selected yet, so every selection action starts disabled.
    EnableSelectionActions(false);
}

void CFixturesWnd::CreateToolBars()
{
    m_topBar = new QToolBar(this);
    m_topBar->setObjectName(QStringLiteral("fixturesToolBar"));
    m_topBar->setIconSize(QSize(32, 32));
    m_topBar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    const QList<QList<QAction*>> groups = {
        {m_addAct, m_removeAct, m_defaultLevelsAct, m_assignIdsAct},
        {m_zoomInAct, m_zoomOutAct, m_drawPictureAct, m_drawColorsAct, m_optionsAct},
        {m_lockAct, m_posLineAct, m_posCircleAct, m_posMatrixAct},
        {m_groupAct, m_selectActivAct, m_selectAllAct, m_select12Act, m_invertAct}};
    for (int g = 0; g < groups.size(); ++g) {
        if (g > 0)
            m_topBar->addSeparator();
        m_topBar->addActions(groups[g]);
    }
    m_sideBar = new QToolBar(this);
    m_sideBar->setObjectName(QStringLiteral("groupsToolBar"));
    m_sideBar->setIconSize(QSize(32, 32));
    m_sideBar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    m_sideBar->setOrientation(Qt::Vertical);
    m_sideBar->addActions(m_fxActions);
    // Stays hidden until UpdateGroupButtons finds a group with one of the twelve shortcut keys.
    m_sideBar->hide();
}

void CFixturesWnd::UpdateTexts()
{
    for (const auto& entry : qAsConst(m_textIds)) {
        // The tooltip repeats the text.
        entry.first->setText(GetText(entry.second));
        entry.first->setToolTip(GetText(entry.second));
    }
}

void CFixturesWnd::SetChecked(QAction* action, bool on)
{
    action->setChecked(on);
    const QString icon = action->data().toString();
    // A checked action switches to the icon name plus "Check.png": "DrawColors" becomes
    // "DrawColorsCheck.png".
    action->setIcon(QIcon(kIcons + icon + (on ? QStringLiteral("Check.png") : QStringLiteral(".png"))));
}

void CFixturesWnd::EnableSelectionActions(bool on)
{
    // The open add-fixtures dialog holds copies of the fixtures: its Ok
    // would undo what these two did meanwhile.
    m_removeAct->setEnabled(on && !m_patchDialog);
    m_defaultLevelsAct->setEnabled(on);
    m_assignIdsAct->setEnabled(on && !m_patchDialog);
    // Drawing pictures is offered only while the global colour drawing is off.
    m_drawPictureAct->setEnabled(on && !(g_settings && g_settings->m_view2DColors));
    m_drawFullAct->setEnabled(on);
    // Placement also needs the plan unlocked.
    for (QAction* action : {m_posLineAct, m_posCircleAct, m_posMatrixAct})
        action->setEnabled(on && !m_view->m_locked);
}

void CFixturesWnd::SetEditEnabled(bool on)
{
    // Selection actions come back only if the project has selected fixtures.
    EnableSelectionActions(on && g_project && !g_project->m_selectedFixtures.isEmpty());
    m_addAct->setEnabled(on);
    m_view->setEnabled(on);
}

void CFixturesWnd::UpdateLockActions()
{
    m_lockAct->setChecked(m_view->m_locked);
    for (QAction* action : {m_posLineAct, m_posCircleAct, m_posMatrixAct})
        action->setEnabled(!m_view->m_locked && (!g_project || !m_view->m_editingDisabled));
}

void CFixturesWnd::UpdateZoomActions()
{
    // At 3.0 zoom in greys out; at 0.1 zoom out does.
    m_zoomInAct->setEnabled(m_view->m_zoom < kZoomLadder[kZoomSteps - 1]);
    m_zoomOutAct->setEnabled(m_view->m_zoom > kZoomLadder[0]);
}

void CFixturesWnd::SetModified()
{
    // Nothing is marked without a project and its host.
    if (g_project && g_project->GetHost())
        g_project->GetHost()->SetModified();
}

void CFixturesWnd::OnSelChanged()
{
    // The flag makes a call made while an update is still running return at once.
    if (m_inSelChanged || !g_project)
        return;
    m_inSelChanged = true;
    QList<CFixture*> fixtures;
    QList<CMatrix*> matrices;
    // Both lists are rebuilt from the items' flags each time, fixture items first, then matrix
    // items.
    for (CFixtureItem* item : m_view->FixtureItems())
        if (item->m_selected)
            AddToSelection(fixtures, matrices, item, false);
    for (CMatrixItem* item : m_view->MatrixItems())
        if (item->m_selected)
            AddToSelection(fixtures, matrices, item, true);
    g_project->m_selectedFixtures = fixtures;
    g_project->m_selectedMatrices = matrices;
    // The remove action's enabled state serves as the record of whether the selection was empty,
    // so the actions change only when it becomes empty or non-empty.
    if (!fixtures.isEmpty()) {
        if (!m_removeAct->isEnabled())
            EnableSelectionActions(true);
        // The toggles show the flags of the first fixture: the lowest-id stand-alone fixture, or
        // without one, the first selected member of the first selected matrix item.
        SetChecked(m_drawPictureAct, fixtures.first()->m_drawPicture);
        SetChecked(m_drawFullAct, fixtures.first()->m_drawFull);
    } else {
        if (m_removeAct->isEnabled())
            EnableSelectionActions(false);
        SetChecked(m_drawPictureAct, false);
        SetChecked(m_drawFullAct, false);
    }
    g_project->UpdatePresetCapabilities();
    m_inSelChanged = false;
}

void CFixturesWnd::ClearSelection()
{
    // The project's lists are emptied before the view is, and the view repaints.
    if (g_project) {
        g_project->m_selectedFixtures.clear();
        g_project->m_selectedMatrices.clear();
    }
    EnableSelectionActions(false);
    m_view->UnselectAll(true);
    if (g_project)
        g_project->UpdatePresetCapabilities();
}

void CFixturesWnd::AddFixtures()
{
    if (Running())
        return;
    // One dialog at a time: Add again brings the open one forward.
    if (m_patchDialog) {
        m_patchDialog->raise();
        m_patchDialog->activateWindow();
        return;
    }
    // Remove is disabled while the request is handled.
    m_removeAct->setEnabled(false);
    emit addFixturesRequested();
    // If the handler opened no dialog, the selection actions return to what the selection allows.
    if (!m_patchDialog)
        EnableSelectionActions(g_project && !g_project->m_selectedFixtures.isEmpty());
}

void CFixturesWnd::OpenPatchDialog(QDialog* dialog, CPatchDialogLink link)
{
    if (!dialog)
        return;
    // While this is set, EnableSelectionActions keeps remove and assign-ids off.
    m_patchDialog = dialog;
    m_patchLink = std::move(link);
    m_removeAct->setEnabled(false);
    m_assignIdsAct->setEnabled(false);
    connect(dialog, &QDialog::accepted, this, &CFixturesWnd::OnPatchOk);
    connect(dialog, &QDialog::rejected, this, &CFixturesWnd::OnPatchCancel);
    // The optional editing callback is told true here and false in ClosePatchDialog.
    if (m_patchLink.setEditing)
        m_patchLink.setEditing(true);
    dialog->show();
    dialog->activateWindow();
}

void CFixturesWnd::OnPatchCancel()
{
    if (!m_patchDialog)
        return;
    ClearSelection();
    // Without a drop callback the project's pending profiles are cleared instead.
    if (m_patchLink.drop)
        m_patchLink.drop();
    else if (g_project)
        ClearPendingProfiles(*g_project);
    ClosePatchDialog();
}

void CFixturesWnd::OnPatchOk()
{
    if (!m_patchDialog)
        return;
    ClearSelection();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Lets the wait cursor show before the apply work starts.
    QCoreApplication::processEvents();
    // Without an apply callback nothing is created, but the items are still synced and the scene
    // may still grow.
    const QList<CFixture*> created = m_patchLink.apply ? m_patchLink.apply() : QList<CFixture*>();
    // Placed before afterApply runs, so it sees the final positions.
    PlaceNewFixtures(created);
    if (m_patchLink.afterApply)
        m_patchLink.afterApply();
    QApplication::restoreOverrideCursor();
    ClosePatchDialog();
    SetModified();
}

void CFixturesWnd::ClosePatchDialog()
{
    if (m_patchLink.setEditing)
        m_patchLink.setEditing(false);
    QDialog* dialog = m_patchDialog;
    // Cleared before deletion, so a later accepted or rejected signal finds no dialog and returns.
    m_patchDialog = nullptr;
    m_patchLink = CPatchDialogLink();
    // Deleted once its accepted() or rejected() has returned.
    if (dialog)
        dialog->deleteLater();
}

void CFixturesWnd::PlaceNewFixtures(const QList<CFixture*>& created)
{
    // Creates items for the newly patched fixtures, so GetItem returns them below.
    SyncItems(true);
    QList<CPlanItem*> items;
    int width = 0;
    int height = 0;
    for (CFixture* fixture : created)
        if (StandsAlone(fixture) && fixture->GetItem()) {
            CPlanItem* item = fixture->GetItem();
            items.append(item);
            // Each cell of the block is as large as the largest new item.
            width = std::max(width, item->m_rect.width());
            height = std::max(height, item->m_rect.height());
        }
    const int count = items.size();
    // Near-square columns: 10 items give 3 columns and 4 rows; 12 give sqrt 3, then 12 / 3 = 4 > 3
    // so 4 columns and 3 rows; 2 give 2 columns, 1 row; none give 0 and 0.
    int columns = int(std::sqrt(double(count)));
    if (columns > 0 && count / columns > columns)
        columns = count / columns;
    // Every row counts, the last short one too, so the block fits its place.
    const int rows = columns > 0 ? (count + columns - 1) / columns : 0;
    // The new ones are set aside while the free place is looked for; the
    // show appends them, so they come back last, in the show's order.
    for (CPlanItem* item : items)
        m_view->RemoveFixtureItem(static_cast<CFixtureItem*>(item));
    // The new items are out of the view here, so they do not occupy the place being looked for.
    const QPoint origin = m_view->GetNewItemsOrigin(columns * width, rows * height);
    for (CPlanItem* item : items)
        m_view->AddFixtureItem(static_cast<CFixtureItem*>(item));
    int x = origin.x();
    int y = origin.y();
    int column = 0;
    int rowBottom = 20;
    // Items run left to right, each advancing x by its own width; a full row sends y to one below
    // the lowest bottom reached in that row.
    for (CPlanItem* item : items) {
        item->m_rect.moveTopLeft(QPoint(x, y));
        rowBottom = std::max(rowBottom, item->m_rect.bottom());
        if (++column == columns) {
            column = 0;
            x = origin.x();
            y = rowBottom + 1;
            rowBottom = 20;
        } else {
            x += item->m_rect.width();
        }
    }
    // The items moved outside the view, so its paint index must find them at their new places.
    m_view->ItemsMoved();
    // The model keeps the placed positions.
    for (CFixture* fixture : created)
        if (StandsAlone(fixture) && fixture->GetItem())
            fixture->m_position = fixture->GetItem()->m_rect.topLeft();
    // A new matrix goes, whole, to the next free place.
    QList<CMatrixItem*> matrixItems;
    // Each matrix of a created member is collected once.
    for (CFixture* fixture : created)
        if (!StandsAlone(fixture) && g_project)
            if (CMatrix* matrix = g_project->FindMatrix(fixture->m_matrixIndex))
                if (auto* item = static_cast<CMatrixItem*>(matrix->GetItem()))
                    if (!matrixItems.contains(item))
                        matrixItems.append(item);
    for (CMatrixItem* item : matrixItems) {
        // Taken out first so its own old rectangle does not block the search, and put back at the
        // end of the list.
        m_view->RemoveMatrixItem(item);
        item->m_rect.moveTopLeft(m_view->GetNewItemsOrigin(item->m_rect.width(), item->m_rect.height()));
        m_view->AddMatrixItem(item);
        if (CMatrix* matrix = item->GetMatrix())
            matrix->m_position = item->m_rect.topLeft();
    }
    // The scene grows to hold its items and never shrinks.
    const QRect extent = m_view->GetItemsExtent();
    const QRect scene = m_view->m_sceneRect;
    if (scene.isValid())
        m_view->SetSceneSize(std::max(scene.width(), extent.width()), std::max(scene.height(), extent.height()));
    else
        m_view->SetSceneSize(std::max(extent.width(), kDefaultSceneWidth),
                             std::max(extent.height(), kDefaultSceneHeight));
    m_view->update();
}

void CFixturesWnd::DelFixtures()
{
    // The open add-fixtures dialog holds copies of these fixtures.
    if (!g_project || Running() || m_patchDialog)
        return;
    QList<CFixture*> doomed;
    for (CFixture* fixture : qAsConst(g_project->m_selectedFixtures))
        if (StandsAlone(fixture)) {
            doomed.append(fixture);
            if (auto* item = static_cast<CFixtureItem*>(fixture->GetItem())) {
                m_view->RemoveFixtureItem(item);
                fixture->m_item = nullptr;
                // The item leaves the view and the fixture forgets it before it is freed, so
                // neither holds a freed pointer.
                delete item;
            }
        }
    // A copy, since the project's list is cleared below.
    const QList<CMatrix*> matrices = g_project->m_selectedMatrices;
    for (int i = matrices.size() - 1; i >= 0; --i) {
        CMatrix* matrix = matrices[i];
        for (CFixture* member : matrix->m_members) {
            doomed.append(member);
            // Members point at the matrix item, which is freed just after.
            member->m_item = nullptr;
        }
        if (auto* item = static_cast<CMatrixItem*>(matrix->GetItem())) {
            m_view->RemoveMatrixItem(item);
            matrix->SetItem(nullptr);
            delete item;
        }
    }
    // Emptied before the fixtures are deleted, so the selection never names a freed fixture.
    g_project->m_selectedFixtures.clear();
    g_project->m_selectedMatrices.clear();
    // The model drops the fixtures from every group, scene and matrix too:
    // a recall after this never reaches a freed fixture.
    g_project->DeleteFixtures(doomed, true);
    ClearSelection();
    // The set of used universes is recomputed for the smaller patch.
    g_project->UpdateActiveUniverses(false);
    m_view->update();
    SetModified();
}

void CFixturesWnd::DefaultLevels()
{
    if (g_project)
        g_project->RenderDefaultLevels(true, true, false);
}

void CFixturesWnd::AssignIDs()
{
    // Needs a selection, an ids callback set by the main window and no open patch dialog.
    if (!g_project || g_project->m_selectedFixtures.isEmpty() || !AskIds() || m_patchDialog)
        return;
    const QList<CFixture*> fixtures = g_project->m_selectedFixtures;
    const QList<int> ids = AskIds()(fixtures, this);
    // One id per fixture, in selection order; any other count, an empty list for instance, changes
    // nothing.
    if (ids.size() != fixtures.size())
        return;
    for (int i = 0; i < fixtures.size(); ++i)
        if (ids[i] != fixtures[i]->m_id) {
            fixtures[i]->m_id = ids[i];
            fixtures[i]->m_name = NameForId(fixtures[i]->m_name, ids[i]);
        }
    m_view->update();
    // Rebuilds the selection, which is ordered by the new ids.
    OnSelChanged();
    SetModified();
}

void CFixturesWnd::ZoomIn()
{
    StepZoom(1);
}

void CFixturesWnd::ZoomOut()
{
    StepZoom(-1);
}

void CFixturesWnd::StepZoom(int direction)
{
    const float* ladder = kZoomLadder;
    const int end = direction > 0 ? kZoomSteps - 1 : 0;
    float& zoom = m_view->m_zoom;
    // Already at or past the ladder's end in that direction: nothing changes.
    if (direction > 0 ? zoom >= ladder[end] : zoom <= ladder[end])
        return;
    int at = -1;
    // An exact compare; a factor copied from the ladder matches, a saved 1.5 does not.
    for (int i = 0; i < kZoomSteps; ++i)
        if (zoom == ladder[i])
            at = i;
    // A factor off the ladder goes to its end.
    zoom = at >= 0 ? ladder[at + direction] : ladder[end];
    UpdateZoomActions();
    m_view->ApplyZoom();
}

void CFixturesWnd::DrawColors()
{
    if (!g_settings)
        return;
    // A global setting, shared by every show.
    g_settings->m_view2DColors = !g_settings->m_view2DColors;
    SetChecked(m_drawColorsAct, g_settings->m_view2DColors);
    // Drawing pictures follows the draw-full action, which tracks the selection, and is off while
    // colours are drawn.
    m_drawPictureAct->setEnabled(!g_settings->m_view2DColors && m_drawFullAct->isEnabled());
    m_view->update();
}

void CFixturesWnd::RefreshColors()
{
    // Repaints only while colours are drawn.
    if (g_settings && g_settings->m_view2DColors)
        m_view->update();
}

void CFixturesWnd::Options()
{
    CViewOptionsDlg dialog(m_view, this);
    // On anything but Ok the view keeps its options.
    if (ControlSeams().Exec(&dialog) != QDialog::Accepted)
        return;
    dialog.Apply(m_view);
    SetModified();
}

void CFixturesWnd::Lock()
{
    // Unlocking lets UpdateLockActions re-enable placement; locking disables it below.
    m_view->m_locked = !m_view->m_locked;
    UpdateLockActions();
    if (m_view->m_locked)
        for (QAction* action : {m_posLineAct, m_posCircleAct, m_posMatrixAct})
            action->setEnabled(false);
    SetModified();
}

void CFixturesWnd::SetPosLine()
{
    m_view->SetPosLine();
}

void CFixturesWnd::SetPosCircle()
{
    m_view->SetPosCircle();
}

void CFixturesWnd::SetPosMatrix()
{
    m_view->SetPosMatrix();
}

void CFixturesWnd::AddGroup()
{
    CGroupShortCutDlg dialog(this);
    // Shows the button of a shortcut the new group may have taken.
    if (ControlSeams().Exec(&dialog) == QDialog::Accepted)
        UpdateGroupButtons();
}

void CFixturesWnd::SelectActiv()
{
    m_view->SelectActive();
}

void CFixturesWnd::SelectAll()
{
    m_view->SelectAll();
}

void CFixturesWnd::Select12()
{
    m_view->SelectAlternate();
}

void CFixturesWnd::InvertSelection()
{
    m_view->InvertSelection();
}

void CFixturesWnd::OnFx()
{
    auto* action = qobject_cast<QAction*>(sender());
    const int i = action ? action->data().toInt() : -1;
    // The sender's data is the button index; a sender that is not an action gives -1 and nothing
    // happens.
    if (i >= 0 && i < m_shortcutKeys.size())
        RecallGroup(m_shortcutKeys[i]);
}

void CFixturesWnd::UpdateGroupButtons()
{
    bool any = false;
    // A button is shown only if some group uses its key; the side bar hides when none is.
    for (int i = 0; i < m_fxActions.size(); ++i) {
        bool found = false;
        if (g_project)
            for (const CGroup* group : qAsConst(g_project->m_groups))
                found = found || group->m_shortcutCode == m_shortcutKeys[i];
        m_fxActions[i]->setVisible(found);
        any = any || found;
    }
    m_sideBar->setVisible(any);
}

bool CFixturesWnd::RecallGroup(int keyCode)
{
    // Refused while running, in playback or in effect editing; false lets the key go elsewhere.
    if (!g_project || g_project->m_running || m_view->m_editingDisabled)
        return false;
    for (const CGroup* group : qAsConst(g_project->m_groups)) {
        if (group->m_shortcutCode != keyCode)
            continue;
        // The first group with the key wins: if the selection already equals the group it is
        // unselected, otherwise selected.
        if (g_project->SelectionMatches(group->m_fixtures, group->m_beamSelections))
            m_view->UnselectGroup(group->m_fixtures, group->m_beamSelections);
        else
            m_view->SelectGroup(group->m_fixtures, group->m_beamSelections);
        return true;
    }
    return false;
}

bool CFixturesWnd::HandleKey(int key, bool ctrl)
{
    // A key with Ctrl never recalls a group.
    return !ctrl && RecallGroup(key);
}

CFixturesWnd::~CFixturesWnd()
{
    // The show may outlive the window: it keeps the positions, not the items.
    DetachItems();
}

// Without a project the view must hold no items.
bool CFixturesWnd::ItemsMatchShow() const
{
    if (!g_project)
        return m_view->FixtureItemCount() == 0 && m_view->MatrixItemCount() == 0;
    // Pointers are compared before any is followed: an item may name a
    // fixture or matrix the show has deleted.
    const QList<CFixtureItem*>& items = m_view->FixtureItems();
    int k = 0;
    // The fixture items must be the stand-alone fixtures one for one, in patch order, each
    // pointing both ways and painted with the fixture's current profile.
    for (CFixture* fixture : g_project->m_patch) {
        if (!StandsAlone(fixture))
            continue;
        if (k >= items.size() || items[k]->m_fixture != fixture || fixture->m_item != items[k]
            || items[k]->m_painter.GetProfile() != fixture->m_profile)
            return false;
        ++k;
    }
    if (k != items.size())
        return false;
    const QList<CMatrixItem*>& matrices = m_view->MatrixItems();
    // The matrix items must match the show's matrices by index, pointing both ways.
    if (matrices.size() != g_project->m_matrices.size())
        return false;
    for (int i = 0; i < matrices.size(); ++i) {
        CMatrix* matrix = g_project->m_matrices[i];
        if (matrices[i]->GetMatrix() != matrix || matrix->GetItem() != matrices[i])
            return false;
    }
    return true;
}

CFixturesWnd::PatchSeen CFixturesWnd::SeenNow() const
{
    PatchSeen seen;
    // A snapshot cheap to compare; the items revision makes the view's own additions and removals
    // count as a change.
    seen.project = g_project;
    seen.edits = g_stepEdits;   // every patch change counts there
    seen.items = m_view->GetItemsRevision();
    seen.fixtures = g_project ? g_project->m_patch.size() : 0;
    seen.matrices = g_project ? g_project->m_matrices.size() : 0;
    return seen;
}

void CFixturesWnd::SyncItems(bool walk)
{
    // Without walk an unchanged snapshot skips the pointer walk; with walk the walk always runs.
    if (!walk && SeenNow() == m_patchSeen)
        return;
    if (!ItemsMatchShow())
        RebuildItems();
    // Taken after the rebuild, which changes the items revision.
    m_patchSeen = SeenNow();
}

void CFixturesWnd::DetachItems()
{
    // Positions of what is still in the show are kept, and no fixture or
    // matrix keeps pointing at an item; items of what is gone are dropped
    // without following their pointers.
    if (!g_project)
        return;
    // Only pointers into this set are followed, so a fixture or matrix pointing elsewhere is left
    // untouched.
    QSet<const CPlanItem*> items;
    for (const CFixtureItem* item : m_view->FixtureItems())
        items.insert(item);
    for (const CMatrixItem* item : m_view->MatrixItems())
        items.insert(item);
    for (CFixture* fixture : g_project->m_patch)
        if (items.contains(fixture->m_item)) {
            // Members point at their matrix item and only lose the pointer; their position lives
            // with the matrix.
            if (StandsAlone(fixture))
                fixture->m_position = fixture->m_item->m_rect.topLeft();
            fixture->m_item = nullptr;
        }
    for (CMatrix* matrix : g_project->m_matrices)
        if (items.contains(matrix->GetItem())) {
            matrix->m_position = matrix->GetItem()->m_rect.topLeft();
            matrix->SetItem(nullptr);
        }
}

void CFixturesWnd::RebuildItems()
{
    // Positions are copied to the model before the old items are freed.
    DetachItems();
    m_view->DeleteItems();
    if (!g_project)
        return;
    for (CFixture* fixture : g_project->m_patch) {
        if (!StandsAlone(fixture))
            continue;
        auto* item = new CFixtureItem(fixture);
        // After DetachItems a pointer here names an item outside this view, whose place is reused;
        // otherwise the saved position is.
        item->m_rect.moveTopLeft(fixture->m_item ? fixture->m_item->m_rect.topLeft() : fixture->m_position);
        fixture->m_item = item;
        m_view->AddFixtureItem(item);
    }
    for (CMatrix* matrix : g_project->m_matrices) {
        auto* item = new CMatrixItem(matrix);
        item->m_rect.moveTopLeft(matrix->GetItem() ? matrix->GetItem()->m_rect.topLeft() : matrix->m_position);
        item->SetMatrix(matrix);
        matrix->SetItem(item);
        // Members point at the matrix item, which DetachItems and DelFixtures rely on.
        for (CFixture* member : matrix->m_members)
            member->m_item = item;
        m_view->AddMatrixItem(item);
    }
    m_view->update();
}

void CFixturesWnd::LoadFromProject()
{
    // Without a project the view keeps its current options.
    if (g_project)
        ApplyViewParams();
    RebuildItems();
    m_patchSeen = SeenNow();
    UpdateLockActions();
    UpdateZoomActions();
    UpdateGroupButtons();
    // Nothing is selected in a show just opened.
    EnableSelectionActions(false);
    SetChecked(m_drawPictureAct, false);
    SetChecked(m_drawFullAct, false);
}

void CFixturesWnd::ReadViewParams(CViewParams& params)
{
    // Items for fixtures patched since the last paint, at their places.
    SyncItems(true);
    const QRect& scene = m_view->m_sceneRect;
    // Only the scene size is saved; its origin is always 0, 0.
    params.m_sceneRect = QRect(0, 0, scene.width(), scene.height());
    params.m_scale = m_view->m_zoom;
    params.m_moveLocked = m_view->m_locked;
    params.m_drawGrid = m_view->m_gridShown;
    params.m_magnetGrid = m_view->m_magnetic;
    params.m_backColor = m_view->m_backColor;
    params.m_drawImageBack = m_view->m_pictureShown;
    params.m_imageBack = m_view->m_picturePath;
    params.m_imageMode = m_view->m_pictureMode;
}

void CFixturesWnd::UpdateRefreshPeriod()
{
    // A setting of 0 or less counts as 1, 40 ms; without settings the period is 80 ms.
    m_refreshPeriodMs = std::max(1, g_settings ? g_settings->m_view2DRefresh : 2) * kRefreshUnitMs;
}

void CFixturesWnd::ApplyViewParams()
{
    const CViewParams& params = g_project->m_view;
    m_view->m_locked = params.m_moveLocked;
    m_view->m_gridShown = params.m_drawGrid;
    m_view->m_magnetic = params.m_magnetGrid;
    m_view->m_backColor = params.m_backColor;
    m_view->m_pictureShown = params.m_drawImageBack;
    m_view->m_picturePath = params.m_imageBack;
    m_view->m_pictureMode = params.m_imageMode;
    m_view->LoadBackgroundPicture();
    // A saved scale of zero or less keeps the current zoom.
    if (params.m_scale > 0)
        m_view->m_zoom = params.m_scale;
    // A saved 0x0 plan becomes 600x400.
    const bool sized = params.m_sceneRect.width() >= 1 && params.m_sceneRect.height() >= 1;
    m_view->SetSceneSize(sized ? params.m_sceneRect.width() : kDefaultSceneWidth,
                         sized ? params.m_sceneRect.height() : kDefaultSceneHeight);
}

bool CFixturesWnd::eventFilter(QObject* watched, QEvent* event)
{
    // The cheap check runs before each paint: the full walk happens only when the snapshot
    // changed.
    if (watched == m_view && event->type() == QEvent::Paint)
        SyncItems();
    // The paint always goes on to the view.
    return QWidget::eventFilter(watched, event);
}

void CFixturesWnd::Refresh()
{
    SyncItems(true);
    m_view->update();
}

void CFixturesWnd::OnTick(int elapsedMs)
{
    // Live refresh runs only in playback or effect editing, or while the project sets its
    // fixtures-window lock.
    if (!m_view->m_editingDisabled && !(g_project && g_project->m_fixturesWndLock))
        return;
    // With an 80 ms period and 25 ms ticks, the fourth tick refreshes at 100 ms; the counter
    // restarts at 0, not at the 20 ms left over.
    m_sinceRefreshMs += elapsedMs;
    if (m_sinceRefreshMs < m_refreshPeriodMs)
        return;
    m_sinceRefreshMs = 0;
    // Items are brought up to date before levels are read from them.
    SyncItems();
    // Hidden (another tab, a minimised window), it paints all afresh when shown.
    if (m_view->isVisible())
        m_view->RefreshLevels();
}

void CFixturesWnd::OnPlayStarted()
{
    m_view->m_editingDisabled = true;
    m_sinceRefreshMs = 0;
    // The patch and the plan stay as they are while the show plays: a press
    // on the plan neither selects nor moves.
    EnableSelectionActions(false);
    m_addAct->setEnabled(false);
    // A disabled view receives no mouse presses.
    m_view->setEnabled(false);
    m_view->update();
}

void CFixturesWnd::OnPlayStopped()
{
    m_view->m_editingDisabled = false;
    EnableSelectionActions(g_project && !g_project->m_selectedFixtures.isEmpty());
    m_addAct->setEnabled(true);
    m_view->setEnabled(true);
    m_view->update();
}

void CFixturesWnd::DrawPicture()
{
    ToggleDrawFlag(true);
}

void CFixturesWnd::DrawFullColors()
{
    ToggleDrawFlag(false);
}

void CFixturesWnd::ToggleDrawFlag(bool picture)
{
    // Taken from the view's item flags rather than the project's lists.
    QList<CFixture*> fixtures;
    QList<CMatrix*> matrices;
    for (CFixtureItem* item : m_view->FixtureItems())
        if (item->m_selected && item->m_fixture)
            fixtures.append(item->m_fixture);
    for (CMatrixItem* item : m_view->MatrixItems())
        if (item->m_selected && item->GetMatrix()) {
            matrices.append(item->GetMatrix());
            for (CFixture* member : item->GetMatrix()->m_members)
                if (member->IsSelected())
                    fixtures.append(member);
        }
    QAction* action = picture ? m_drawPictureAct : m_drawFullAct;
    if (fixtures.isEmpty()) {
        SetChecked(action, false);
        return;
    }
    // The new value is the opposite of the first selected matrix's flag, or without a matrix, of
    // the first fixture's: a first matrix with pictures off turns them on for all.
    const bool value = !matrices.isEmpty()
                           ? !(picture ? matrices.first()->m_drawPicture : matrices.first()->m_drawFull)
                           : !(picture ? fixtures.first()->m_drawPicture : fixtures.first()->m_drawFull);
    for (CFixture* fixture : fixtures)
        (picture ? fixture->m_drawPicture : fixture->m_drawFull) = value;
    for (CMatrix* matrix : matrices)
        (picture ? matrix->m_drawPicture : matrix->m_drawFull) = quint8(value);
    SetChecked(action, value);
    m_view->update();
    if (g_project && g_project->GetHost())
        g_project->GetHost()->SetModified();
}

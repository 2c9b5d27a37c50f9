#include "FixturesWnd.h"

#include "AppSettings.h"
#include "Fixture.h"
#include "FixtureItem.h"
#include "FixturesView.h"
#include "Matrix.h"
#include "MatrixItem.h"
#include "Project.h"
#include "TextList.h"

#include <QAction>
#include <QEvent>
#include <QScrollArea>
#include <QSet>
#include <QVBoxLayout>

namespace {

constexpr int kRefreshUnitMs = 40;    // the 2D refresh setting counts in these
const int kTextDrawPicture = 114;
const int kTextPosLine = 115;
const int kTextPosCircle = 116;
const int kTextPosMatrix = 117;
const int kTextDrawFull = 376;

bool StandsAlone(const CFixture* fixture)
{
    return fixture->m_matrixIndex < 0;
}

} // namespace

CFixturesWnd::CFixturesWnd(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("fixturesWnd"));
    setMinimumSize(200, 150);
    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("fixturesScroll"));
    m_scroll->setBackgroundRole(QPalette::Dark);
    m_view = new CFixturesView(1.0f, nullptr);
    m_scroll->setWidget(m_view);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_scroll);

    m_drawPictureAct = new QAction(GetText(kTextDrawPicture), this);
    m_drawPictureAct->setCheckable(true);
    connect(m_drawPictureAct, &QAction::triggered, this, &CFixturesWnd::DrawPicture);
    m_drawFullAct = new QAction(GetText(kTextDrawFull), this);
    m_drawFullAct->setCheckable(true);
    connect(m_drawFullAct, &QAction::triggered, this, &CFixturesWnd::DrawFullColors);
    auto* line = new QAction(GetText(kTextPosLine), this);
    connect(line, &QAction::triggered, m_view, &CFixturesView::SetPosLine);
    auto* circle = new QAction(GetText(kTextPosCircle), this);
    connect(circle, &QAction::triggered, m_view, &CFixturesView::SetPosCircle);
    auto* matrix = new QAction(GetText(kTextPosMatrix), this);
    connect(matrix, &QAction::triggered, m_view, &CFixturesView::SetPosMatrix);
    // "Add fixtures" asks the main window for the add-fixtures dialog.
    auto* add = new QAction(tr("Add fixtures"), this);
    add->setObjectName(QStringLiteral("addFixturesAction"));
    connect(add, &QAction::triggered, this, &CFixturesWnd::addFixturesRequested);
    m_view->m_menuActions = {add, nullptr, m_drawPictureAct, m_drawFullAct, nullptr, line, circle, matrix};

    // Every paint first drops the items of fixtures and matrices the show no
    // longer has, so the plan never draws through a deleted one.
    m_view->installEventFilter(this);
    RebuildItems();
}

CFixturesWnd::~CFixturesWnd()
{
    // The show may outlive the window: it keeps the positions, not the items.
    DetachItems();
}

bool CFixturesWnd::ItemsMatchShow() const
{
    if (!g_project)
        return m_view->FixtureItemCount() == 0 && m_view->MatrixItemCount() == 0;
    // Pointers are compared before any is followed: an item may name a
    // fixture or matrix the show has deleted.
    const QList<CFixtureItem*>& items = m_view->FixtureItems();
    int k = 0;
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
    if (matrices.size() != g_project->m_matrices.size())
        return false;
    for (int i = 0; i < matrices.size(); ++i) {
        CMatrix* matrix = g_project->m_matrices[i];
        if (matrices[i]->GetMatrix() != matrix || matrix->GetItem() != matrices[i])
            return false;
    }
    return true;
}

void CFixturesWnd::SyncItems()
{
    if (!ItemsMatchShow())
        RebuildItems();
}

void CFixturesWnd::DetachItems()
{
    // Positions of what is still in the show are kept, and no fixture or
    // matrix keeps pointing at an item; items of what is gone are dropped
    // without following their pointers.
    if (!g_project)
        return;
    QSet<const CPlanItem*> items;
    for (const CFixtureItem* item : m_view->FixtureItems())
        items.insert(item);
    for (const CMatrixItem* item : m_view->MatrixItems())
        items.insert(item);
    for (CFixture* fixture : g_project->m_patch)
        if (items.contains(fixture->m_item)) {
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
    DetachItems();
    m_view->DeleteItems();
    if (!g_project)
        return;
    ApplyViewParams();
    for (CFixture* fixture : g_project->m_patch) {
        if (!StandsAlone(fixture))
            continue;
        auto* item = new CFixtureItem(fixture);
        item->m_rect.moveTopLeft(fixture->m_item ? fixture->m_item->m_rect.topLeft() : fixture->m_position);
        fixture->m_item = item;
        m_view->AddFixtureItem(item);
    }
    for (CMatrix* matrix : g_project->m_matrices) {
        auto* item = new CMatrixItem(matrix);
        item->m_rect.moveTopLeft(matrix->GetItem() ? matrix->GetItem()->m_rect.topLeft() : matrix->m_position);
        item->SetMatrix(matrix);
        matrix->SetItem(item);
        for (CFixture* member : matrix->m_members)
            member->m_item = item;
        m_view->AddMatrixItem(item);
    }
    m_view->update();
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
    if (params.m_scale > 0)
        m_view->m_zoom = params.m_scale;
    if (params.m_sceneRect.width() >= 1 && params.m_sceneRect.height() >= 1)
        m_view->SetSceneSize(params.m_sceneRect.width(), params.m_sceneRect.height());
    else
        m_view->ApplyZoom();
}

bool CFixturesWnd::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_view && event->type() == QEvent::Paint)
        SyncItems();
    return QWidget::eventFilter(watched, event);
}

void CFixturesWnd::Refresh()
{
    SyncItems();
    m_view->update();
}

void CFixturesWnd::OnTick(int elapsedMs)
{
    if (!m_view->m_editingDisabled && !(g_project && g_project->m_fixturesWndLock))
        return;
    m_sinceRefreshMs += elapsedMs;
    const int period = std::max(1, g_settings ? g_settings->m_view2DRefresh : 2) * kRefreshUnitMs;
    if (m_sinceRefreshMs < period)
        return;
    m_sinceRefreshMs = 0;
    SyncItems();
    m_view->RefreshLevels();
}

void CFixturesWnd::OnPlayStarted()
{
    m_view->m_editingDisabled = true;
    m_sinceRefreshMs = 0;
    m_view->update();
}

void CFixturesWnd::OnPlayStopped()
{
    m_view->m_editingDisabled = false;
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
        action->setChecked(false);
        return;
    }
    const bool value = !matrices.isEmpty()
                           ? !(picture ? matrices.first()->m_drawPicture : matrices.first()->m_drawFull)
                           : !(picture ? fixtures.first()->m_drawPicture : fixtures.first()->m_drawFull);
    for (CFixture* fixture : fixtures)
        (picture ? fixture->m_drawPicture : fixture->m_drawFull) = value;
    for (CMatrix* matrix : matrices)
        (picture ? matrix->m_drawPicture : matrix->m_drawFull) = quint8(value);
    action->setChecked(value);
    m_view->update();
    if (g_project && g_project->GetHost())
        g_project->GetHost()->SetModified();
}

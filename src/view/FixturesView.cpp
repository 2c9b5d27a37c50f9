/*
 * Shows the plan of fixture and matrix items over a background of colour, picture, note and grid,
 * and handles selection, dragging and arranging of those items. The background is rendered only
 * for the visible part and only when it is more than a plain colour. Painting and live refresh
 * share two caches that are rebuilt when their keys change: a grid index of item rectangles, and a
 * flat copy of each shown fixture's computed levels. Those keys are revision counters, so anything
 * that adds, removes or moves items must go through ItemsChanged, MoveItem or PlaceAt. While the
 * show plays at zoom 1 or below, painting goes into an RGB32 image of the view's own, so plain
 * one-pixel symbols can be written straight into its memory.
 */
#include "FixturesView.h"

#include "AppSettings.h"
#include "ControlSeams.h"
#include "Fixture.h"
#include "FixtureItem.h"
#include "Matrix.h"
#include "MatrixDimDlg.h"
#include "MatrixItem.h"
#include "Profile.h"
#include "Project.h"
#include "StepLevels.h"
#include "UserPicture.h"
#include "ViewPictures.h"

#include <QFileInfo>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>

namespace {

// Built once for the process, like the painter's.
struct ViewPens
{
    QPen band{QColor(229, 121, 72)};
    QPen frame{QColor(160, 160, 160)};
    // Width 0 makes the grid pen cosmetic: one device pixel wide whatever the painter's scale, so
    // grid lines stay thin at zoom 3 as at zoom 1.
    QPen grid{QColor(200, 200, 200), 0};
};

const ViewPens& Pens()
{
    // A function-local static, built on the first call; C++ makes that initialisation happen once
    // even if several threads call it.
    static const ViewPens pens;
    return pens;
}

int Truncated(float value)
{
    // Truncates toward zero: 2.9 gives 2 and -2.9 gives -2. Widget sizes and drag offsets use it,
    // so a partial pixel or scene unit is dropped.
    return int(value);
}

// Halves rounded upward.
int RoundHalfUp(float value)
{
    // floor(v + 0.5) sends 2.5 to 3 and -2.5 to -2, so negative halves also move toward positive
    // infinity.
    return int(std::floor(value + 0.5f));
}

bool HasLevel(const CFixture* fixture)
{
    // False for a fixture without a profile or patched outside the computed universes, so such
    // fixtures never count as active.
    if (!g_project || !fixture || !fixture->m_profile || fixture->m_universe < 0
        || fixture->m_universe >= int(g_project->m_computedLevels.size()))
        return false;
    const UniverseBuffer& levels = g_project->m_computedLevels[size_t(fixture->m_universe)];
    // Reads from the fixture's address up to its profile's channel count, clipped to the universe.
    // For example, address 10 with 6 channels tests bytes 10 to 15, and channels past the
    // universe's end are never read.
    const int end = std::min(kUniverseSize, fixture->m_address + fixture->m_profile->GetChannelCount());
    for (int c = std::max(0, fixture->m_address); c < end; ++c)
        if (levels[size_t(c)])
            return true;
    return false;
}

// The fixture's channels in the computed levels, clipped to its universe;
// empty when the universe does not exist.
const quint8* LevelSlice(const CFixture* fixture, int& length)
{
    // Set first, so every early return leaves the length 0 together with the null pointer.
    length = 0;
    if (!g_project || !fixture || fixture->m_universe < 0
        || fixture->m_universe >= int(g_project->m_computedLevels.size()))
        return nullptr;
    // A negative address clips the start to 0. Address 10 with 6 channels gives begin 10 and end
    // 16, so the result points at byte 10 with length 6.
    const int begin = std::max(0, fixture->m_address);
    const int end = std::min(kUniverseSize, fixture->m_address + fixture->GetChannelCount());
    if (end <= begin)
        return nullptr;
    length = end - begin;
    return g_project->m_computedLevels[size_t(fixture->m_universe)].data() + begin;
}

// Calls visit(fixture) for each fixture the item shows.
template <class Visit>
void ForShownFixtures(const CFixtureItem* item, bool matrix, Visit&& visit)
{
    // The matrix flag must be true only for items that really are CMatrixItem, because of the
    // static cast below. A matrix item without a matrix visits nothing, and a fixture item may
    // pass a null fixture, which LevelSlice rejects.
    if (!matrix) {
        visit(item->m_fixture);
        return;
    }
    if (const CMatrix* m = static_cast<const CMatrixItem*>(item)->GetMatrix())
        for (const CFixture* member : m->m_members)
            visit(member);
}

} // namespace

CFixturesView::CFixturesView(float zoom, QWidget* parent) : QWidget(parent), m_zoom(zoom)
{
    setObjectName(QStringLiteral("fixturesView"));
    // Qt does not erase the widget before a paint, so paintEvent has to cover every exposed pixel;
    // PaintPlan does this by filling or copying the whole exposed rectangle first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFixedSize(Truncated(float(m_sceneRect.width()) * m_zoom), Truncated(float(m_sceneRect.height()) * m_zoom));
    BuildBackground();
    // Move events arrive without a pressed button too, which the tooltips in mouseMoveEvent need.
    setMouseTracking(true);
}

CFixturesView::~CFixturesView()
{
    // The view owns every item added to it and deletes them with itself.
    qDeleteAll(m_fixtureItems);
    qDeleteAll(m_matrixItems);
}

void CFixturesView::AddFixtureItem(CFixtureItem* item)
{
    // Takes ownership. Only the revision changes here; layout waits for the next refresh or paint.
    m_fixtureItems.append(item);
    ItemsChanged();
}

void CFixturesView::AddMatrixItem(CMatrixItem* item)
{
    m_matrixItems.append(item);
    ItemsChanged();
}

void CFixturesView::RemoveFixtureItem(CFixtureItem* item)
{
    // Only unlists the item without deleting it, so ownership goes back to the caller.
    m_fixtureItems.removeOne(item);
    ItemsChanged();
}

void CFixturesView::RemoveMatrixItem(CMatrixItem* item)
{
    m_matrixItems.removeOne(item);
    ItemsChanged();
}

void CFixturesView::ItemsChanged()
{
    // Laid out at the next refresh: a show of thousands of fixtures adds its
    // items one by one.
    ++m_itemsRevision;
}

void CFixturesView::DeleteItems()
{
    // The lists are cleared after the deletes so no dangling pointer is left behind. The revision
    // bump makes the paint index and the level layout rebuild.
    qDeleteAll(m_fixtureItems);
    qDeleteAll(m_matrixItems);
    m_fixtureItems.clear();
    m_matrixItems.clear();
    ItemsChanged();
}

void CFixturesView::Reset()
{
    DeleteItems();
    update();
}

// ------------------------------------------------------------ scene and background

void CFixturesView::SetSceneSize(int width, int height)
{
    m_sceneRect = QRect(0, 0, width, height);
    // An empty scene is still stored, which makes ApplyZoom do nothing, but the widget keeps its
    // last size.
    if (width >= 1 && height >= 1) {
        setFixedSize(Truncated(float(width) * m_zoom), Truncated(float(height) * m_zoom));
        BuildBackground();
    }
}

void CFixturesView::ApplyZoom()
{
    if (!m_sceneRect.isValid())
        return;
    // For example, a scene 1000 units wide at zoom 1.5 gives a widget 1500 pixels wide.
    setFixedSize(Truncated(float(m_sceneRect.width()) * m_zoom), Truncated(float(m_sceneRect.height()) * m_zoom));
    BuildBackground();
}

void CFixturesView::LoadBackgroundPicture()
{
    // Nothing of an earlier show's picture stays.
    m_picture = QPixmap();
    m_pictureNote.clear();
    if (m_picturePath.isEmpty())
        return;
    // The note from reading the picture is drawn over the plan in dark red whenever the picture is
    // shown.
    UserPicture picture = ReadUserPicture(m_picturePath);
    m_picture = QPixmap::fromImage(picture.image);
    m_pictureNote = picture.note;
}

void CFixturesView::BuildBackground()
{
    // Drawn again at the next paint, for the part then visible: a whole plan
    // of 10000 x 10000 units at zoom 3 would not fit in memory.
    m_background = QPixmap();
    // An empty area fails PaintPlan's containment test, which forces RenderBackground at the next
    // paint.
    m_backgroundArea = QRect();
    update();
}

void CFixturesView::RenderBackground(const QRect& area)
{
    m_backgroundArea = area;
    m_background = QPixmap(area.size());
    QPainter p(&m_background);
    // The translate comes before the scale, so the area's offset is in widget pixels and
    // everything after is drawn in scene units. Pixel (area.left, area.top) of the widget lands at
    // the pixmap's origin.
    p.translate(-area.topLeft());
    p.scale(m_zoom, m_zoom);
    const QRect& s = m_sceneRect;
    p.fillRect(s, m_backColor);
    if (m_pictureShown && !m_picture.isNull()) {
        const int pw = m_picture.width();
        const int ph = m_picture.height();
        // Mode 0 stretches the picture over the scene, mode 1 fits it with its proportions kept
        // and centred, and any other mode draws it at natural size, centred.
        if (m_pictureMode == 0) {
            p.drawPixmap(s, m_picture);
        } else if (m_pictureMode == 1) {
            const float sx = float(s.width()) / float(pw);
            const float sy = float(s.height()) / float(ph);
            // For example, a 1000 x 500 scene with a 200 x 200 picture gives sx 5 and sy 2.5. The
            // picture then spans the full height, 500 units wide, starting 250 units in.
            if (sx >= sy) {
                const int w = int(float(pw) * sy);
                p.drawPixmap(QRect(s.left() + (s.width() - w) / 2, s.top(), w, s.height()), m_picture);
            } else {
                const int h = int(float(ph) * sx);
                p.drawPixmap(QRect(s.left(), s.top() + (s.height() - h) / 2, s.width(), h), m_picture);
            }
        } else {
            p.drawPixmap(s.left() + (s.width() - pw) / 2, s.top() + (s.height() - ph) / 2, m_picture);
        }
    }
    if (m_pictureShown && !m_pictureNote.isEmpty()) {
        p.setPen(Qt::darkRed);
        p.drawText(s.adjusted(4, 4, -4, -4), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, m_pictureNote);
    }
    if (m_gridShown && m_gridStep > 0) {
        p.setPen(Pens().grid);
        // Only the lines inside the area.
        const int first = std::max(1, int(float(area.left()) / m_zoom) / m_gridStep);
        // The + 1 takes in the line just past the area's right edge. It is capped at the last line
        // inside the scene.
        const int lastX = std::min(s.width() / m_gridStep, int(float(area.right()) / m_zoom) / m_gridStep + 1);
        for (int i = first; i <= lastX; ++i)
            p.drawLine(i * m_gridStep, s.top(), i * m_gridStep, s.bottom());
        const int firstY = std::max(1, int(float(area.top()) / m_zoom) / m_gridStep);
        const int lastY = std::min(s.height() / m_gridStep, int(float(area.bottom()) / m_zoom) / m_gridStep + 1);
        for (int i = firstY; i <= lastY; ++i)
            p.drawLine(s.left(), i * m_gridStep, s.right(), i * m_gridStep);
    }
}

QRect CFixturesView::GetItemsExtent() const
{
    // Starts at 0, so the extent always begins at the scene origin and adds a margin of 10. With
    // no items the result is 11 x 11.
    int right = 0;
    int bottom = 0;
    for (const CFixtureItem* item : m_fixtureItems) {
        right = std::max(right, item->m_rect.right());
        bottom = std::max(bottom, item->m_rect.bottom());
    }
    for (const CMatrixItem* item : m_matrixItems) {
        right = std::max(right, item->m_rect.right());
        bottom = std::max(bottom, item->m_rect.bottom());
    }
    return QRect(QPoint(0, 0), QPoint(right + 10, bottom + 10));
}

QPoint CFixturesView::GetNewItemsOrigin(int width, int height) const
{
    QRect r;
    for (const CFixtureItem* item : m_fixtureItems)
        r |= item->m_rect.adjusted(0, 0, -1, -1);
    for (const CMatrixItem* item : m_matrixItems)
        r |= item->m_rect;
    // Nothing placed yet, or a union starting further right than the new block's width plus 30,
    // puts the new items at (10, 10).
    if ((m_fixtureItems.isEmpty() && m_matrixItems.isEmpty()) || r.isEmpty() || r.left() >= width + 30)
        return QPoint(10, 10);
    // When a block of the given height plus a 30-unit gap does not fit below the existing items,
    // it goes to their right, at the top. For example, with items down to 400 and the scene bottom
    // at 999, a block 100 high fits, giving (10, 422).
    if (m_sceneRect.bottom() < height + 30 + r.bottom())
        return QPoint(r.right() + 22, 10);
    return QPoint(10, r.bottom() + 22);
}

// ------------------------------------------------------------ selection

void CFixturesView::SelectAll()
{
    for (CFixtureItem* item : m_fixtureItems)
        item->SelectAll();
    for (CMatrixItem* item : m_matrixItems)
        item->SelectAll();
    update();
    // UnselectAll and UnselectAllExcept do not emit selChanged; their callers either emit it or
    // end in a path that does.
    emit selChanged();
}

void CFixturesView::UnselectAll(bool repaint)
{
    for (CFixtureItem* item : m_fixtureItems)
        item->UnselectAll();
    for (CMatrixItem* item : m_matrixItems)
        item->Unselect(-1);
    // False lets a caller that changes the selection further repaint only once.
    if (repaint)
        update();
}

void CFixturesView::UnselectAllExcept(int fixtureIndex, int matrixIndex)
{
    // An index of -1 matches no item, so that list is cleared entirely.
    for (int i = 0; i < m_fixtureItems.size(); ++i)
        if (i != fixtureIndex)
            m_fixtureItems[i]->UnselectAll();
    for (int i = 0; i < m_matrixItems.size(); ++i)
        if (i != matrixIndex)
            m_matrixItems[i]->Unselect(-1);
}

void CFixturesView::InvertSelection()
{
    for (CFixtureItem* item : m_fixtureItems)
        item->InvertSelection();
    for (CMatrixItem* item : m_matrixItems)
        item->InvertSelection();
    update();
    emit selChanged();
}

void CFixturesView::SelectAlternate()
{
    // The flag is threaded through every fixture item and then every matrix, so the alternation
    // carries on across item boundaries instead of restarting with each item.
    bool flag = true;
    for (CFixtureItem* item : m_fixtureItems)
        flag = item->SelectAlternate(flag);
    for (CMatrixItem* item : m_matrixItems)
        flag = item->SelectAlternate(flag);
    update();
    emit selChanged();
}

void CFixturesView::SelectActive()
{
    // Everything is cleared first, so only fixtures with a nonzero computed level end up selected.
    UnselectAll(false);
    for (CFixtureItem* item : m_fixtureItems)
        if (HasLevel(item->m_fixture))
            item->SelectAll();
    for (CMatrixItem* item : m_matrixItems) {
        const CMatrix* matrix = item->GetMatrix();
        if (!matrix)
            continue;
        for (CFixture* member : matrix->m_members)
            if (HasLevel(member)) {
                SetAllBeams(member, true);
                // A matrix counts as selected as soon as any one member is active, and only the
                // active members get all their beams selected.
                item->m_selected = true;
            }
    }
    update();
    emit selChanged();
}

void CFixturesView::SelectGroup(const QList<CFixture*>& fixtures, const QList<QList<bool>>& beams)
{
    ApplyGroup(fixtures, beams, true);
}

void CFixturesView::UnselectGroup(const QList<CFixture*>& fixtures, const QList<QList<bool>>& beams)
{
    ApplyGroup(fixtures, beams, false);
}

void CFixturesView::ApplyGroup(const QList<CFixture*>& fixtures, const QList<QList<bool>>& beams, bool select)
{
    // Pairs fixtures[k] with beams[k]; entries beyond the shorter list are ignored.
    for (int k = 0; k < fixtures.size() && k < beams.size(); ++k) {
        // A plain fixture item is looked for first, and the first item showing the fixture wins.
        const auto found = std::find_if(m_fixtureItems.begin(), m_fixtureItems.end(),
                                        [&](const CFixtureItem* item) { return item->m_fixture == fixtures[k]; });
        if (found != m_fixtureItems.end()) {
            select ? (*found)->SelectBeams(beams[k]) : (*found)->UnselectBeams(beams[k]);
            continue;
        }
        for (CMatrixItem* item : m_matrixItems) {
            const CMatrix* matrix = item->GetMatrix();
            if (!matrix)
                continue;
            const auto member = std::find(matrix->m_members.begin(), matrix->m_members.end(), fixtures[k]);
            if (member != matrix->m_members.end()) {
                // The cell index is the member's position in the matrix's member list. A fixture
                // shown on no item is skipped without notice.
                const int cell = int(member - matrix->m_members.begin());
                select ? item->SelectCellBeams(cell, beams[k]) : item->UnselectCellBeams(cell, beams[k]);
                break;
            }
        }
    }
    update();
    emit selChanged();
}

QList<CFixtureItem*> CFixturesView::SelectedFixtureItems() const
{
    QList<CFixtureItem*> selected;
    for (CFixtureItem* item : m_fixtureItems)
        if (item->m_selected)
            selected.append(item);
    return selected;
}

QPoint CFixturesView::GetSelectionCentre() const
{
    const QList<CFixtureItem*> selected = SelectedFixtureItems();
    if (selected.isEmpty())
        return m_sceneRect.center();
    // Only top-left corners count, since right and bottom take the maximum of left and top. Items
    // at (0, 0) and (100, 40) therefore give (50, 20) whatever their sizes.
    int left = INT_MAX, top = INT_MAX, right = INT_MIN, bottom = INT_MIN;
    for (const CFixtureItem* item : selected) {
        left = std::min(left, item->m_rect.left());
        right = std::max(right, item->m_rect.left());
        top = std::min(top, item->m_rect.top());
        bottom = std::max(bottom, item->m_rect.top());
    }
    return QPoint((left + right) / 2, (top + bottom) / 2);
}

QPoint CFixturesView::GetSelectionTopLeft() const
{
    // Starts at the scene's bottom-right, so each selected corner can only lower it. With no
    // selection the scene's bottom-right corner itself comes back.
    QPoint corner(m_sceneRect.right(), m_sceneRect.bottom());
    for (const CFixtureItem* item : SelectedFixtureItems())
        corner = QPoint(std::min(corner.x(), item->m_rect.left()), std::min(corner.y(), item->m_rect.top()));
    return corner;
}

// ------------------------------------------------------------ moving and placement

void CFixturesView::StorePositions()
{
    // A snapshot taken at drag start. MoveItem offsets from it, so each mouse move applies the
    // total displacement since the press instead of adding to the previous one.
    for (CFixtureItem* item : m_fixtureItems)
        item->m_storedRect = item->m_rect;
    for (CMatrixItem* item : m_matrixItems)
        item->m_storedRect = item->m_rect;
}

void CFixturesView::ClampIntoScene(QRect& r) const
{
    // The rectangle is shifted, never resized. When it is wider than the scene the left edge wins,
    // as the right-hand test is skipped. For example, with scene 0..999, left 990 and width 20, it
    // moves by -10 to 980..1009.
    if (r.left() < m_sceneRect.left())
        r.translate(m_sceneRect.left() - r.left(), 0);
    else if (r.right() > m_sceneRect.right())
        r.translate(m_sceneRect.right() - r.right(), 0);
    if (r.top() < m_sceneRect.top())
        r.translate(0, m_sceneRect.top() - r.top());
    else if (r.bottom() > m_sceneRect.bottom())
        r.translate(0, m_sceneRect.bottom() - r.bottom());
}

void CFixturesView::MoveItem(CFixtureItem* item, int dx, int dy)
{
    // Matrix items reach here too, passed as CFixtureItem.
    QRect r = item->m_storedRect.translated(dx, dy);
    if (m_magnetic && m_gridShown && m_gridStep > 0)
        r.translate(-(r.left() % m_gridStep), -(r.top() % m_gridStep));
    ClampIntoScene(r);
    item->m_rect = r;
    // Invalidates the paint index and the flat pixel layout, both of which are keyed on this
    // counter.
    ++m_geometryRevision;
}

void CFixturesView::PlaceAt(CFixtureItem* item, const QPoint& topLeft)
{
    QRect r = item->m_rect;
    r.moveTopLeft(topLeft);
    ClampIntoScene(r);
    item->m_rect = r;
    ++m_geometryRevision;
}

void CFixturesView::Modified()
{
    // Marks the host's document as modified, when there is one.
    if (g_project && g_project->GetHost())
        g_project->GetHost()->SetModified();
}

void CFixturesView::SetPosLine()
{
    if (m_locked)
        return;
    const QPoint origin = GetSelectionTopLeft();
    int x = origin.x();
    // Items go in selection list order, each one's width to the right of the last. Clamping can
    // pull items that run past the scene's right edge back into it, where they overlap.
    for (CFixtureItem* item : SelectedFixtureItems()) {
        const int width = item->m_rect.width();
        PlaceAt(item, QPoint(x, origin.y()));
        x += width;
    }
    update();
    Modified();
}

void CFixturesView::SetPosCircle()
{
    if (m_locked)
        return;
    const QList<CFixtureItem*> selected = SelectedFixtureItems();
    const int n = selected.size();
    int wmax = 0;
    int hmax = 0;
    for (const CFixtureItem* item : selected) {
        wmax = std::max(wmax, item->m_rect.width());
        hmax = std::max(hmax, item->m_rect.height());
    }
    // The radius grows with the count. For example, six 20 x 20 items give 40, and item k sits at
    // k x 60 degrees from the x-axis. The circle's points are the items' top-left corners, around
    // the centre of the selected items' corners.
    const int r = std::min(wmax, hmax) * n / 3;
    const QPoint c = GetSelectionCentre();
    // With nothing selected the loop does not run, so the division by n is never reached.
    for (int k = 0; k < n; ++k) {
        const float a = float(double(k) * 2.0 * M_PI / double(n));
        PlaceAt(selected[k], QPoint(int(std::cos(a) * float(r) + float(c.x())),
                                    int(std::sin(a) * float(r) + float(c.y()))));
    }
    update();
    Modified();
}

void CFixturesView::SetPosMatrix()
{
    if (m_locked)
        return;
    const QList<CFixtureItem*> selected = SelectedFixtureItems();
    int rows = 0;
    int columns = 0;
    // The dialog sets both counts; only the column count drives the layout below.
    if (!CMatrixDimDlg::Ask(selected.size(), this, rows, columns) || columns < 1)
        return;
    const QPoint o = GetSelectionTopLeft();
    int x = o.x();
    int y = o.y();
    int rowHeight = 0;
    int inRow = 0;
    for (CFixtureItem* item : selected) {
        PlaceAt(item, QPoint(x, y));
        rowHeight = std::max(rowHeight, item->m_rect.height());
        // Each row is as tall as its tallest item. For example, five items in two columns make
        // rows of 2, 2 and 1.
        if (++inRow == columns) {
            inRow = 0;
            x = o.x();
            y += rowHeight;
            rowHeight = 0;
        } else {
            x += item->m_rect.width();
        }
    }
    update();
    Modified();
}

// ------------------------------------------------------------ live refresh

int CFixturesView::EffectLevel(bool& effectColours) const
{
    // Effect colours only apply while the fixtures window lock is on and the view's colour setting
    // is set. Otherwise, or when no level callback is set, the level is -1.
    effectColours = g_project && g_project->m_fixturesWndLock && g_settings && g_settings->m_view2DColors;
    return effectColours && m_effectLevel ? m_effectLevel() : -1;
}

CFixturesView::ShownKey CFixturesView::ShownKeyNow() const
{
    ShownKey key;
    key.items = m_itemsRevision;
    // A change of the show's patch changes this counter, so the level layout below is redone.
    key.edits = g_stepEdits;   // every patch change counts there
    key.project = g_project;
    key.universes = g_project ? g_project->m_computedLevels.size() : 0;
    return key;
}

void CFixturesView::LayOutShownLevels()
{
    m_shownSlices.clear();
    m_shownRuns.clear();
    int total = 0;
    int index = 0;
    // index counts every item, including items that contribute no slice, so a slice's item matches
    // PlanItemAt's order of fixture items first, then matrices.
    auto add = [&](const CFixtureItem* item, bool matrix) {
        ForShownFixtures(item, matrix, [&](const CFixture* fixture) {
            int length = 0;
            const quint8* levels = LevelSlice(fixture, length);
            if (!levels)
                return;
            const int universe = fixture->m_universe;
            const int begin = int(levels - g_project->m_computedLevels[size_t(universe)].data());
            m_shownSlices.push_back({universe, begin, length, index});
            // Fixtures patched one after the other make one run, compared at once.
            ShownRun* run = m_shownRuns.empty() ? nullptr : &m_shownRuns.back();
            // Merging only joins slices that follow one another in this loop's order. For example,
            // fixture A at 0 with 4 channels and fixture B at 4 with 3 make one run of 7 in the
            // same universe, while C at 20 starts a new run at shown offset 7.
            if (run && run->universe == universe && run->begin + run->length == begin)
                run->length += length;
            else
                m_shownRuns.push_back({universe, begin, length, total, int(m_shownSlices.size()) - 1});
            total += length;
        });
        ++index;
    };
    for (const CFixtureItem* item : m_fixtureItems)
        add(item, false);
    for (const CMatrixItem* item : m_matrixItems)
        add(item, true);
    // Zero-filled, so the first comparison after a layout finds a difference wherever a level is
    // nonzero.
    m_shownLevels.assign(size_t(total), 0);
    m_shownKey = ShownKeyNow();
}

void CFixturesView::RefreshLevels()
{
    // Laid out again only after an edit of the show or of the plan's items:
    // the steady refresh compares flat bytes and allocates nothing.
    const bool fresh = !(m_shownKey == ShownKeyNow());
    // After a relayout every item is marked below, so the whole plan repaints once.
    if (fresh)
        LayOutShownLevels();
    bool effectColours = false;
    const int effectLevel = EffectLevel(effectColours);
    if (effectLevel != m_shownEffectLevel) {
        // Every symbol brightens by it.
        m_shownEffectLevel = effectLevel;
        update();
    }

    // A few scattered symbols are repainted each on its own; more, as the
    // rectangle around them; many, as the whole plan (a fade over a pixel
    // wall), which the paint clips to the visible part.
    constexpr int kFew = 8;
    constexpr int kMany = 256;
    QRect few[kFew];
    int changed = 0;
    // The rectangles side by side, not behind each item's pointer.
    if (!PaintIndexCurrent())
        BuildPaintIndex();
    const std::vector<QRect>& rects = m_index.rects;
    int left = INT_MAX, top = INT_MAX, right = INT_MIN, bottom = INT_MIN;
    int lastItem = -1;
    // Consecutive marks of one item, such as the members of one matrix, count once. Counting stops
    // just past kMany, since beyond that the whole widget repaints and the bounds no longer
    // matter.
    auto mark = [&](int index) {
        if (index == lastItem || changed > kMany)
            return;
        lastItem = index;
        ++changed;
        const QRect& r = rects[size_t(index)];
        if (changed <= kFew)
            few[changed - 1] = r;
        left = std::min(left, r.left());
        top = std::min(top, r.top());
        right = std::max(right, r.right());
        bottom = std::max(bottom, r.bottom());
    };
    if (fresh) {
        for (int i = 0; i < m_fixtureItems.size() + m_matrixItems.size(); ++i)
            mark(i);
    }
    const size_t slices = m_shownSlices.size();
    for (size_t r = 0; r < m_shownRuns.size(); ++r) {
        const ShownRun& run = m_shownRuns[r];
        const quint8* levels = g_project->m_computedLevels[size_t(run.universe)].data();
        quint8* shown = m_shownLevels.data() + run.shownAt;
        // An unchanged run costs one memcmp. Only a run that differs is searched slice by slice.
        if (std::memcmp(shown, levels + run.begin, size_t(run.length)) == 0)
            continue;
        if (changed > kMany) {   // the whole plan is repainted anyway
            std::memcpy(shown, levels + run.begin, size_t(run.length));
            continue;
        }
        // A run's slices run from its firstSlice to the next run's firstSlice. This relies on
        // slices and runs having been appended together, in one order.
        const size_t end = r + 1 < m_shownRuns.size() ? size_t(m_shownRuns[r + 1].firstSlice) : slices;
        for (size_t k = size_t(run.firstSlice); k < end; ++k) {
            const ShownSlice& slice = m_shownSlices[k];
            quint8* at = shown + (slice.begin - run.begin);
            if (std::memcmp(at, levels + slice.begin, size_t(slice.length)) == 0)
                continue;
            std::memcpy(at, levels + slice.begin, size_t(slice.length));
            // The shown copy is brought up to date as soon as it differs, so each change is
            // reported once.
            mark(slice.item);
        }
    }
    // The widget rectangle of a union is the union of the widget rectangles.
    auto repaint = [&](const QRect& r) { update(ToWidget(r).adjusted(-2, -2, 3, 3)); };
    // For example, three changed items get three small updates, twenty get one update of their
    // bounding rectangle, and three hundred repaint the whole widget.
    if (changed > kMany)
        update();
    else if (changed > kFew)
        repaint(QRect(QPoint(left, top), QPoint(right, bottom)));
    else
        for (int i = 0; i < changed; ++i)
            repaint(few[i]);
}

// ------------------------------------------------------------ mouse

QPoint CFixturesView::ToScene(const QPoint& p) const
{
    // Widget pixels to scene units, halves rounded up: at zoom 2, pixel 5 becomes 2.5 and then 3.
    return QPoint(RoundHalfUp(float(p.x()) / m_zoom), RoundHalfUp(float(p.y()) / m_zoom));
}

QRect CFixturesView::ToWidget(const QRect& r) const
{
    // QRect's corners are inclusive, so the result reaches one pixel past the item at every zoom:
    // a scene span 0..9 gives 0..10.
    if (m_zoom == 1.0f)   // the common case, and the same result without the float round trip
        return QRect(r.topLeft(), QPoint(r.right() + 1, r.bottom() + 1));
    // The left and top edges round down and the right and bottom round up, so every pixel touched
    // is covered. At zoom 1.5, a span 3..6 becomes 4..11, from floor(4.5) and ceil(10.5).
    return QRect(QPoint(int(std::floor(float(r.left()) * m_zoom)), int(std::floor(float(r.top()) * m_zoom))),
                 QPoint(int(std::ceil(float(r.right() + 1) * m_zoom)), int(std::ceil(float(r.bottom() + 1) * m_zoom))));
}

void CFixturesView::mousePressEvent(QMouseEvent* event)
{
    m_pressPoint = event->pos();
    const QPoint point = ToScene(m_pressPoint);
    const bool right = event->button() == Qt::RightButton;
    // A right click is never additive. While the plan is locked, left clicks always add to the
    // selection, as with Ctrl.
    const bool additive = !right && (m_locked || (event->modifiers() & Qt::ControlModifier));
    const bool shift = event->modifiers() & Qt::ShiftModifier;
    auto taken = [&]() {
        update();
        if (right) {
            ShowContextMenu(m_pressPoint);
            return;
        }
        if (m_locked)
            return;
        // A drag starts only for a left press on an item of an unlocked plan. The stored
        // rectangles are the base MoveItem offsets from.
        StorePositions();
        m_dragActive = true;
    };
    // Fixture items are hit-tested before matrices, and the first in list order wins.
    for (int i = 0; i < m_fixtureItems.size(); ++i) {
        CFixtureItem* item = m_fixtureItems[i];
        const bool was = item->m_selected;
        if (!item->Contains(point, additive))
            continue;
        // Clicking an unselected item without a modifier clears the others. Clicking one already
        // selected keeps the group, so it can be dragged together.
        if (!additive && !was)
            UnselectAllExcept(i, -1);
        taken();
        return;
    }
    // On a locked plan matrices take only shift or right-button presses.
    if (!m_locked || shift || right) {
        for (int i = 0; i < m_matrixItems.size(); ++i) {
            CMatrixItem* item = m_matrixItems[i];
            const bool was = item->m_selected;
            if (!item->HitTest(point, additive, shift))
                continue;
            if (!additive && !was)
                UnselectAllExcept(-1, i);
            taken();
            return;
        }
    }
    m_band = QRect();
    // A press on empty space starts a rubber band, for the left button only.
    if (!right)
        m_bandActive = true;
}

void CFixturesView::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint p = event->pos();
    if (m_bandActive) {
        // The band is kept in widget pixels and normalised, so dragging up or left still gives a
        // positive size.
        m_band = QRect(std::min(m_pressPoint.x(), p.x()), std::min(m_pressPoint.y(), p.y()),
                       std::abs(p.x() - m_pressPoint.x()), std::abs(p.y() - m_pressPoint.y()));
        update();
        return;
    }
    if (m_dragActive) {
        // Offsets are measured from the press point in scene units and truncated, so moves smaller
        // than one unit at high zoom do nothing.
        const int dx = Truncated(float(p.x() - m_pressPoint.x()) / m_zoom);
        const int dy = Truncated(float(p.y() - m_pressPoint.y()) / m_zoom);
        for (CFixtureItem* item : m_fixtureItems)
            if (item->m_selected)
                MoveItem(item, dx, dy);
        for (CMatrixItem* item : m_matrixItems)
            if (item->m_selected)
                MoveItem(item, dx, dy);
        update();
        return;
    }
    if (!m_toolTips)
        return;
    const QPoint point = ToScene(p);
    for (const CFixtureItem* item : m_fixtureItems) {
        if (!item->m_rect.contains(point))
            continue;
        // The address range is shown 1-based, from the first to the last channel. For example,
        // address 0 with 6 channels in universe 0 reads 1 - 6 [U1].
        if (const CFixture* f = item->m_fixture)
            QToolTip::showText(event->globalPos(),
                               QStringLiteral("%1 - #%2\n@ : %3 - %4 [U%5]")
                                   .arg(f->m_name)
                                   .arg(f->m_id)
                                   .arg(f->m_address + 1)
                                   .arg(f->m_address + f->GetChannelCount())
                                   .arg(f->m_universe + 1),
                               this);
        return;
    }
    for (const CMatrixItem* item : m_matrixItems) {
        const CMatrix* matrix = item->GetMatrix();
        if (!matrix || !item->m_rect.contains(point))
            continue;
        const QString profile = matrix->m_profile ? QFileInfo(matrix->m_profile->m_libraryPath).completeBaseName()
                                                  : QString();
        QToolTip::showText(event->globalPos(),
                           QStringLiteral("Matrix #%1 [%2 x %3]\n%4")
                               .arg(matrix->m_number)
                               .arg(matrix->m_rows)
                               .arg(matrix->m_columns)
                               .arg(profile),
                           this);
        return;
    }
    QToolTip::hideText();
}

void CFixturesView::mouseReleaseEvent(QMouseEvent* event)
{
    // A drag or item click also ends here, and selChanged is emitted for it.
    if (!m_bandActive) {
        m_dragActive = false;
        emit selChanged();
        return;
    }
    m_bandActive = false;
    // A band narrower than one scene unit truncates to width 0, whose right lies left of its left.
    // A click on empty space then becomes a 1 x 1 rectangle at the release point.
    QRect band(Truncated(float(m_band.left()) / m_zoom), Truncated(float(m_band.top()) / m_zoom),
               Truncated(float(m_band.width()) / m_zoom), Truncated(float(m_band.height()) / m_zoom));
    if (band.right() < band.left() || band.bottom() < band.top())
        band = QRect(ToScene(event->pos()), QSize(1, 1));
    const bool additive = m_locked || (event->modifiers() & Qt::ControlModifier);
    const bool shift = event->modifiers() & Qt::ShiftModifier;
    if (!additive)
        UnselectAll(false);
    bool touched = false;
    for (CFixtureItem* item : m_fixtureItems)
        touched = item->Intersects(band, additive) || touched;
    for (CMatrixItem* item : m_matrixItems)
        touched = item->HitRect(band, additive, shift) || touched;
    // An additive band or click that touches nothing clears the whole selection.
    if (!touched && additive)
        UnselectAll(false);
    m_band = QRect();
    update();
    emit selChanged();
}

void CFixturesView::ShowContextMenu(const QPoint& point)
{
    QMenu menu(this);
    for (QAction* action : m_menuActions) {
        // Null entries in the action list become separators, and an empty menu is not shown at
        // all.
        if (action)
            menu.addAction(action);
        else
            menu.addSeparator();
    }
    if (menu.isEmpty())
        return;
    ControlSeams().ExecMenu(&menu, mapToGlobal(point));
}

// ------------------------------------------------------------ painting

CFixtureItem* CFixturesView::PlanItemAt(int index) const
{
    // Indices run through the fixture items first and then the matrix items, the one order shared
    // by the paint index, the shown slices and the flat pixels.
    return index < m_fixtureItems.size() ? m_fixtureItems[index] : m_matrixItems[index - m_fixtureItems.size()];
}

bool CFixturesView::PaintIndexCurrent() const
{
    const PaintIndex& x = m_index;
    // Any revision change or change in item count makes the index stale.
    if (x.items != m_itemsRevision || x.geometry != m_geometryRevision || x.edits != g_stepEdits
        || int(x.rects.size()) != PlanItemCount())
        return false;
    // While the show plays the patch stays put and every move goes through
    // the view; while editing, anything may have moved an item.
    if (m_editingDisabled || (g_project && g_project->m_fixturesWndLock))
        return true;
    // While editing, each stored rectangle is compared with the item's current one, since code
    // elsewhere may move an item without bumping the geometry revision.
    for (int i = 0; i < int(x.rects.size()); ++i)
        if (PlanItemAt(i)->m_rect != x.rects[size_t(i)])
            return false;
    return true;
}

void CFixturesView::BuildPaintIndex()
{
    // The index is a uniform grid of square cells over the items' bounds, each cell listing the
    // items that overlap it.
    PaintIndex& x = m_index;
    const int n = PlanItemCount();
    x.rects.resize(size_t(n));
    x.seen.assign(size_t(n), 0);
    x.query = 0;
    x.large.clear();
    // Each item's span, both ways round: an empty rectangle still counts.
    QRect bounds;
    long long area = 0;
    for (int i = 0; i < n; ++i) {
        const QRect& r = PlanItemAt(i)->m_rect;
        x.rects[size_t(i)] = r;
        const QRect span = r.normalized();
        bounds = i == 0 ? span : bounds.united(span);
        area += (long long)(span.width()) * span.height();
    }
    // About two items' sides per cell, and no more cells than a few per item.
    int cell = 16;
    // The cell starts at 16 and doubles until its area reaches four times the average item area,
    // up to 4096. For example, 1000 items of 20 x 20 give 1600, so the cell grows to 64.
    if (n > 0)
        while (cell < 4096 && (long long)(cell) * cell < 4 * area / n)
            cell *= 2;
    const long long maxCells = std::max(1024LL, 4LL * n);
    auto cells = [&](int c) {
        return (long long)(bounds.width() / c + 1) * (long long)(bounds.height() / c + 1);
    };
    // The cell grows further while the grid would have more than max(1024, 4n) cells. Bounds of
    // 2000 x 2000 with cells of 64 give 32 x 32 = 1024 cells, which passes.
    while (cells(cell) > maxCells)
        cell *= 2;
    x.cell = cell;
    x.bounds = bounds;
    x.origin = bounds.topLeft();
    x.columns = n > 0 ? bounds.width() / cell + 1 : 0;
    x.rows = n > 0 ? bounds.height() / cell + 1 : 0;
    constexpr int kLargeCells = 256;
    auto spanCells = [&](const QRect& r, int& c0, int& c1, int& r0, int& r1) {
        const QRect span = r.normalized();
        c0 = (span.left() - x.origin.x()) / cell;
        c1 = (span.right() - x.origin.x()) / cell;
        r0 = (span.top() - x.origin.y()) / cell;
        r1 = (span.bottom() - x.origin.y()) / cell;
    };
    // Counted, then placed: one flat list, cell after cell.
    x.starts.assign(size_t(x.columns) * size_t(x.rows) + 1, 0);
    std::vector<char> isLarge(size_t(n), 0);
    for (int i = 0; i < n; ++i) {
        int c0, c1, r0, r1;
        spanCells(x.rects[size_t(i)], c0, c1, r0, r1);
        // An item spanning more than 256 cells would fill the grid with copies, so it goes to a
        // list checked on every query instead.
        if ((c1 - c0 + 1) * (r1 - r0 + 1) > kLargeCells) {
            isLarge[size_t(i)] = 1;
            x.large.push_back(i);
            continue;
        }
        for (int row = r0; row <= r1; ++row)
            for (int col = c0; col <= c1; ++col)
                ++x.starts[size_t(row * x.columns + col) + 1];
    }
    for (size_t k = 1; k < x.starts.size(); ++k)
        x.starts[k] += x.starts[k - 1];
    x.entries.resize(size_t(x.starts.back()));
    // A write cursor per cell, starting at that cell's offset.
    std::vector<int> fill(x.starts.begin(), x.starts.end() - 1);
    for (int i = 0; i < n; ++i) {
        if (isLarge[size_t(i)])
            continue;
        int c0, c1, r0, r1;
        spanCells(x.rects[size_t(i)], c0, c1, r0, r1);
        for (int row = r0; row <= r1; ++row)
            for (int col = c0; col <= c1; ++col)
                x.entries[size_t(fill[size_t(row * x.columns + col)]++)] = i;
    }
    x.items = m_itemsRevision;
    x.geometry = m_geometryRevision;
    x.edits = g_stepEdits;
}

void CFixturesView::ItemsToPaint(const QRect& exposed)
{
    m_paintList.clear();
    if (!PaintIndexCurrent())
        BuildPaintIndex();
    PaintIndex& x = m_index;
    if (x.columns <= 0 || exposed.isEmpty())
        return;
    // Each query gets a new stamp, so an item found in several cells is taken once without
    // clearing seen each time. The array is only reset when the stamp wraps to 0.
    if (++x.query == 0) {   // wrapped: forget the old marks
        std::fill(x.seen.begin(), x.seen.end(), 0);
        x.query = 1;
    }
    // The exposed rectangle in scene units, widened past the 2 pixels and
    // the rounding of the test below.
    const float zoom = m_zoom > 0.0f ? m_zoom : 1.0f;
    const int left = int(std::floor(float(exposed.left() - 3) / zoom)) - 2;
    const int right = int(std::ceil(float(exposed.right() + 3) / zoom)) + 2;
    const int top = int(std::floor(float(exposed.top() - 3) / zoom)) - 2;
    const int bottom = int(std::ceil(float(exposed.bottom() + 3) / zoom)) + 2;
    auto clampTo = [](int v, int count) { return std::max(0, std::min(v, count - 1)); };
    // Integer division truncates toward zero, so a coordinate left of or above the origin steps
    // one cell further back before clamping into the grid.
    const int c0 = clampTo((left - x.origin.x()) / x.cell - (left < x.origin.x() ? 1 : 0), x.columns);
    const int c1 = clampTo((right - x.origin.x()) / x.cell, x.columns);
    const int r0 = clampTo((top - x.origin.y()) / x.cell - (top < x.origin.y() ? 1 : 0), x.rows);
    const int r1 = clampTo((bottom - x.origin.y()) / x.cell, x.rows);
    auto meets = [&](int i) { return ToWidget(x.rects[size_t(i)]).adjusted(-2, -2, 2, 2).intersects(exposed); };
    // The whole plan exposed (zoomed out, all of it shown): every item with a
    // proper rectangle lies within 2 pixels of it, and the list is in order
    // as it stands.
    if (exposed.adjusted(-2, -2, 2, 2).contains(ToWidget(x.bounds))) {
        const int n = PlanItemCount();
        m_paintList.reserve(size_t(n));
        for (int i = 0; i < n; ++i) {
            const QRect& r = x.rects[size_t(i)];
            // Rectangles with right below left or bottom above top still go through the
            // widget-space test.
            if ((r.left() <= r.right() && r.top() <= r.bottom()) || meets(i))
                m_paintList.push_back(i);
        }
        return;
    }
    auto take = [&](int i) {
        if (x.seen[size_t(i)] == x.query)
            return;
        x.seen[size_t(i)] = x.query;
        if (meets(i))
            m_paintList.push_back(i);
    };
    for (int row = r0; row <= r1; ++row) {
        // Cells are row-major, so the columns c0..c1 of one row form one contiguous stretch of
        // entries.
        const int* begin = x.entries.data() + x.starts[size_t(row * x.columns + c0)];
        const int* end = x.entries.data() + x.starts[size_t(row * x.columns + c1) + 1];
        for (const int* e = begin; e != end; ++e)
            take(*e);
    }
    for (int i : x.large)
        take(i);
    // In list order, as overlapping symbols were always drawn.
    std::sort(m_paintList.begin(), m_paintList.end());
}

CFixturesView::FlatKey CFixturesView::FlatKeyNow() const
{
    FlatKey key;
    key.shown = ShownKeyNow();
    key.geometry = m_geometryRevision;
    // The device rectangles of flat pixels depend on the zoom, so a zoom change lays them out
    // again.
    key.zoom = m_zoom;
    return key;
}

void CFixturesView::LayOutFlatPixels()
{
    // Only fixture items get entries. Matrix indices fall past the list's end and always paint the
    // general way, as does any item that cannot be reduced to a plain pixel, whose fixture stays
    // null.
    m_flat.assign(size_t(m_fixtureItems.size()), FlatPixel());
    for (int i = 0; i < m_fixtureItems.size(); ++i) {
        CFixtureItem* item = m_fixtureItems[i];
        FlatPixel& pixel = m_flat[size_t(i)];
        if (item->m_fixture && item->PlainPixel(m_zoom, pixel.rect, pixel.channels))
            pixel.fixture = item->m_fixture;
    }
    m_flatKey = FlatKeyNow();
}

void CFixturesView::paintEvent(QPaintEvent* event)
{
    const QRect exposed = event->rect();
    QPainter painter(this);
    // While the show plays, painted into a picture of ours and copied at
    // once: the symbols' fills, thousands of few-pixel ones on a zoomed-out
    // wall, go straight into it. Not zoomed in, where symbols are few for
    // their pixels and the copy would cost more than it saves; only while
    // playing, as no label is drawn in live colours and text drawn at the
    // picture's offset could shade a pixel otherwise than on the screen. A
    // see-through colour shows what lies under the plan, and a picture of
    // ours would not match a screen of more than one pixel per point.
    if (m_editingDisabled && m_zoom <= 1.0f && m_backColor.alpha() == 255 && devicePixelRatioF() == 1.0) {
        // The canvas only grows, and is reused across paints as long as this path is taken. RGB32
        // gives the 32-bit pixels RawPixels::Of needs.
        if (m_canvas.width() < exposed.width() || m_canvas.height() < exposed.height())
            m_canvas = QImage(exposed.size().expandedTo(m_canvas.size()), QImage::Format_RGB32);
        QPainter canvas(&m_canvas);
        // Shifted so widget coordinates land at the canvas's origin, letting PaintPlan draw as it
        // would on the widget.
        canvas.translate(-exposed.topLeft());
        PaintPlan(canvas, exposed);
        // The canvas painter is ended before the image is copied, so everything drawn is in the
        // image.
        canvas.end();
        painter.drawImage(exposed.topLeft(), m_canvas, QRect(QPoint(0, 0), exposed.size()));
    } else {
        // The picture is dropped when this path is left, to release its memory.
        m_canvas = QImage();
        PaintPlan(painter, exposed);
    }

    // The band and the frame go straight on the widget, over the plan, on either path.
    if (m_bandActive && !m_band.isNull()) {
        painter.drawPixmap(m_band, SelectPicture());
        painter.setPen(Pens().band);
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(m_band);
    }
    painter.setPen(Pens().frame);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

void CFixturesView::PaintPlan(QPainter& painter, const QRect& exposed)
{
    // Plain means no grid, and either the picture is hidden or there is no picture and no note to
    // show.
    const bool plain = !m_gridShown && !(m_pictureShown && (!m_picture.isNull() || !m_pictureNote.isEmpty()));
    if (plain) {
        // A plain colour needs no picture of it.
        if (!m_background.isNull()) {
            m_background = QPixmap();
            m_backgroundArea = QRect();
        }
    } else if (!m_backgroundArea.contains(exposed)) {
        // The visible part, so a scroll by a few pixels does not draw it again.
        QRect area = visibleRegion().boundingRect() | exposed;
        RenderBackground(area & rect());
    }
    if (!m_background.isNull())
        painter.drawPixmap(exposed, m_background, exposed.translated(-m_backgroundArea.topLeft()));
    else
        painter.fillRect(exposed, m_backColor);

    const float zoom = m_zoom;
    const bool drawColours = g_settings && g_settings->m_view2DColors;
    bool effectColours = false;
    const int level = EffectLevel(effectColours);
    const bool colours = m_editingDisabled || drawColours;
    // While the show plays, pixels go straight from the levels to the picture.
    RawPixels raw;
    // RawPixels::Of succeeds only on a painter over an image under its own rules, so in practice
    // this holds for the canvas path, without effect colours.
    const bool flat = m_editingDisabled && !effectColours && g_project && RawPixels::Of(painter, raw);
    if (flat && !(m_flatKey == FlatKeyNow()))
        LayOutFlatPixels();
    ItemsToPaint(exposed);
    for (int index : m_paintList) {
        if (flat && size_t(index) < m_flat.size() && m_flat[size_t(index)].fixture) {
            const FlatPixel& pixel = m_flat[size_t(index)];
            // The colour comes straight from the current computed levels. The frame is the
            // selected frame when the fixture's first beam is selected, and value(0) gives false
            // when no beam selection exists.
            raw.FillFramed(pixel.rect, pixel.channels.Colour(g_project->m_computedLevels),
                           pixel.fixture->m_selectedBeams.value(0));
            continue;
        }
        CFixtureItem* item = PlanItemAt(index);
        // Effect colours paint every item with the effect level. Otherwise colours are drawn while
        // editing is disabled or when the view setting asks for them.
        if (effectColours)
            item->PaintColors(painter, zoom, level);
        else
            item->Paint(painter, zoom, colours);
    }
}

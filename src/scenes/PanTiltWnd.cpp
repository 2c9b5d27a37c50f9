/*
 * Edits either a single pan and tilt position or a pan-tilt effect's path on a square grid.
 * CPanTiltGrid maps 16-bit pan and tilt (0 to PanTiltMath::kMax) to grid pixels, with tilt growing
 * upward. Without an effect, a drag moves one cursor; with one, the mouse picks, adds, removes or
 * box-scales control points, and the path is rebuilt from them. CPosPreset keeps a row of saved
 * positions. CPanTiltWnd ties the grid to coarse and optional fine faders, splits each value into
 * high and low bytes, emits posChanged and modeChanged, and runs a preview that writes levels.
 */
#include "PanTiltWnd.h"

#include "AppSettings.h"
#include "ControlLook.h"
#include "EditShell.h"
#include "FittedText.h"
#include "Effect.h"
#include "EffectGenerator.h"
#include "Fixture.h"
#include "PanTiltPath.h"
#include "Profile.h"
#include "OVSlider.h"
#include "PresetModeCtrl.h"
#include "ProgramEditing.h"
#include "Project.h"
#include "SliderCtrl.h"
#include "TextList.h"

#include <QAction>
#include <QCursor>
#include <QHBoxLayout>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>

static void RegisterPanTiltPictures()
{
    Q_INIT_RESOURCE(pantilt_images);
}

namespace {
constexpr int kWidth = 372;
constexpr int kSaveText = 7;   // "Save"
const QColor kMasterBackground(200, 200, 215);
const QColor kGridLine(200, 200, 200);
const QColor kCentreLine(160, 160, 160);
const QColor kBoxLine(0, 90, 160);
const QColor kPathLine(100, 100, 100);
const QColor kPathPoint(138, 168, 228);
const QColor kControlPoint(247, 182, 131);
const QColor kPreviewSquare(240, 20, 20);
constexpr int kMinBox = 10;            // pixels the move box keeps across
const char kKeepTwoTitle[] = "Pan Tilt";
const char kKeepTwoText[] = "You must keep 2 points at least...";

int Clamp(int v) { return std::clamp(v, 0, PanTiltMath::kMax); }

const QPixmap& CursorPicture()
{
    // The static's initializer runs only once, so the resources are registered before the first
    // picture is looked up and never again.
    static const bool registered = (RegisterPanTiltPictures(), true);
    Q_UNUSED(registered)
    return ControlPicture(QStringLiteral(":/Orvane/Images/Icons/Cursor.png"));
}

const QPixmap& StartCursorPicture()
{
    static const bool registered = (RegisterPanTiltPictures(), true);
    Q_UNUSED(registered)
    return ControlPicture(QStringLiteral(":/Orvane/Images/Icons/StartCursor.png"));
}

// The grid pixel of a 16-bit position.
QPoint PixelOf(int pan, int tilt)
{
    // The product is taken in 64 bits before dividing. Tilt is flipped so kMax lands on row 0 at
    // the top and 0 on row kGrid at the bottom.
    return QPoint(int(qint64(pan) * PanTiltMath::kGrid / PanTiltMath::kMax),
                  PanTiltMath::kGrid - int(qint64(tilt) * PanTiltMath::kGrid / PanTiltMath::kMax));
}
}

namespace PanTiltMath {
// These are the truncating inverses of PixelOf. A pixel outside the grid clamps to the edge value,
// and tilt is flipped back.
int PanOfPixel(double x) { return Clamp(int(x) * kMax / kGrid); }
int TiltOfPixel(double y) { return kMax - Clamp(int(y) * kMax / kGrid); }
}

// --- grid ---

CPanTiltGrid::CPanTiltGrid(CPanTiltWnd* panel) : QWidget(panel), m_panel(panel)
{
    // The grid is exactly kGrid pixels square, so widget pixels and the pixel conversions above
    // share one scale.
    setFixedSize(PanTiltMath::kGrid, PanTiltMath::kGrid);
    // Tracking is turned on later by SetPath and SetMode, and only in move mode with an effect,
    // where hovering shapes the pointer over the box handles.
    setMouseTracking(false);
}

CPanTiltGrid::~CPanTiltGrid() = default;

void CPanTiltGrid::SetPosition(int pan, int tilt)
{
    m_pan = Clamp(pan);
    m_tilt = Clamp(tilt);
    update();
}

QPoint CPanTiltGrid::CursorPixel() const
{
    // This is the same mapping as PixelOf, used for the single position cursor.
    return QPoint(m_pan * PanTiltMath::kGrid / PanTiltMath::kMax,
                  PanTiltMath::kGrid - m_tilt * PanTiltMath::kGrid / PanTiltMath::kMax);
}

void CPanTiltGrid::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    // While a preview runs, the grid shows a snapshot of the normal picture with a 7 x 7 square at
    // the preview pixel, so the path is not repainted on every tick.
    if (m_previewing) {
        p.drawPixmap(0, 0, m_snapshot);
        p.setPen(kPathLine);
        p.setBrush(kPreviewSquare);
        p.drawRect(QRect(m_previewPixel - QPoint(4, 4), QSize(7, 7)));
        return;
    }
    PaintNormal(p);
}

void CPanTiltGrid::PaintNormal(QPainter& p) const
{
    const int size = width();
    p.fillRect(rect(), Qt::white);
    // Fifty lines run each way, one every size / 51 pixels. For a width of 255 the step is 5,
    // giving lines at 5 to 250.
    const int step = size / 51;
    p.setPen(kGridLine);
    for (int i = 1; i <= 50; ++i) {
        p.drawLine(i * step, 0, i * step, size);
        p.drawLine(0, i * step, size, i * step);
    }
    // The centre cross sits 3 pixels past the 25th line: 128 for a step of 5.
    const int centre = 25 * step + 3;
    p.fillRect(centre - 1, 0, 2, size, kCentreLine);
    p.fillRect(0, centre - 1, size, 2, kCentreLine);
    p.setPen(Qt::black);
    p.drawRect(0, 0, size - 1, size - 1);
    // Without an effect, only the single position cursor is drawn, centred on its 16-pixel
    // picture.
    if (!m_effect) {
        p.drawPixmap(CursorPixel() - QPoint(8, 8), CursorPicture());
        return;
    }
    // In move mode, the dashed bounding box of the control points gets eight white handles.
    if (m_mode == kModeMove && !m_box.isNull()) {
        p.setPen(QPen(kBoxLine, 1, Qt::DashLine));
        p.setBrush(Qt::NoBrush);
        p.drawRect(m_box);
        p.setPen(kBoxLine);
        p.setBrush(Qt::white);
        for (int h = kHandleTop; h <= kHandleBottomRight; ++h)
            p.drawRect(HandleRect(h).adjusted(0, 0, -1, -1));
    }
    p.setPen(kPathLine);
    const int n = m_pathPoints.size();
    for (int i = 0; i + 1 < n; ++i)
        p.drawLine(m_pathPoints[i], m_pathPoints[i + 1]);
    if (n > 2)
        p.drawLine(m_pathPoints[n - 1], m_pathPoints[0]);   // the path is closed
    for (const QPoint& q : m_pathPoints)
        p.fillRect(QRect(q - QPoint(2, 2), QSize(4, 4)), kPathPoint);
    for (const QPoint& q : m_controlPoints)
        p.fillRect(QRect(q - QPoint(4, 4), QSize(8, 8)), kControlPoint);
    // The current point carries the cursor picture, or the start-cursor picture in start mode.
    if (m_current >= 0 && m_current < m_controlPoints.size())
        p.drawPixmap(m_controlPoints[m_current] - QPoint(8, 8),
                     m_mode == kModeStart ? StartCursorPicture() : CursorPicture());
}

void CPanTiltGrid::SetPath(CPanTiltPath* path, CPanTiltEffect* effect)
{
    m_path = path;
    // A null path also drops the effect, which puts the grid back into single-cursor use.
    // Selection and start both return to the first point.
    m_effect = path ? effect : nullptr;
    m_current = 0;
    m_start = 0;
    setMouseTracking(m_effect && m_mode == kModeMove);
    RebuildPoints();
    // The cursor jumps to the first control point, so the faders can be set from it.
    if (m_effect && !m_effect->m_panPoints.empty())
        SetPosition(m_effect->m_panPoints[0], m_effect->m_tiltPoints[0]);
}

void CPanTiltGrid::SetMode(int mode)
{
    m_mode = mode;
    // Any box drag in progress is dropped and the pointer shape reset, because handles exist only
    // in move mode.
    m_boxDragging = false;
    m_handle = kHandleNone;
    setMouseTracking(m_effect && m_mode == kModeMove);
    unsetCursor();
    // While a preview runs this also takes the snapshot in the new look.
    RebuildPoints();
}

QRect CPanTiltGrid::HandleRect(int handle) const
{
    const QRect& b = m_box;
    // Each handle is a 6 x 6 square whose corner sits 2 pixels up and left of its anchor. The
    // anchor is a box corner or an edge midpoint, halved in integers.
    const int mx = (b.left() + b.right()) / 2;
    const int my = (b.top() + b.bottom()) / 2;
    QPoint c;
    switch (handle) {
    case kHandleTop: c = QPoint(mx, b.top()); break;
    case kHandleBottom: c = QPoint(mx, b.bottom()); break;
    case kHandleLeft: c = QPoint(b.left(), my); break;
    case kHandleRight: c = QPoint(b.right(), my); break;
    case kHandleTopLeft: c = b.topLeft(); break;
    case kHandleTopRight: c = b.topRight(); break;
    case kHandleBottomLeft: c = b.bottomLeft(); break;
    case kHandleBottomRight: c = b.bottomRight(); break;
    default: return QRect();
    }
    return QRect(c - QPoint(2, 2), QSize(6, 6));
}

void CPanTiltGrid::RebuildPoints()
{
    // Pixels are always rebuilt from the effect rather than edited in place. Control points come
    // from the point lists and path pixels from the sampled path, each up to the shorter of its
    // two lists.
    m_controlPoints.clear();
    m_pathPoints.clear();
    m_box = QRect();
    if (!m_effect) {
        update();
        return;
    }
    const CPanTiltEffect& e = *m_effect;
    const int points = int(qMin(e.m_panPoints.size(), e.m_tiltPoints.size()));
    for (int i = 0; i < points; ++i)
        m_controlPoints << PixelOf(e.m_panPoints[size_t(i)], e.m_tiltPoints[size_t(i)]);
    const int samples = int(qMin(e.m_pathPan.size(), e.m_pathTilt.size()));
    for (int i = 0; i < samples; ++i)
        m_pathPoints << PixelOf(e.m_pathPan[size_t(i)], e.m_pathTilt[size_t(i)]);
    // The move box is the control points' bounding box. Because a QRect built from two corners
    // includes both, the -1 makes right() and bottom() one less than the outermost x and y. A
    // single point therefore gives a null box, and no box or handles are drawn.
    if (m_mode == kModeMove && points > 0) {
        int left = m_controlPoints[0].x(), right = left;
        int top = m_controlPoints[0].y(), bottom = top;
        for (const QPoint& q : qAsConst(m_controlPoints)) {
            left = qMin(left, q.x());
            right = qMax(right, q.x());
            top = qMin(top, q.y());
            bottom = qMax(bottom, q.y());
        }
        m_box = QRect(QPoint(left, top), QPoint(right - 1, bottom - 1));
    }
    // A running preview paints only the snapshot, so the snapshot is retaken here or the edit
    // would not show.
    if (m_previewing)
        TakeSnapshot();
    update();
}

void CPanTiltGrid::UpdatePath()
{
    // The path object regenerates its samples from the effect's points before the pixels are
    // rebuilt.
    if (m_path)
        m_path->Update();
    RebuildPoints();
}

void CPanTiltGrid::StorePoint(int pan, int tilt)
{
    // A value is written only into an existing point. Without an effect, or with the current index
    // outside either list, nothing is stored and the path stays unchanged.
    if (!m_effect || m_current < 0 || m_current >= int(m_effect->m_panPoints.size())
        || m_current >= int(m_effect->m_tiltPoints.size()))
        return;
    m_effect->m_panPoints[size_t(m_current)] = Clamp(pan);
    m_effect->m_tiltPoints[size_t(m_current)] = Clamp(tilt);
    UpdatePath();
}

void CPanTiltGrid::TakeSnapshot()
{
    // The snapshot is the normal picture painted offscreen at the widget's size.
    m_snapshot = QPixmap(size());
    QPainter p(&m_snapshot);
    PaintNormal(p);
}

void CPanTiltGrid::BeginPreview()
{
    // A second begin keeps the first snapshot; the snapshot is only renewed through RebuildPoints.
    if (m_previewing)
        return;
    TakeSnapshot();
    m_previewing = true;
    update();
}

void CPanTiltGrid::EndPreview()
{
    m_previewing = false;
    update();
}

void CPanTiltGrid::SetPreviewPixel(const QPoint& pixel)
{
    if (pixel == m_previewPixel)
        return;
    m_previewPixel = pixel;
    update();
}

int CPanTiltGrid::PointAt(const QPoint& pixel) const
{
    // The 8 x 8 box drawn round each point: 4 left/up, 3 right/down.
    for (int i = 0; i < m_controlPoints.size(); ++i) {
        const QPoint d = pixel - m_controlPoints[i];
        if (d.x() >= -4 && d.x() <= 3 && d.y() >= -4 && d.y() <= 3)
            return i;
    }
    return -1;
}

int CPanTiltGrid::HandleAt(const QPoint& pixel) const
{
    // The box is null outside move mode and for a single point, so no handle can be hit then.
    if (m_box.isNull())
        return kHandleNone;
    // Handles are tested before the box body, so a press on a handle on the edge counts as that
    // handle rather than as inside.
    for (int h = kHandleTop; h <= kHandleBottomRight; ++h)
        if (HandleRect(h).contains(pixel))
            return h;
    return m_box.contains(pixel) ? kHandleInside : kHandleNone;
}

void CPanTiltGrid::UpdateMoveCursor(const QPoint& pixel)
{
    switch (HandleAt(pixel)) {
    case kHandleTop:
    case kHandleBottom: setCursor(Qt::SizeVerCursor); break;
    case kHandleLeft:
    case kHandleRight: setCursor(Qt::SizeHorCursor); break;
    case kHandleTopLeft:
    case kHandleBottomRight: setCursor(Qt::SizeFDiagCursor); break;
    case kHandleTopRight:
    case kHandleBottomLeft: setCursor(Qt::SizeBDiagCursor); break;
    case kHandleInside: setCursor(Qt::SizeAllCursor); break;
    default: setCursor(Qt::ArrowCursor); break;
    }
}

void CPanTiltGrid::PickPoint(int index)
{
    m_current = index;
    // Only start mode moves the start point. In every mode, the panel shows the point on its
    // faders and previews it on the selection.
    if (m_mode == kModeStart)
        m_start = index;
    const int pan = m_effect->m_panPoints[size_t(index)];
    const int tilt = m_effect->m_tiltPoints[size_t(index)];
    SetPosition(pan, tilt);
    m_panel->ShowPoint(pan, tilt);
}

void CPanTiltGrid::AddPoint(const QPoint& pixel)
{
    // The pixel becomes 16-bit pan and tilt with tilt flipped. The path decides where the new
    // point goes in the list, and a negative index means no point was added.
    const int pan = Clamp(int(qint64(pixel.x()) * PanTiltMath::kMax / PanTiltMath::kGrid));
    const int tilt = Clamp(PanTiltMath::kMax - int(qint64(pixel.y()) * PanTiltMath::kMax / PanTiltMath::kGrid));
    const int index = m_path->InsertPoint(pan, tilt);
    if (index < 0)
        return;
    m_current = index;
    SetPosition(pan, tilt);
    UpdatePath();
    emit m_panel->pathEdited();
}

void CPanTiltGrid::RemovePoint(int index)
{
    // With two points or fewer, a warning is shown and nothing is removed, so the path always
    // keeps at least two.
    if (m_effect->m_panPoints.size() < 3) {
        QMessageBox box(QMessageBox::Warning, QString::fromLatin1(kKeepTwoTitle),
                        QString::fromLatin1(kKeepTwoText), QMessageBox::Ok, this);
        EditShell().Exec(&box);
        return;
    }
    const int next = m_path->RemovePoint(index);
    // The path returns the point to select next, and a negative answer selects the first. The
    // start point goes back to 0 when it lies beyond the shortened list.
    m_current = qMax(0, next);
    if (m_start >= int(m_effect->m_panPoints.size()))
        m_start = 0;
    UpdatePath();
    emit m_panel->pathEdited();
}

void CPanTiltGrid::PressWithPath(QMouseEvent* event)
{
    const QPoint pointer = event->pos();
    // Default and start modes select the point under the pointer. Default mode also starts a drag
    // that moves that point through Follow and StorePoint; with no grab offset, the point follows
    // the pointer's own pixel.
    switch (m_mode) {
    case kModeDefault:
    case kModeStart: {
        const int index = PointAt(pointer);
        if (index < 0)
            return;
        PickPoint(index);
        if (m_mode == kModeDefault) {
            m_grabOffset = false;
            m_pressPoint = pointer;
            m_dragOrigin = pointer;
            m_pressRect = rect();
            m_dragging = true;
            m_skipNextMove = false;
        }
        update();
        return;
    }
    case kModeAdd:
        AddPoint(pointer);
        return;
    case kModeRemove: {
        const int index = PointAt(pointer);
        if (index >= 0)
            RemovePoint(index);
        return;
    }
    case kModeMove:
        // In move mode, a press on a handle or inside the box starts a box drag, and the pointer
        // is remembered for the shift of an inside drag.
        m_handle = HandleAt(pointer);
        m_boxDragging = m_handle != kHandleNone;
        m_lastPointer = pointer;
        return;
    default:
        return;
    }
}

void CPanTiltGrid::ScaleTilt(int newEdge, int oldEdge, bool top)
{
    CPanTiltEffect& e = *m_effect;
    // u turns pixels into 16-bit units. Every tilt is scaled about the anchor by the ratio of the
    // new edge distance to the old. For example, anchor 1000, old edge tilt 5000 and new edge tilt
    // 9000 give r = 2, so a point at 3000 moves to 5000.
    const double u = double(PanTiltMath::kMax) / height();
    // The opposite edge's point stays where it is.
    const auto anchorIt = top ? std::min_element(e.m_tiltPoints.begin(), e.m_tiltPoints.end())
                              : std::max_element(e.m_tiltPoints.begin(), e.m_tiltPoints.end());
    const int anchor = *anchorIt;
    const int newTilt = PanTiltMath::kMax - int(newEdge * u);
    const int oldTilt = PanTiltMath::kMax - int(oldEdge * u);
    const double span = double(oldTilt - anchor);
    // A zero span, where all points share the anchor's tilt, would divide by zero, so nothing is
    // scaled.
    if (span == 0)
        return;
    const double r = double(newTilt - anchor) / span;
    for (int& t : e.m_tiltPoints)
        t = Clamp(int(anchor + (t - anchor) * r));
}

void CPanTiltGrid::ScalePan(int newEdge, int oldEdge, bool left)
{
    CPanTiltEffect& e = *m_effect;
    // This mirrors ScaleTilt for pan without the flip. Moving the left edge anchors on the largest
    // pan, and moving the right edge anchors on the smallest.
    const double u = double(PanTiltMath::kMax) / width();
    const auto anchorIt = left ? std::max_element(e.m_panPoints.begin(), e.m_panPoints.end())
                               : std::min_element(e.m_panPoints.begin(), e.m_panPoints.end());
    const int anchor = *anchorIt;
    const double span = double(int(oldEdge * u) - anchor);
    if (span == 0)
        return;
    const double r = double(int(newEdge * u) - anchor) / span;
    for (int& v : e.m_panPoints)
        v = Clamp(int(anchor + (v - anchor) * r));
}

void CPanTiltGrid::DragBox(const QPoint& raw)
{
    if (m_effect->m_panPoints.empty())
        return;
    // The pointer is held on the grid. The handle's edges decide which scalings run, and a corner
    // runs two. Each new edge stays at least kMinBox pixels from the opposite edge, so the box
    // cannot collapse or turn over.
    const QPoint pointer(std::clamp(raw.x(), 0, width() - 1), std::clamp(raw.y(), 0, height() - 1));
    const QRect box = m_box;
    const bool top = m_handle == kHandleTop || m_handle == kHandleTopLeft || m_handle == kHandleTopRight;
    const bool bottom = m_handle == kHandleBottom || m_handle == kHandleBottomLeft
                        || m_handle == kHandleBottomRight;
    const bool left = m_handle == kHandleLeft || m_handle == kHandleTopLeft || m_handle == kHandleBottomLeft;
    const bool right = m_handle == kHandleRight || m_handle == kHandleTopRight
                       || m_handle == kHandleBottomRight;
    if (top)
        ScaleTilt(qMin(pointer.y(), box.bottom() - kMinBox), box.top(), true);
    if (bottom)
        ScaleTilt(qMax(pointer.y(), box.top() + kMinBox), box.bottom(), false);
    if (left)
        ScalePan(qMin(pointer.x(), box.right() - kMinBox), box.left(), true);
    if (right)
        ScalePan(qMax(pointer.x(), box.left() + kMinBox), box.right(), false);
    if (m_handle == kHandleInside) {
        QPoint shift = pointer - m_lastPointer;
        // The box stays inside the grid.
        shift.rx() = std::clamp(shift.x(), -box.left(), width() - 1 - box.right());
        shift.ry() = std::clamp(shift.y(), -box.top(), height() - 1 - box.bottom());
        // The pixel shift becomes a 16-bit shift, with tilt negated because y grows downward.
        // Every point then moves by that shift, clamped to the range.
        const int dPan = int(double(shift.x()) * PanTiltMath::kMax / width());
        const int dTilt = int(double(-shift.y()) * PanTiltMath::kMax / height());
        for (int& v : m_effect->m_panPoints)
            v = Clamp(v + dPan);
        for (int& v : m_effect->m_tiltPoints)
            v = Clamp(v + dTilt);
    }
    // The pointer is stored after every step, so an inside drag always shifts by the motion since
    // the previous move event.
    m_lastPointer = pointer;
    UpdatePath();
    emit m_panel->pathEdited();
}

void CPanTiltGrid::mousePressEvent(QMouseEvent* event)
{
    // With an effect, presses edit the path; without one, a press starts a cursor drag.
    if (m_effect) {
        PressWithPath(event);
        return;
    }
    const QPoint pointer = event->pos();
    // A left-button drag keeps the offset between the pointer and the cursor, so the value does
    // not jump. A right-button drag puts the value under the pointer. The system pointer is hidden
    // while the drag lasts.
    m_grabOffset = event->button() != Qt::RightButton;
    m_offset = m_grabOffset ? CursorPixel() - pointer + QPoint(1, 1) : QPoint();
    m_pressPoint = pointer;
    m_dragOrigin = pointer;
    m_pressRect = rect();
    m_dragging = true;
    m_skipNextMove = false;
    setCursor(Qt::BlankCursor);
    Follow(pointer);
}

void CPanTiltGrid::mouseMoveEvent(QMouseEvent* event)
{
    // In move mode, the mouse either drags the box or, with tracking on, only shapes the pointer
    // over the handles.
    if (m_effect && m_mode == kModeMove) {
        if (m_boxDragging)
            DragBox(event->pos());
        else
            UpdateMoveCursor(event->pos());
        return;
    }
    if (!m_dragging)
        return;
    // The move event caused by QCursor::setPos after a wrap is skipped once, so it is not taken as
    // real motion.
    if (m_skipNextMove) {
        m_skipNextMove = false;
        return;
    }
    QPoint pointer = event->pos();
    // At a grid edge where the value can still move that way, the pointer is warped to the
    // opposite edge so the drag can go on.
    if (Wrap(pointer)) {
        QCursor::setPos(mapToGlobal(pointer));
        m_skipNextMove = true;
    }
    Follow(pointer);
}

void CPanTiltGrid::mouseReleaseEvent(QMouseEvent*)
{
    if (m_boxDragging) {
        m_boxDragging = false;
        m_handle = kHandleNone;
        return;
    }
    if (!m_dragging)
        return;
    m_dragging = false;
    // On release, the system pointer is placed on the cursor, where the value ended, and shown
    // again.
    QCursor::setPos(mapToGlobal(CursorPixel()));
    unsetCursor();
}

bool CPanTiltGrid::Wrap(QPoint& pointer)
{
    // On reaching the right edge while pan is below kMax, the pointer moves to the left edge by
    // the same overshoot, and the drag origin shifts one width left so Follow's distance keeps
    // growing. For example, in a rect from 0 to 255 a pointer at 258 becomes 3 and the origin
    // drops by 256. At a limit the pointer is only clamped. The bottom edge wraps only while tilt
    // is above 0, because tilt grows upward.
    const QRect& r = m_pressRect;
    bool moved = false;
    if (pointer.x() >= r.right() && m_pan < PanTiltMath::kMax) {
        pointer.rx() = r.left() + (pointer.x() - r.right());
        m_dragOrigin.rx() -= r.width();
        moved = true;
    } else if (pointer.x() <= r.left() && m_pan > 0) {
        pointer.rx() = r.right() - (r.left() - pointer.x());
        m_dragOrigin.rx() += r.width();
        moved = true;
    } else if (pointer.x() > r.right() || pointer.x() < r.left()) {
        pointer.rx() = std::clamp(pointer.x(), r.left(), r.right());
        moved = true;
    }
    if (pointer.y() >= r.bottom() && m_tilt > 0) {
        pointer.ry() = r.top() + (pointer.y() - r.bottom());
        m_dragOrigin.ry() -= r.height();
        moved = true;
    } else if (pointer.y() <= r.top() && m_tilt < PanTiltMath::kMax) {
        pointer.ry() = r.bottom() - (r.top() - pointer.y());
        m_dragOrigin.ry() += r.height();
        moved = true;
    } else if (pointer.y() > r.bottom() || pointer.y() < r.top()) {
        pointer.ry() = std::clamp(pointer.y(), r.top(), r.bottom());
        moved = true;
    }
    return moved;
}

void CPanTiltGrid::Follow(const QPoint& pointer)
{
    // Motion since the drag origin is scaled by the precision factor, so with a factor of 0.3 a
    // 10-pixel move shifts the value by 3 grid pixels. When an effect is edited, the value also
    // goes into the current point. The panel gets the high and low bytes of each value.
    const double scale = m_precisionScale;
    const QPoint offset = m_grabOffset ? m_offset : QPoint();
    const int pan = PanTiltMath::PanOfPixel((pointer.x() - m_dragOrigin.x()) * scale + m_pressPoint.x() + offset.x());
    const int tilt = PanTiltMath::TiltOfPixel((pointer.y() - m_dragOrigin.y()) * scale + m_pressPoint.y() + offset.y());
    SetPosition(pan, tilt);
    if (m_effect)
        StorePoint(pan, tilt);
    m_panel->ShowPos(pan >> 8, tilt >> 8, pan & 255, tilt & 255);
}

// --- saved positions ---

CPosPreset::CPosPreset(CPanTiltWnd* panel) : QWidget(panel), m_panel(panel)
{
    setFixedHeight(22);
    setMinimumWidth(kCount * 25 + 5);
    for (int i = 0; i < kCount; ++i)
        m_positions << (g_settings ? g_settings->m_storedPositions[size_t(i)]
                                   : QPoint(kEmptyPosition, kEmptyPosition));
}

CPosPreset::~CPosPreset() = default;

QRect CPosPreset::Square(int i) const
{
    // The squares are spread with equal gaps, the spare width being divided by one more than the
    // square count, and each is centred vertically.
    const int gap = (width() - kCount * kSquare) / (kCount + 1);
    return QRect(gap + i * (gap + kSquare), (height() - kSquare) / 2, kSquare, kSquare);
}

void CPosPreset::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    for (int i = 0; i < kCount; ++i) {
        const QRect r = Square(i);
        p.fillRect(r, Qt::white);
        p.fillRect(r.left() + 9, r.top(), 2, kSquare, kCentreLine);
        p.fillRect(r.left(), r.top() + 9, kSquare, 2, kCentreLine);
        p.setPen(kCentreLine);
        p.drawRect(r.adjusted(0, 0, -1, -1));
        const QPoint pos = m_positions[i];
        // The saved position is scaled into the square, with tilt measured up from 18 pixels below
        // the top, and is drawn as a small red dot.
        const int x = r.left() + pos.x() * kSquare / PanTiltMath::kMax - 2;
        const int y = r.top() + 18 - pos.y() * kSquare / PanTiltMath::kMax;
        p.setPen(Qt::red);
        p.setBrush(Qt::red);
        p.drawEllipse(QRect(QPoint(x, y), QPoint(x + 2, y + 2)));
        p.setBrush(Qt::NoBrush);
    }
}

void CPosPreset::mousePressEvent(QMouseEvent* event)
{
    int index = -1;
    // The last square containing the pointer wins, and a press between squares does nothing.
    for (int i = 0; i < kCount; ++i)
        if (Square(i).contains(event->pos()))
            index = i;
    if (index < 0)
        return;
    // A right click offers Save for that square. m_menuIndex tells OnSavePos which square was
    // clicked while the menu runs, and it is cleared afterwards.
    if (event->button() == Qt::RightButton) {
        QMenu menu(this);
        QAction* save = menu.addAction(QIcon(QStringLiteral(":/Orvane/Images/Icons/Save.png")), GetText(kSaveText));
        connect(save, &QAction::triggered, this, &CPosPreset::OnSavePos);
        m_menuIndex = index;
        EditShell().ExecMenu(&menu, event->globalPos());
        m_menuIndex = -1;
        return;
    }
    // A left click moves only the grid cursor and the faders to the saved position; no effect
    // point is written. ShowPos reports the change unless the panel is silent.
    const QPoint pos = m_positions[index];
    m_panel->Grid()->SetPosition(pos.x(), pos.y());
    m_panel->ShowPos(pos.x() >> 8, pos.y() >> 8, pos.x() & 255, pos.y() & 255);
    update();
}

void CPosPreset::OnSavePos()
{
    if (m_menuIndex < 0 || m_menuIndex >= kCount)
        return;
    const QPoint pos(m_panel->Grid()->Pan(), m_panel->Grid()->Tilt());
    m_positions[m_menuIndex] = pos;
    // Only indexes within the settings' stored positions are saved there; the others last only as
    // long as the widget.
    if (g_settings && m_menuIndex < kStoredPositionCount)
        g_settings->m_storedPositions[size_t(m_menuIndex)] = pos;
    update();
}

// --- panel ---

CPanTiltWnd::CPanTiltWnd(bool fine, bool master, EffectGenerator* generator, QWidget* parent)
    : QWidget(parent), m_generator(generator), m_fine(fine), m_master(master)
{
    m_grid = new CPanTiltGrid(this);
    // The precision p from 1 to 10 becomes a scale of (11 - p) / 10, so 1 gives 1.0 and 10 gives
    // 0.1. Without settings, p is 8, giving 0.3.
    m_grid->SetPrecisionScale(float(11 - (g_settings ? g_settings->m_panTiltPrecision : 8)) / 10.0f);

    auto makeFader = [this](const char* caption) {
        return new CSliderCtrl(QString::fromLatin1(caption), this);   // 0 to 255
    };
    m_pan = makeFader("X");
    m_tilt = makeFader("Y");
    m_pan->Slider()->SetLeftRightPartner(m_tilt->Slider());
    m_tilt->Slider()->SetLeftRightPartner(m_pan->Slider());
    if (m_fine) {
        m_finePan = makeFader("uX");
        m_fineTilt = makeFader("uY");
    }
    m_panMode = new CPresetModeCtrl(this);
    m_tiltMode = new CPresetModeCtrl(this);
    // As wide as the faders above them.
    m_panMode->setFixedWidth(m_pan->minimumWidth());
    m_tiltMode->setFixedWidth(m_tilt->minimumWidth());

    auto* faders = new QHBoxLayout;
    faders->setSpacing(2);
    auto* panColumn = new QVBoxLayout;
    auto* tiltColumn = new QVBoxLayout;
    panColumn->setSpacing(2);
    tiltColumn->setSpacing(2);
    panColumn->addWidget(m_pan);
    tiltColumn->addWidget(m_tilt);
    if (m_fine) {
        panColumn->addWidget(m_finePan);
        tiltColumn->addWidget(m_fineTilt);
    }
    panColumn->addWidget(m_panMode);
    tiltColumn->addWidget(m_tiltMode);
    faders->addLayout(panColumn);
    faders->addLayout(tiltColumn);

    auto* top = new QHBoxLayout;
    top->setContentsMargins(0, 0, 0, 0);
    top->setSpacing(6);
    top->addWidget(m_grid, 0, Qt::AlignTop);
    top->addLayout(faders);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(6, 6, 6, 6);
    column->setSpacing(6);
    column->addLayout(top);
    // The saved positions, the precision slider and the Center button are built only when there is
    // no generator.
    if (!generator) {
        auto* bottom = new QHBoxLayout;
        bottom->setContentsMargins(0, 0, 0, 0);
        m_positions = new CPosPreset(this);
        m_precision = new COVSlider(Qt::Horizontal, this);
        m_precision->setRange(1, 10);
        m_precision->setValue(GetPrecision());
        m_center = new QPushButton(QStringLiteral("Center"), this);
        m_center->setFixedSize(98, 24);
        bottom->addWidget(m_positions);
        bottom->addWidget(m_precision);
        bottom->addWidget(m_center);
        column->addLayout(bottom);
        connect(m_precision, &QSlider::valueChanged, this, &CPanTiltWnd::OnPrecValueChanged);
        connect(m_center, &QPushButton::pressed, this, &CPanTiltWnd::OnCenter);
    }
    column->addStretch();
    // The mode controls start hidden, which also sets the fader heights for that layout.
    HideModeCtrls();
    SetFixedWidthForLayout(this, kWidth);   // wider where the faders grew for their levels
    setMinimumHeight(generator ? 266 : 300);

    connect(m_pan, &CSliderCtrl::valueChanged, this, &CPanTiltWnd::OnPanValueChanged);
    connect(m_tilt, &CSliderCtrl::valueChanged, this, &CPanTiltWnd::OnTiltValueChanged);
    if (m_fine) {
        connect(m_finePan, &CSliderCtrl::valueChanged, this, &CPanTiltWnd::OnMPanValueChanged);
        connect(m_fineTilt, &CSliderCtrl::valueChanged, this, &CPanTiltWnd::OnMTiltValueChanged);
    }
    connect(m_panMode, &CPresetModeCtrl::modeChanged, this, &CPanTiltWnd::OnPanModeChanged);
    connect(m_tiltMode, &CPresetModeCtrl::modeChanged, this, &CPanTiltWnd::OnTiltModeChanged);

    CEffect* effect = m_generator ? m_generator->GetEffect() : nullptr;
    // When the generator holds a pan-tilt effect, the grid edits its path, and the faders are set
    // from the first point silently, so nothing is emitted while the panel is being built.
    if (effect && effect->m_type == eEffectPanTilt) {
        m_grid->SetPath(&m_generator->GetPath(), static_cast<CPanTiltEffect*>(effect));
        const int pan = m_grid->Pan();
        const int tilt = m_grid->Tilt();
        m_silent = true;
        ShowPos(pan >> 8, tilt >> 8, pan & 255, tilt & 255);
        m_silent = false;
    }
}

CPanTiltWnd::~CPanTiltWnd() = default;

int CPanTiltWnd::PanByte() const { return m_grid->Pan() >> 8; }
int CPanTiltWnd::TiltByte() const { return m_grid->Tilt() >> 8; }

void CPanTiltWnd::SetPos(int pan, int tilt, int panFine, int tiltFine, bool silent)
{
    // The coarse and fine bytes form one 16-bit value: pan 127 with fine 127 gives 127 * 256 + 127
    // = 32639.
    const int p = (pan & 255) * 256 + (panFine & 255);
    const int t = (tilt & 255) * 256 + (tiltFine & 255);
    // silent holds back posChanged for this one call and is always cleared afterwards.
    m_silent = silent;
    m_grid->SetPosition(p, t);
    // The value is also written into the effect's current point when an effect is being edited.
    m_grid->StorePoint(p, t);
    ShowPos(pan & 255, tilt & 255, panFine & 255, tiltFine & 255);
    m_silent = false;
}

void CPanTiltWnd::ShowPos(int pan, int tilt, int panFine, int tiltFine)
{
    // The faders' own reports come back through the value slots: hold them.
    const bool wasSilent = m_silent;
    m_silent = true;
    if (m_pan->Value() != pan)
        m_pan->SetValue(pan);
    if (m_tilt->Value() != tilt)
        m_tilt->SetValue(tilt);
    // The fine values are remembered here so that the coarse fader slots can pass them on
    // unchanged.
    if (m_fine) {
        m_panFineValue = panFine;
        m_tiltFineValue = tiltFine;
        if (m_finePan->Value() != panFine)
            m_finePan->SetValue(panFine);
        if (m_fineTilt->Value() != tiltFine)
            m_fineTilt->SetValue(tiltFine);
    }
    // Only a change made while the panel is not silent goes outside: while a program is edited
    // both mode controls turn on, and then posChanged is sent.
    m_silent = wasSilent;
    if (m_silent)
        return;
    if (IsEditingProgram(g_project)) {
        m_panMode->SetState(CPresetModeCtrl::kOn);
        m_tiltMode->SetState(CPresetModeCtrl::kOn);
    }
    emit posChanged(uchar(pan), uchar(tilt), uchar(panFine), uchar(tiltFine));
}

void CPanTiltWnd::SetModes(int panMode, int tiltMode)
{
    m_panMode->SetState(panMode);
    m_tiltMode->SetState(tiltMode);
}

void CPanTiltWnd::SetFaderHeights(int coarse, int fine)
{
    m_pan->setFixedHeight(coarse);
    m_tilt->setFixedHeight(coarse);
    if (m_fine) {
        m_finePan->setFixedHeight(fine);
        m_fineTilt->setFixedHeight(fine);
    }
}

void CPanTiltWnd::ShowModeCtrls()
{
    m_panMode->show();
    m_tiltMode->show();
    if (m_fine)
        SetFaderHeights(119, 118);
    else
        SetFaderHeights(239, 239);
}

void CPanTiltWnd::HideModeCtrls()
{
    m_panMode->hide();
    m_tiltMode->hide();
    if (m_fine)
        SetFaderHeights(127, 127);
    else
        SetFaderHeights(256, 256);
}

void CPanTiltWnd::FocusPan() { m_pan->Slider()->setFocus(); }
void CPanTiltWnd::FocusTilt() { m_tilt->Slider()->setFocus(); }

int CPanTiltWnd::GetPrecision() const
{
    // This is the inverse of the scale formula, rounded: a scale of 0.3 gives 11 - 3 = 8.
    return 11 - int(m_grid->PrecisionScale() * 10.0f + 0.5f);
}

void CPanTiltWnd::SetPrecision(int p)
{
    // Values outside 1 to 10 are clamped, and the result is saved in the settings when they exist.
    p = std::clamp(p, 1, 10);
    if (g_settings)
        g_settings->m_panTiltPrecision = p;
    m_grid->SetPrecisionScale(float(11 - p) / 10.0f);
}

// Center sets 127 on both bytes of pan and tilt, which is 32639 each, and reports it.
void CPanTiltWnd::OnCenter() { SetPos(127, 127, 127, 127, false); }

void CPanTiltWnd::OnPrecValueChanged(int p) { SetPrecision(p); }

void CPanTiltWnd::OnPanValueChanged(int v)
{
    // The spin box and the slider both report one change: act once.
    if (!m_silent && v != PanByte())
        SetPos(v, TiltByte(), m_panFineValue, m_tiltFineValue, false);
}

void CPanTiltWnd::OnTiltValueChanged(int v)
{
    if (!m_silent && v != TiltByte())
        SetPos(PanByte(), v, m_panFineValue, m_tiltFineValue, false);
}

void CPanTiltWnd::OnMPanValueChanged(int v)
{
    if (!m_silent && v != m_panFineValue)
        SetPos(PanByte(), TiltByte(), v, m_tiltFineValue, false);
}

void CPanTiltWnd::OnMTiltValueChanged(int v)
{
    if (!m_silent && v != m_tiltFineValue)
        SetPos(PanByte(), TiltByte(), m_panFineValue, v, false);
}

void CPanTiltWnd::OnPanModeChanged(bool on)
{
    // Turning a mode off silently zeroes both bytes of that axis; the change is then reported with
    // 0 for pan and 1 for tilt.
    if (!on)
        SetPos(0, TiltByte(), 0, m_tiltFineValue, true);
    emit modeChanged(0, on);
}

void CPanTiltWnd::OnTiltModeChanged(bool on)
{
    if (!on)
        SetPos(PanByte(), 0, m_panFineValue, 0, true);
    emit modeChanged(1, on);
}

void CPanTiltWnd::ShowPoint(int pan, int tilt)
{
    ShowPos(pan >> 8, tilt >> 8, pan & 255, tilt & 255);
    // Outside a running preview, the selected fixtures are previewed at the point, with coarse and
    // fine bytes passed apart.
    if (!m_previewRunning && g_project)
        g_project->PreviewSelectionPanTilt(pan >> 8, pan & 255, tilt >> 8, tilt & 255);
}

void CPanTiltWnd::ResetPreviewIndexes()
{
    m_previewCurrent = 0;
    m_previewNext = 1;
    m_elapsed = 0;
}

void CPanTiltWnd::StartPreview(bool restart)
{
    if (m_previewRunning)
        return;
    // A restart, a missing generator or a next index beyond the step count starts again at step 0;
    // otherwise the preview resumes where it stopped.
    if (restart || !m_generator || m_previewNext >= m_generator->GetStepCount())
        ResetPreviewIndexes();
    m_grid->BeginPreview();
    m_previewRunning = true;
}

void CPanTiltWnd::StopPreview()
{
    m_previewRunning = false;
    m_grid->EndPreview();
}

void CPanTiltWnd::UpdatePath(bool restart)
{
    m_grid->UpdatePath();
    if (restart || !m_generator || m_previewNext >= m_generator->GetStepCount())
        ResetPreviewIndexes();
}

void CPanTiltWnd::ResetPath()
{
    // The path is regenerated and handed to the grid again, which returns the selection and start
    // to the first point.
    if (m_generator && m_grid->Effect()) {
        m_generator->GetPath().Generate();
        m_grid->SetPath(&m_generator->GetPath(), m_grid->Effect());
    }
    ResetPreviewIndexes();
}

void CPanTiltWnd::OnPreviewTick(int elapsedMs)
{
    // Runs on the 25 ms tick: reads the tables and writes levels, nothing more.
    if (!m_previewRunning || !m_generator)
        return;
    const int steps = m_generator->GetStepCount();
    if (steps < 1)
        return;
    // Elapsed time adds up until it reaches the step time; then the preview moves one step on,
    // wrapping, and the blend restarts. With 4 steps at index 3, current becomes 0 and next
    // becomes 1.
    m_elapsed += elapsedMs;
    if (m_elapsed >= m_stepTime) {
        m_previewCurrent = (m_previewCurrent + 1) % steps;
        m_previewNext = (m_previewCurrent + 1) % steps;
        m_elapsed = 0;
    }
    // Indexes can be left over from a longer table after the step count shrank; they start again
    // at 0.
    if (m_previewCurrent >= steps || m_previewNext >= steps)
        ResetPreviewIndexes();
    // f is the linear blend from the current step toward the next.
    const double f = double(m_elapsed) / m_stepTime;
    const CEffect* effect = m_generator->GetEffect();
    const bool fineTables = effect && effect->m_fine;
    const size_t cur = size_t(m_previewCurrent);
    const size_t nxt = size_t(m_previewNext);
    bool first = true;
    for (const auto& target : m_generator->GetPanTiltTargets()) {
        // Targets whose tables are too short for either index are skipped.
        if (target->pan.size() <= qMax(cur, nxt) || target->tilt.size() <= qMax(cur, nxt))
            continue;
        const CFixture* fixture = target->fixture;
        const CPanTiltPairs* pairs = fixture && fixture->m_profile
                                         ? &fixture->m_profile->GetPanTiltPairs(false) : nullptr;
        const int pair = target->subIndex;
        const bool valid = pairs && pair >= 0 && pair < pairs->Count();
        const bool fine = fineTables && valid && pairs->m_finePan[pair] && pairs->m_fineTilt[pair];
        int pan;
        int tilt;
        // Values blend in 16 bits for fixtures with both fine channels, and for the first target
        // whenever the tables carry fine values, so the grid square moves smoothly. Otherwise only
        // the coarse bytes blend, and the result is shifted up to 16 bits.
        if (fine || (first && fineTables)) {
            const int p0 = target->pan[cur] * 256 + target->panFine[cur];
            const int p1 = target->pan[nxt] * 256 + target->panFine[nxt];
            const int t0 = target->tilt[cur] * 256 + target->tiltFine[cur];
            const int t1 = target->tilt[nxt] * 256 + target->tiltFine[nxt];
            pan = int(p0 * (1 - f) + p1 * f);
            tilt = int(t0 * (1 - f) + t1 * f);
        } else {
            pan = int(target->pan[cur] * (1 - f) + target->pan[nxt] * f) * 256;
            tilt = int(target->tilt[cur] * (1 - f) + target->tilt[nxt] * f) * 256;
        }
        // Only the first usable target moves the preview square. A target without a valid pan-tilt
        // pair may still move it, but writes no levels.
        if (first)
            m_grid->SetPreviewPixel(PixelOf(pan, tilt));
        first = false;
        if (!valid)
            continue;
        auto write = [fixture](const CChannel* c, int value) {
            if (!c)
                return;
            // Each level goes to the fixture's address plus the channel number in the computed
            // levels, and only when the project accepts that universe and channel. Missing
            // channels are skipped.
            const int channel = fixture->m_address + c->m_number;
            if (g_project && g_project->IsValidChannel(fixture->m_universe, channel))
                g_project->m_computedLevels[size_t(fixture->m_universe)][size_t(channel)] = quint8(value);
        };
        write(pairs->m_pan[pair], pan >> 8);
        write(pairs->m_tilt[pair], tilt >> 8);
        // Fine bytes are written only to fixtures with both fine channels.
        if (fine) {
            write(pairs->m_finePan[pair], pan & 255);
            write(pairs->m_fineTilt[pair], tilt & 255);
        }
    }
}

void CPanTiltWnd::paintEvent(QPaintEvent* event)
{
    // The master panel paints its own background before the base class paints.
    if (m_master) {
        QPainter p(this);
        p.fillRect(rect(), kMasterBackground);
    }
    QWidget::paintEvent(event);
}

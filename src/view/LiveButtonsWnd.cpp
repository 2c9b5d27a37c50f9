/*
 * Draws one panel of live buttons and turns clicks, Shift+drags and start and stop reports into
 * playback requests and lit-button state. Init reads the settings and calls LayoutButtons, which
 * builds the parallel lists m_shown (list indexes of playable items) and m_cells (their grid
 * rectangles). RenderButtons paints the background and the buttons into the cached m_rendered
 * pixmap, which paintEvent only copies. m_playing holds the list indexes currently lit;
 * StartButton and the OnPlay handlers add and remove entries and emit sceneChanged with index + 1.
 * A drop swaps stored positions between two cells of panels with the same MIME format.
 */
#include "LiveButtonsWnd.h"

#include "AppSettings.h"
#include "ControlSeams.h"
#include "LiveHost.h"
#include "LivePanel.h"
#include "LiveWnd.h"
#include "Project.h"
#include "Scene.h"
#include "UserPicture.h"

#include <QDrag>
#include <QDragEnterEvent>
#include <QFileInfo>
#include <QMediaPlayer>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>

namespace {

// Face pictures for an empty cell and a highlighted drop target, indexed by SizeIndex: normal,
// small and big, in that order.
const QString kCellOff[3] = {QStringLiteral(":/Orvane/Images/Live/ButtonOff.png"),
                             QStringLiteral(":/Orvane/Images/Live/SmallButtonOff.png"),
                             QStringLiteral(":/Orvane/Images/Live/BigButtonOff.png")};
const QString kCellOn[3] = {QStringLiteral(":/Orvane/Images/Live/ButtonOn.png"),
                            QStringLiteral(":/Orvane/Images/Live/SmallButtonOn.png"),
                            QStringLiteral(":/Orvane/Images/Live/BigButtonOn.png")};
// Drag images by kind and size mode.
const QString kDragImage[2][3] = {
    {QStringLiteral(":/Orvane/Images/Live/SceneButton.png"), QStringLiteral(":/Orvane/Images/Live/SmallSceneButton.png"),
     QStringLiteral(":/Orvane/Images/Live/BigSceneButton.png")},
    {QStringLiteral(":/Orvane/Images/Live/ProgramButton.png"),
     QStringLiteral(":/Orvane/Images/Live/SmallProgramButton.png"),
     QStringLiteral(":/Orvane/Images/Live/BigProgramButton.png")}};

// Any mode other than 1 or 2, such as 3 or -1, falls back to index 0, matching the default cell
// size Init uses.
int SizeIndex(int mode)
{
    return mode == 1 || mode == 2 ? mode : 0;
}

} // namespace

CLiveButtonsWnd::CLiveButtonsWnd(CLiveHost& host, quint8 kind, QWidget* parent)
    : QWidget(parent), m_host(host), m_project(host.LiveProject()), m_kind(kind)
{
    // Drops are accepted so buttons can be moved by Shift+drag; dragEnterEvent still refuses
    // foreign formats.
    setAcceptDrops(true);
}

CLiveButtonsWnd::~CLiveButtonsWnd()
{
    // A sound still playing from the panel's player is stopped before the widget and its child
    // player go away.
    StopSound();
}

const QList<CScene*>& CLiveButtonsWnd::Items() const
{
    // Any nonzero kind selects the programs list; its indexes are the ones kept in m_shown and
    // m_playing.
    return m_kind ? m_project.m_programs : m_project.m_scenes;
}

CScene* CLiveButtonsWnd::Item(int index) const
{
    const QList<CScene*>& items = Items();
    // Out-of-range indexes, including the -1 of m_pressed and m_dragged, give null, which callers
    // check.
    return index >= 0 && index < items.size() ? items[index] : nullptr;
}

QString CLiveButtonsWnd::MimeType() const
{
    // The format alone carries the drag, so a button dropped on the other kind of panel is
    // refused.
    return m_kind ? QStringLiteral("image/ov-progbut") : QStringLiteral("image/ov-scenebut");
}

void CLiveButtonsWnd::Init()
{
    const AppSettings& settings = m_host.LiveSettings();
    const bool on = m_kind ? settings.m_programImage : settings.m_sceneImage;
    const QString& path = m_kind ? settings.m_programImagePath : settings.m_sceneImagePath;
    // A background is used only when enabled and its path is non-empty; otherwise an empty picture
    // is taken.
    m_backgroundOn = on && !path.isEmpty();
    const UserPicture background = m_backgroundOn ? ReadUserPicture(path) : UserPicture();
    m_background = QPixmap::fromImage(background.image);
    m_backgroundNote = background.note;
    m_fitMode = m_kind ? settings.m_programImageMode : settings.m_sceneImageMode;
    m_infos = settings.m_buttonInfos;
    m_sizeMode = settings.m_liveButtonSize;
    // Mode 1 gives 168 x 48 cells and switches the info lines off, mode 2 gives 208 x 108, any
    // other value the 168 x 88 default.
    switch (m_sizeMode) {
    case 1:
        m_width = 168;
        m_height = 48;
        m_infos = false;
        break;
    case 2:
        m_width = 208;
        m_height = 108;
        break;
    default:
        m_width = 168;
        m_height = 88;
        break;
    }
    // The extra 8 pixels leave room for at least one column, so LayoutButtons finds columns > 0.
    setMinimumWidth(m_width + 8);
    m_active = true;
    // Lit buttons from a previous session are forgotten until OnPlayStarted lights them again.
    m_playing.clear();
    LayoutButtons();
}

QRect CLiveButtonsWnd::CellRect(int column, int row) const
{
    // Cells tile the panel from the top left with no gap: column 2, row 1 at 168 x 88 gives (336,
    // 88, 168, 88).
    return QRect(column * m_width, row * m_height, m_width, m_height);
}

void CLiveButtonsWnd::LayoutButtons()
{
    // Both lists are rebuilt together and stay parallel: m_cells[k] is the cell of the item at
    // list index m_shown[k].
    m_shown.clear();
    m_cells.clear();
    const QList<CScene*>& items = Items();
    // The column count follows the current width, so positions reflow on resize: position 7 sits
    // at column 1, row 2 with 3 columns and at column 1, row 3 with 2.
    const int columns = width() / m_width;
    if (!items.isEmpty() && columns > 0 && height() / m_height > 0) {
        int bottom = 0;
        for (int i = 0; i < items.size(); ++i) {
            CScene* item = items[i];
            // Items that are not live or cannot play get no cell and cannot be clicked, dragged or
            // started from this panel.
            if (!IsLivePlayable(item))
                continue;
            m_shown.append(i);
            // An item without a stored position asks the project for one before its cell is
            // computed.
            if (item->m_position < 0) {
                if (m_kind)
                    m_project.AssignProgramPosition(i);
                else
                    m_project.AssignScenePosition(i);
            }
            // Clamped so a position still negative after assignment lands in the first cell.
            const int position = std::max(0, item->m_position);
            const QRect cell = CellRect(position % columns, position / columns);
            m_cells.append(cell);
            bottom = std::max(bottom, cell.bottom() + 1);
        }
        // The minimum height grows to the lowest used cell so every button stays reachable; it is
        // never lowered here.
        if (bottom > 0)
            setMinimumHeight(bottom);
    }
    RenderButtons();
}

QRect CLiveButtonsWnd::CellAt(const QPoint& p) const
{
    // Negative coordinates are refused because integer division would round them toward zero into
    // the first row or column.
    if (p.x() < 0 || p.y() < 0)
        return QRect();
    const QRect cell = CellRect(p.x() / m_width, p.y() / m_height);
    // A partial cell cut off at the right or bottom edge is no drop target, matching the whole
    // columns and rows the grid uses.
    return rect().contains(cell.bottomRight()) ? cell : QRect();
}

void CLiveButtonsWnd::RenderButtons()
{
    // Never smaller than 1 x 1, so a zero-sized panel still gets a pixmap to paint into.
    QPixmap image(size().expandedTo(QSize(1, 1)));
    image.fill(kLivePanelBackground);
    QPainter painter(&image);
    if (m_backgroundOn && !m_background.isNull()) {
        const int pw = m_background.width();
        const int ph = m_background.height();
        // Mode 1 fits the picture keeping its aspect ratio, 2 centres it at natural size, anything
        // else stretches it. For mode 1, panel 400 x 300 and picture 800 x 400 give rw 0.5 and rh
        // 0.75, so the height becomes 200 and the picture is drawn at y 50 across the full width.
        switch (m_fitMode) {
        case 1: {
            const double rw = double(width()) / pw;
            const double rh = double(height()) / ph;
            if (rw >= rh) {
                const int w = int(pw * rh);
                painter.drawPixmap(QRect((width() - w) / 2, 0, w, height()), m_background);
            } else {
                const int h = int(ph * rw);
                painter.drawPixmap(QRect(0, (height() - h) / 2, width(), h), m_background);
            }
            break;
        }
        case 2:
            painter.drawPixmap((width() - pw) / 2, (height() - ph) / 2, m_background);
            break;
        default:
            painter.drawPixmap(rect(), m_background);
            break;
        }
    }
    // The note is drawn even when no picture is shown, so a refused background still explains
    // itself.
    if (!m_backgroundNote.isEmpty()) {
        painter.setPen(Qt::darkRed);
        painter.drawText(rect().adjusted(4, 4, -4, -4), Qt::AlignLeft | Qt::AlignBottom | Qt::TextWordWrap,
                         m_backgroundNote);
    }
    // After SetInactive the panel shows only its background and note.
    if (m_active) {
        const int size = SizeIndex(m_sizeMode);
        // During a drag every whole cell shows an empty face, so free targets are visible.
        if (m_dragging) {
            const QPixmap& off = LivePicture(kCellOff[size]);
            const int columns = width() / m_width;
            const int rows = height() / m_height;
            for (int row = 0; row < rows; ++row)
                for (int column = 0; column < columns; ++column)
                    painter.drawPixmap(column * m_width + kMargin, row * m_height + kMargin, off);
        }
        for (int shown = 0; shown < m_shown.size(); ++shown)
            DrawButton(painter, shown);
    }
    painter.end();
    // The image is cached and only copied by paintEvent, so every change of state must end in a
    // RenderButtons call.
    m_rendered = image;
    update();
}

void CLiveButtonsWnd::DrawButton(QPainter& painter, int shown)
{
    // shown indexes m_shown and m_cells; the list index it holds is what m_playing stores.
    const int index = m_shown[shown];
    const CScene* item = Item(index);
    if (!item)
        return;
    // The face is the cell inset by kMargin on every side; the text area is inset a further 6
    // pixels.
    QRect r = m_cells[shown].adjusted(kMargin, kMargin, -kMargin, -kMargin);
    item->DrawButton(painter, r, m_sizeMode, m_playing.contains(index));
    r.adjust(6, 6, -6, -6);
    static const QFont nameFont(QStringLiteral("Arial"), 11);
    static const QFont infoFont(QStringLiteral("Arial"), 8);
    painter.setFont(nameFont);
    painter.setPen(Qt::black);
    // Without infos only the name is drawn: limited to the upper half plus 5 pixels on a default
    // picture, otherwise centred in the whole face.
    if (!m_infos) {
        if (item->m_defaultButtonPicture)
            r.setBottom((r.top() + r.bottom()) / 2 + 5);
        painter.drawText(r, Qt::AlignCenter, item->m_name);
        return;
    }
    // middle splits the face: name and trigger rows above it, the fade and loop row from DrawInfos
    // at the bottom.
    const int middle = (r.top() + r.bottom()) / 2 + 5;
    if (!LiveHasAnyTrigger(*item)) {
        painter.drawText(QRect(r.left(), r.top(), r.width(), middle - r.top()), Qt::AlignCenter, item->m_name);
        painter.setFont(infoFont);
    } else {
        // With any trigger the upper part is halved at n: name in the first band, trigger text in
        // the second. For a text area from 10 to 80, middle is 50, n is 30 and each band is 20
        // pixels high.
        const int n = (r.top() + middle) / 2;
        const int band = n - r.top();
        painter.drawText(QRect(r.left(), r.top(), r.width(), band), Qt::AlignCenter, item->m_name);
        painter.setFont(infoFont);
        painter.drawText(QRect(r.left() + 8, n, r.width() - 8, band), Qt::AlignLeft | Qt::AlignTop,
                         LiveTriggerText(item->m_trigger));
        // Schedule marks are placed right to left; each takes 32 pixels, its number to the right
        // of its icon.
        int x = r.left() + 8 + m_width - 20;
        auto mark = [&](int number, const QString& icon) {
            x -= 16;
            painter.drawText(QRect(x, n, 16, band), Qt::AlignLeft | Qt::AlignVCenter, tr("%1").arg(number));
            x -= 16;
            painter.drawPixmap(x, n, LivePicture(icon));
        };
        // Contact and button numbers are stored from 0 and shown from 1; the remote key is shown
        // as stored and counts only above 0.
        if (item->m_schedule.m_contact >= 0)
            mark(item->m_schedule.m_contact + 1, QStringLiteral(":/Orvane/Images/StandAlone/ContactLive.png"));
        if (item->m_schedule.m_remoteKey > 0)
            mark(item->m_schedule.m_remoteKey, QStringLiteral(":/Orvane/Images/StandAlone/RemoteLive.png"));
        if (item->m_schedule.m_button >= 0)
            mark(item->m_schedule.m_button + 1, QStringLiteral(":/Orvane/Images/StandAlone/SmallButtonLive.png"));
    }
    DrawInfos(painter, *item, r);
}

void CLiveButtonsWnd::DrawInfos(QPainter& painter, const CScene& item, const QRect& r)
{
    // A 20-pixel row at the bottom: fade icon and time at the left, then from the right the jump
    // icon when a jump is set, the loop count and the loop icon.
    const int top = r.bottom() - 20;
    painter.drawPixmap(r.left() + 4, top, LivePicture(QStringLiteral(":/Orvane/Images/Live/FadeLive.png")));
    painter.drawText(QRect(r.left() + 20, top, r.width() - 20, 20), Qt::AlignLeft | Qt::AlignVCenter,
                     item.GetFadeTimeText());
    int x = r.left() + 20 + m_width - 60;
    if (item.m_autoJump || item.m_jumpTarget) {
        painter.drawPixmap(x, top, LivePicture(QStringLiteral(":/Orvane/Images/Live/JumpLive.png")));
        x -= 22;
    }
    // A loop count of 0 is shown as oo.
    painter.drawText(QRect(x, top, 22, 20), Qt::AlignLeft | Qt::AlignVCenter,
                     item.m_loopCount ? tr("%1").arg(item.m_loopCount) : tr("oo"));
    x -= 16;
    painter.drawPixmap(x, top, LivePicture(QStringLiteral(":/Orvane/Images/Live/LoopLive.png")));
}

void CLiveButtonsWnd::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.drawPixmap(0, 0, m_rendered);
    // The target face is drawn over the cached image here, so a drag move needs only update(), not
    // a new render.
    if (m_dragging && !m_target.isNull())
        painter.drawPixmap(m_target.left() + kMargin, m_target.top() + kMargin,
                           LivePicture(kCellOn[SizeIndex(m_sizeMode)]));
}

void CLiveButtonsWnd::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Columns and rows depend on the size, so cells are recomputed and the image redrawn at the
    // new size.
    LayoutButtons();
}

// ------------------------------------------------------------ starting and stopping

void CLiveButtonsWnd::StopSound()
{
    // Only the flag decides, and a null player is skipped.
    if (!m_soundPlaying)
        return;
    m_soundPlaying = false;
    if (m_player)
        m_player->stop();
}

void CLiveButtonsWnd::ClearPlaying()
{
    m_playing.clear();
    StopSound();
}

void CLiveButtonsWnd::StartButton(int index)
{
    // -1 picks the first shown button in list order, not the lowest grid position; with nothing
    // shown it does nothing.
    if (index == -1) {
        if (m_shown.isEmpty())
            return;
        index = m_shown.first();
    }
    CScene* item = Item(index);
    if (!item)
        return;
    // A scenes panel keeps at most one lit button, so the old one is dropped first; a programs
    // panel keeps adding.
    if (!m_kind)
        ClearPlaying();
    // Play works on the project's current item, so it is set first; the button is lit only when
    // Play reports success.
    m_project.m_currentItem = item;
    if (m_project.Play(m_kind != 0, true))
        MarkPlaying(index);
    RenderButtons();
}

void CLiveButtonsWnd::MarkPlaying(int index)
{
    m_playing.append(index);
    const CScene* item = Item(index);
    // Only scene buttons play a sound, and only when the file exists; the player is made once,
    // parented to the panel, and reused.
    if (!m_kind && item && item->m_playSound && QFileInfo::exists(item->m_soundPath)) {
        if (!m_player)
            m_player = new QMediaPlayer(this);
        // A machine without an audio device plays it silently.
        m_player->setMedia(QUrl::fromLocalFile(item->m_soundPath));
        m_player->play();
        m_soundPlaying = true;
    }
    // ids are 1-based: list index 0 is reported as 1.
    emit sceneChanged(index + 1, true);
}

void CLiveButtonsWnd::StopButton(int index)
{
    // m_playing is not changed here; entries are removed in OnPlayStopped.
    if (CScene* item = Item(index))
        m_project.RequestStop(item, true);
    StopSound();
}

void CLiveButtonsWnd::SetButtonState(int index, bool startAllowed, bool stopAllowed)
{
    // Indexes of items not shown, such as unplayable ones, are ignored even when a trigger names
    // them.
    if (!m_shown.contains(index))
        return;
    // A playing button is only stopped and a silent one only started, so (true, false) never stops
    // and (false, true) never starts.
    if (m_playing.contains(index)) {
        if (stopAllowed)
            StopButton(index);
    } else if (startAllowed) {
        StartButton(index);
    }
}

void CLiveButtonsWnd::OnPlayStopped(CScene* scene)
{
    // A programs panel removes just the stopped program and reports only when it was lit; an item
    // of the other list gives -1 and no report.
    if (m_kind && scene) {
        const int index = Items().indexOf(scene);
        if (index >= 0 && m_playing.removeOne(index)) {
            StopSound();
            emit sceneChanged(index + 1, false);
        }
        RenderButtons();
        return;
    }
    // Every lit button goes dark and says so: a programs panel may have many.
    const QList<int> playing = m_playing;
    // The copy above keeps the lit indexes, since this empties m_playing before the reports are
    // sent.
    ClearPlaying();
    for (int index : playing) {
        emit sceneChanged(index + 1, false);
        if (!m_kind)
            break;   // a scenes panel lights one button at most
    }
    RenderButtons();
}

void CLiveButtonsWnd::OnPlayStarted(CScene* previous, CScene* started)
{
    const QList<CScene*>& items = Items();
    if (m_kind) {
        // For programs only the previous item goes dark, and only when it is in this list,
        // playable and lit; other lit programs stay.
        const int old = previous ? items.indexOf(previous) : -1;
        if (old >= 0 && IsLivePlayable(previous) && m_playing.removeOne(old)) {
            StopSound();
            emit sceneChanged(old + 1, false);
        }
    } else {
        // A scenes panel reports its lit scene off before its list is cleared.
        if (!m_playing.isEmpty())
            emit sceneChanged(m_playing.first() + 1, false);
        ClearPlaying();
    }
    const int now = started ? items.indexOf(started) : -1;
    // The started item is lit only when it belongs to this panel's list and is playable, so the
    // other kind of panel ignores it.
    if (now >= 0 && IsLivePlayable(started))
        MarkPlaying(now);
    RenderButtons();
}

void CLiveButtonsWnd::SetInactive()
{
    m_active = false;
    StopSound();
    RenderButtons();
}

// ------------------------------------------------------------ mouse

int CLiveButtonsWnd::ShownAt(const QPoint& p) const
{
    // Only laid-out cells are searched, so a click on an empty cell gives -1.
    for (int shown = 0; shown < m_cells.size(); ++shown)
        if (m_cells[shown].contains(p))
            return shown;
    return -1;
}

void CLiveButtonsWnd::mousePressEvent(QMouseEvent* event)
{
    // Reset first so a release after a press outside any button does nothing.
    m_pressed = -1;
    const int shown = ShownAt(event->pos());
    if (shown < 0)
        return;
    if (event->modifiers() & Qt::ShiftModifier) {
        StartDrag(shown, event->pos());
        return;
    }
    m_pressed = m_shown[shown];
    const CScene* item = Item(m_pressed);
    const bool playing = m_playing.contains(m_pressed);
    // A normal entry toggles on each press; a flash entry (auto release) only starts here and is
    // stopped on release.
    if (!item->m_trigger.m_autoRelease) {
        if (playing)
            StopButton(m_pressed);
        else
            StartButton(m_pressed);
    } else if (!playing) {
        StartButton(m_pressed);
    }
}

void CLiveButtonsWnd::mouseReleaseEvent(QMouseEvent*)
{
    const CScene* item = Item(m_pressed);
    // Only a lit flash entry is stopped, with starting not allowed.
    if (item && m_playing.contains(m_pressed) && item->m_trigger.m_autoRelease)
        SetButtonState(m_pressed, false, true);
}

// ------------------------------------------------------------ drag and drop

void CLiveButtonsWnd::StartDrag(int shown, const QPoint& pos)
{
    // The MIME data is empty; only its format tells panel kinds apart.
    const CScene* item = Item(m_shown[shown]);
    auto* data = new QMimeData;
    data->setData(MimeType(), QByteArray());
    auto* drag = new QDrag(this);
    drag->setMimeData(data);
    // The hot spot keeps the grab point within the cell under the cursor.
    drag->setHotSpot(pos - m_cells[shown].topLeft());
    // A built-in picture drags the stock image for this kind and size; a user picture is scaled to
    // the cell less 4 pixels, ignoring its aspect ratio.
    if (item->m_builtInPicture)
        drag->setPixmap(LivePicture(kDragImage[m_kind ? 1 : 0][SizeIndex(m_sizeMode)]));
    else
        drag->setPixmap(item->m_buttonPicture.scaled(m_width - 4, m_height - 4, Qt::IgnoreAspectRatio));
    m_dragged = m_shown[shown];
    m_dragging = true;
    RenderButtons();
    // Any result other than a move clears the drag state here; after a move dropEvent has already
    // cleared it.
    if (ControlSeams().ExecDrag(drag, Qt::MoveAction) != Qt::MoveAction)
        EndDrag();
}

void CLiveButtonsWnd::EndDrag()
{
    m_target = QRect();
    m_dragging = false;
    RenderButtons();
}

void CLiveButtonsWnd::dragEnterEvent(QDragEnterEvent* event)
{
    // Foreign formats are refused, so no grid appears for them.
    if (!event->mimeData()->hasFormat(MimeType())) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    // Set also for drags entering from outside, so the empty-grid faces appear.
    m_dragging = true;
    RenderButtons();
}

void CLiveButtonsWnd::dragMoveEvent(QDragMoveEvent* event)
{
    if (event->mimeData()->hasFormat(MimeType())) {
        // m_target is null over a partial cell, so no highlight appears there.
        m_target = CellAt(event->pos());
        event->setDropAction(Qt::MoveAction);
        event->accept();
    } else {
        m_target = QRect();
        event->ignore();
    }
    update();
}

void CLiveButtonsWnd::dragLeaveEvent(QDragLeaveEvent* event)
{
    EndDrag();
    event->accept();
}

void CLiveButtonsWnd::dropEvent(QDropEvent* event)
{
    if (!event->mimeData()->hasFormat(MimeType())) {
        EndDrag();
        event->ignore();
        return;
    }
    const QRect cell = CellAt(event->pos());
    CScene* dragged = Item(m_dragged);
    if (dragged && !cell.isNull()) {
        // The cell's column and row become a position: width 520 with 168 x 88 cells gives 3
        // columns, so the cell at (168, 176) is column 1, row 2, position 2 * 3 + 1 = 7.
        const int position = (cell.top() / m_height) * (width() / m_width) + cell.left() / m_width;
        // A shown button already in that cell takes the dragged one's old position, so the two
        // swap; dropped on its own cell, a button keeps its place.
        const int occupant = m_cells.indexOf(cell);
        if (occupant >= 0)
            if (CScene* other = Item(m_shown[occupant]))
                other->m_position = dragged->m_position;
        dragged->m_position = position;
        // Positions belong to the show, so the host is told it changed.
        m_host.SetShowModified();
    }
    m_target = QRect();
    m_dragging = false;
    // Laid out again, not just redrawn, because positions changed.
    LayoutButtons();
    event->setDropAction(Qt::MoveAction);
    event->accept();
}

/*
 * Draws ten buttons in two rows of five, each with a label strip below it that shows the name of
 * the memory scene started by that button. m_scenes maps a button index to its scene.
 * LoadFromScenes builds that map from each scene's schedule button, and a drop or the right-click
 * menu changes one entry and reports it to the page through AssignButton, RemoveButton and
 * SetModified. The button and label rectangles are laid out in resizeEvent, so painting and hit
 * tests use whatever the last resize produced. While inactive, the buttons are drawn disabled with
 * no names, and drags and the menu are refused.
 */
#include "SaButtons.h"

#include "ControlSeams.h"
#include "Project.h"
#include "Scene.h"
#include "StandAlonePictures.h"
#include "StandAloneWnd.h"
#include "TextList.h"

#include <QAction>
#include <QDragEnterEvent>
#include <QMenu>
#include <QPainter>

CSaButtons::CSaButtons(CStandAloneWnd* page) : QWidget(page), m_page(page)
{
    setAcceptDrops(true);
    // Fills the map without a repaint; the rectangles stay empty until the first resize lays them
    // out.
    LoadFromScenes(false);
}

CSaButtons::~CSaButtons() = default;

void CSaButtons::LoadFromScenes(bool repaint)
{
    // Emptied first, so a button whose scene lost its memory flag, lost its steps or moved to
    // another button ends up empty.
    m_scenes.fill(nullptr);
    if (g_project)
        for (CScene* scene : g_project->m_scenes) {
            const int b = scene->m_schedule.m_button;
            if (scene->m_memory && !scene->m_steps.isEmpty() && b >= 0 && b < kButtonCount)
                m_scenes[std::size_t(b)] = scene;   // a later scene on the same button wins
        }
    if (repaint)
        update();
}

void CSaButtons::Clear()
{
    m_scenes.fill(nullptr);
    update();
}

// Clears every button holding this exact pointer; a drop calls it first so that a scene never sits
// on two buttons.
void CSaButtons::RemoveScene(const CScene* scene, bool repaint)
{
    for (CScene*& s : m_scenes)
        if (s == scene)
            s = nullptr;
    if (repaint)
        update();
}

void CSaButtons::SetActive(bool active)
{
    // Repeated calls with the same state cause no repaint; setEnabled(false) also keeps mouse
    // events from reaching the widget.
    if (active == m_active)
        return;
    m_active = active;
    setEnabled(active);
    update();
}

CScene* CSaButtons::SceneAt(int button) const
{
    return button >= 0 && button < kButtonCount ? m_scenes[std::size_t(button)] : nullptr;
}

QRect CSaButtons::ButtonRect(int button) const
{
    // Unlike SceneAt, this has no range check: button must be 0 to kButtonCount - 1.
    return m_buttons[std::size_t(button)];
}

QRect CSaButtons::LabelRect(int button) const
{
    return m_labels[std::size_t(button)];
}

void CSaButtons::resizeEvent(QResizeEvent*)
{
    // Centres a 300 by 120 block on a 60-pixel grid, with 40 by 40 buttons and 60 by 20 labels
    // under them; at width 305, x0 is 2 and button 7 (row 1, column 2) spans x 132 to 171, its
    // label x 122 to 181.
    const int x0 = (width() - 300) / 2;
    const int y0 = (height() - 120) / 2;
    for (int i = 0; i < kButtonCount; ++i) {
        const int r = i / 5, c = i % 5;
        m_buttons[std::size_t(i)] = QRect(QPoint(x0 + 10 + 60 * c, y0 + 60 * r), QPoint(x0 + 49 + 60 * c, y0 + 39 + 60 * r));
        QRect label(QPoint(x0 + 60 * c, y0 + 40 + 60 * r), QPoint(x0 + 59 + 60 * c, y0 + 59 + 60 * r));
        // Labels in the outer columns stretch to the widget edges, leaving long names more room.
        if (c == 0)
            label.setLeft(0);
        if (c == 4)
            label.setRight(width() - 1);
        m_labels[std::size_t(i)] = label;
    }
    update();
}

void CSaButtons::paintEvent(QPaintEvent*)
{
    static const QPen grey(QColor(160, 160, 160));
    QFont number(QStringLiteral("Arial"));
    number.setPointSize(12);
    QFont name(QStringLiteral("Arial"));
    name.setPointSize(8);
    QPainter p(this);
    for (int i = 0; i < kButtonCount; ++i) {
        const QRect& b = m_buttons[std::size_t(i)];
        // The picture is chosen in this order: disabled when inactive, highlighted under a drag
        // hover, plain otherwise.
        const QString picture = !m_active ? QStringLiteral("StandAlone/ButtonDisable.png")
                                : i == m_hover ? QStringLiteral("StandAlone/ButtonSel.png")
                                               : QStringLiteral("StandAlone/Button.png");
        p.drawPixmap(b.topLeft(), StandAlonePicture(picture));
        p.setPen(Qt::black);
        p.setFont(number);
        p.drawText(b, Qt::AlignCenter, QString::number(i + 1));
        if (m_active && m_scenes[std::size_t(i)]) {
            p.setFont(name);
            p.drawText(m_labels[std::size_t(i)], Qt::AlignCenter, m_scenes[std::size_t(i)]->GetName());
        }
        p.setPen(grey);
        p.drawRect(m_labels[std::size_t(i)]);
    }
    // Frames the whole widget with the grey pen still set from the last label.
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}

int CSaButtons::ButtonAt(const QPoint& pos) const
{
    // Only the button squares count; a point on a label or in a gap gives -1.
    for (int i = 0; i < kButtonCount; ++i)
        if (m_buttons[std::size_t(i)].contains(pos))
            return i;
    return -1;
}

void CSaButtons::SetHover(int index)
{
    // Repaints only when the hovered button actually changes.
    if (index != m_hover) {
        m_hover = index;
        update();
    }
}

void CSaButtons::dragEnterEvent(QDragEnterEvent* event)
{
    // Only a scene row of the page's own tables is a scene to place.
    if (m_active && m_page->IsOwnDrag(event))
        event->accept();
    else
        event->ignore();
}

void CSaButtons::dragMoveEvent(QDragMoveEvent* event)
{
    if (!m_active || !m_page->IsOwnDrag(event)) {
        event->ignore();
        return;
    }
    // The highlight follows the pointer, and becomes -1 over a gap.
    SetHover(ButtonAt(event->pos()));
    event->accept();
}

void CSaButtons::dragLeaveEvent(QDragLeaveEvent* event)
{
    SetHover(-1);
    event->accept();
}

void CSaButtons::dropEvent(QDropEvent* event)
{
    if (!m_active || !m_page->IsOwnDrag(event)) {
        SetHover(-1);
        event->ignore();
        return;
    }
    const int hover = ButtonAt(event->pos());
    // The scene placed is the page's current scene, not one read from the drag data; a scene
    // already on the target button is overwritten.
    CScene* scene = m_page->CurrentScene();
    if (hover >= 0 && scene) {
        RemoveScene(scene, false);
        m_scenes[std::size_t(hover)] = scene;
        m_page->AssignButton(hover);
    }
    m_hover = -1;
    update();
    event->accept();
}

void CSaButtons::mousePressEvent(QMouseEvent* event)
{
    // The menu opens only on a right click over a button that holds a scene while active.
    if (!m_active || event->button() != Qt::RightButton)
        return;
    const int i = ButtonAt(event->pos());
    if (i < 0 || !m_scenes[std::size_t(i)])
        return;
    QMenu menu(this);
    QAction* remove = menu.addAction(StandAloneIcon(QStringLiteral("Icons/Remove.png")), GetText(kTextRemove));
    // The button index travels in the action data, so OnRemoveScene knows which button was picked.
    remove->setData(i);
    connect(remove, &QAction::triggered, this, &CSaButtons::OnRemoveScene);
    ControlSeams().ExecMenu(&menu, event->globalPos());
}

void CSaButtons::OnRemoveScene()
{
    auto* action = qobject_cast<QAction*>(sender());
    if (!action)
        return;
    const int i = action->data().toInt();
    // Looked up again through SceneAt, so an index out of range or a button that is already empty
    // does nothing.
    CScene* scene = SceneAt(i);
    if (!scene)
        return;
    m_page->RemoveButton(scene);
    m_scenes[std::size_t(i)] = nullptr;
    m_page->SetModified();
    update();
}

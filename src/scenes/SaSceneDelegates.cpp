/*
 * Paints the cells of the stand-alone scene tables. The colour delegates fill the cell with the
 * row's scene colour and then let the base delegate draw on top. The properties delegates paint a
 * background and a row of small marks through DrawSaSceneProperties. Each delegate only picks the
 * memory or the non-memory scene list, and rows reach scenes through g_project. The marks and
 * their font are loaded once, on the first paint, and shared by all four delegates.
 */
#include "SaSceneDelegates.h"

#include "Project.h"
#include "Scene.h"
#include "ScenePictures.h"

#include <QFont>
#include <QPainter>

namespace {

// A slot is skipped even when its mark is hidden, so each trigger keeps a fixed column: the six
// marks sit at right-118, -98, -78, -58, -38 and -18, with the clock always at right-18.
constexpr int kMarkStep = 20;          // the right-hand marks stand this far apart
constexpr int kFirstMarkFromRight = 118;

struct SaMarks
{
    QPixmap fade, loop, jump, button, remote, contact, dmxIn, repeat, clock;
    QFont font{QStringLiteral("Arial"), 8};
};

// The lambda runs only on the first call, because the local static is built once; every later
// paint reuses the same pictures and font.
const SaMarks& Marks()
{
    static const SaMarks marks = [] {
        SaMarks m;
        m.fade = ScenePicture(QStringLiteral("Live/Fade.png"));
        m.loop = ScenePicture(QStringLiteral("Live/Loop.png"));
        m.jump = ScenePicture(QStringLiteral("Live/Jump.png"));
        m.button = ScenePicture(QStringLiteral("StandAlone/SmallButton.png"));
        m.remote = ScenePicture(QStringLiteral("StandAlone/Remote.png"));
        m.contact = ScenePicture(QStringLiteral("StandAlone/Contact.png"));
        m.dmxIn = ScenePicture(QStringLiteral("StandAlone/DmxIn.png"));
        m.repeat = ScenePicture(QStringLiteral("StandAlone/Repeat.png"));
        m.clock = ScenePicture(QStringLiteral("StandAlone/Clock.png"));
        return m;
    }();
    return marks;
}

// With no project there is no scene, and the cell gets only its background.
const CScene* SceneOfRow(int row, bool memory)
{
    if (!g_project)
        return nullptr;
    return memory ? g_project->GetMemoryScene(row) : g_project->GetNoMemoryScene(row);
}

// Without a project every row takes the colour of scene number 0.
QColor RowColor(const CScene* scene)
{
    return g_project ? g_project->GetSceneColor(scene) : CProject::GetSceneNumberColor(0);
}

// The qualified call runs QStyledItemDelegate's own paint; an unqualified base.paint would
// dispatch back to the derived override and recurse.
void PaintColorCell(const QStyledItemDelegate& base, QPainter* painter, const QStyleOptionViewItem& option,
                    const QModelIndex& index, bool memory)
{
    // The colour is filled first so the base delegate's text lands on it.
    painter->fillRect(option.rect, RowColor(SceneOfRow(index.row(), memory)));
    base.QStyledItemDelegate::paint(painter, option, index);
}

void PaintPropertiesCell(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index,
                         bool memory)
{
    const CScene* scene = SceneOfRow(index.row(), memory);
    DrawSaSceneProperties(scene, painter, option, RowColor(scene));
}

} // namespace

void DrawSaSceneProperties(const CScene* scene, QPainter* painter, const QStyleOptionViewItem& option,
                           const QColor& rowColor)
{
    const SaMarks& marks = Marks();
    // A selected row takes the palette highlight instead of its scene colour, and the background
    // is painted even when scene is null.
    if (option.state & QStyle::State_Selected)
        painter->fillRect(option.rect, option.palette.brush(QPalette::Current, QPalette::Highlight));
    else
        painter->fillRect(option.rect, rowColor);
    if (!scene)
        return;
    // save/restore keep the small font from leaking into the view's later painting.
    painter->save();
    painter->setFont(marks.font);
    // Left-hand layout from the cell's left edge L: fade mark at L+4, fade text at L+20, loop mark
    // at L+74, loop count at L+90, jump mark at L+110, all one pixel below the top.
    QRect r = option.rect.translated(4, 1);
    painter->drawPixmap(r.topLeft(), marks.fade);
    r.translate(16, 0);
    painter->drawText(r, Qt::AlignLeft | Qt::AlignVCenter, scene->GetFadeTimeText());
    r.translate(54, 0);
    painter->drawPixmap(r.topLeft(), marks.loop);
    r.translate(16, 0);
    // A loop count of zero or less is shown as "oo".
    painter->drawText(r, Qt::AlignLeft | Qt::AlignVCenter,
                      scene->m_loopCount > 0 ? QString::number(scene->m_loopCount) : QStringLiteral("oo"));
    const int top = option.rect.top() + 1;
    // The jump mark stands for either an automatic jump or a set target scene.
    if (scene->m_autoJump || scene->m_jumpTarget)
        painter->drawPixmap(r.left() + 20, top, marks.jump);
    const CSaTrigger& sa = scene->m_schedule;
    // A negative button, contact or start time, a remote key or input channel of zero or less, and
    // a repeat of zero each hide their mark.
    const struct { bool shown; const QPixmap& mark; } right[] = {
        {sa.m_button >= 0, marks.button},      {sa.m_remoteKey > 0, marks.remote},
        {sa.m_contact >= 0, marks.contact},    {sa.m_inChannel > 0, marks.dmxIn},
        {sa.m_repeat != 0, marks.repeat},      {sa.m_startTime >= 0, marks.clock},
    };
    int x = option.rect.right() - kFirstMarkFromRight;
    for (const auto& slot : right) {
        if (slot.shown)
            painter->drawPixmap(x, top, slot.mark);
        x += kMarkStep;
    }
    painter->restore();
}

void CSaMemSceneColorDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                     const QModelIndex& index) const
{
    PaintColorCell(*this, painter, option, index, true);
}

void CSaNoMemSceneColorDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                       const QModelIndex& index) const
{
    PaintColorCell(*this, painter, option, index, false);
}

void CSaMemScenePropertiesDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                          const QModelIndex& index) const
{
    PaintPropertiesCell(painter, option, index, true);
}

void CSaNoMemScenePropertiesDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                            const QModelIndex& index) const
{
    PaintPropertiesCell(painter, option, index, false);
}

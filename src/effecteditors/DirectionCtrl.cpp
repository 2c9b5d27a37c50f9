/*
 * Loads the direction pictures from this library's resources and provides a fixed 100 by 100 pad.
 * The pad paints the picture of its current direction and takes a new one from a click inside one
 * of its areas. CDirectionCtrl is such a pad with five areas: centre, left, right, up and down.
 * Pictures come from DirectionPictures, which loads each set once and shares it.
 */
#include "DirectionCtrl.h"

#include <QMouseEvent>
#include <QPainter>

#include <map>
#include <string>

// Static libraries register their resources only when asked.
static void RegisterDirectionPictures()
{
    Q_INIT_RESOURCE(direction_images);
}

namespace {
constexpr int kSize = 100;
}

const std::vector<QPixmap>& DirectionPictures(const std::vector<const char*>& names)
{
    // The static initialiser registers the resources once, on the first call, before any picture
    // is loaded.
    static const bool registered = (RegisterDirectionPictures(), true);
    Q_UNUSED(registered)
    // Keyed by the first name: each control kind loads its set once.
    static std::map<std::string, std::vector<QPixmap>> sets;
    // Two sets with the same first name share whichever was loaded first. The returned reference
    // stays valid because std::map never moves its elements.
    std::vector<QPixmap>& set = sets[names.empty() ? std::string() : std::string(names.front())];
    if (set.empty())
        for (const char* name : names)
            set.emplace_back(QStringLiteral(":/Orvane/Images/Directions/%1.png").arg(QLatin1String(name)));
    return set;
}

CDirectionPad::CDirectionPad(int direction, std::vector<SArea> areas, const std::vector<QPixmap>* pictures,
                             QWidget* parent)
    : QWidget(parent), m_direction(direction), m_areas(std::move(areas)), m_pictures(pictures)
{
    setFixedSize(kSize, kSize);
}

void CDirectionPad::SetDirection(int direction)
{
    if (direction == m_direction)
        return;
    m_direction = direction;
    update();
}

void CDirectionPad::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const std::vector<QPixmap>& pictures = *m_pictures;
    // A value outside the choices shows the centre.
    const size_t i = m_direction >= 0 && size_t(m_direction) < pictures.size() ? size_t(m_direction) : 0;
    if (i < pictures.size())
        p.drawPixmap(0, 0, pictures[i]);
}

void CDirectionPad::mousePressEvent(QMouseEvent* event)
{
    const QPoint pos = event->pos();
    // The first area containing the point decides. A click outside every area, or on the current
    // direction, changes nothing and emits nothing.
    for (const SArea& area : m_areas) {
        if (!area.rect.contains(pos))
            continue;
        if (area.direction != m_direction) {
            m_direction = area.direction;
            EmitChanged(m_direction);
            update();
        }
        return;
    }
}

CDirectionCtrl::CDirectionCtrl(int direction, QWidget* parent)
    : CDirectionPad(direction,
                    {{Area(36, 36, 63, 63), eDirCenter},
                     {Area(12, 36, 35, 63), eDirLeft},
                     {Area(64, 36, 87, 63), eDirRight},
                     {Area(34, 12, 65, 35), eDirUp},
                     {Area(34, 64, 65, 87), eDirDown}},
                    &DirectionPictures({"Center", "Left", "Right", "Up", "Down"}), parent)
{
    // Registers eDirection with Qt's meta-type system so that queued signals can carry it.
    qRegisterMetaType<eDirection>("eDirection");
}

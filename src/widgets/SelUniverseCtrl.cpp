/*
 * The constructor lays out one fixed-size button rectangle per universe, top to bottom, and fixes
 * the widget's size to fit them; the rectangles never move. A click maps its point to a button
 * index. Painting draws every button from the same rectangles and frames the selected one in the
 * selection colour.
 */
#include "SelUniverseCtrl.h"

#include "AppSettings.h"
#include "ControlLook.h"

#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace {

const QColor kLightColor(243, 243, 243);
const QColor kDarkColor(188, 189, 192);
constexpr int kPictureSize = 18;
constexpr int kPictureInset = 2;
constexpr int kTextIndent = 24;

} // namespace

CSelUniverseCtrl::CSelUniverseCtrl(int universeCount, QWidget* parent)
    : QWidget(parent), m_count(std::max(0, universeCount))
{
    // A negative count is taken as 0, which leaves no buttons and a widget of zero height.
    for (int i = 0; i < m_count; ++i)
        m_buttons.append(QRect(0, kButtonHeight * i, kButtonWidth, kButtonHeight));
    // For example, 3 universes give a 50 x 66 widget, with the second button covering y 22 to 43.
    setFixedSize(kButtonWidth, m_count * kButtonHeight);
}

CSelUniverseCtrl::~CSelUniverseCtrl() = default;

void CSelUniverseCtrl::mousePressEvent(QMouseEvent* event)
{
    const auto hit = std::find_if(m_buttons.cbegin(), m_buttons.cend(),
                                  [&](const QRect& r) { return r.contains(event->pos()); });
    if (hit == m_buttons.cend())
        return;
    // The index in m_buttons is the 0-based universe because the rectangles were appended in
    // order.
    const int universe = int(hit - m_buttons.cbegin());
    // A click on the selected button, or outside every button, emits nothing.
    if (universe == m_selected)
        return;
    m_selected = universe;
    emit universeChanged(universe);
    update();
}

void CSelUniverseCtrl::paintEvent(QPaintEvent* event)
{
    Q_UNUSED(event)
    const QPixmap& connector = ControlPicture(QStringLiteral(":/Orvane/Images/Icons/XLR.png"));
    QPainter painter(this);
    // Without settings the background falls back to the control colour.
    painter.fillRect(rect(), g_settings ? g_settings->m_themeColor : kControlTopColor);
    painter.setPen(kOutlineColor);
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    for (int i = 0; i < m_count; ++i) {
        const QRect& r = m_buttons[i];
        const bool selected = i == m_selected;
        QLinearGradient gradient(r.topLeft(), r.bottomRight());
        gradient.setColorAt(0, kLightColor);
        gradient.setColorAt(1, kDarkColor);
        painter.fillRect(r, gradient);
        painter.setPen(selected ? kSelectedColor : kOutlineColor);
        painter.drawRect(r.adjusted(0, 0, -1, -1));
        // The connector picture is 18 px square and sits 2 px in from the corner, so kTextIndent
        // of 24 starts the number 4 px past it.
        painter.drawPixmap(QRect(r.topLeft() + QPoint(kPictureInset, kPictureInset), QSize(kPictureSize, kPictureSize)),
                           connector);
        painter.setPen(selected ? kSelectedColor : QColor(Qt::black));
        // Buttons are labelled from #1, while m_selected and the signal stay 0-based.
        painter.drawText(r.adjusted(kTextIndent, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, tr("#%1").arg(i + 1));
    }
}

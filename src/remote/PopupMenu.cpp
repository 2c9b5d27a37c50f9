/*
 * Draws a fixed-width column of picture buttons over a background picture and reports which one is
 * pressed. Hit rectangles in m_buttons are recomputed whenever visibility changes, and painting
 * uses the same rectangles, so hidden buttons can never be hit or drawn. The selected button is
 * painted with its "Sel" picture. Refresh only lights while the mouse is held down.
 */
#include "PopupMenu.h"

#include "RemoteUi.h"

#include <QMouseEvent>
#include <QPainter>

namespace nimbra {

namespace {

constexpr int kButtonLeft = 6;
constexpr int kButtonTop = 10;
constexpr int kButtonPitch = 52;
constexpr int kButtonWidth = 50;
constexpr int kButtonHeight = 39;

// Normal and selected picture of each button, in button order.
constexpr const char* kPictures[CPopupMenu::kButtons] = {"MenuButScene", "MenuButProg", "MenuButColor",
                                                         "MenuButChan", "MenuButParams", "MenuButRefresh"};

struct MenuPictures
{
    QImage back;
    QImage normal[CPopupMenu::kButtons];
    QImage selected[CPopupMenu::kButtons];
};

// The pictures load once, on first paint, and are shared by every menu.
const MenuPictures& Pictures()
{
    static const MenuPictures pictures = [] {
        MenuPictures p;
        p.back = Picture(QStringLiteral("MenuBack"));
        for (int i = 0; i < CPopupMenu::kButtons; ++i) {
            p.normal[i] = Picture(QLatin1String(kPictures[i]));
            // Each selected picture is named after its normal one with "Sel" appended.
            p.selected[i] = Picture(QLatin1String(kPictures[i]) + QStringLiteral("Sel"));
        }
        return p;
    }();
    return pictures;
}

// Slot n starts 52 pixels below slot n-1; for example, slot 2 has its top at 10 + 104 = 114.
QRect ButtonAt(int slot)
{
    return QRect(kButtonLeft, kButtonTop + kButtonPitch * slot, kButtonWidth, kButtonHeight);
}

} // namespace

CPopupMenu::CPopupMenu(QWidget* parent)
    : QWidget(parent)
{
    setFixedWidth(kWidth);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    for (int i = 0; i < kButtons; ++i)
        m_buttons[size_t(i)] = ButtonAt(i);
}

void CPopupMenu::SetButtonVisible(int index, bool visible)
{
    if (index < 0 || index >= kButtons)
        return;
    m_visible[size_t(index)] = visible;
    // Visible buttons take consecutive slots. Hiding programs moves colour into slot 1, and the
    // hidden button gets an empty rectangle, which contains no point.
    int slot = 0;
    for (int i = 0; i < kButtons; ++i)
        m_buttons[size_t(i)] = m_visible[size_t(i)] ? ButtonAt(slot++) : QRect();
    update();
}

void CPopupMenu::mousePressEvent(QMouseEvent* event)
{
    const QPoint pos = RoundedPos(event->localPos());
    for (int i = 0; i < kButtons; ++i) {
        if (!m_buttons[size_t(i)].contains(pos))
            continue;
        // Pressing the highlighted button again emits nothing.
        if (i == selected)
            return;
        // m_previous lets the release handler return the highlight after refresh.
        m_previous = selected;
        selected = i;
        update();
        emit menuChanged(i);
        return;
    }
}

void CPopupMenu::mouseReleaseEvent(QMouseEvent*)
{
    // Refresh lights only while pressed; the page's button lights again.
    if (selected == kRefresh) {
        selected = m_previous;
        update();
    }
}

void CPopupMenu::paintEvent(QPaintEvent*)
{
    const MenuPictures& pictures = Pictures();
    QPainter p(this);
    p.drawImage(rect(), pictures.back);
    for (int i = 0; i < kButtons; ++i) {
        if (!m_visible[size_t(i)])
            continue;
        const QImage& picture = i == selected ? pictures.selected[i] : pictures.normal[i];
        p.drawImage(m_buttons[size_t(i)].topLeft(), picture);
    }
}

} // namespace nimbra

/*
 * A splash screen that draws its picture, a word-wrapped status message in one rectangle and a
 * fixed product-and-version text in another. SetMessage stores the message and repaints at once.
 */
#include "OVSplashScreen.h"

#include <QBitmap>
#include <QPainter>

namespace {
constexpr const char kProductName[] = "Quillon 512";
constexpr int kVersionMajor = 1;
constexpr int kVersionMinor = 4;
constexpr int kVersionPatch = 0;
} // namespace

COVSplashScreen::COVSplashScreen(const QPixmap& pixmap, Qt::Alignment messageAlignment,
                                 const QColor& textColor, const QRect& messageRect,
                                 const QRect& versionRect)
    : QSplashScreen(pixmap, Qt::WindowStaysOnTopHint),
      m_messageAlignment(messageAlignment),
      m_textColor(textColor),
      m_messageRect(messageRect),
      m_versionRect(versionRect),
      m_versionText(QStringLiteral("%1\n%2").arg(
          QString::fromLatin1(kProductName),
          QStringLiteral("Version %1.%2.%3").arg(kVersionMajor).arg(kVersionMinor).arg(kVersionPatch)))
{
    // With an alpha channel, the mask keeps the picture's transparent parts from showing as
    // window.
    if (pixmap.hasAlpha())
        setMask(pixmap.mask());
}

COVSplashScreen::~COVSplashScreen() = default;

void COVSplashScreen::SetMessage(const QString& message)
{
    m_message = message;
    // repaint draws now, unlike update, while the caller may keep the event loop busy.
    repaint();
}

void COVSplashScreen::drawContents(QPainter* painter)
{
    painter->drawPixmap(0, 0, pixmap());
    painter->setPen(m_textColor);
    painter->drawText(m_messageRect, int(m_messageAlignment) | Qt::TextWordWrap, m_message);
    painter->drawText(m_versionRect, Qt::AlignCenter, m_versionText);
}

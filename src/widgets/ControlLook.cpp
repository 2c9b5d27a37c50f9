/*
 * Shares one caption font and a per-path picture cache among the controls, and paints the toggle
 * face in that font.
 */
#include "ControlLook.h"

#include <QHash>
#include <QLinearGradient>
#include <QPainter>

// Static libraries register their resources only when asked; at global scope
// because the macro declares the registration function.
static void RegisterControlPictures()
{
    Q_INIT_RESOURCE(widgets_images);
}

const QFont& CaptionFont()
{
    static const QFont font = [] {
        QFont f(QStringLiteral("Arial"), 8);
        f.setWeight(QFont::Bold);   // 75
        return f;
    }();
    return font;
}

const QPixmap& ControlPicture(const QString& path)
{
    // Runs the resource registration once, on the first request, before any picture is loaded.
    static const bool registered = (RegisterControlPictures(), true);
    Q_UNUSED(registered)
    static QHash<QString, QPixmap> cache;
    auto it = cache.find(path);
    if (it == cache.end())
        it = cache.insert(path, QPixmap(path));
    return *it;
}

void PaintToggle(QPainter& painter, const QRect& rect, const QColor& top, const QColor& bottom,
                 const QString& text, const QColor& textColor)
{
    QLinearGradient gradient(rect.topLeft(), rect.bottomLeft());
    gradient.setColorAt(0, top);
    gradient.setColorAt(1, bottom);
    // fillRect leaves the painter's pen and brush alone; only the font and pen are then set for
    // the text.
    painter.fillRect(rect, gradient);
    painter.setFont(CaptionFont());
    painter.setPen(textColor);
    painter.drawText(rect, Qt::AlignCenter, text);
}

// Looks at what a control painted: its grabbed picture, searched for exact
// colours inside a region. Shared by the control tests of this folder.
#pragma once

#include <QColor>
#include <QImage>
#include <QRect>
#include <QWidget>

// The control as the user sees it, at one device pixel per pixel.
inline QImage Shot(QWidget& widget)
{
    return widget.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// How many pixels of the region have exactly this colour.
inline int CountColor(const QImage& image, const QRect& region, const QColor& color)
{
    const QRect r = region.intersected(image.rect());
    int n = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (image.pixelColor(x, y).rgb() == color.rgb())
                ++n;
    return n;
}

inline bool HasColor(const QImage& image, const QRect& region, const QColor& color)
{
    return CountColor(image, region, color) > 0;
}

// Computes the hue/saturation discs of the colour wheels pixel by pixel with
// WheelPick and HsvToRgb, compiled in from the program's ColorMath.cpp. Each
// pixel is the widget point it lands on when the picture is drawn with its
// top-left corner at the wheel area's (centre - radius), so the picture's
// centre is (radius, radius).
#include "DrawColors.h"

#include "ColorMath.h"

#include <QFileInfo>
#include <QImage>
#include <QTextStream>

#include <cstdio>

namespace {

constexpr int kFull = 255;

QImage ColorDisc(int radius)
{
    QImage image(2 * radius, 2 * radius, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    const QPoint centre(radius, radius);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QPoint point(x, y);
            if (PointDistance(point, centre) > radius)
                continue;   // outside the disc a press picks nothing
            const RgbColor rgb = HsvToRgb(WheelPick(point, centre, radius, kFull));
            image.setPixelColor(x, y, QColor(rgb.red, rgb.green, rgb.blue));
        }
    return image;
}

struct Wheel
{
    const char* file;                  // below the image folder
    int radius;
    const char* aliases[2];            // below the resource prefix; null ends
};

const Wheel kWheels[] = {
    // The RGB picker and the RGBW editor look for the same 160-pixel wheel
    // in their own folders.
    {"ColorPicker/ColorPicker.png", 80, {"ColorPicker/ColorPicker.png", "Patch/ColorPicker/ColorPicker.png"}},
    {"ColorPicker/ColorPickerWide.png", 120, {"ColorPicker/ColorPickerWide.png", nullptr}},
};

} // namespace

bool DrawColors(const QDir& imageFolder, const QDir& qrcDir, QTextStream& qrc)
{
    for (const Wheel& wheel : kWheels) {
        const QString file = imageFolder.filePath(QLatin1String(wheel.file));
        QDir().mkpath(QFileInfo(file).absolutePath());
        if (!ColorDisc(wheel.radius).save(file, "PNG")) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(file));
            return false;
        }
        for (const char* alias : wheel.aliases)
            if (alias)
                qrc << "    <file alias=\"" << alias << "\">" << qrcDir.relativeFilePath(file) << "</file>\n";
    }
    // The picker's saved colours offer the program's save icon from their own folder.
    qrc << "    <file alias=\"Patch/Save.png\">"
        << qrcDir.relativeFilePath(imageFolder.filePath(QStringLiteral("Icons/Save.png"))) << "</file>\n";
    return true;
}

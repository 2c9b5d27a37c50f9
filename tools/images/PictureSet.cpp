/*
 * Renders each Picture by calling its draw function on a transparent, antialiased image of its
 * size, saves it as a PNG under the image folder, and adds a resource entry whose file path is
 * relative to the resource file's folder. The first failing image or extra entry returns 1 before
 * the resource file is written, so that file is written only once every entry is in.
 */
#include "PictureSet.h"

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QTextStream>

#include <cstdio>

bool WritePicture(const QDir& imageFolder, const Picture& picture)
{
    QImage image(picture.size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        picture.draw(painter);
    }
    const QString file = imageFolder.filePath(picture.path);
    QDir().mkpath(QFileInfo(file).absolutePath());
    if (!image.convertToFormat(QImage::Format_ARGB32).save(file, "PNG")) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(file));
        return false;
    }
    return true;
}

int WritePictureSet(const QDir& imageFolder, const QString& qrcPath, const std::vector<Picture>& pictures,
                    const ExtraPictures& extra)
{
    const QDir qrcDir = QFileInfo(qrcPath).absoluteDir();
    QString qrc;
    QTextStream q(&qrc);
    q << "<!-- Written by tools/images/DrawImages; run tools/images/draw.sh instead of editing. -->\n"
      << "<RCC>\n  <qresource prefix=\"/Orvane/Images\">\n";
    for (const Picture& picture : pictures) {
        if (!WritePicture(imageFolder, picture))
            return 1;
        const QString file = imageFolder.filePath(picture.path);
        q << "    <file alias=\"" << picture.path << "\">" << qrcDir.relativeFilePath(file) << "</file>\n";
    }
    if (extra && !extra(imageFolder, qrcDir, q))
        return 1;
    q << "  </qresource>\n</RCC>\n";
    QFile f(qrcPath);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(qrc.toUtf8()) < 0) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(qrcPath));
        return 1;
    }
    return 0;
}

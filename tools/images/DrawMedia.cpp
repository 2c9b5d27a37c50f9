// Draws the media editor's Pause icon in the look of the scenes window's Play
// and Stop, and lists the program's Open icon beside it so the editors'
// library carries every icon of its tool bar. Shapes only, deterministic.
#include "DrawMedia.h"

#include "PictureSet.h"

#include <QFileInfo>
#include <QPainter>
#include <QTextStream>

namespace {

const QSize kIcon(32, 32);

void DrawPause(QPainter& p)
{
    p.setPen(InkPen(1.6));
    p.setBrush(kOrange);
    p.drawRoundedRect(QRectF(8, 6, 6, 20), 1.5, 1.5);
    p.drawRoundedRect(QRectF(18, 6, 6, 20), 1.5, 1.5);
}

// Drawn with the program's set; only listed here.
bool ListOpen(const QDir& imageFolder, const QDir& qrcDir, QTextStream& qrc)
{
    const QString file = imageFolder.filePath(QStringLiteral("Icons/Open.png"));
    if (!QFileInfo::exists(file))
        return false;
    qrc << "    <file alias=\"Icons/Open.png\">" << qrcDir.relativeFilePath(file) << "</file>\n";
    return true;
}

} // namespace

int DrawMedia(const QDir& imageFolder, const QString& qrcPath)
{
    return WritePictureSet(imageFolder, qrcPath, {{"Icons/Pause.png", kIcon, DrawPause}}, ListOpen);
}

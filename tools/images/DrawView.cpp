#include "DrawView.h"

#include "PictureSet.h"

#include <QTextStream>

int DrawView(const QDir& imageFolder, const QString& qrcPath)
{
    // The rubber band is drawn once, with the beams view's pictures.
    return WritePictureSet(imageFolder, qrcPath, {}, [](const QDir& out, const QDir& qrcDir, QTextStream& q) {
        const QString path = QStringLiteral("Fixtures/2D/Select.png");
        if (!out.exists(path))
            return false;
        q << "    <file alias=\"" << path << "\">" << qrcDir.relativeFilePath(out.filePath(path)) << "</file>\n";
        return true;
    });
}

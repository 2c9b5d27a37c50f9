// One set of drawn pictures and the resource file that compiles it in: the
// program's, the shared controls' and the scene editors' sets are written
// alike, each listed in the resource file of the library that uses it.
#pragma once

#include <QColor>
#include <QDir>
#include <QPen>
#include <QSize>
#include <QString>

#include <functional>
#include <vector>

class QPainter;
class QTextStream;

// The house colours: outlines, ink, the orange of selection and the accents.
const QColor kInk(52, 60, 88);
const QColor kPaper(250, 250, 255);
const QColor kOrange(229, 121, 72);
const QColor kBlue(66, 120, 200);
const QColor kGreen(70, 165, 95);
const QColor kRed(205, 60, 55);
const QColor kGrey(160, 160, 160);

inline QPen InkPen(qreal width = 2.0)
{
    return QPen(kInk, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

struct Picture
{
    QString path;                 // below the image folder, e.g. "Icons/New.png"
    QSize size;
    std::function<void(QPainter&)> draw;
};

// Draws every picture on a transparent, antialiased canvas, saves it as PNG
// below imageFolder and writes qrcPath listing them under "/Orvane/Images".
// extra, when given, adds pictures computed apart (and their resource lines,
// paths relative to the resource file's folder); false from it fails the set.
// 0 when everything is written, else 1 (the reason on stderr).
using ExtraPictures = std::function<bool(const QDir& imageFolder, const QDir& qrcDir, QTextStream& qrc)>;
int WritePictureSet(const QDir& imageFolder, const QString& qrcPath, const std::vector<Picture>& pictures,
                    const ExtraPictures& extra = {});
// One picture drawn as WritePictureSet draws it, saved below imageFolder with
// no resource line: for pictures installed beside the program. False (the
// reason on stderr) when it cannot be written.
bool WritePicture(const QDir& imageFolder, const Picture& picture);

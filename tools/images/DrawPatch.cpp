// Draws the add-fixtures dialog's profile commands (New, Open, Save, as the
// main window's), the patch tab's tool bar (Rename, Import, Edit matrix), the universe tab's
// connector and the DIP-switch bank with its two mode pictures. Digits are
// drawn as segments, not text, so the bytes never depend on the fonts.
#include "DrawPatch.h"

#include "PictureSet.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace {

const QColor kSheet(240, 240, 255);

void Sheet(QPainter& p, const QRectF& r)
{
    p.setPen(QPen(kInk, 1.5));
    p.setBrush(kSheet);
    QPainterPath page;
    page.moveTo(r.topLeft());
    page.lineTo(r.right() - 6, r.top());
    page.lineTo(r.right(), r.top() + 6);
    page.lineTo(r.bottomRight());
    page.lineTo(r.bottomLeft());
    page.closeSubpath();
    p.drawPath(page);
    p.setPen(QPen(kGrey, 1));
    for (double y = r.top() + 9; y < r.bottom() - 3; y += 4)
        p.drawLine(QPointF(r.left() + 4, y), QPointF(r.right() - 4, y));
}

void DrawRename(QPainter& p)
{
    p.setPen(QPen(kInk, 1.2));
    p.setBrush(kPaper);
    p.drawRect(QRectF(2.5, 7.5, 19, 9));
    p.setPen(QPen(kInk, 1.5));
    p.drawLine(QPointF(15, 5), QPointF(15, 19));
    p.drawLine(QPointF(13, 5), QPointF(17, 5));
    p.drawLine(QPointF(13, 19), QPointF(17, 19));
    p.setPen(QPen(kBlue, 2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(5, 12), QPointF(11, 12));
}

void DrawImport(QPainter& p)
{
    Sheet(p, QRectF(9.5, 2.5, 12, 19));
    p.setPen(QPen(kGreen, 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawLine(QPointF(2, 12), QPointF(11, 12));
    p.drawLine(QPointF(8, 8.5), QPointF(11.5, 12));
    p.drawLine(QPointF(8, 15.5), QPointF(11.5, 12));
}

void DrawEditMatrix(QPainter& p)
{
    p.setPen(QPen(kInk, 1));
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x) {
            p.setBrush((x + y) % 2 ? kBlue : kOrange);
            p.drawRect(QRectF(2.5 + 6 * x, 2.5 + 6 * y, 5, 5));
        }
    p.setPen(QPen(kInk, 2.5, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(13, 21), QPointF(21, 13));
    p.setPen(QPen(kOrange, 1.5, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(12, 22), QPointF(13.5, 20.5));
}

// A three-pin DMX connector seen from the front.
void DrawXlr(QPainter& p)
{
    p.setPen(QPen(kInk, 1.2));
    p.setBrush(QColor(200, 200, 215));
    p.drawEllipse(QPointF(8, 8), 6.5, 6.5);
    p.setBrush(kInk);
    p.setPen(Qt::NoPen);
    for (const QPointF& pin : {QPointF(5, 6.5), QPointF(11, 6.5), QPointF(8, 11)})
        p.drawEllipse(pin, 1.3, 1.3);
}

// One digit of seven segments, 5 x 9 pixels from its top-left corner.
void Digit(QPainter& p, const QPointF& at, int digit)
{
    static const char* const segments[10] = {"abcdef", "bc", "abdeg", "abcdg", "bcfg",
                                             "acdfg", "acdefg", "abc", "abcdefg", "abcdfg"};
    const double w = 4;
    const double h = 4;
    const double x = at.x();
    const double y = at.y();
    for (const char* s = segments[digit]; *s; ++s) {
        switch (*s) {
        case 'a': p.drawLine(QPointF(x, y), QPointF(x + w, y)); break;
        case 'b': p.drawLine(QPointF(x + w, y), QPointF(x + w, y + h)); break;
        case 'c': p.drawLine(QPointF(x + w, y + h), QPointF(x + w, y + 2 * h)); break;
        case 'd': p.drawLine(QPointF(x, y + 2 * h), QPointF(x + w, y + 2 * h)); break;
        case 'e': p.drawLine(QPointF(x, y + h), QPointF(x, y + 2 * h)); break;
        case 'f': p.drawLine(QPointF(x, y), QPointF(x, y + h)); break;
        case 'g': p.drawLine(QPointF(x, y + h), QPointF(x + w, y + h)); break;
        }
    }
}

// The bank: a red body with ten white slots; the switches are painted over it.
void DrawBank(QPainter& p)
{
    p.setPen(QPen(QColor(120, 20, 20), 1));
    p.setBrush(QColor(200, 40, 40));
    p.drawRoundedRect(QRectF(10.5, 1.5, 77, 28), 2, 2);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    for (int i = 0; i < 10; ++i)
        p.drawRect(QRectF(15 + 7 * i, 4, 8, 14));
    // "ON" marker above the slots: a small bar on the left edge.
    p.setBrush(Qt::white);
    p.drawRect(QRectF(12, 4, 2, 6));
    // Switch numbers 1..10 as dots under the slots, every fifth one larger.
    for (int i = 0; i < 10; ++i) {
        const double r = (i % 5 == 4) ? 1.6 : 1.0;
        p.drawEllipse(QPointF(19 + 7 * i, 23), r, r);
    }
}

// The mode picture: "10" above, "9" below; the chosen half lit in orange.
void DrawMode(QPainter& p, bool nineBit)
{
    p.setPen(QPen(kGrey, 1));
    p.setBrush(kPaper);
    p.drawRoundedRect(QRectF(0.5, 0.5, 29, 29), 3, 3);
    p.setPen(Qt::NoPen);
    p.setBrush(kOrange);
    p.drawRoundedRect(nineBit ? QRectF(2, 16, 26, 12) : QRectF(2, 2, 26, 12), 2, 2);
    const QPen lit(Qt::white, 1.6, Qt::SolidLine, Qt::RoundCap);
    const QPen dim(kInk, 1.6, Qt::SolidLine, Qt::RoundCap);
    p.setPen(nineBit ? dim : lit);
    Digit(p, QPointF(9.5, 4), 1);
    Digit(p, QPointF(16, 4), 0);
    p.setPen(nineBit ? lit : dim);
    Digit(p, QPointF(13, 18), 9);
}

std::vector<Picture> Pictures()
{
    const QSize big(32, 32);
    const QSize tool(24, 24);
    return {
        {"Patch/New.png", big, DrawNewIcon},
        {"Patch/Open.png", big, DrawOpenIcon},
        {"Patch/Save.png", big, DrawSaveIcon},
        {"Patch/Rename.png", tool, DrawRename},
        {"Patch/Import.png", tool, DrawImport},
        {"Patch/EditMatrix.png", tool, DrawEditMatrix},
        {"Patch/XLR.png", QSize(16, 16), DrawXlr},
        {"Patch/DipSwitch/DipSwitch.png", QSize(88, 32), DrawBank},
        {"Patch/DipSwitch/9Bit.png", QSize(30, 30), [](QPainter& p) { DrawMode(p, true); }},
        {"Patch/DipSwitch/10Bit.png", QSize(30, 30), [](QPainter& p) { DrawMode(p, false); }},
    };
}

} // namespace

int DrawPatch(const QDir& imageFolder, const QString& qrcPath)
{
    return WritePictureSet(imageFolder, qrcPath, Pictures());
}

// Draws the program's built-in pictures (tool-bar and menu icons, network
// indicators, the split-bar arrows, the live-board buttons, the splash, the
// application icon and the logo) with QPainter and writes them as PNG files,
// plus the resource file that compiles them in. Shapes only, no text, so the
// output depends on nothing but Qt: running it twice gives the same bytes.
//
// Usage: DrawImages <image folder> <qrc file>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QTextStream>

#include <cmath>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

// The house colours: outlines, ink, the orange of selection and two accents.
const QColor kInk(52, 60, 88);
const QColor kPaper(250, 250, 255);
const QColor kOrange(229, 121, 72);
const QColor kBlue(66, 120, 200);
const QColor kGreen(70, 165, 95);
const QColor kRed(205, 60, 55);
const QColor kGrey(160, 160, 160);

struct Picture
{
    QString path;                 // below the image folder, e.g. "Icons/New.png"
    QSize size;
    std::function<void(QPainter&)> draw;
};

QPen InkPen(qreal width = 2.0)
{
    return QPen(kInk, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

QLinearGradient Vertical(const QRectF& r, const QColor& top, const QColor& bottom)
{
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, top);
    g.setColorAt(1, bottom);
    return g;
}

// ------------------------------------------------------------ 32 x 32 icons

void Page(QPainter& p)
{
    QPainterPath page;
    page.moveTo(7, 3);
    page.lineTo(19, 3);
    page.lineTo(25, 9);
    page.lineTo(25, 29);
    page.lineTo(7, 29);
    page.closeSubpath();
    p.setPen(InkPen());
    p.setBrush(kPaper);
    p.drawPath(page);
    p.drawPolyline(QPolygonF({QPointF(19, 3), QPointF(19, 9), QPointF(25, 9)}));
}

void DrawNew(QPainter& p)
{
    Page(p);
    p.setPen(QPen(kOrange, 3, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(16, 15), QPointF(16, 25));
    p.drawLine(QPointF(11, 20), QPointF(21, 20));
}

void DrawOpen(QPainter& p)
{
    p.setPen(InkPen());
    p.setBrush(QColor(240, 200, 110));
    QPainterPath back;
    back.moveTo(3, 8);
    back.lineTo(11, 8);
    back.lineTo(14, 11);
    back.lineTo(26, 11);
    back.lineTo(26, 26);
    back.lineTo(3, 26);
    back.closeSubpath();
    p.drawPath(back);
    p.setBrush(QColor(250, 222, 150));
    p.drawPolygon(QPolygonF({QPointF(3, 26), QPointF(8, 15), QPointF(30, 15), QPointF(26, 26)}));
}

void DrawSave(QPainter& p)
{
    p.setPen(InkPen());
    p.setBrush(kBlue);
    p.drawRoundedRect(QRectF(4, 4, 24, 24), 3, 3);
    p.setBrush(kPaper);
    p.drawRect(QRectF(9, 4, 14, 9));
    p.setBrush(QColor(225, 230, 245));
    p.drawRect(QRectF(8, 18, 16, 10));
    p.setPen(Qt::NoPen);
    p.setBrush(kInk);
    p.drawRect(QRectF(18, 6, 3, 5));
}

void DrawUpdate(QPainter& p)
{
    p.setPen(QPen(kGreen, 3, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    p.drawArc(QRectF(5, 5, 22, 22), 120 * 16, 300 * 16);
    p.setPen(Qt::NoPen);
    p.setBrush(kGreen);
    p.drawPolygon(QPolygonF({QPointF(6, 4), QPointF(14, 8), QPointF(6, 13)}));
    p.setPen(QPen(kInk, 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawLine(QPointF(16, 10), QPointF(16, 21));
    p.drawPolyline(QPolygonF({QPointF(12, 17), QPointF(16, 21), QPointF(20, 17)}));
}

void DrawExit(QPainter& p)
{
    p.setPen(InkPen());
    p.setBrush(QColor(225, 230, 245));
    p.drawRect(QRectF(4, 4, 14, 24));
    p.setPen(QPen(kRed, 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawLine(QPointF(12, 16), QPointF(28, 16));
    p.drawPolyline(QPolygonF({QPointF(23, 11), QPointF(28, 16), QPointF(23, 21)}));
}

void DrawLevels(QPainter& p)
{
    p.setPen(InkPen(1.5));
    p.setBrush(Qt::NoBrush);
    p.drawLine(QPointF(3, 28), QPointF(29, 28));
    const int heights[5] = {10, 18, 7, 22, 14};
    const QColor colors[5] = {kBlue, kGreen, kOrange, kBlue, kGreen};
    for (int i = 0; i < 5; ++i) {
        p.setBrush(colors[i]);
        p.drawRect(QRectF(4 + i * 5, 27 - heights[i], 4, heights[i]));
    }
}

void DrawLive(QPainter& p)
{
    QRectF r(3, 3, 26, 26);
    p.setPen(InkPen());
    p.setBrush(Vertical(r, QColor(250, 160, 110), kOrange));
    p.drawEllipse(r);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawPolygon(QPolygonF({QPointF(12, 9), QPointF(23, 16), QPointF(12, 23)}));
}

void Interface(QPainter& p, const QRectF& r)
{
    p.setPen(InkPen());
    p.setBrush(Vertical(r, QColor(235, 238, 250), QColor(190, 196, 215)));
    p.drawRoundedRect(r, 3, 3);
    p.setPen(Qt::NoPen);
    p.setBrush(kInk);
    const qreal y = r.center().y();
    p.drawEllipse(QPointF(r.left() + 6, y), 2.5, 2.5);
    p.drawEllipse(QPointF(r.right() - 6, y), 2.5, 2.5);
}

void DrawStandAlone(QPainter& p)
{
    Interface(p, QRectF(3, 10, 26, 14));
    p.setPen(InkPen(1.5));
    p.setBrush(kGreen);
    p.drawRect(QRectF(12, 5, 8, 8));
    p.drawLine(QPointF(14, 3), QPointF(14, 5));
    p.drawLine(QPointF(18, 3), QPointF(18, 5));
}

void Phone(QPainter& p, const QRectF& r, const QColor& screen)
{
    p.setPen(InkPen());
    p.setBrush(QColor(70, 76, 100));
    p.drawRoundedRect(r, 3, 3);
    p.setPen(Qt::NoPen);
    p.setBrush(screen);
    p.drawRect(r.adjusted(2.5, 4, -2.5, -5));
    p.setBrush(kPaper);
    p.drawEllipse(QPointF(r.center().x(), r.bottom() - 2.5), 1.2, 1.2);
}

void DrawSmartPhone(QPainter& p)
{
    Phone(p, QRectF(9, 3, 14, 26), QColor(150, 200, 250));
}

void Nodes(QPainter& p, const QColor& color)
{
    const QPointF hub(16, 16);
    const QPointF leaves[4] = {{6, 7}, {26, 7}, {6, 25}, {26, 25}};
    p.setPen(InkPen(1.5));
    for (const QPointF& leaf : leaves)
        p.drawLine(hub, leaf);
    p.setBrush(color);
    for (const QPointF& leaf : leaves)
        p.drawEllipse(leaf, 3.5, 3.5);
    p.setBrush(kOrange);
    p.drawEllipse(hub, 5, 5);
}

void DrawIp(QPainter& p)
{
    Nodes(p, kBlue);
}

void DrawNimbra(QPainter& p)
{
    Phone(p, QRectF(4, 6, 13, 23), kGreen);
    p.setPen(QPen(kOrange, 2, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    for (int i = 0; i < 3; ++i) {
        const qreal d = 4 + i * 4;
        p.drawArc(QRectF(20 - d, 10 - d, 2 * d, 2 * d), -30 * 16, 90 * 16);
    }
}

void DrawOptions(QPainter& p)
{
    QPainterPath gear;
    const int teeth = 8;
    for (int i = 0; i < teeth * 2; ++i) {
        const qreal a0 = (i - 0.5) * M_PI / teeth;
        const qreal a1 = (i + 0.5) * M_PI / teeth;
        const qreal radius = (i % 2 == 0) ? 13.0 : 10.0;
        const QPointF p0(16 + radius * std::cos(a0), 16 + radius * std::sin(a0));
        const QPointF p1(16 + radius * std::cos(a1), 16 + radius * std::sin(a1));
        if (i == 0)
            gear.moveTo(p0);
        else
            gear.lineTo(p0);
        gear.lineTo(p1);
    }
    gear.closeSubpath();
    gear.addEllipse(QPointF(16, 16), 4.5, 4.5);
    p.setPen(InkPen(1.5));
    p.setBrush(QColor(150, 160, 185));
    p.drawPath(gear);
}

void DrawAbout(QPainter& p)
{
    QRectF r(3, 3, 26, 26);
    p.setPen(InkPen());
    p.setBrush(Vertical(r, QColor(120, 165, 230), kBlue));
    p.drawEllipse(r);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(16, 10), 2.2, 2.2);
    p.drawRoundedRect(QRectF(14, 14, 4, 10), 1.5, 1.5);
}

void DrawShortCut(QPainter& p)
{
    p.setPen(InkPen());
    p.setBrush(Vertical(QRectF(3, 8, 26, 18), kPaper, QColor(200, 205, 220)));
    p.drawRoundedRect(QRectF(3, 8, 26, 18), 3, 3);
    p.setPen(Qt::NoPen);
    p.setBrush(kInk);
    for (int row = 0; row < 2; ++row)
        for (int col = 0; col < 5; ++col)
            p.drawRect(QRectF(6 + col * 4.4, 11 + row * 4.5, 3, 3));
    p.setBrush(kOrange);
    p.drawRect(QRectF(9, 20.5, 14, 3));
}

void DrawManual(QPainter& p)
{
    p.setPen(InkPen());
    p.setBrush(kRed);
    p.drawRoundedRect(QRectF(6, 3, 20, 26), 2, 2);
    p.setBrush(kPaper);
    p.drawRect(QRectF(9, 25, 17, 4));
    p.setPen(QPen(Qt::white, 2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(11, 9), QPointF(22, 9));
    p.drawLine(QPointF(11, 13), QPointF(19, 13));
}

// Network indicators: the link's picture, green while it is up, with a red
// cross while it failed (On and Off pictures alternate when blinking).
void Cross(QPainter& p)
{
    p.setPen(QPen(Qt::white, 6, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(19, 19), QPointF(29, 29));
    p.drawLine(QPointF(29, 19), QPointF(19, 29));
    p.setPen(QPen(kRed, 3.5, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(19, 19), QPointF(29, 29));
    p.drawLine(QPointF(29, 19), QPointF(19, 29));
}

void DeviceNetwork(QPainter& p, bool on)
{
    Interface(p, QRectF(2, 9, 24, 13));
    p.setPen(QPen(on ? kGreen : kGrey, 2, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    p.drawArc(QRectF(8, 1, 12, 12), 30 * 16, 120 * 16);
    if (!on)
        Cross(p);
}

void ArtNetNetwork(QPainter& p, bool on)
{
    Nodes(p, on ? kGreen : kGrey);
    if (!on)
        Cross(p);
}

void SPNetwork(QPainter& p, bool on)
{
    Phone(p, QRectF(8, 3, 14, 25), on ? kGreen : kGrey);
    if (!on)
        Cross(p);
}

// ------------------------------------------------------------ small pictures

void Arrow(QPainter& p, bool right)
{
    p.setPen(Qt::NoPen);
    p.setBrush(kInk);
    if (right)
        p.drawPolygon(QPolygonF({QPointF(4, 1), QPointF(10, 6), QPointF(4, 11)}));
    else
        p.drawPolygon(QPolygonF({QPointF(9, 1), QPointF(3, 6), QPointF(9, 11)}));
}

void TabDot(QPainter& p, const QColor& color)
{
    QRectF r(2, 2, 12, 12);
    p.setPen(QPen(color.darker(150), 1));
    p.setBrush(Vertical(r, color.lighter(140), color));
    p.drawEllipse(r);
}

// Live-board buttons: selected orange, programs green, scenes blue; the
// board writes the name over them.
void LiveButton(QPainter& p, const QSize& size, const QColor& color)
{
    const QRectF r(1, 1, size.width() - 2, size.height() - 2);
    p.setPen(QPen(color.darker(170), 2));
    p.setBrush(Vertical(r, color.lighter(135), color.darker(115)));
    p.drawRoundedRect(r, 8, 8);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 60));
    p.drawRoundedRect(QRectF(4, 4, size.width() - 8, (size.height() - 8) / 2.0), 6, 6);
}

// ------------------------------------------------------------ OEM pictures

// The emblem: a fixture throwing three coloured beams.
void Emblem(QPainter& p, const QRectF& r)
{
    const qreal s = r.width() / 100.0;
    auto at = [&](qreal x, qreal y) { return QPointF(r.left() + x * s, r.top() + y * s); };
    const QColor beams[3] = {kOrange, kBlue, kGreen};
    const qreal ends[3] = {10, 50, 90};
    for (int i = 0; i < 3; ++i) {
        QColor c = beams[i];
        c.setAlpha(190);
        p.setPen(Qt::NoPen);
        p.setBrush(c);
        p.drawPolygon(QPolygonF({at(46, 32), at(54, 32), at(ends[i] + 12, 96), at(ends[i] - 12, 96)}));
    }
    p.setPen(QPen(kInk, 3 * s));
    p.setBrush(Vertical(QRectF(at(30, 4), at(70, 34)), QColor(235, 238, 250), QColor(150, 158, 185)));
    p.drawRoundedRect(QRectF(at(30, 4), at(70, 34)), 6 * s, 6 * s);
    p.setBrush(Qt::white);
    p.drawEllipse(at(50, 19), 8 * s, 8 * s);
}

void DrawSplash(QPainter& p)
{
    const QRectF r(0, 0, 410, 400);
    QPainterPath shape;
    shape.addRoundedRect(r.adjusted(1, 1, -1, -1), 18, 18);
    p.setPen(QPen(QColor(20, 24, 40), 2));
    p.setBrush(Vertical(r, QColor(44, 52, 86), QColor(16, 18, 32)));
    p.drawPath(shape);
    // Version band (140, 40)-(259, 79) and message band (20, 275)-(389, 374).
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 28));
    p.drawRoundedRect(QRectF(130, 36, 140, 48), 8, 8);
    p.drawRoundedRect(QRectF(14, 270, 382, 110), 10, 10);
    Emblem(p, QRectF(135, 100, 140, 140));
    p.setPen(QPen(kOrange, 3));
    p.drawLine(QPointF(40, 255), QPointF(370, 255));
}

void DrawAppIcon(QPainter& p)
{
    const QRectF r(2, 2, 60, 60);
    p.setPen(QPen(QColor(20, 24, 40), 2));
    p.setBrush(Vertical(r, QColor(52, 62, 100), QColor(20, 22, 40)));
    p.drawRoundedRect(r, 12, 12);
    Emblem(p, QRectF(8, 6, 48, 48));
}

void DrawLogo(QPainter& p)
{
    Emblem(p, QRectF(0, 0, 80, 80));
}

std::vector<Picture> Pictures()
{
    const QSize icon(32, 32);
    std::vector<Picture> list = {
        {"Icons/New.png", icon, DrawNew},
        {"Icons/Open.png", icon, DrawOpen},
        {"Icons/Save.png", icon, DrawSave},
        {"Icons/Update.png", icon, DrawUpdate},
        {"Icons/Exit.png", icon, DrawExit},
        {"Icons/Levels.png", icon, DrawLevels},
        {"Icons/Live.png", icon, DrawLive},
        {"Icons/StandAlone.png", icon, DrawStandAlone},
        {"Icons/SmartPhone.png", icon, DrawSmartPhone},
        {"Icons/ip.png", icon, DrawIp},
        {"Icons/Nimbra.png", icon, DrawNimbra},
        {"Icons/Options.png", icon, DrawOptions},
        {"Icons/About.png", icon, DrawAbout},
        {"Icons/ShortCut.png", icon, DrawShortCut},
        {"Icons/Manual.png", icon, DrawManual},
        {"Icons/DeviceNetworkOn.png", icon, [](QPainter& p) { DeviceNetwork(p, true); }},
        {"Icons/DeviceNetworkOff.png", icon, [](QPainter& p) { DeviceNetwork(p, false); }},
        {"Icons/ArtNetNetworkOn.png", icon, [](QPainter& p) { ArtNetNetwork(p, true); }},
        {"Icons/ArtNetNetworkOff.png", icon, [](QPainter& p) { ArtNetNetwork(p, false); }},
        {"Icons/SPNetworkOn.png", icon, [](QPainter& p) { SPNetwork(p, true); }},
        {"Icons/SPNetworkOff.png", icon, [](QPainter& p) { SPNetwork(p, false); }},
        {"Icons/SmallLeft.png", QSize(12, 12), [](QPainter& p) { Arrow(p, false); }},
        {"Icons/SmallRight.png", QSize(12, 12), [](QPainter& p) { Arrow(p, true); }},
        {"Icons/Blue.png", QSize(16, 16), [](QPainter& p) { TabDot(p, kBlue); }},
        {"Icons/Green.png", QSize(16, 16), [](QPainter& p) { TabDot(p, kGreen); }},
        {"OEM/SplashVeskander.png", QSize(410, 400), DrawSplash},
        {"OEM/IconVeskander.png", QSize(64, 64), DrawAppIcon},
        {"OEM/LogoVeskander.png", QSize(80, 80), DrawLogo},
    };
    // Live-board buttons by size (small 160 x 40, normal 160 x 80, big 200 x 100).
    const struct { const char* prefix; QSize size; } sizes[3] = {
        {"Small", QSize(160, 40)}, {"", QSize(160, 80)}, {"Big", QSize(200, 100)}};
    const struct { const char* name; QColor color; } states[3] = {
        {"SelButton", kOrange}, {"ProgramButton", kGreen}, {"SceneButton", kBlue}};
    for (const auto& s : sizes)
        for (const auto& st : states) {
            const QSize size = s.size;
            const QColor color = st.color;
            list.push_back({QStringLiteral("Live/%1%2.png").arg(QLatin1String(s.prefix), QLatin1String(st.name)),
                            size, [size, color](QPainter& p) { LiveButton(p, size, color); }});
        }
    return list;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: DrawImages <image folder> <qrc file>\n");
        return 2;
    }
    const QDir out(QFileInfo(QString::fromLocal8Bit(argv[1])).absoluteFilePath());
    const QString qrcPath = QString::fromLocal8Bit(argv[2]);
    const QDir qrcDir = QFileInfo(qrcPath).absoluteDir();

    QString qrc;
    QTextStream q(&qrc);
    q << "<!-- Written by tools/images/DrawImages; run tools/images/draw.sh instead of editing. -->\n"
      << "<RCC>\n  <qresource prefix=\"/Orvane/Images\">\n";
    for (const Picture& picture : Pictures()) {
        QImage image(picture.size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        {
            QPainter painter(&image);
            painter.setRenderHint(QPainter::Antialiasing);
            picture.draw(painter);
        }
        const QString file = out.filePath(picture.path);
        QDir().mkpath(QFileInfo(file).absolutePath());
        if (!image.convertToFormat(QImage::Format_ARGB32).save(file, "PNG")) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(file));
            return 1;
        }
        q << "    <file alias=\"" << picture.path << "\">" << qrcDir.relativeFilePath(file) << "</file>\n";
    }
    q << "  </qresource>\n</RCC>\n";
    QFile f(qrcPath);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(qrc.toUtf8()) < 0) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(qrcPath));
        return 1;
    }
    return 0;
}

// Writes the animated pictures of the GIF effect's five folders: each one is
// drawn frame by frame with QPainter (shapes only, so the same bytes on every
// run) and put together by ImageMagick's convert. Run by the build
// (cmake/EffectGifs.cmake) so the folders lie beside the program; the tests
// use the same files.
//
// Usage: EffectGifsGen <System/Effects folder> <convert program>
#include <QColor>
#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>

#include <cmath>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

// Every frame is 60 by 80 px, so the drawings centre on (30, 40).
constexpr int kWidth = 60;      // the thumbnails' size
constexpr int kHeight = 80;
constexpr double kPi = 3.14159265358979323846;

// One output GIF: its folder under the root, its file name, its frame count and the function that
// paints each frame.
struct SAnimation
{
    const char* folder;
    const char* name;
    int frames;
    // Frame f of frames on a black canvas.
    std::function<void(QPainter&, int f, int frames)> draw;
};

QColor Hue(double turn)
{
    // Adding 1 before the fmod keeps hues from -1 upward inside 0 to 1, e.g. Stripes' -0.2 becomes
    // 0.8, and Spiral's values past 1 wrap back, 1.3 becoming 0.3.
    return QColor::fromHsvF(std::fmod(turn + 1.0, 1.0), 1.0, 1.0);
}

// A fixed scatter of points, the same on every run.
QPointF Scatter(int i, int f)
{
    // Unsigned arithmetic wraps modulo 2^32, so the point depends only on i and f; x is h % 60 and
    // y is (h / 60) % 80.
    const unsigned h = unsigned(i) * 2654435761u + unsigned(f) * 40503u;
    return QPointF(h % kWidth, (h / kWidth) % kHeight);
}

void Sparks(QPainter& p, int f, int n)
{
    for (int i = 0; i < 14; ++i) {
        const double a = i * 2 * kPi / 14;
        // The radius steps from 4 by 34/n per frame and wraps after n frames, so the loop joins
        // up; i % 3 shifts three groups by one frame each.
        const double r = 4 + 34.0 * ((f + i % 3) % n) / n;
        p.setBrush(Hue(double(i) / 14));
        p.drawEllipse(QPointF(30 + r * std::cos(a), 40 + r * std::sin(a)), 2.5, 2.5);
    }
}

void Snow(QPainter& p, int f, int n)
{
    p.setBrush(Qt::white);
    for (int i = 0; i < 18; ++i) {
        const QPointF start = Scatter(i, 0);
        // Each flake falls 80/n px per frame and wraps at the bottom, returning to its start after
        // n frames.
        const double y = std::fmod(start.y() + f * kHeight / double(n), kHeight);
        p.drawEllipse(QPointF(start.x(), y), 2, 2);
    }
}

void Bubbles(QPainter& p, int f, int n)
{
    p.setBrush(Qt::NoBrush);
    for (int i = 0; i < 6; ++i) {
        const double y = kHeight - std::fmod(i * 13.0 + f * kHeight / double(n), kHeight);
        p.setPen(QPen(Hue(0.5 + i * 0.05), 2));
        p.drawEllipse(QPointF(8 + i * 9, y), 4 + i % 3, 4 + i % 3);
    }
}

void Spiral(QPainter& p, int f, int n, int arms)
{
    for (int i = 0; i < 60; ++i) {
        // The whole spiral turns 2π/n per frame, one full turn per loop; the arms sit evenly
        // apart, 120 degrees for Vortex's three.
        const double a = i * 0.35 + f * 2 * kPi / n;
        const double r = i * 0.7;
        for (int arm = 0; arm < arms; ++arm) {
            const double b = a + arm * 2 * kPi / arms;
            p.setBrush(Hue(double(i) / 60 + double(arm) / arms));
            p.drawEllipse(QPointF(30 + r * std::cos(b), 40 + r * std::sin(b)), 2.2, 2.2);
        }
    }
}

void Bounce(QPainter& p, int f, int n)
{
    // |cos(fπ/n)| puts the ball at y 70 for f 0 and at y 10 for f = n/2, one bounce per loop.
    const double y = 10 + 60 * std::fabs(std::cos(f * kPi / n));
    p.setBrush(QColor(255, 160, 0));
    p.drawEllipse(QPointF(30, y), 9, 9);
}

void Stripes(QPainter& p, int f, int n)
{
    // Starting at -1 keeps a stripe entering from the top while all move down 20/n px per frame;
    // after n frames they have moved one 20 px period, e.g. 2.5 px per frame for 8 frames.
    for (int i = -1; i < 5; ++i) {
        p.setBrush(Hue(i * 0.2));
        p.drawRect(QRectF(0, i * 20 + f * 20.0 / n, kWidth, 10));
    }
}

void Rings(QPainter& p, int f, int n)
{
    p.setBrush(Qt::NoBrush);
    for (int i = 0; i < 4; ++i) {
        // Rings 10 px apart grow 40/n px per frame and restart at radius 0 after reaching 40.
        const double r = std::fmod(i * 10.0 + f * 40.0 / n, 40.0);
        p.setPen(QPen(QColor(0, 255, 200), 3));
        p.drawEllipse(QPointF(30, 40), r, r);
    }
}

void Glow(QPainter& p, int f, int n)
{
    // level runs from 0 to 1 and back once per loop, so brightness stays between 0.3 and 1.
    const double level = 0.5 + 0.5 * std::sin(f * 2 * kPi / n);
    p.setPen(QPen(QColor::fromHsvF(0.85, 1.0, 0.3 + 0.7 * level), 4));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(8, 8, 44, 64), 10, 10);
    p.drawLine(QPointF(18, 40), QPointF(42, 40));
}

// The frame count is unused: each frame takes a new scatter, and points with higher y get less
// green and are drawn higher, at 80 minus up to 50 px.
void Fire(QPainter& p, int f, int)
{
    for (int i = 0; i < 30; ++i) {
        const QPointF at = Scatter(i, f);
        const double heat = at.y() / kHeight;
        p.setBrush(QColor(255, int(200 * (1 - heat)), 0));
        p.drawEllipse(QPointF(at.x(), kHeight - heat * 50), 3, 5);
    }
}

// A still, so the frame number is ignored.
void Dots(QPainter& p, int, int)
{
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 3; ++x) {
            p.setBrush(Hue((y * 3 + x) / 12.0));
            p.drawEllipse(QPointF(10 + x * 20, 10 + y * 20), 6, 6);
        }
}

const std::vector<SAnimation>& Animations()
{
    // Built once, on the first call.
    static const std::vector<SAnimation> list = {
        {"Particles", "Sparks", 12, Sparks},
        {"Particles", "Snow", 12, Snow},
        {"Particles", "Bubbles", 10, Bubbles},
        {"Spirals", "Spiral", 12, [](QPainter& p, int f, int n) { Spiral(p, f, n, 1); }},
        {"Spirals", "Vortex", 12, [](QPainter& p, int f, int n) { Spiral(p, f, n, 3); }},
        {"Anim", "Bounce", 10, Bounce},
        {"Anim", "Stripes", 8, Stripes},
        {"Neon", "Rings", 12, Rings},
        {"Neon", "Glow", 10, Glow},
        {"Others", "Fire", 10, Fire},
        {"Others", "Dots", 1, Dots},        // a still: one frame
    };
    return list;
}

bool Write(const SAnimation& a, const QDir& root, const QString& convert)
{
    // The scratch folder and its PNG frames are removed when Write returns, on every path.
    QTemporaryDir scratch;
    if (!scratch.isValid() || !root.mkpath(QLatin1String(a.folder)))
        return false;
    // ImageMagick counts the delay in hundredths of a second, 80 ms per frame; loop 0 repeats
    // forever.
    QStringList args{QStringLiteral("-delay"), QStringLiteral("8"), QStringLiteral("-loop"), QStringLiteral("0")};
    for (int f = 0; f < a.frames; ++f) {
        QImage frame(kWidth, kHeight, QImage::Format_RGB32);
        frame.fill(Qt::black);
        QPainter p(&frame);
        p.setRenderHint(QPainter::Antialiasing);
        // No outline by default; the drawings that stroke set their own pen.
        p.setPen(Qt::NoPen);
        a.draw(p, f, a.frames);
        // Painting must end before the image is saved.
        p.end();
        // Frames are named f000.png, f001.png and so on, in drawing order.
        const QString path = scratch.filePath(QStringLiteral("f%1.png").arg(f, 3, 10, QLatin1Char('0')));
        if (!frame.save(path))
            return false;
        args << path;
    }
    // Whole frames without dithering: each one decodes as drawn, as many as drawn.
    args << QStringLiteral("+dither") << QStringLiteral("-colors") << QStringLiteral("64")
         << root.filePath(QStringLiteral("%1/%2.gif").arg(QLatin1String(a.folder), QLatin1String(a.name)));
    QProcess process;
    process.start(convert, args);
    // No time limit: on a loaded build machine a conversion can take minutes,
    // and the build has no better answer than to wait for it.
    if (!process.waitForFinished(-1) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        std::fprintf(stderr, "%s\n", process.readAllStandardError().constData());
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    // Set before the application is built, as the platform is chosen then, so the tool runs
    // without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: EffectGifsGen <System/Effects folder> <convert program>\n");
        // 2 for wrong usage, 1 for a failed write.
        return 2;
    }
    const QDir root(QString::fromLocal8Bit(argv[1]));
    const QString convert = QString::fromLocal8Bit(argv[2]);
    // Stops at the first failure; GIFs written before it remain.
    for (const SAnimation& a : Animations())
        if (!Write(a, root, convert)) {
            std::fprintf(stderr, "cannot write %s/%s.gif\n", a.folder, a.name);
            return 1;
        }
    return 0;
}

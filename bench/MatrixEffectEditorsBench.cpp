// The pixel-matrix editors' costs as a user meets them.
// BM_TextScrollRegeneration: one regeneration of a scrolling text on a
// 64-row, 32-column matrix (2,048 cells), as the text editor runs it after
// every key: the text drawn into its picture, every frame sampled from it and
// copied into the cell tables, then intensity. Reported: frames.
// BM_GifEditorPaint: one paint of the GIF editor whose first folder holds 250
// playing thumbnails, after the thumbnails' movies moved on a frame: the
// editor as shown (the visible thumbnails) and the whole thumbnail sheet.
#include "BenchApplication.h"
#include "Effect.h"
#include "EffectGenerator.h"
#include "GifEffectWnd.h"
#include "GifEffectsTab.h"
#include "GifEffectsWnd.h"
#include "GifViewerCtrl.h"
#include "Matrix.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFont>
#include <QImage>
#include <QMovie>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int kRows = 64;
constexpr int kColumns = 32;
constexpr int kThumbnails = 250;

QApplication& App()
{
    static QApplication& app = [] () -> QApplication& {
        QApplication& made = BenchApplication();
        QFont::insertSubstitution(QStringLiteral("Arial"), QStringLiteral("Liberation Sans"));
        return made;
    }();
    return app;
}

// points: the font size; the default text at 8 points, a matrix-high one at 36.
void BM_TextScrollRegeneration(benchmark::State& state)
{
    App();
    EffectGenerator gen;
    gen.SetTargetCount(kRows * kColumns);
    auto* e = new CMatrixTextEffect(kRows, kColumns, 120, false, true, false);
    e->m_font = QFont(QStringLiteral("Arial"), int(state.range(0)));
    e->m_direction = 1;
    gen.SetEffect(e, EffectGenerator::kModeColor);
    gen.Regenerate();
    for (auto _ : state)
        benchmark::DoNotOptimize(gen.Regenerate());
    state.counters["frames"] = gen.GetStepCount();
}
BENCHMARK(BM_TextScrollRegeneration)->Name("BM_TextScrollRegeneration/64x32")->Arg(8)->Arg(36)
    ->Unit(benchmark::kMillisecond);

// A program folder whose Particles folder holds 250 copies of one of the
// animations the build writes beside the program.
struct SGifFolders
{
    SGifFolders()
    {
        App();
        const QString source = qEnvironmentVariableIsSet("ORVANE_EFFECT_GIF")
            ? qEnvironmentVariable("ORVANE_EFFECT_GIF")
            : QCoreApplication::applicationDirPath() + QStringLiteral("/../src/System/Effects/Particles/Sparks.gif");
        QDir root(dir.path());
        root.mkpath(QStringLiteral("System/Effects/Particles"));
        for (int i = 0; i < kThumbnails; ++i)
            ok = QFile::copy(source, root.filePath(QStringLiteral("System/Effects/Particles/%1.gif").arg(i, 3, 10, QLatin1Char('0')))) && ok;
        previous = QDir::currentPath();
        QDir::setCurrent(dir.path());
    }
    ~SGifFolders() { QDir::setCurrent(previous); }

    QTemporaryDir dir;
    QString previous;
    bool ok = true;
};

void NextFrames(CGifEffectsWnd& sheet)
{
    for (CGifViewerCtrl* viewer : sheet.Viewers())
        viewer->Movie()->jumpToNextFrame();
}

// range 0: the editor as shown; 1: the whole sheet of thumbnails.
void BM_GifEditorPaint(benchmark::State& state)
{
    SGifFolders folders;
    if (!folders.ok) {
        state.SkipWithError("no GIF beside the program; set ORVANE_EFFECT_GIF");
        return;
    }
    EffectGenerator gen;
    CMatrix matrix(nullptr, 1, 16, 16, nullptr);
    gen.SetTargetCount(16 * 16);
    CGifEffectWnd wnd(&gen, &matrix, nullptr, false);
    wnd.resize(550, 440);
    wnd.show();
    QApplication::processEvents();
    CGifEffectsWnd& sheet = *wnd.Tab(0)->EffectsWnd();
    const bool whole = state.range(0) == 1;
    QWidget& painted = whole ? static_cast<QWidget&>(sheet) : static_cast<QWidget&>(wnd);
    QImage image(painted.size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        state.PauseTiming();
        NextFrames(sheet);
        state.ResumeTiming();
        painted.render(&image);
    }
    state.counters["thumbnails"] = double(sheet.Viewers().size());
    state.counters["height"] = painted.height();
}
BENCHMARK(BM_GifEditorPaint)->Name("BM_GifEditorPaint/250thumbnails")->Arg(0)->Arg(1)
    ->Unit(benchmark::kMillisecond);

} // namespace

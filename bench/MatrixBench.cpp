// The matrix dialog's grid at its largest common size, 32 x 32 fixtures of a
// three-channel single-beam profile at zoom 1 (the symbols): renumbering the
// whole grid by a pattern, one resize (31 <-> 32 columns, which moves
// every cell to another slot, so every cell is renumbered and redrawn) and one drag frame (a drag move over a cell and the
// repaint it causes). Each must stay well inside one 60 Hz frame, 16 ms.
#include "BenchApplication.h"
#include "Channel.h"
#include "MatrixWnd.h"
#include "Profile.h"
#include "Project.h"

#include <QApplication>
#include <QDragMoveEvent>
#include <QMimeData>
#include <QPixmap>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int kSide = 32;

// The application comes before any member that holds a picture.
struct AppFirst
{
    AppFirst() { BenchApplication(); }
};

struct Grid : AppFirst
{
    Grid()
    {
        project.InitUniverses(8);
        CMode& mode = *profile.m_modes.front();
        for (int i = 0; i < 3; ++i) {
            auto channel = std::make_unique<CChannel>();
            channel->m_type = 25 + i;   // red, green, blue
            mode.m_channels.push_back(std::move(channel));
        }
        profile.Relink();
        wnd = std::make_unique<CMatrixWnd>(project, &profile, 0, 0, kSide, kSide, nullptr,
                                           [](int, int, int) { return true; });
        wnd->SetZoom(1);
        wnd->resize(wnd->minimumSize());
    }

    CProject project;
    CProfile profile;
    std::unique_ptr<CMatrixWnd> wnd;
};

void BM_MatrixApplyOrder(benchmark::State& state)
{
    Grid grid;
    int pattern = 0;
    for (auto _ : state) {
        grid.wnd->ApplyOrder(pattern, true);
        pattern = (pattern + 5) % 16;
    }
    state.counters["cells"] = kSide * kSide;
}
BENCHMARK(BM_MatrixApplyOrder)->Name("BM_MatrixApplyOrder/32x32/zoom1")->Unit(benchmark::kMillisecond);

void BM_MatrixResize(benchmark::State& state)
{
    Grid grid;
    bool shorter = true;
    for (auto _ : state) {
        grid.wnd->Resize(shorter ? kSide - 1 : kSide, kSide);
        shorter = !shorter;
    }
    state.counters["cells"] = kSide * kSide;
}
BENCHMARK(BM_MatrixResize)->Name("BM_MatrixResize/32x32/zoom1")->Unit(benchmark::kMillisecond);

void BM_MatrixDragFrame(benchmark::State& state)
{
    Grid grid;
    QMimeData mime;
    mime.setData(QStringLiteral("image/ov-matrix"), QByteArray());
    QPixmap screen(grid.wnd->size());
    const QSize cell = grid.wnd->GetCellSize();
    int k = 0;
    for (auto _ : state) {
        const QPoint point((k % kSide) * cell.width() + 3, (k / kSide % kSide) * cell.height() + 3);
        QDragMoveEvent move(point, Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(grid.wnd.get(), &move);
        grid.wnd->render(&screen);
        k += 33;
    }
    state.counters["pixels"] = double(screen.width()) * screen.height();
}
BENCHMARK(BM_MatrixDragFrame)->Name("BM_MatrixDragFrame/32x32/zoom1")->Unit(benchmark::kMillisecond);

} // namespace

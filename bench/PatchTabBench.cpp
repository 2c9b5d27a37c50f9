// The patch tab's allocation work on a big show. AllocationRefresh: 16,000
// patched fixtures and a four-channel profile to place; one refresh rebuilds
// the first-channel list and the fit count, as every universe, profile or
// count change does. "spread": two-channel fixtures, 250 on each of 64
// universes. "upperHalf": one-channel fixtures, 500 on each of universes 33 to
// 64, so the list offers 509 channels and the count walks 32 empty universes.
// Patch500: one Patch click that places 500 six-channel fixtures, rolling over
// six universes, on a show of 64 empty universes. Reported: time per refresh
// or per click.
#include "AddFixturesDlg.h"
#include "ChannelTypes.h"
#include "Fixture.h"
#include "PatchEntry.h"
#include "PatchTab.h"
#include "PatchWnd.h"
#include "Profile.h"
#include "Project.h"

#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QMouseEvent>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int kUniverses = 64;
constexpr int kPerUniverse = 250;

void EnsureApplication()
{
    static int argc = 1;
    static char name[] = "PatchTabBench";
    static char* argv[] = {name, nullptr};
    if (!QApplication::instance()) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        new QApplication(argc, argv);
    }
}

CProfile* MakeProfile(CProject& project, int channels, const QString& path)
{
    auto* profile = new CProfile;
    for (int i = 0; i < channels; ++i) {
        auto channel = std::make_unique<CChannel>();
        channel->m_type = ChannelType::Dimmer;
        channel->m_number = i;
        profile->m_modes.front()->m_channels.push_back(std::move(channel));
    }
    profile->m_libraryPath = path;
    profile->Relink();
    project.m_profiles.append(profile);
    return profile;
}

struct BigShow
{
    BigShow()
    {
        EnsureApplication();
        g_project = &project;
        project.InitUniverses(kUniverses);
    }
    ~BigShow() { g_project = nullptr; }

    CProject project;
};

void BM_AllocationRefresh(benchmark::State& state)
{
    BigShow show;
    const bool upperHalf = state.range(0) == 1;
    CProfile* pair = MakeProfile(show.project, upperHalf ? 1 : 2, QStringLiteral("Pair.dvp"));
    int id = 1;
    if (upperHalf) {
        for (int u = kUniverses / 2; u < kUniverses; ++u)
            for (int i = 0; i < 2 * kPerUniverse; ++i, ++id)
                show.project.AddFixture(i, u, id, -1, QStringLiteral("One.%1").arg(id), pair, false, false, nullptr);
    } else {
        for (int u = 0; u < kUniverses; ++u)
            for (int i = 0; i < kPerUniverse; ++i, ++id)
                show.project.AddFixture(2 * i, u, id, -1, QStringLiteral("Pair.%1").arg(id), pair, false, false,
                                        nullptr);
    }
    CAddFixturesDlg dialog(show.project, 512);
    CPatchTab* tab = dialog.GetPatchTab();
    for (CFixture* fixture : qAsConst(show.project.m_patch))
        tab->AddPatchEntry(fixture);
    auto* quad = new CProfile;
    for (int i = 0; i < 4; ++i)
        quad->m_modes.front()->m_channels.push_back(std::make_unique<CChannel>());
    quad->m_libraryPath = QStringLiteral("Quad.dvp");
    dialog.SetCurrentProfile(quad);
    for (auto _ : state) {
        tab->RefreshProfile();
        benchmark::DoNotOptimize(tab->GetCountSpin()->maximum());
    }
    state.counters["entries"] = double(tab->GetEntries().size());
    state.counters["firstChannels"] = tab->GetFirstChannelCombo()->count();
    state.counters["fit"] = tab->GetCountSpin()->maximum();
}
BENCHMARK(BM_AllocationRefresh)
    ->Name("BM_AllocationRefresh/16000entries/64universes")
    ->ArgName("upperHalf")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond);

void BM_Patch500(benchmark::State& state)
{
    BigShow show;
    for (auto _ : state) {
        state.PauseTiming();
        auto dialog = std::make_unique<CAddFixturesDlg>(show.project, 512);
        auto* par = new CProfile;
        for (int i = 0; i < 6; ++i)
            par->m_modes.front()->m_channels.push_back(std::make_unique<CChannel>());
        par->m_libraryPath = QStringLiteral("Par.dvp");
        dialog->SetCurrentProfile(par);
        CPatchTab* tab = dialog->GetPatchTab();
        tab->GetCountSpin()->setValue(500);
        state.ResumeTiming();
        QTest::mouseClick(tab->GetPatchButton(), Qt::LeftButton);
        state.PauseTiming();
        if (tab->GetEntries().size() != 500u)
            state.SkipWithError("not every fixture was placed");
        dialog.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_Patch500)->Name("BM_PatchClick/500fixtures/6channels")->Unit(benchmark::kMillisecond);

// DragMove500: 500 selected one-channel fixtures dragged over a universe that
// also holds 12 unselected ones, on the 16,000-entry show; one mouse move
// re-places the selection and marks its conflicts. Reported: time per move.
// 500 selected one-channel fixtures on universe 1 beside 12 unselected
// ones, the other universes full of one-channel fixtures every second channel.
struct DragShow
{
    DragShow()
    {
        CProfile* one = MakeProfile(show.project, 1, QStringLiteral("One.dvp"));
        int id = 1;
        for (int u = 1; u < kUniverses; ++u)
            for (int i = 0; i < kPerUniverse; ++i, ++id)
                show.project.AddFixture(2 * i, u, id, -1, QStringLiteral("One.%1").arg(id), one, false, false,
                                        nullptr);
        for (int i = 0; i < 500; ++i, ++id)
            show.project.AddFixture(i, 0, id, -1, QStringLiteral("Sel.%1").arg(id), one, false, false, nullptr);
        for (int i = 500; i < 512; ++i, ++id)
            show.project.AddFixture(i, 0, id, -1, QStringLiteral("Fix.%1").arg(id), one, false, false, nullptr);
        dialog = std::make_unique<CAddFixturesDlg>(show.project, 512);
        tab = dialog->GetPatchTab();
        for (CFixture* fixture : qAsConst(show.project.m_patch))
            tab->AddPatchEntry(fixture);
        for (const auto& entry : tab->GetEntries())
            if (entry->m_universe == 0 && entry->m_first < 500)
                tab->AddToSelection(entry.get());
    }

    BigShow show;
    std::unique_ptr<CAddFixturesDlg> dialog;
    CPatchTab* tab = nullptr;
};

void BM_DragMove500(benchmark::State& state)
{
    DragShow drag;
    CPatchTab* tab = drag.tab;
    int delta = 0;
    for (auto _ : state) {
        delta = (delta + 1) % 12;
        tab->MoveSelection(0, delta);
    }
    state.counters["selected"] = tab->GetSelection().size();
    state.counters["entries"] = double(tab->GetEntries().size());
}
BENCHMARK(BM_DragMove500)->Name("BM_DragMove/500selected/16000entries")->Unit(benchmark::kMillisecond);

// GridPaint: the universe grid of the first universe painted at 22-pixel
// cells (channel numbers shown) while the dialog holds 250 two-channel
// fixtures on each of 64 universes, ten of them selected as during a drag.
// GridMouseMove: the same drag as DragMove500, but as the user makes it: mouse
// moves on the grid, each turned into a move of the 500 selected fixtures.
// Reported: time per paint, per mouse move.
void FillSpread(BigShow& show, CPatchTab& tab)
{
    CProfile* pair = MakeProfile(show.project, 2, QStringLiteral("Pair.dvp"));
    int id = 1;
    for (int u = 0; u < kUniverses; ++u)
        for (int i = 0; i < kPerUniverse; ++i, ++id)
            show.project.AddFixture(2 * i, u, id, -1, QStringLiteral("Pair.%1").arg(id), pair, false, false, nullptr);
    for (CFixture* fixture : qAsConst(show.project.m_patch))
        tab.AddPatchEntry(fixture);
}

void BM_GridPaint(benchmark::State& state)
{
    BigShow show;
    CAddFixturesDlg dialog(show.project, 512);
    CPatchTab* tab = dialog.GetPatchTab();
    FillSpread(show, *tab);
    for (int i = 100; i < 110; ++i)
        tab->AddToSelection(tab->GetEntries()[size_t(i)].get());
    // A grid of its own, so no scroll area sizes it.
    CPatchWnd own(0, 512, tab);
    CPatchWnd* grid = &own;
    grid->resize(32 * 22 + 2, 16 * 22 + 2);
    QImage target(grid->size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        grid->render(&target);
        benchmark::DoNotOptimize(target.bits());
    }
    state.counters["entries"] = double(tab->GetEntries().size());
    state.counters["cellWidth"] = grid->GetCellWidth();
}
BENCHMARK(BM_GridPaint)->Name("BM_PatchGridPaint/64universes/16000entries")->Unit(benchmark::kMillisecond);

void BM_GridMouseMove500(benchmark::State& state)
{
    DragShow drag;
    CPatchTab* tab = drag.tab;
    CPatchWnd* grid = tab->GetUniverseWnd(0);
    grid->resize(32 * 22 + 2, 16 * 22 + 2);
    QTest::mousePress(grid, Qt::LeftButton, Qt::NoModifier, grid->CellRect(0).center());
    int delta = 0;
    for (auto _ : state) {
        delta = (delta + 1) % 12;
        const QPoint at = grid->CellRect(delta).center();
        QMouseEvent move(QEvent::MouseMove, at, grid->mapToGlobal(at), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(grid, &move);
    }
    if (tab->GetSelection().size() != 500)
        state.SkipWithError("the press lost the selection");
    state.counters["selected"] = tab->GetSelection().size();
    state.counters["entries"] = double(tab->GetEntries().size());
}
BENCHMARK(BM_GridMouseMove500)->Name("BM_PatchGridMouseMove/500selected/16000entries")->Unit(benchmark::kMillisecond);

} // namespace

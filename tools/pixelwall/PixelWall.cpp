// Plays the pixel wall (bench/PixelWallShow.h) in the main window, sent to
// the Art-Net nodes on 127.0.0.2 and up. Writes the show and the settings
// into a folder ("write"), or starts the window on them as the program does,
// starts the scene and runs for the seconds given ("play", default 40); with
// "whole" after the seconds, the plan is first zoomed out, as the user's
// zoom-out command does, until every symbol of the wall shows. Play only
// inside a private network namespace (measure.sh makes one).
#include "AppSettings.h"
#include "BenchDialogs.h"
#include "FixturesView.h"
#include "FixturesWnd.h"
#include "Orvane.h"
#include "PixelWallShow.h"
#include "Project.h"
#include "ShellSeams.h"
#include "WholeWallPlan.h"

#include <QAction>
#include <QApplication>
#include <QTimer>

#include <cstdio>
#include <malloc.h>
#include <memory>

namespace {

bool WriteShow(const QString& path)
{
    CProject project;
    CProject* previous = g_project;
    g_project = &project;
    project.InitUniverses(kWallUniverses);
    PatchPixelWall(project);
    AddWallScene(project);
    project.m_view.m_sceneRect = QRect(0, 0, kWallPixelsPerUniverse * kWallPlanCell, kWallUniverses * kWallPlanCell);
    project.m_dmxMode = Orvane::kRoutingArtNet;
    const bool saved = project.Save(path);
    g_project = previous;
    return saved;
}

// In a window of a full-HD screen's size, whatever the display the run has,
// the plan zoomed out until it shows whole.
bool ShowWholePlan(Orvane& window)
{
    auto* plan = window.findChild<CFixturesWnd*>();
    if (!plan)
        return false;
    window.setWindowState(Qt::WindowNoState);
    window.resize(1920, 1080);
    const bool whole = ZoomOutToWholePlan(*plan);
    const CFixturesView* view = plan->GetView();
    const QWidget* viewport = view->parentWidget();
    std::fprintf(whole ? stdout : stderr, "plan at %.2f: %d x %d in a view of %d x %d\n", double(view->m_zoom),
                 view->width(), view->height(), viewport ? viewport->width() : -1, viewport ? viewport->height() : -1);
    return whole;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 3 || (args[1] != QLatin1String("write") && args[1] != QLatin1String("play"))) {
        std::fprintf(stderr, "usage: orvane_pixel_wall write <folder> | play <folder> [seconds [whole]]\n");
        return 2;
    }
    const QString folder = args[2];
    const QString show = folder + QStringLiteral("/wall.dv2");
    if (args[1] == QLatin1String("write")) {
        // Apart from the run, so its peak memory is the program's own.
        if (!WriteShow(show)) {
            std::fprintf(stderr, "cannot write the show\n");
            return 1;
        }
        AppSettings settings(folder);
        settings.m_ownArtNetInterface = true;
        settings.m_artNetInterface = QStringLiteral("127.0.0.1");
        settings.m_reopenLastShow = false;
        settings.m_universeCount = kWallUniverses;
        return settings.Write() ? 0 : 1;
    }
    const int seconds = args.size() > 3 ? args[3].toInt() : 40;
    const bool whole = args.size() > 4 && args[4] == QLatin1String("whole");

    OrvaneEnvironment environment;
    environment.m_programDir = folder;
    environment.m_dialogs = std::make_shared<CBenchDialogs>();
    environment.m_startMidi = false;
    environment.m_showSplash = false;
    environment.m_wifiSearchDestination = QHostAddress(QStringLiteral("127.0.0.250"));
    environment.m_wifiLocalPort = 0;
    environment.m_artPollDestination = QHostAddress(QStringLiteral("127.0.0.2"));
    environment.m_localAddress = QStringLiteral("127.0.0.1");

    auto* window = new Orvane(show, environment);
    window->showMaximized();
    CProject& project = window->Project();
    if (project.m_scenes.isEmpty()) {
        std::fprintf(stderr, "the show did not open\n");
        return 1;
    }
    if (whole && !ShowWholePlan(*window)) {
        std::fprintf(stderr, "the plan does not show whole\n");
        return 1;
    }
    // As a click on Play in the scenes list does.
    project.m_currentItem = project.m_scenes[0];
    if (!project.Play(false, false)) {
        std::fprintf(stderr, "the scene does not play\n");
        return 1;
    }
    const struct mallinfo2 heap = mallinfo2();
    std::printf("playing %d universes; heap %.1f MiB in use of %.1f MiB held\n", project.m_universeCount,
                double(heap.uordblks + heap.hblkhd) / (1024.0 * 1024.0),
                double(heap.arena + heap.hblkhd) / (1024.0 * 1024.0));
    std::fflush(stdout);
    QTimer::singleShot(seconds * 1000, &app, [window] {
        delete window;
        QCoreApplication::quit();
    });
    return app.exec();
}

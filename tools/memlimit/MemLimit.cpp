// A user short of memory with a big show: 3,000 steps of 300 RGB pars (900,000
// step records) in ten scenes. "write" puts the big show, a small one and a
// copy of the small one into a folder. "run" starts the main window on the
// small show, as the program starts, opens the big one through File > Open,
// then saves it over the small one through File > Save As, and prints one
// line per stage: what the user was told, or that it was done. Run it under
// an address-space limit (measure.sh): each stage is done or refused with a
// message, and the process ends only when the run is over. "check" looks at
// the small show's file afterwards, without the limit: as it was, or the
// whole big show, and no temporary left beside it.
#include "AppSettings.h"
#include "BenchDialogs.h"
#include "Fixture.h"
#include "OVSplashScreen.h"
#include "Orvane.h"
#include "OrvaneApplication.h"
#include "Profile.h"
#include "ProgramStart.h"
#include "Project.h"
#include "Scene.h"
#include "Step.h"
#include "StepFixture.h"
#include "WindowRuns.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdio>
#include <memory>

namespace {

constexpr int kPars = 300;
constexpr int kScenes = 10;
constexpr int kStepsPerScene = 300;
constexpr int kRecords = kScenes * kStepsPerScene * kPars;
constexpr int kSmallScenes = 1;
constexpr int kSmallSteps = 2;
constexpr int kSmallPars = 4;
constexpr int kSmallRecords = kSmallScenes * kSmallSteps * kSmallPars;
constexpr int kNoStart = 3;   // exit status of a start refused for lack of memory

const char* const kBig = "Projects/Big show.dv2";
const char* const kSmall = "Projects/Small show.dv2";
const char* const kSmallCopy = "Projects/Small show.orig";

// What the stage left for the event loop (the splash, deferred boxes and
// deletions) runs. The toolkit's own event loop, which the program uses,
// announces no idle moment to wait for.
void Settle()
{
    for (int round = 0; round < 3; ++round) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

void Say(const char* stage, const QString& what)
{
    std::printf("%s: %s\n", stage, qPrintable(what.simplified()));
    std::fflush(stdout);
}

CProfile* Par(CProject& p)
{
    auto* profile = new CProfile;
    profile->m_libraryPath = QStringLiteral("Profiles/Par.dvp");
    CMode& mode = *profile->m_modes.front();
    for (int type : {25, 26, 27}) {
        auto channel = std::make_unique<CChannel>();
        channel->m_type = type;
        channel->m_number = int(mode.m_channels.size());
        mode.m_channels.push_back(std::move(channel));
    }
    profile->Relink();
    p.m_profiles << profile;
    return profile;
}

bool WriteShow(const QString& path, int scenes, int steps, int pars)
{
    CProject project;
    CProject* previous = g_project;
    g_project = &project;
    project.InitUniverses(kDefaultUniverseCount);
    CProfile* par = Par(project);
    for (int i = 0; i < pars; ++i)
        project.AddFixture(i % 170 * 3, i / 170, i + 1, -1, QStringLiteral("Par %1").arg(i + 1), par, false, false,
                           nullptr);
    for (int s = 0; s < scenes; ++s) {
        auto* scene = new CScene(QStringLiteral("Chase %1").arg(s + 1), kSceneKind);
        project.m_scenes.append(scene);
        for (int k = 0; k < steps; ++k) {
            auto* step = new CStep(scene, false);
            step->m_fade = 40 * (k % 7);
            for (CFixture* fixture : qAsConst(project.m_patch)) {
                auto* record = new CStepFixture(fixture, scene, false, false);
                for (int c = 0; c < 3; ++c)
                    record->m_levels[c] = char((k * 7 + fixture->m_id * 13 + c * 31) & 0xFF);
                step->m_fixtures.append(record);
            }
            scene->m_steps.append(step);
        }
        scene->UpdateDuration();
    }
    project.UpdateActiveUniverses(true);
    const bool saved = project.Save(path);
    project.Clear();
    g_project = previous;
    return saved;
}

bool Write(const QString& folder)
{
    const QDir dir(folder);
    dir.mkpath(QStringLiteral("Projects"));
    if (!WriteShow(dir.filePath(QLatin1String(kBig)), kScenes, kStepsPerScene, kPars)
        || !WriteShow(dir.filePath(QLatin1String(kSmall)), kSmallScenes, kSmallSteps, kSmallPars))
        return false;
    QFile::remove(dir.filePath(QLatin1String(kSmallCopy)));
    if (!QFile::copy(dir.filePath(QLatin1String(kSmall)), dir.filePath(QLatin1String(kSmallCopy))))
        return false;
    AppSettings settings(folder);
    settings.m_reopenLastShow = false;
    return settings.Write();
}

// Answers the open and save dialogs with the run's files; the splash's
// report of a refused open and every box are what the user was told.
class CLimitDialogs : public CBenchDialogs
{
public:
    QString GetSaveFileName(QWidget*, const QString&, const QString&, const QString&) override { return m_saveAnswer; }
    void Hold(int) override
    {
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* splash = qobject_cast<COVSplashScreen*>(widget))
                m_told << splash->Message();
    }
    void Warning(QWidget*, const QString& title, const QString& text) override
    {
        m_told << title + QStringLiteral(": ") + text;
    }

    QString m_saveAnswer;
    QStringList m_told;
};

QAction* ActionWith(Orvane& window, QKeySequence::StandardKey key)
{
    for (QAction* action : window.findChildren<QAction*>())
        if (action->shortcut() == QKeySequence(key))
            return action;
    return nullptr;
}

int Run(const QString& folder)
{
    const QDir dir(folder);
    auto dialogs = std::make_shared<CLimitDialogs>();
    dialogs->m_openAnswer = dir.filePath(QLatin1String(kBig));
    dialogs->m_saveAnswer = dir.filePath(QLatin1String(kSmall));
    // As main does: a start short of memory says so and ends.
    std::unique_ptr<Orvane> window;
    if (!PrepareThreadPool() || !RoomToStart()) {
        Say("started", QStringLiteral("refused: not enough memory to start"));
        return kNoStart;
    }
    try {
        window = std::make_unique<Orvane>(dir.filePath(QLatin1String(kSmall)), UnattendedEnvironment(folder, dialogs));
        window->show();
    } catch (const std::bad_alloc&) {
        Say("started", QStringLiteral("refused: not enough memory to start"));
        return kNoStart;
    }
    Settle();
    Say("started", window->Project().m_scenes.isEmpty()
                       ? QStringLiteral("opened nothing: ") + dialogs->m_told.join(QStringLiteral(" / "))
                       : QStringLiteral("opened"));

    dialogs->m_told.clear();
    ActionWith(*window, QKeySequence::Open)->trigger();
    Settle();
    int records = 0;
    for (const CScene* scene : window->Project().m_scenes)
        for (const CStep* step : scene->m_steps)
            records += step->m_fixtures.size();
    const bool opened = QFileInfo(window->CurrentFile()).fileName() == QFileInfo(QLatin1String(kBig)).fileName();
    Say("open", opened ? QStringLiteral("opened, %1 records").arg(records)
                       : QStringLiteral("refused: ") + dialogs->m_told.join(QStringLiteral(" / ")));

    dialogs->m_told.clear();
    window->SetModified(true);
    ActionWith(*window, QKeySequence::SaveAs)->trigger();
    Settle();
    Say("save", dialogs->m_told.isEmpty() ? QStringLiteral("saved")
                                          : QStringLiteral("refused: ") + dialogs->m_told.join(QStringLiteral(" / ")));
    window->SetModified(false);
    window.reset();
    return 0;
}

int Check(const QString& folder)
{
    const QDir dir(folder);
    QFile small(dir.filePath(QLatin1String(kSmall)));
    QFile copy(dir.filePath(QLatin1String(kSmallCopy)));
    if (!small.open(QIODevice::ReadOnly) || !copy.open(QIODevice::ReadOnly)) {
        Say("file", QStringLiteral("missing"));
        return 1;
    }
    const QStringList temporaries = dir.entryList({QStringLiteral("*.tmp")}, QDir::Files | QDir::Hidden)
                                    + QDir(dir.filePath(QStringLiteral("Projects")))
                                          .entryList({QStringLiteral("*.tmp")}, QDir::Files | QDir::Hidden);
    const QString left = temporaries.isEmpty() ? QString() : QStringLiteral(", temporaries left: ") + temporaries.join(' ');
    if (small.readAll() == copy.readAll()) {
        Say("file", QStringLiteral("old file unchanged") + left);
        return 0;
    }
    CProject project;
    CProject* previous = g_project;
    g_project = &project;
    project.InitUniverses(kDefaultUniverseCount);
    int records = 0;
    if (project.Open(small.fileName()))
        for (const CScene* scene : project.m_scenes)
            for (const CStep* step : scene->m_steps)
                records += step->m_fixtures.size();
    project.Clear();
    g_project = previous;
    // The big show, or the small one saved again when the big one was refused.
    const bool whole = records == kRecords || records == kSmallRecords;
    Say("file", (records == kRecords        ? QStringLiteral("new file complete (big show)")
                 : records == kSmallRecords ? QStringLiteral("new file complete (small show)")
                                            : QStringLiteral("BROKEN: %1 records").arg(records))
                    + left);
    return whole ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    // As the program starts.
    PrepareEventLoop();
    COrvaneApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 3 || !QStringList({"write", "run", "check"}).contains(args[1])) {
        std::fprintf(stderr, "usage: orvane_memlimit write|run|check <folder>\n");
        return 2;
    }
    if (args[1] == QLatin1String("write"))
        return Write(args[2]) ? 0 : 1;
    if (args[1] == QLatin1String("check"))
        return Check(args[2]);
    return Run(args[2]);
}

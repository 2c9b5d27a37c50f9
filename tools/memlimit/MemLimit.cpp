// A user short of memory with a big show, in the real main window.
// "write" puts a big show (3,000 steps of 300 RGB pars, 900,000 step records
// in ten scenes), a small one and a copy of the small one into a folder.
// "run" starts the main window on the small show, as the program starts,
// opens the big one through File > Open, then saves it over the small one
// through File > Save As, and prints one line per stage: what the user was
// told, or that it was done. Run it under an address-space limit
// (measure.sh): each stage is done or refused with a message, and the
// process ends only when the run is over. "check" looks at the small show's
// file afterwards, without the limit: as it was, or the whole big show, and
// no temporary left beside it.
// "write-actions" puts a larger show (28 scenes of 100 steps of 1,000 pars,
// 2.8 million records) into a folder, with "remote" settings that start the
// remote-control server with the program (for Orvane itself, which Nimbra
// Remote's run talks to); "actions" opens it, lowers its own limit to what
// it then uses and gives the user's commands through the mouse and keys,
// the dialogs and boxes real (UserActions.cpp); "scenario" adds a step to
// it, lowers the limit and plays one of the scenarios of a user short of
// memory, then saves (Scenarios.cpp).
#include "MemLimit.h"

#include "AppSettings.h"
#include "BenchDialogs.h"
#include "Fixture.h"
#include "OVSplashScreen.h"
#include "Orvane.h"
#include "Profile.h"
#include "ProgramStart.h"
#include "Project.h"
#include "RoomApplication.h"
#include "Scene.h"
#include "Step.h"
#include "StepFixture.h"
#include "WindowRuns.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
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
constexpr int kParsPerUniverse = 170;

const char* const kBig = "Projects/Big show.dv2";
const char* const kSmall = "Projects/Small show.dv2";
const char* const kSmallCopy = "Projects/Small show.orig";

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

} // namespace

bool WriteShow(const QString& path, int scenes, int steps, int pars)
{
    CProject project;
    CProject* previous = g_project;
    g_project = &project;
    project.InitUniverses(qMax(kDefaultUniverseCount, (pars + kParsPerUniverse - 1) / kParsPerUniverse));
    CProfile* par = Par(project);
    for (int i = 0; i < pars; ++i)
        project.AddFixture(i % kParsPerUniverse * 3, i / kParsPerUniverse, i + 1, -1, QStringLiteral("Par %1").arg(i + 1), par, false, false,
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

ShowCount Count(const CProject& project)
{
    ShowCount count;
    for (const CScene* scene : project.m_scenes) {
        count.steps += scene->m_steps.size();
        for (const CStep* step : scene->m_steps)
            count.records += step->m_fixtures.size();
    }
    return count;
}

ShowCount CountInFile(const QString& path)
{
    CProject project;
    CProject* previous = g_project;
    g_project = &project;
    project.InitUniverses(kMaxUniverses);
    const ShowCount count = project.Open(path) ? Count(project) : ShowCount{-1, -1};
    project.Clear();
    g_project = previous;
    return count;
}

int Records(const CProject& project)
{
    return Count(project).records;
}

int RecordsInFile(const QString& path)
{
    return CountInFile(path).records;
}

namespace {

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
    if (!StartRoom::PrepareThreadPool() || !RoomToStart() || !TakeReserve()) {
        Say("started", QStringLiteral("refused: not enough memory to start"));
        return kNoStart;
    }
    try {
        window = std::make_unique<Orvane>(dir.filePath(QLatin1String(kSmall)), UnattendedEnvironment(folder, dialogs));
        window->show();
        PrepareToolkit(window.get());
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
    const int records = Records(window->Project());
    const bool opened = QFileInfo(window->CurrentFile()).fileName() == QFileInfo(QLatin1String(kBig)).fileName();
    Say("open", opened ? QStringLiteral("opened, %1 records").arg(records)
                       : QStringLiteral("refused: ") + dialogs->m_told.join(QStringLiteral(" / ")));

    dialogs->m_told.clear();
    window->SetModified(true);
    ActionWith(*window, QKeySequence::SaveAs)->trigger();
    Settle();
    // A save done on the reserve's room tells that memory is low, and is saved.
    const QString told = dialogs->m_told.join(QStringLiteral(" / "));
    if (!window->IsModified())
        Say("save", told.isEmpty() ? QStringLiteral("saved") : QStringLiteral("saved, told: ") + told);
    else
        Say("save", QStringLiteral("refused: ") + told);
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
    const int records = RecordsInFile(small.fileName());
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
    StartRoom::PrepareProcess();
    CRoomApplication app(argc, argv);
    const QStringList args = app.arguments();
    const QString mode = args.value(1);
    if (mode == QLatin1String("actions") && args.size() >= 3 && args.size() <= 5) {
        bool roomRead = true;
        // "none": no limit, so each command's whole need shows.
        const int roomMb = args.size() <= 3 ? 0 : args[3] == QLatin1String("none") ? -1 : args[3].toInt(&roomRead);
        QStringList chosen = args.size() > 4 ? args[4].split(QLatin1Char(','), Qt::SkipEmptyParts) : ActionNames();
        // "none": only the save, after a run that ended in its last command.
        chosen.removeAll(QStringLiteral("none"));
        const bool known = std::all_of(chosen.begin(), chosen.end(),
                                       [](const QString& name) { return ActionNames().contains(name); });
        if (roomRead && roomMb >= -1 && known)
            return Actions(args[2], roomMb, chosen);
    } else if (mode == QLatin1String("scenario") && (args.size() == 4 || args.size() == 5)
               && ScenarioNames().contains(args[3])) {
        bool firstRead = true;
        const int first = args.size() == 5 ? args[4].toInt(&firstRead) : 0;
        if (firstRead && first >= 0)
            return Scenario(args[2], args[3], first);
    } else if (mode == QLatin1String("write-actions") && args.size() == 4 && args[3] == QLatin1String("remote")) {
        return WriteActionsShow(args[2], true) ? 0 : 1;
    } else if (args.size() == 3) {
        if (mode == QLatin1String("write"))
            return Write(args[2]) ? 0 : 1;
        if (mode == QLatin1String("write-actions"))
            return WriteActionsShow(args[2]) ? 0 : 1;
        if (mode == QLatin1String("run"))
            return Run(args[2]);
        if (mode == QLatin1String("check"))
            return Check(args[2]);
    }
    std::fprintf(stderr,
                 "usage: orvane_memlimit write|run|check <folder>\n"
                 "       orvane_memlimit write-actions <folder> [remote]\n"
                 "       orvane_memlimit actions <folder> [room MB|none] [command,...|none]\n"
                 "       orvane_memlimit scenario <folder> %s [first step]\n"
                 "commands: %s\n",
                 qPrintable(ScenarioNames().join(QLatin1Char('|'))), qPrintable(ActionNames().join(QLatin1Char(','))));
    return 2;
}

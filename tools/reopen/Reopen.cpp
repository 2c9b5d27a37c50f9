// A user's reopen of a big show: 64 universes, a 64 x 32 pixel matrix whose
// scene has 852 steps naming every pixel, and 254 more scenes with long
// names. "write" puts the show, a copy of it and the settings into a folder;
// "reopen" starts the main window on the show as the program does, then for
// each round plays the first scene for two seconds, chooses File > Open,
// types the other file's name into the open dialog and presses Return, and
// prints the time from Return until the window's event loop first idles
// (and until the title names the new show), the CPU the process spent on it
// (all threads, and the kernel's share), its page faults and its memory.
// With a picture's path after the rounds, the window is drawn into it last,
// the first scene chosen, to hold against another build's. Run it on a
// display of the user's size inside a private namespace (measure.sh).
#include "AppSettings.h"
#include "BenchDialogs.h"
#include "BigShows.h"
#include "Orvane.h"
#include "ProcMemory.h"
#include "WindowRuns.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <cstdio>
#include <memory>

namespace {

constexpr int kUniverses = 64;
constexpr int kMatrixSteps = 852;
constexpr int kOtherScenes = 254;
constexpr int kPlayMs = 2000;

const char* const kShow = "Projects/Pixel curtain.dv2";
const char* const kCopy = "Projects/Pixel curtain copy.dv2";

// The scenes after the matrix scene: named as a lighting designer names
// cues, a few steps over a row of pixels each.
void AddCueScenes(CProject& p)
{
    for (int i = 0; i < kOtherScenes; ++i) {
        auto* item = new CScene(QStringLiteral("Cue %1 - second act, stage left wash fading into the pixel curtain")
                                    .arg(i + 2, 3, 10, QLatin1Char('0')),
                                0);
        p.m_scenes.append(item);
        for (int s = 0; s < 3; ++s) {
            auto* step = new CStep(item, false);
            step->m_fade = 1000;
            for (int k = 0; k < kMatrixColumns; ++k) {
                auto* record = new CStepFixture(p.m_patch[(i % kMatrixRows) * kMatrixColumns + k], item, false, false);
                record->m_levels[s] = char(200);
                step->m_fixtures.append(record);
            }
            item->m_steps.append(step);
        }
        item->UpdateDuration();
    }
}

bool Write(const QString& folder)
{
    QDir(folder).mkpath(QStringLiteral("Projects"));
    {
        CProject project;
        CProject* previous = g_project;
        g_project = &project;
        project.InitUniverses(kUniverses);
        PatchMatrixPixels(project);
        AddMatrixEffect(project, QStringLiteral("Pixel curtain - the whole matrix in a slow rainbow for the finale"),
                        kMatrixSteps, 1);
        AddCueScenes(project);
        project.UpdateActiveUniverses(true);
        const bool saved = project.Save(QDir(folder).filePath(QLatin1String(kShow)));
        g_project = previous;
        if (!saved)
            return false;
    }
    QFile::remove(QDir(folder).filePath(QLatin1String(kCopy)));
    if (!QFile::copy(QDir(folder).filePath(QLatin1String(kShow)), QDir(folder).filePath(QLatin1String(kCopy))))
        return false;
    AppSettings settings(folder);
    settings.m_universeCount = kUniverses;
    settings.m_reopenLastShow = false;
    return settings.Write();
}

// Answers every question unattended, but shows the real open dialog.
class CUserOpenDialogs : public CBenchDialogs
{
public:
    QString GetOpenFileName(QWidget* parent, const QString& caption, const QString& dir,
                            const QString& filter) override
    {
        return CShellDialogs::GetOpenFileName(parent, caption, dir, filter);
    }
};

QAction* OpenAction(Orvane& window)
{
    for (QAction* action : window.findChildren<QAction*>())
        if (action->shortcut() == QKeySequence(QKeySequence::Open))
            return action;
    return nullptr;
}

struct Round
{
    double idleMs = -1.0;    // Return to idle
    double titleMs = -1.0;   // Return to the new title
    ProcessUsage used;
};

// File > Open, the file's name typed into the dialog, then Return.
Round Reopen(Orvane& window, QAction& open, const QString& name)
{
    Round round;
    QElapsedTimer clock;
    ProcessUsage before;
    QMetaObject::Connection title = QObject::connect(&window, &QWidget::windowTitleChanged, [&] {
        if (clock.isValid() && round.titleMs < 0.0)
            round.titleMs = double(clock.nsecsElapsed()) / 1e6;
    });
    QTimer typist;
    typist.setInterval(20);
    QObject::connect(&typist, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        auto* edit = dialog ? dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")) : nullptr;
        if (!edit || !dialog->isVisible())
            return;
        typist.stop();
        edit->setText(name);
        QTest::qWait(300);   // as a user reads what was typed
        before = ProcessUsage::Now();
        clock.start();
        QTest::keyClick(edit, Qt::Key_Return);
    });
    typist.start();
    open.trigger();
    RunUntilIdle();
    round.idleMs = clock.isValid() ? double(clock.nsecsElapsed()) / 1e6 : -1.0;
    round.used = ProcessUsage::Now() - before;
    QObject::disconnect(title);
    return round;
}

int Run(const QString& folder, int rounds, const QString& picture)
{
    const OrvaneEnvironment environment = UnattendedEnvironment(folder, std::make_shared<CUserOpenDialogs>());
    auto window = std::make_unique<Orvane>(QDir(folder).filePath(QLatin1String(kShow)), environment);
    // The whole screen, as a maximised window fills it; a virtual display
    // has no window manager to maximise it.
    window->setGeometry(QApplication::primaryScreen()->availableGeometry());
    window->show();
    RunUntilIdle();
    QAction* open = OpenAction(*window);
    if (!open || window->Project().m_scenes.isEmpty()) {
        std::fprintf(stderr, "the show did not open\n");
        return 1;
    }
    std::printf("window %d x %d, %d scenes\n", window->width(), window->height(), window->Project().m_scenes.size());
    const QString names[2] = {QFileInfo(QLatin1String(kCopy)).fileName(), QFileInfo(QLatin1String(kShow)).fileName()};
    for (int r = 0; r < rounds; ++r) {
        if (!ChooseFirstScene(*window, kPlayMs)) {
            std::fprintf(stderr, "the first scene does not play\n");
            return 1;
        }
        ResetPeak();
        const QString& name = names[r % 2];
        const Round round = Reopen(*window, *open, name);
        if (QFileInfo(window->CurrentFile()).fileName() != name) {
            std::fprintf(stderr, "%s did not open\n", qPrintable(name));
            return 1;
        }
        std::printf("reopen %d: idle after %.0f ms (title after %.0f ms), CPU %.0f ms (kernel %.0f ms), "
                    "%ld page faults, resident %.0f MiB, peak %.0f MiB\n",
                    r + 1, round.idleMs, round.titleMs, round.used.cpuMs, round.used.kernelMs, round.used.faults,
                    ProcMiB("VmRSS"), ProcMiB("VmHWM"));
        std::fflush(stdout);
    }
    if (picture.isEmpty())
        return 0;
    if (!ChooseFirstScene(*window) || !window->grab().save(picture)) {
        std::fprintf(stderr, "cannot draw the window into %s\n", qPrintable(picture));
        return 1;
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 3 || (args[1] != QLatin1String("write") && args[1] != QLatin1String("reopen"))) {
        std::fprintf(stderr, "usage: orvane_reopen write <folder> | reopen <folder> [rounds [picture.png]]\n");
        return 2;
    }
    if (args[1] == QLatin1String("write"))
        return Write(args[2]) ? 0 : 1;
    return Run(args[2], args.size() > 3 ? qMax(1, args[3].toInt()) : 3, args.value(4));
}

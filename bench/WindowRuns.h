// What the runs of the real main window share, the window benchmark and the
// reopen tool: the main window's environment for a run with no one at the
// keyboard, the event loop run until it idles, the first scene chosen and
// played as a user does it, and what the process has spent so far.
#pragma once

#include "Orvane.h"
#include "ScenesWnd.h"
#include "ShellSeams.h"
#include "TextList.h"

#include <QAbstractEventDispatcher>
#include <QAction>
#include <QEventLoop>
#include <QHostAddress>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include <sys/resource.h>

#include <functional>
#include <memory>

// Searches and polls go to loopback, where nothing answers; no MIDI.
inline OrvaneEnvironment UnattendedEnvironment(const QString& programDir, std::shared_ptr<CShellDialogs> dialogs)
{
    OrvaneEnvironment environment;
    environment.m_programDir = programDir;
    environment.m_dialogs = std::move(dialogs);
    environment.m_startMidi = false;
    environment.m_wifiSearchDestination = QHostAddress(QStringLiteral("127.0.0.9"));
    environment.m_wifiLocalPort = 0;
    environment.m_artPollDestination = QHostAddress(QStringLiteral("127.0.0.9"));
    environment.m_artNetPort = 0;
    environment.m_localAddress = QStringLiteral("127.0.0.1");
    return environment;
}

// Runs what is given from the event loop, then the loop until it would wait
// with nothing to do: no posted or window-system event, no due timer. (Some
// dispatchers announce a wait before every round, idle or not.)
inline void RunUntilIdle(const std::function<void()>& first = {})
{
    QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
    bool started = !first;
    QEventLoop loop;
    QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, &loop, [&] {
        if (started && !dispatcher->hasPendingEvents())
            loop.quit();
    });
    if (first)
        QTimer::singleShot(0, &loop, [&] {
            first();
            started = true;
        });
    loop.exec();
}

// The first scene of the open show chosen by a click and, when asked,
// started from the scenes window's tool bar and played for playMs.
inline bool ChooseFirstScene(Orvane& window, int playMs = -1)
{
    auto* scenes = window.findChild<CScenesWnd*>();
    QTableWidget* table = scenes ? scenes->findChild<QTableWidget*>() : nullptr;
    if (!table || table->rowCount() == 0)
        return false;
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, table->visualRect(table->model()->index(0, 0)).center());
    RunUntilIdle();
    if (playMs < 0)
        return true;
    constexpr int kTextPlay = 50;
    for (QAction* action : scenes->findChildren<QAction*>())
        if (action->text() == GetText(kTextPlay) && action->isEnabled()) {
            action->trigger();
            QTest::qWait(playMs);
            return window.Project().m_running != 0;
        }
    return false;
}

// What the process has taken so far: minor page faults, and CPU time of
// all its threads in ms, in all and in the kernel.
struct ProcessUsage
{
    long faults = 0;
    double cpuMs = 0.0;
    double kernelMs = 0.0;

    static ProcessUsage Now()
    {
        const auto ms = [](const timeval& t) { return double(t.tv_sec) * 1e3 + double(t.tv_usec) / 1e3; };
        struct rusage usage = {};
        getrusage(RUSAGE_SELF, &usage);
        return ProcessUsage{usage.ru_minflt, ms(usage.ru_utime) + ms(usage.ru_stime), ms(usage.ru_stime)};
    }
    ProcessUsage operator-(const ProcessUsage& before) const
    {
        return ProcessUsage{faults - before.faults, cpuMs - before.cpuMs, kernelMs - before.kernelMs};
    }
};

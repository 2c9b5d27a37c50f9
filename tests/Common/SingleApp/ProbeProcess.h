// Drives the probe program (probe/SingleAppProbe.cpp), a stand-in for the
// program's start, as a real second process. Keys are unique per test run, so
// parallel runs on one machine never meet each other's instances. Every wait
// ends on the event it waits for, within kEventWaitMs.
#pragma once

#include "LocalFrame.h"
#include "TestWaits.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QLocalSocket>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <atomic>

inline QString UniqueKey(const char* stem)
{
    static std::atomic<int> counter{0};
    return QStringLiteral("%1%2x%3")
        .arg(QLatin1String(stem))
        .arg(QCoreApplication::applicationPid())
        .arg(++counter);
}

class ProbeProcess
{
public:
    // Starts the probe with the key and optional text; false when it did not start.
    bool Start(const QString& key, const QStringList& more = {})
    {
        return StartProgram(QStringLiteral(SINGLEAPP_PROBE), QStringList{key} + more);
    }

    bool StartProgram(const QString& program, const QStringList& arguments)
    {
        m_process.setProgram(program);
        m_process.setArguments(arguments);
        m_process.setProcessChannelMode(QProcess::SeparateChannels);
        m_process.start();
        return m_process.waitForStarted(kEventWaitMs);
    }

    void SetEnvironment(const QProcessEnvironment& environment)
    {
        m_process.setProcessEnvironment(environment);
    }

    // The next line the probe wrote, or "<none>" when it ended or wrote none.
    QString NextLine(int boundMs = kEventWaitMs)
    {
        const QDeadlineTimer deadline(boundMs);
        while (!m_process.canReadLine()) {
            if (!m_process.waitForReadyRead(int(deadline.remainingTime())))
                return QStringLiteral("<none>");
        }
        return QString::fromUtf8(m_process.readLine()).trimmed();
    }

    // A first instance leaves the way the program does and frees its segment.
    int Finish()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.closeWriteChannel();
            if (!m_process.waitForFinished(kEventWaitMs))
                m_process.kill();
        }
        m_process.waitForFinished(kEventWaitMs);
        return m_process.exitStatus() == QProcess::NormalExit ? m_process.exitCode() : -1;
    }

    // A crash: no destructor runs, the segment and the socket file stay.
    void Kill()
    {
        m_process.kill();
        m_process.waitForFinished(kEventWaitMs);
    }

    ~ProbeProcess() { Finish(); }

private:
    QProcess m_process;
};

struct ProbeRun
{
    int exitCode = -1;
    QString output;
};

// One later start: runs to its end and returns its exit code and output.
inline ProbeRun RunProbe(const QString& key, const QStringList& more = {})
{
    ProbeProcess probe;
    ProbeRun run;
    if (!probe.Start(key, more))
        return run;
    run.output = probe.NextLine();
    run.exitCode = probe.Finish();
    return run;
}

// The next frame on a raw connection to a first instance, or "<none>" when the
// connection ends first. The guard's own reads give up after 250 ms, which a
// loaded machine can miss; a test that only watches waits for the frame.
inline QString AwaitFrame(QLocalSocket& socket)
{
    const QDeadlineTimer deadline(kEventWaitMs);
    for (;;) {
        const LocalFrameResult frame = TakeLocalFrame(socket.peek(socket.bytesAvailable()));
        if (frame.status == LocalFrameResult::kComplete) {
            socket.read(frame.consumed);
            return frame.text;
        }
        if (frame.status != LocalFrameResult::kIncomplete
            || !socket.waitForReadyRead(int(deadline.remainingTime())))
            return QStringLiteral("<none>");
    }
}

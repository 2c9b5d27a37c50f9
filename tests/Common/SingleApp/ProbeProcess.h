// Drives the probe program (probe/SingleAppProbe.cpp), a stand-in for the
// program's start, as a real second process. Keys are unique per test run, so
// parallel runs on one machine never meet each other's instances.
#pragma once

#include <QCoreApplication>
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
        return m_process.waitForStarted(10000);
    }

    void SetEnvironment(const QProcessEnvironment& environment)
    {
        m_process.setProcessEnvironment(environment);
    }

    // The next line the probe wrote, or "<none>" when none came within the wait.
    QString NextLine(int timeoutMs = 10000)
    {
        while (!m_process.canReadLine()) {
            if (!m_process.waitForReadyRead(timeoutMs))
                return QStringLiteral("<none>");
        }
        return QString::fromUtf8(m_process.readLine()).trimmed();
    }

    // A first instance leaves the way the program does and frees its segment.
    int Finish()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.closeWriteChannel();
            if (!m_process.waitForFinished(10000))
                m_process.kill();
        }
        m_process.waitForFinished(10000);
        return m_process.exitStatus() == QProcess::NormalExit ? m_process.exitCode() : -1;
    }

    // A crash: no destructor runs, the segment and the socket file stay.
    void Kill()
    {
        m_process.kill();
        m_process.waitForFinished(10000);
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

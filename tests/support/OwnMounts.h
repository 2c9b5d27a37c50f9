// Cases that need file systems no other test may see (a full one, a
// read-only one) run again in this test program, inside a mount namespace of
// their own that a shell script prepares first. Without privileges the
// namespace comes inside a user namespace of its own; where neither can be
// made, the caller skips. Also: what a process prints on standard error.
#pragma once

#include "TestWaits.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QStringList>
#include <QTemporaryFile>
#include <gtest/gtest.h>

#include <cstdio>
#include <unistd.h>

struct OwnMountsRun
{
    bool available = false;   // false: no namespace could be made here; output says why
    int exitCode = -1;
    QByteArray output;        // standard output and error together
};

// Runs `setup` under sh in a new mount namespace, then the cases that
// `filter` names, with `variable` set to `value` so that they know they are
// inside. The setup ends with exit 77 when it cannot mount.
inline OwnMountsRun RunInOwnMounts(const QString& setup, const QString& filter, const QString& variable,
                                   const QString& value)
{
    OwnMountsRun run;
    QProcess inner;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The cases run whole in there, whatever shard started this one.
    for (const char* name : {"GTEST_SHARD_INDEX", "GTEST_TOTAL_SHARDS", "GTEST_SHARD_STATUS_FILE", "GTEST_OUTPUT"})
        environment.remove(QLatin1String(name));
    environment.insert(variable, value);
    inner.setProcessEnvironment(environment);
    inner.setProcessChannelMode(QProcess::MergedChannels);
    const QString script = QStringLiteral("{ %1 ; } || exit 77; exec \"$0\" --gtest_filter='%2'").arg(setup, filter);
    inner.start(QStringLiteral("unshare"), {geteuid() == 0 ? QStringLiteral("-m") : QStringLiteral("-rm"),
                                            QStringLiteral("sh"), QStringLiteral("-c"), script,
                                            QCoreApplication::applicationFilePath()});
    if (!inner.waitForStarted(kEventWaitMs)) {
        run.output = "unshare cannot start";
        return run;
    }
    const bool finished = inner.waitForFinished(4 * kEventWaitMs);
    if (!finished) {
        inner.kill();
        inner.waitForFinished(kEventWaitMs);
    }
    run.output = inner.readAll();
    run.exitCode = finished ? inner.exitCode() : -1;
    run.available = inner.exitCode() != 77 && (inner.exitCode() == 0 || run.output.contains("[ RUN"));
    return run;
}

// The folders RunWithUnwritableFolders prepares below its base folder, each
// a file system of its own holding a copy of the base's file, and what the
// system says when a file cannot be written there.
struct UnwritableFolder
{
    const char* name;
    const char* reason;
    QStringList files;   // what the folder holds besides the copy
};
inline const UnwritableFolder kUnwritableFolders[] = {
    {"readonly", "Read-only file system", {}},
    {"full", "No space left on device", {QStringLiteral("filler")}},   // filler takes the last block
};

// Runs the cases `filter` names where the folders above exist below base,
// each with a copy of base's file `fileName`.
inline OwnMountsRun RunWithUnwritableFolders(const QString& base, const QString& fileName, const QString& filter,
                                             const QString& variable)
{
    const QString setup = QStringLiteral(
        "cd '%1' && for d in readonly full; do mkdir $d && mount -t tmpfs -o size=64k tmpfs $d"
        " && cp '%2' $d/ || exit 77; done && mount -o remount,bind,ro readonly"
        " && { dd if=/dev/zero of=full/filler bs=4096 2>/dev/null; true; }")
                              .arg(base, fileName);
    return RunInOwnMounts(setup, filter, variable, base);
}

// The verdict of the cases run inside: the caller's test is skipped where no
// namespace could be made. Call it last: a skip ends only this function.
inline void ExpectPassedInside(const OwnMountsRun& run)
{
    if (!run.available)
        GTEST_SKIP() << "no mount namespace here: " << run.output.toStdString();
    EXPECT_EQ(run.exitCode, 0) << run.output.toStdString();
    EXPECT_TRUE(run.output.contains("[  PASSED  ] 1 test.")) << run.output.toStdString();
}

// Standard error, taken into a file from construction to Text().
class CapturedStderr
{
public:
    CapturedStderr()
    {
        if (!m_file.open())
            return;
        std::fflush(stderr);
        m_saved = dup(STDERR_FILENO);
        dup2(m_file.handle(), STDERR_FILENO);
    }
    ~CapturedStderr() { Restore(); }

    QByteArray Text()
    {
        Restore();
        QFile read(m_file.fileName());
        return read.open(QIODevice::ReadOnly) ? read.readAll() : QByteArray();
    }

private:
    void Restore()
    {
        if (m_saved < 0)
            return;
        std::fflush(stderr);
        dup2(m_saved, STDERR_FILENO);
        ::close(m_saved);
        m_saved = -1;
    }

    QTemporaryFile m_file;
    int m_saved = -1;
};

// Cases that need file systems no other test may see (a full one, a
// read-only one) or a network of their own run again in this test program,
// inside namespaces of their own that a shell script prepares first, one
// such run per case, so that CTest's entries share them out. Without
// privileges the namespaces come inside a user namespace of their own; where
// they cannot be made, the caller skips. Also: what a process prints on
// standard error.
#pragma once

#include "TestWaits.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QStringList>
#include <QTemporaryFile>
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <unistd.h>
#include <vector>

struct InnerRun
{
    bool available = false;   // false: no namespace could be made here; output says why
    int exitCode = -1;
    QByteArray output;        // standard output and error together
};

// Runs `setup` under sh in new namespaces of the kinds unshare's letters
// name ("m" mounts, "n" network), then the cases that `filter` names, with
// `variable` set to `value` so that they know they are inside. The setup
// ends with exit 77 when it cannot make what they need.
inline InnerRun RunInOwnNamespaces(const QString& kinds, const QString& setup, const QString& filter,
                                   const QString& variable, const QString& value)
{
    InnerRun run;
    QProcess inner;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The cases run whole in there, whatever shard started this one.
    for (const char* name : {"GTEST_SHARD_INDEX", "GTEST_TOTAL_SHARDS", "GTEST_SHARD_STATUS_FILE", "GTEST_OUTPUT"})
        environment.remove(QLatin1String(name));
    environment.insert(variable, value);
    inner.setProcessEnvironment(environment);
    inner.setProcessChannelMode(QProcess::MergedChannels);
    const QString script = QStringLiteral("{ %1 ; } || exit 77; exec \"$0\" --gtest_filter='%2'").arg(setup, filter);
    inner.start(QStringLiteral("unshare"), {(geteuid() == 0 ? QStringLiteral("-") : QStringLiteral("-r")) + kinds,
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
    // A run that hung fails, wherever it hung.
    run.available = !finished || (inner.exitCode() != 77 && (inner.exitCode() == 0 || run.output.contains("[ RUN")));
    return run;
}

inline InnerRun RunInOwnMounts(const QString& setup, const QString& filter, const QString& variable,
                               const QString& value)
{
    return RunInOwnNamespaces(QStringLiteral("m"), setup, filter, variable, value);
}

// The names of the cases of a suite written with TEST or TEST_F, for a
// parameterized case that runs each of them inside.
inline std::vector<std::string> CasesOf(const char* suite)
{
    std::vector<std::string> names;
    const testing::UnitTest& unit = *testing::UnitTest::GetInstance();
    for (int s = 0; s < unit.total_test_suite_count(); ++s) {
        if (std::string(unit.GetTestSuite(s)->name()) != suite)
            continue;
        for (int t = 0; t < unit.GetTestSuite(s)->total_test_count(); ++t)
            names.push_back(unit.GetTestSuite(s)->GetTestInfo(t)->name());
    }
    return names;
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
inline InnerRun RunWithUnwritableFolders(const QString& base, const QString& fileName, const QString& filter,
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
inline void ExpectPassedInside(const InnerRun& run)
{
    if (!run.available)
        GTEST_SKIP() << "no such namespace here: " << run.output.toStdString();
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

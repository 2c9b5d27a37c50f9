// Two starts of the program side by side through tools/isolated.sh, the way
// `tools/run.sh --isolated` starts it: each runs in a network namespace of
// its own that holds only loopback, in an IPC namespace of its own (the
// guard's shared-memory segment) and with a temporary folder of its own (the
// guard's socket), so each owns its guard and keeps its own show; a signal to
// the script ends the program and takes its folder away.
#include "ProbeProcess.h"
#include "SingleApplication.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <string>

#include <unistd.h>

namespace {

#if defined(ORVANE_PROGRAM) && defined(ORVANE_ISOLATED_SCRIPT)

// The process whose parent is pid, 0 while there is none.
qint64 ChildOf(qint64 pid)
{
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& entry : entries) {
        QFile stat(QStringLiteral("/proc/%1/stat").arg(entry));
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        // "pid (name) state ppid ...": the name may hold spaces and brackets.
        const QByteArray line = stat.readAll();
        const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
        if (fields.size() > 1 && fields[1].toLongLong() == pid)
            return entry.toLongLong();
    }
    return 0;
}

// Which namespace of this kind the process is in ("net:[4026532...]"),
// empty when it cannot be read; 0 is this process.
std::string Namespace(qint64 pid, const char* kind)
{
    const QByteArray link = pid ? QByteArray("/proc/") + QByteArray::number(pid) + "/ns/" + kind
                                : QByteArray("/proc/self/ns/") + kind;
    char target[128] = {};
    const ssize_t length = readlink(link.constData(), target, sizeof target - 1);
    return length > 0 ? std::string(target, std::size_t(length)) : std::string();
}

// The network interfaces the process sees.
QStringList Interfaces(qint64 pid)
{
    QFile dev(QStringLiteral("/proc/%1/net/dev").arg(pid));
    QStringList names;
    if (!dev.open(QIODevice::ReadOnly))
        return names;
    for (const QByteArray& line : dev.readAll().split('\n'))
        if (line.contains(':'))
            names << QString::fromLatin1(line.left(line.indexOf(':')).trimmed());
    return names;
}

// What the guard behind a socket says first: its key.
QString Greeting(const QString& socketPath)
{
    QLocalSocket socket;
    socket.connectToServer(socketPath);
    if (!socket.waitForConnected(kEventWaitMs))
        return QStringLiteral("<no answer>");
    return AwaitFrame(socket);
}

class IsolatedStartTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_temp.isValid());
        m_environment = QProcessEnvironment::systemEnvironment();
        // The script makes each program's own folder in here.
        m_environment.insert(QStringLiteral("TMPDIR"), m_temp.path());
        m_environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        for (const QString& name : {QStringLiteral("a"), QStringLiteral("b")})
            ASSERT_TRUE(QFile::copy(QStringLiteral(ORVANE_SAMPLE_SHOW), Show(name)));
    }

    void TearDown() override
    {
        for (QProcess* run : {&m_first, &m_second})
            End(*run);
    }

    QString Show(const QString& name) const { return m_temp.filePath(name + QStringLiteral(".dv2")); }

    void Start(QProcess& run, const QString& show)
    {
        run.setProcessEnvironment(m_environment);
        run.start(QStringLiteral("sh"), {QStringLiteral(ORVANE_ISOLATED_SCRIPT), QStringLiteral(ORVANE_PROGRAM), show});
        ASSERT_TRUE(run.waitForStarted(kEventWaitMs));
    }

    // A signal to the script, as a terminal or a desktop sends it.
    static void End(QProcess& run)
    {
        if (run.state() == QProcess::NotRunning)
            return;
        run.terminate();
        if (!run.waitForFinished(kEventWaitMs))
            run.kill();
        run.waitForFinished(kEventWaitMs);
    }

    // The guard sockets in the programs' own folders.
    QStringList GuardSockets() const
    {
        const QString name = SingleApplication::ServerNameFor(SingleApplication::CleanKey(QStringLiteral("Orvane")));
        QStringList sockets;
        const QFileInfoList folders =
            QDir(m_temp.path()).entryInfoList({QStringLiteral("orvane-isolated.*")}, QDir::Dirs | QDir::NoDotAndDotDot);
        for (const QFileInfo& folder : folders) {
            const QString socket = QDir(folder.filePath()).filePath(name);
            if (QFileInfo::exists(socket))
                sockets << socket;
        }
        return sockets;
    }

    // Waits until the run owns a guard (there are that many) or ends.
    bool OwnsAGuard(QProcess& run, int guards)
    {
        static_cast<void>(QTest::qWaitFor(
            [&] { return GuardSockets().size() >= guards || run.state() == QProcess::NotRunning; }, kEventWaitMs));
        return run.state() == QProcess::Running && GuardSockets().size() == guards;
    }

    static std::string Report(QProcess& run)
    {
        const std::string state = run.state() == QProcess::NotRunning
            ? "ended with " + std::to_string(run.exitCode())
            : std::string("runs without a guard of its own");
        return "the start " + state + ": " + run.readAllStandardError().toStdString();
    }

    // The program the script started.
    static qint64 Program(const QProcess& run)
    {
        qint64 program = 0;
        static_cast<void>(QTest::qWaitFor([&] { return (program = ChildOf(run.processId())) != 0; }, kEventWaitMs));
        return program;
    }

    QTemporaryDir m_temp;
    QProcessEnvironment m_environment;
    QProcess m_first;
    QProcess m_second;
};

TEST_F(IsolatedStartTest, TwoIsolatedStartsEachKeepTheirOwnShow)
{
    Start(m_first, Show(QStringLiteral("a")));
    ASSERT_TRUE(OwnsAGuard(m_first, 1)) << Report(m_first);
    // Without its own folder and IPC namespace the second start would hand
    // its show to the first and end.
    Start(m_second, Show(QStringLiteral("b")));
    ASSERT_TRUE(OwnsAGuard(m_second, 2)) << Report(m_second);
    EXPECT_EQ(m_first.state(), QProcess::Running);
    const QStringList sockets = GuardSockets();
    ASSERT_EQ(sockets.size(), 2);
    for (const QString& socket : sockets)
        EXPECT_EQ(Greeting(socket), QStringLiteral("Orvane")) << socket.toStdString() << " answers as a first instance";

    const qint64 first = Program(m_first);
    const qint64 second = Program(m_second);
    ASSERT_NE(first, 0);
    ASSERT_NE(second, 0);
    for (const char* kind : {"net", "ipc"}) {
        ASSERT_FALSE(Namespace(0, kind).empty()) << kind;
        EXPECT_NE(Namespace(first, kind), Namespace(0, kind)) << kind;
        EXPECT_NE(Namespace(second, kind), Namespace(0, kind)) << kind;
        EXPECT_NE(Namespace(first, kind), Namespace(second, kind)) << kind;
    }
    EXPECT_EQ(Interfaces(first), QStringList{QStringLiteral("lo")}) << "only loopback";
    EXPECT_EQ(Interfaces(second), QStringList{QStringLiteral("lo")}) << "only loopback";

    End(m_first);
    EXPECT_FALSE(QFileInfo::exists(QStringLiteral("/proc/%1").arg(first))) << "the program ended with the script";
    EXPECT_EQ(GuardSockets().size(), 1) << "the first program's folder went with it";
    EXPECT_EQ(m_second.state(), QProcess::Running);
    End(m_second);
    EXPECT_TRUE(QDir(m_temp.path()).entryList({QStringLiteral("orvane-isolated.*")}, QDir::Dirs).isEmpty());
}

#else

TEST(IsolatedStartTest, NeedsTheProgram)
{
    GTEST_SKIP() << "the Orvane program is not part of this build";
}

#endif

}  // namespace

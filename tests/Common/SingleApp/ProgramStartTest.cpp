// The program's own start as a later start: a probe holds the instance under
// the product name, in a temporary folder of its own so that neither a real
// Orvane nor a parallel test run is reached.
#include "ProbeProcess.h"

#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

#ifdef ORVANE_PROGRAM

class ProgramStartTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_temp.isValid());
        m_environment = QProcessEnvironment::systemEnvironment();
        m_environment.insert(QStringLiteral("TMPDIR"), m_temp.path());
        m_environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_temp.path());
        m_environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        m_first.SetEnvironment(m_environment);
        ASSERT_TRUE(m_first.Start(QStringLiteral("Orvane")));
        ASSERT_EQ(m_first.NextLine(), "first");
    }

    ProbeRun RunOrvane(const QStringList& arguments)
    {
        ProbeProcess later;
        later.SetEnvironment(m_environment);
        ProbeRun run;
        if (later.StartProgram(QStringLiteral(ORVANE_PROGRAM), arguments))
            run.exitCode = later.Finish();
        return run;
    }

    // What the first instance heard from later starts with these arguments. A
    // later start ends with 0 whether or not its text got through: the guard
    // gives up when the first greets later than its 250 ms wait, which a loaded
    // machine can make happen. Each start sends the same text, so a late line
    // and the next start's line read the same; a few starts keep this a test of
    // the program's start, not of the machine's load.
    QString HeardFrom(const QStringList& arguments)
    {
        constexpr int kStarts = 3;
        constexpr int kNextStartAfterMs = 10000;
        for (int start = 1; start <= kStarts; ++start) {
            EXPECT_EQ(RunOrvane(arguments).exitCode, 0);
            const QString line = m_first.NextLine(start < kStarts ? kNextStartAfterMs : kEventWaitMs);
            if (line != QLatin1String("<none>"))
                return line;
        }
        return QStringLiteral("<none>");
    }

    QTemporaryDir m_temp;
    QProcessEnvironment m_environment;
    ProbeProcess m_first;
};

TEST_F(ProgramStartTest, LaterStartForwardsItsProjectPathAndEnds)
{
    const QString path = m_temp.filePath(QStringLiteral("club night.dv2"));
    EXPECT_EQ(HeardFrom({path}), QStringLiteral("message ") + path);
}

TEST_F(ProgramStartTest, LaterStartWithoutPathEndsSilently)
{
    EXPECT_EQ(RunOrvane({}).exitCode, 0);
    // Nothing came between: the next thing the first hears is the next text.
    EXPECT_EQ(HeardFrom({QStringLiteral("next.dv2")}), "message next.dv2");
}

#else

TEST(ProgramStartTest, NeedsTheProgram)
{
    GTEST_SKIP() << "the Orvane program is not part of this build";
}

#endif

}  // namespace

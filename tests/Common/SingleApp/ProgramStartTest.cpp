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
        // The toolkit's platform plugin leaks at exit in sanitizer builds.
        if (!m_environment.contains(QStringLiteral("LSAN_OPTIONS")))
            m_environment.insert(QStringLiteral("LSAN_OPTIONS"),
                                 QStringLiteral("suppressions=" ORVANE_LSAN_SUPPRESSIONS));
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

    QTemporaryDir m_temp;
    QProcessEnvironment m_environment;
    ProbeProcess m_first;
};

TEST_F(ProgramStartTest, LaterStartForwardsItsProjectPathAndEnds)
{
    const QString path = m_temp.filePath(QStringLiteral("club night.dv2"));
    EXPECT_EQ(RunOrvane({path}).exitCode, 0);
    EXPECT_EQ(m_first.NextLine(), QStringLiteral("message ") + path);
}

TEST_F(ProgramStartTest, LaterStartWithoutPathEndsSilently)
{
    EXPECT_EQ(RunOrvane({}).exitCode, 0);
    EXPECT_EQ(RunOrvane({QStringLiteral("next.dv2")}).exitCode, 0);
    EXPECT_EQ(m_first.NextLine(), "message next.dv2");
}

#else

TEST(ProgramStartTest, NeedsTheProgram)
{
    GTEST_SKIP() << "the Orvane program is not part of this build";
}

#endif

}  // namespace

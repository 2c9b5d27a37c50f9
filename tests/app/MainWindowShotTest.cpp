// Writes a picture of the main window with a small show open, for the README.
// Runs only when ORVANE_SCREENSHOT names the file to write (tools/images/shoot.sh
// runs it on a virtual display); otherwise it is skipped.
#include "FakeLinkClock.h"
#include "Orvane.h"
#include "OutputTestSupport.h"
#include "Project.h"

#include <QDir>
#include <QGuiApplication>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

TEST(MainWindowShot, WritesThePicture)
{
    const QString target = qEnvironmentVariable("ORVANE_SCREENSHOT");
    if (target.isEmpty())
        GTEST_SKIP() << "ORVANE_SCREENSHOT names no file";

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString oldDir = QDir::currentPath();
    const QString showPath = QDir(dir.path()).filePath(QStringLiteral("Concert.dv2"));
    {
        CProject show;
        show.InitUniverses(kDefaultUniverseCount);
        const char* const scenes[] = {"Opening", "Verse warm", "Chorus", "Bridge blue", "Finale", "Black out"};
        for (int i = 0; i < 6; ++i)
            show.NewScene(i, QString::fromLatin1(scenes[i]));
        show.NewProgram(0, QStringLiteral("Walk-in loop"));
        ASSERT_TRUE(show.Save(showPath));
    }

    OrvaneEnvironment environment;
    environment.m_programDir = dir.path();
    environment.m_startMidi = false;
    environment.m_showSplash = false;
    environment.m_dialogs = std::make_shared<output_test::QuietDialogs>();
    // Searches and polls go to loopback, where nothing answers.
    CFakeLinkClock clock;
    environment.m_wifiSearchDestination = QHostAddress(QStringLiteral("127.0.0.9"));
    environment.m_wifiLocalPort = 0;
    environment.m_artPollDestination = QHostAddress(QStringLiteral("127.0.0.9"));
    environment.m_artNetPort = 0;
    environment.m_localAddress = QStringLiteral("127.0.0.1");
    environment.m_linkClock = &clock;
    auto* window = new Orvane(showPath, environment);
    window->resize(1280, 800);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    QTest::qWait(300);
    const QPixmap shot = window->grab();
    EXPECT_TRUE(shot.save(target, "PNG"));
    delete window;
    QDir::setCurrent(oldDir);
}

} // namespace

#include "FakeLinkClock.h"
#include "Fixture.h"
#include "Orvane.h"
#include "Project.h"
#include "ProjectXmlFile.h"
#include "TestShow.h"

#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

namespace {

// Notes every message box; answers nothing else.
class BoxDialogs : public CShellDialogs
{
public:
    bool AskYesNo(QWidget*, const QString&, const QString&) override { return false; }
    void Warning(QWidget*, const QString& title, const QString& text) override { boxes << title + "|" + text; }
    void Wait(int) override {}

    QStringList boxes;
};

// After a load that had to leave records out, the window tells the user once
// what was left out; a clean load and a refused file show no such box.
class OpenReportTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_oldDir = QDir::currentPath();
        m_dialogs = std::make_shared<BoxDialogs>();
    }

    void TearDown() override
    {
        delete m_window.data();
        QDir::setCurrent(m_oldDir);
    }

    Orvane* Start()
    {
        OrvaneEnvironment environment;
        environment.m_programDir = m_dir.path();
        environment.m_dialogs = m_dialogs;
        environment.m_startMidi = false;
        environment.m_showSplash = false;
        environment.m_wifiSearchDestination = QHostAddress(QStringLiteral("127.0.0.9"));
        environment.m_wifiLocalPort = 0;
        environment.m_artPollDestination = QHostAddress(QStringLiteral("127.0.0.9"));
        environment.m_artNetPort = 0;
        environment.m_localAddress = QStringLiteral("127.0.0.1");
        environment.m_linkClock = &m_clock;
        m_window = new Orvane(QString(), environment);
        return m_window;
    }

    QString Path(const QString& name) const { return QDir(m_dir.path()).filePath(name); }

    // Three dimmers of three channels; with damage, two of them lie past the
    // end of their universe.
    QString WriteShow(const QString& name, bool damaged)
    {
        const QString path = Path(name);
        {
            TestShow show;
            CProfile* dimmer = show.AddProfile({7, 7, 7}, 0, "Dim.dvp");
            for (int i = 0; i < 3; ++i)
                show.project.AddFixture(3 * i, 0, i + 2, -1, QStringLiteral("Spot.%1").arg(i + 2), dimmer, false,
                                        false, nullptr);
            EXPECT_TRUE(show.project.Save(path));
            show.project.Clear();
        }
        if (damaged) {
            CProjectXmlFile xml;
            EXPECT_TRUE(xml.Open(path, nullptr));
            const QDomNodeList fixtures = xml.Root().elementsByTagName("OVFixture");
            for (int i = 1; i < fixtures.size(); ++i)
                fixtures.item(i).toElement().setAttribute("OVAddress", "510");
            EXPECT_TRUE(xml.Save(path));
        }
        return path;
    }

    QTemporaryDir m_dir;
    CFakeLinkClock m_clock;
    QString m_oldDir;
    std::shared_ptr<BoxDialogs> m_dialogs;
    QPointer<Orvane> m_window;
};

TEST_F(OpenReportTest, WhatTheReaderLeftOutIsToldOnceAfterTheLoad)
{
    const QString damaged = WriteShow("damaged.dv2", true);
    const QString clean = WriteShow("clean.dv2", false);
    Orvane* window = Start();
    m_dialogs->boxes.clear();

    ASSERT_TRUE(window->OpenProject(damaged));
    EXPECT_EQ(m_dialogs->boxes,
              QStringList{"Warning|2 fixtures outside their universe were left out: Spot.3, Spot.4"});
    ASSERT_EQ(window->Project().m_patch.size(), 1);
    EXPECT_EQ(window->Project().m_patch[0]->m_name, "Spot.2");
    EXPECT_EQ(QFileInfo(window->CurrentFile()).fileName(), "damaged.dv2");

    m_dialogs->boxes.clear();
    ASSERT_TRUE(window->OpenProject(clean));
    EXPECT_EQ(window->Project().m_patch.size(), 3);
    EXPECT_FALSE(window->OpenProject(Path("missing.dv2")));
    EXPECT_TRUE(m_dialogs->boxes.isEmpty()) << m_dialogs->boxes.join("; ").toStdString();
}

} // namespace

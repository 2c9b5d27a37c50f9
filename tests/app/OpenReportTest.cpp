#include "DeclaredPicture.h"
#include "FileBytes.h"
#include "Fixture.h"
#include "OutputTestSupport.h"
#include "Project.h"
#include "ProjectXmlFile.h"
#include "QtTexts.h"
#include "Scene.h"
#include "TestShow.h"
#include "TextList.h"

#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

// After a load that had to leave records out, the window tells the user once
// what was left out; a clean load and a refused file show no such box.
class OpenReportTest : public output_test::WindowTest
{
protected:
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
            EXPECT_TRUE(xml.FindElement("OVPatch") && xml.FindElement("OVFixtures"));
            for (int i = 1; xml.FindElement("OVFixture", i); xml.FindElement(".."), ++i)
                xml.SetAttribute("OVAddress", "510");
            EXPECT_TRUE(xml.Save(path));
        }
        return path;
    }
};

TEST_F(OpenReportTest, WhatTheReaderLeftOutIsToldOnceAfterTheLoad)
{
    const QString damaged = WriteShow("damaged.dv2", true);
    const QString clean = WriteShow("clean.dv2", false);
    Orvane* window = Start();
    m_dialogs->warnings.clear();

    ASSERT_TRUE(window->OpenProject(damaged));
    EXPECT_EQ(m_dialogs->warnings, QStringList{"2 fixtures outside their universe were left out: Spot.3, Spot.4"});
    ASSERT_EQ(window->Project().m_patch.size(), 1);
    EXPECT_EQ(window->Project().m_patch[0]->m_name, "Spot.2");
    EXPECT_EQ(QFileInfo(window->CurrentFile()).fileName(), "damaged.dv2");

    m_dialogs->warnings.clear();
    ASSERT_TRUE(window->OpenProject(clean));
    EXPECT_EQ(window->Project().m_patch.size(), 3);
    EXPECT_FALSE(window->OpenProject(Path("missing.dv2")));
    EXPECT_TRUE(m_dialogs->warnings.isEmpty()) << m_dialogs->warnings.join("; ").toStdString();
}

// A user who reads French reads the report in French.
TEST_F(OpenReportTest, TheReportSpeaksTheUsersLanguage)
{
    const QString damaged = WriteShow("damaged.dv2", true);
    WriteFileBytes(Path("OVP.ini"), "Language=1\r\n");
    Orvane* window = Start(damaged);
    EXPECT_EQ(m_dialogs->warnings,
              QStringList{QString::fromUtf8("2 appareils hors de leur univers ont été omis\u00A0: Spot.3, Spot.4")});
    delete window;
    SetLanguage(0);
    LoadQtTexts(0);
}

// A scene whose own button picture declares a size no screen shows keeps
// its built-in picture, and the window says so after the load.
TEST_F(OpenReportTest, AButtonPictureTooLargeToLoadIsToldAfterTheLoad)
{
    const QString picture = Path("button.png");
    ASSERT_TRUE(picturetest::WriteDeclaredPng(picture));
    const QString path = Path("pictures.dv2");
    {
        TestShow show;
        CScene* scene = show.project.NewScene(0, QStringLiteral("Intro"));
        scene->m_defaultButtonPicture = 0;
        scene->m_buttonPicturePath = picture;
        ASSERT_TRUE(show.project.Save(path));
        show.project.Clear();
    }
    Orvane* window = Start();
    m_dialogs->warnings.clear();
    ASSERT_TRUE(window->OpenProject(path));
    ASSERT_EQ(m_dialogs->warnings.size(), 1);
    EXPECT_EQ(m_dialogs->warnings[0], "The picture button.png (20000 x 20000 pixels) is larger than any screen "
                                      "shows (7680 x 4320) and was not loaded.");
    ASSERT_EQ(window->Project().m_scenes.size(), 1);
    EXPECT_EQ(window->Project().m_scenes[0]->m_builtInPicture, 1);
}

} // namespace

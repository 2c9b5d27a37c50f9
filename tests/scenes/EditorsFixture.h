// The scene editors as the main window lays them out: the scenes window over
// the scene steps window, the programs window over the program steps window,
// wired to each other, on a show with one dimmer-and-red fixture.
#pragma once

#include "PlaybackHarness.h"
#include "ProgramsWnd.h"
#include "Project.h"
#include "Scene.h"
#include "ScenesTableWnd.h"
#include "ScenesTestSupport.h"
#include "ScenesWnd.h"
#include "Step.h"
#include "StepFixture.h"
#include "StepsTableWnd.h"
#include "StepsWnd.h"
#include "TestShow.h"

#include <QAction>
#include <QApplication>
#include <QToolBar>
#include <gtest/gtest.h>

#include <memory>

// A project host that counts two of its calls, so tests can check how often an edit marks the show
// modified or redraws the levels.
class CountingHost : public RecordingProjectHost
{
public:
    void SetModified() override { ++m_modified; }
    void RefreshEffectsAndPresets() override { ++m_levelRefreshes; }

    int m_modified = 0;
    int m_levelRefreshes = 0;   // the presets and channel panels redrawn
};

class EditorsFixture : public ::testing::Test
{
protected:
    EditorsFixture() : harness(show)
    {
        // The host is set before the profile, the patch and the windows are made, so the counts
        // cover everything the fixture does after this line.
        show.project.SetHost(&host);
        dimmer = show.AddProfile({7, 25, 26, 27});
        fixture = show.PatchSelected(dimmer, 0, 10, 1);
        show.project.UpdateActiveUniverses(true);
        scenes = std::make_unique<CScenesWnd>(nullptr, &show.project);
        sceneSteps = std::make_unique<CStepsWnd>(false, nullptr, &show.project);
        programs = std::make_unique<CProgramsWnd>(nullptr, &show.project);
        programSteps = std::make_unique<CStepsWnd>(true, nullptr, &show.project);
        // Each list window gets its steps window, and the scenes and programs windows get each
        // other, as the main window wires them.
        scenes->SetStepsWnd(sceneSteps.get());
        scenes->SetProgramsWnd(programs.get());
        programs->SetStepsWnd(programSteps.get());
        programs->SetScenesWnd(scenes.get());
        // Each window is shown at 720 by 300, so its tables have cell geometry that clicks and
        // grabs can use.
        for (QWidget* w : {static_cast<QWidget*>(scenes.get()), static_cast<QWidget*>(sceneSteps.get()),
                           static_cast<QWidget*>(programs.get()), static_cast<QWidget*>(programSteps.get())}) {
            w->resize(720, 300);
            w->show();
        }
    }
    // Destroys the windows in the reverse order they were made, the program steps window first and
    // the scenes window last.
    ~EditorsFixture() override
    {
        programSteps.reset();
        programs.reset();
        sceneSteps.reset();
        scenes.reset();
    }

    // A scene whose steps hold the given (fade, hold) pairs, the step number
    // (1-based) as the dimmer level; listed and selected in the scenes window.
    CScene* SceneWithSteps(const QString& name, const QList<QPair<int, int>>& times)
    {
        CScene* scene = harness.AddScene(name, 0, 1);
        for (const auto& t : times)
            harness.Set(harness.AddStep(scene, t.first, t.second), fixture, 0, scene->m_steps.size() + 1);
        // Fill's argument is the row to select, here the new scene's index in the project.
        scenes->Fill(show.project.m_scenes.indexOf(scene));
        return scene;
    }

    // Matches on the start of the text, so an action whose label carries more after the given
    // words is still found; null when none matches.
    static QAction* Act(QToolBar* bar, const QString& text)
    {
        for (QAction* action : bar->actions())
            if (action->text().startsWith(text))
                return action;
        return nullptr;
    }
    // ASSERT inside a void helper only returns from Press, so the calling test goes on after a
    // failure. The toolbar button is clicked instead of the action being triggered, so disabled
    // buttons behave as they do for a user.
    static void Press(QToolBar* bar, const QString& text)
    {
        QAction* action = Act(bar, text);
        ASSERT_TRUE(action) << text.toStdString();
        ASSERT_TRUE(action->isEnabled()) << text.toStdString();
        QTest::mouseClick(bar->widgetForAction(action), Qt::LeftButton);
    }
    static QString Cell(QTableWidget* table, int row, int column)
    {
        const QTableWidgetItem* item = table->item(row, column);
        return item ? item->text() : QStringLiteral("<none>");
    }
    // Reads only the first fixture of the step. It returns -1 when the step has no fixtures or the
    // channel is past its levels, and the quint8 cast gives 0 to 255.
    static int Level(const CStep* step, int channel = 0)
    {
        if (step->m_fixtures.isEmpty() || channel >= step->m_fixtures.first()->m_levels.size())
            return -1;
        return quint8(step->m_fixtures.first()->m_levels.at(channel));
    }

    TestShow show;
    CountingHost host;
    PlaybackHarness harness;
    TestEditShell shell;
    CProfile* dimmer = nullptr;
    CFixture* fixture = nullptr;
    std::unique_ptr<CScenesWnd> scenes;
    std::unique_ptr<CStepsWnd> sceneSteps;
    std::unique_ptr<CProgramsWnd> programs;
    std::unique_ptr<CStepsWnd> programSteps;
};

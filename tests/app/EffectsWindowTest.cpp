// The effects window inside the main window: choosing an effect locks the
// show's editing and hands the tick to the editor's preview; Close gives
// both back.
#include "OutputTestSupport.h"

#include "EffectsWnd.h"
#include "Fixture.h"
#include "Scene.h"
#include "ScenesTabWidget.h"
#include "ScenesTableWnd.h"
#include "ScenesWnd.h"

#include <QAction>
#include <QPushButton>
#include <QTabBar>
#include <QToolBar>
#include <QTest>

using namespace output_test;

namespace {

class EffectsWindowTest : public WindowTest {};

TEST_F(EffectsWindowTest, GradientPreviewRunsOnTheTickWhileEditingIsLocked)
{
    ASSERT_TRUE(WriteDimmerShow(Path("show.dv2"), 0));
    ASSERT_TRUE(Start(Path("show.dv2")));
    m_window->resize(1200, 800);
    m_window->show();
    CProject& project = m_window->Project();
    for (int i : {0, 1}) {
        CFixture* dimmer = project.m_patch[i];
        for (bool& beam : dimmer->m_selectedBeams)
            beam = true;
        project.m_selectedFixtures << dimmer;
    }
    project.m_currentItem = project.m_scenes[0];
    project.UpdatePresetCapabilities();
    auto* effects = m_window->findChild<CEffectsWnd*>(QStringLiteral("effectsWnd"));
    ASSERT_NE(effects, nullptr);
    effects->UpdateEffectList();
    QListWidgetItem* gradient = effects->Item(0);
    ASSERT_FALSE(gradient->isHidden());
    QAction* save = Action(QStringLiteral("Save"));
    ASSERT_NE(save, nullptr);

    QTest::mouseClick(effects->List()->viewport(), Qt::LeftButton, {},
                      effects->List()->visualItemRect(gradient).center());
    ASSERT_NE(effects->Editor(), nullptr);
    EXPECT_FALSE(save->isEnabled());
    Ticks(1, 25);
    // Black to white over two dimmers: the second is half way.
    EXPECT_EQ(project.m_computedLevels[0][0], 0);
    EXPECT_EQ(project.m_computedLevels[0][1], 127);

    QTest::mouseClick(effects->CloseButton(), Qt::LeftButton);
    EXPECT_EQ(effects->Editor(), nullptr);
    EXPECT_TRUE(save->isEnabled());
    project.m_computedLevels[0][1] = 9;
    Ticks(1, 25);
    EXPECT_EQ(project.m_computedLevels[0][1], 9) << "the tick no longer runs the preview";
}

// While an editor is open the scene it writes into stays: no other row can be
// chosen, Remove and Cut are off, the tab does not switch; Close gives all back.
TEST_F(EffectsWindowTest, ScenesCannotBeDeletedOrSwitchedWhileAnEditorIsOpen)
{
    ASSERT_TRUE(WriteDimmerShow(Path("show.dv2"), 0, {}, [](PlaybackHarness& play, const QList<CFixture*>&) {
        play.AddStep(play.AddScene(QStringLiteral("Other")), 0, 1000);
    }));
    ASSERT_TRUE(Start(Path("show.dv2")));
    m_window->resize(1200, 800);
    m_window->show();
    CProject& project = m_window->Project();
    auto* scenes = m_window->findChild<CScenesWnd*>();
    ASSERT_NE(scenes, nullptr);
    ASSERT_EQ(scenes->Table()->rowCount(), 2);
    QTest::mouseClick(scenes->Table()->viewport(), Qt::LeftButton, {},
                      scenes->Table()->visualRect(scenes->Table()->model()->index(0, 0)).center());
    ASSERT_EQ(project.m_currentItem, project.m_scenes[0]);
    CFixture* dimmer = project.m_patch[0];
    for (bool& beam : dimmer->m_selectedBeams)
        beam = true;
    project.m_selectedFixtures << dimmer;
    project.UpdatePresetCapabilities();
    auto* effects = m_window->findChild<CEffectsWnd*>(QStringLiteral("effectsWnd"));
    effects->UpdateEffectList();
    QTest::mouseClick(effects->List()->viewport(), Qt::LeftButton, {},
                      effects->List()->visualItemRect(effects->Item(0)).center());
    ASSERT_NE(effects->Editor(), nullptr);

    const auto tool = [scenes](const QString& text) {
        for (QAction* action : scenes->ToolBar()->actions())
            if (action->text().startsWith(text))
                return action;
        return static_cast<QAction*>(nullptr);
    };
    EXPECT_FALSE(tool(QStringLiteral("Remove"))->isEnabled());
    EXPECT_FALSE(tool(QStringLiteral("Cut"))->isEnabled());
    tool(QStringLiteral("Remove"))->trigger();   // a shortcut that slipped through
    EXPECT_EQ(project.m_scenes.size(), 2);
    QTest::mouseClick(scenes->Table()->viewport(), Qt::LeftButton, {},
                      scenes->Table()->visualRect(scenes->Table()->model()->index(1, 0)).center());
    EXPECT_EQ(project.m_currentItem, project.m_scenes[0]) << "another scene cannot be chosen";
    EXPECT_FALSE(m_window->ScenesTabWidget()->tabBar()->isEnabled());

    QTest::mouseClick(effects->GenerateButton(), Qt::LeftButton);
    EXPECT_EQ(project.m_scenes[0]->m_steps.size(), 3) << "written into the scene that was current";
    EXPECT_EQ(project.m_scenes[1]->m_steps.size(), 1);

    QTest::mouseClick(effects->CloseButton(), Qt::LeftButton);
    EXPECT_TRUE(tool(QStringLiteral("Remove"))->isEnabled());
    EXPECT_TRUE(m_window->ScenesTabWidget()->tabBar()->isEnabled());
    QTest::mouseClick(scenes->Table()->viewport(), Qt::LeftButton, {},
                      scenes->Table()->visualRect(scenes->Table()->model()->index(1, 0)).center());
    EXPECT_EQ(project.m_currentItem, project.m_scenes[1]);
    QTest::mouseClick(scenes->ToolBar()->widgetForAction(tool(QStringLiteral("Remove"))), Qt::LeftButton);
    EXPECT_EQ(project.m_scenes.size(), 1);
}

} // namespace

// The effects window inside the main window: choosing an effect locks the
// show's editing and hands the tick to the editor's preview; Close gives
// both back.
#include "OutputTestSupport.h"

#include "EffectsWnd.h"
#include "Fixture.h"

#include <QAction>
#include <QPushButton>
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

} // namespace

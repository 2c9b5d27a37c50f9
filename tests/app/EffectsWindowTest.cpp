// The effects window inside the main window: choosing an effect locks the
// show's editing and hands the tick to the editor's preview; Close gives
// both back.
#include "OutputTestSupport.h"

#include "EffectWnd.h"
#include "EffectsWnd.h"
#include "ChannelTypes.h"
#include "Fixture.h"
#include "Matrix.h"
#include "TestShow.h"
#include "Scene.h"
#include "ScenesTabWidget.h"
#include "ScenesTableWnd.h"
#include "ScenesWnd.h"

#include <QAction>
#include <QDir>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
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
    // Writes 9 into the computed level as a marker. If the tick still ran the preview, it would
    // overwrite the 9.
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
    // Clicking row 0 makes the first scene current. This is the scene the editor will write into.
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

    // Finds a scene tool bar action whose text starts with the given text. It returns null when
    // none matches.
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
    // A click on the second row leaves the first scene current while the editor is open.
    QTest::mouseClick(scenes->Table()->viewport(), Qt::LeftButton, {},
                      scenes->Table()->visualRect(scenes->Table()->model()->index(1, 0)).center());
    EXPECT_EQ(project.m_currentItem, project.m_scenes[0]) << "another scene cannot be chosen";
    // The tab bar is disabled, so the programs tab cannot be brought up while editing.
    EXPECT_FALSE(m_window->ScenesTabWidget()->tabBar()->isEnabled());

    QTest::mouseClick(effects->GenerateButton(), Qt::LeftButton);
    // Generate writes into the first scene. The second scene keeps its one step.
    EXPECT_EQ(project.m_scenes[0]->m_steps.size(), 3) << "written into the scene that was current";
    EXPECT_EQ(project.m_scenes[1]->m_steps.size(), 1);

    QTest::mouseClick(effects->CloseButton(), Qt::LeftButton);
    EXPECT_TRUE(tool(QStringLiteral("Remove"))->isEnabled());
    EXPECT_TRUE(m_window->ScenesTabWidget()->tabBar()->isEnabled());
    QTest::mouseClick(scenes->Table()->viewport(), Qt::LeftButton, {},
                      scenes->Table()->visualRect(scenes->Table()->model()->index(1, 0)).center());
    EXPECT_EQ(project.m_currentItem, project.m_scenes[1]);
    // Presses Remove through its tool bar button. After Close this removes the current second
    // scene and leaves one scene.
    QTest::mouseClick(scenes->ToolBar()->widgetForAction(tool(QStringLiteral("Remove"))), Qt::LeftButton);
    EXPECT_EQ(project.m_scenes.size(), 1);
}

// Every editor in the effects window of a main window at its default size
// (1280 x 800): nothing behind a horizontal scroll bar, and no control
// squeezed below its smallest usable size. A picture of each goes to
// $ORVANE_SHOT_DIR when set (run under Xvfb to look at them).
TEST_F(EffectsWindowTest, EveryEditorFitsTheEffectsWindowAtTheDefaultSize)
{
    // The desktop's text size (9 points), not the larger one of the
    // offscreen platform, which no user sees.
    const QFont platformFont = QApplication::font();
    QFont desktopFont = platformFont;
    desktopFont.setPointSize(9);
    QApplication::setFont(desktopFont);
    // Puts the platform font back when the test leaves, including early returns from a failed
    // ASSERT.
    struct RestoreFont { QFont font; ~RestoreFont() { QApplication::setFont(font); } } restore{platformFont};
    RegisterMatrixHooks();
    {
        TestShow show;
        CProfile* rgb = show.AddProfile({ChannelType::Red, ChannelType::Green, ChannelType::Blue}, 0,
                                        QStringLiteral("Test/Par.dvp"));
        CProfile* head = show.AddProfile({ChannelType::Pan, ChannelType::Tilt, ChannelType::Dimmer}, 0,
                                         QStringLiteral("Test/Head.dvp"));
        CMatrix* matrix = show.project.AddMatrix(rgb, 1, 4, 2, nullptr);
        // Eight RGB cells take addresses i*3 (0, 3, … 21) and 20 px squares in four columns and
        // two rows. For example, i = 5 sits at (20, 20).
        for (int i = 0; i < 8; ++i) {
            CFixture* cell = show.project.AddFixture(i * 3, 0, i + 1, 1, QStringLiteral("Par %1").arg(i + 1), rgb,
                                                     false, false, nullptr);
            matrix->AddMember(cell, QRect(20 * (i % 4), 20 * (i / 4), 20, 20));
        }
        matrix->SortCells();
        show.Patch(head, 0, 100, 20);
        show.project.m_scenes << new CScene(QStringLiteral("Intro"), kSceneKind);
        ASSERT_TRUE(show.project.Save(Path("show.dv2")));
    }
    ASSERT_TRUE(Start(Path("show.dv2")));
    m_window->resize(1280, 800);
    m_window->show();
    // Lets the resized, shown window lay out before any size is measured.
    QCoreApplication::processEvents();
    CProject& project = m_window->Project();
    ASSERT_EQ(project.m_matrices.size(), 1);
    auto* effects = m_window->findChild<CEffectsWnd*>(QStringLiteral("effectsWnd"));
    auto* scroll = effects->findChild<QScrollArea*>();
    auto* scenes = m_window->findChild<CScenesWnd*>();
    QTest::mouseClick(scenes->Table()->viewport(), Qt::LeftButton, {},
                      scenes->Table()->visualRect(scenes->Table()->model()->index(0, 0)).center());
    // What the plan leaves after a click on the matrix, or on the head.
    const auto select = [&](bool matrix) {
        project.m_selectedFixtures.clear();
        project.m_selectedMatrices.clear();
        for (CFixture* fixture : project.m_patch) {
            // Matrix cells are the fixtures with a matrix index of 0 or more. The head is the
            // fixture whose m_id is 20. Every other fixture has its beams cleared.
            const bool chosen = matrix ? fixture->m_matrixIndex >= 0 : fixture->m_id == 20;
            for (bool& beam : fixture->m_selectedBeams)
                beam = chosen;
            if (chosen)
                project.m_selectedFixtures << fixture;
        }
        if (matrix)
            project.m_selectedMatrices << project.m_matrices[0];
        // The effect list hides the effects the new selection cannot use. It is rebuilt after the
        // capabilities are updated.
        project.UpdatePresetCapabilities();
        effects->UpdateEffectList();
    };
    struct Case { bool matrix; int item; };
    // Items 0 to 7 are each opened once. Item 3 is opened with the head selected, the others with
    // the matrix.
    const Case cases[] = {{true, 0}, {true, 1}, {true, 2}, {false, 3}, {true, 4}, {true, 5}, {true, 6}, {true, 7}};
    const QString shots = qEnvironmentVariable("ORVANE_SHOT_DIR");
    for (const Case& c : cases) {
        select(c.matrix);
        QListWidgetItem* item = effects->Item(c.item);
        const std::string name = item->text().toStdString();
        // A hidden item means the selection does not offer that effect. The ASSERT ends the test,
        // since there is nothing to click.
        ASSERT_FALSE(item->isHidden()) << name;
        QTest::mouseClick(effects->List()->viewport(), Qt::LeftButton, {}, effects->List()->visualItemRect(item).center());
        QWidget* editor = effects->Editor();
        ASSERT_NE(editor, nullptr) << name;
        QCoreApplication::processEvents();
        // The scroll bar shows only when the editor is wider than the scroll area's viewport.
        EXPECT_FALSE(scroll->horizontalScrollBar()->isVisible()) << name << " is " << editor->width()
                                                                   << " px wide in a viewport of "
                                                                   << scroll->viewport()->width();
        EXPECT_GE(editor->height(), editor->minimumSizeHint().height()) << name;

        // Walks every descendant of the editor, not just its direct children.
        for (QWidget* control : editor->findChildren<QWidget*>()) {
            // A spin box or list lays out its own parts.
            if (!control->isVisibleTo(editor) || qobject_cast<QScrollBar*>(control)
                || control->objectName().startsWith(QLatin1String("qt_")))
                continue;
            // Inside a nested scroll area the content may be larger than its view.
            bool scrolled = false;
            // Climbs from the control to the editor and marks it scrolled if any ancestor is a
            // scroll area's viewport. For example, in a content widget C in viewport V of area A,
            // the step up = V finds A->viewport() == V.
            for (QWidget* up = control->parentWidget(); up && up != editor; up = up->parentWidget()) {
                auto* area = qobject_cast<QAbstractScrollArea*>(up->parentWidget());
                scrolled = scrolled || (area && area->viewport() == up);
            }
            if (scrolled)
                continue;
            const QSizePolicy policy = control->sizePolicy();
            // As a layout reckons: a set minimum, else the hint, never above the maximum.
            const QSize set = control->minimumSize(), hint = control->minimumSizeHint();
            // Width and height are reckoned separately. For example, a set minimum width of 0, a
            // hint of 80 and a maximum of 60 give 60.
            const QSize least = QSize(set.width() > 0 ? set.width() : hint.width(),
                                      set.height() > 0 ? set.height() : hint.height())
                                    .boundedTo(control->maximumSize());
            // A direction whose policy is Ignored is not checked, since a layout may then give it
            // less than its hint.
            const bool narrow = policy.horizontalPolicy() != QSizePolicy::Ignored && control->width() < least.width();
            const bool low = policy.verticalPolicy() != QSizePolicy::Ignored && control->height() < least.height();
            // A control whose geometry leaves its parent's rectangle is clipped by that parent.
            EXPECT_TRUE(control->parentWidget()->rect().contains(control->geometry()))
                << name << ": " << control->metaObject()->className() << " \"" << control->objectName().toStdString()
                << "\" is cut by its " << control->parentWidget()->metaObject()->className();
            EXPECT_FALSE(narrow || low) << name << ": " << control->metaObject()->className() << " \""
                                        << control->objectName().toStdString() << "\" is " << control->width() << "x"
                                        << control->height() << ", needs " << least.width() << "x" << least.height();
        }
        if (!shots.isEmpty()) {
            // Saves two pictures per case, named by item index: the whole main window and the
            // editor alone.
            m_window->grab().save(QDir(shots).filePath(QStringLiteral("editor-%1.png").arg(c.item)));
            editor->grab().save(QDir(shots).filePath(QStringLiteral("editor-%1-whole.png").arg(c.item)));
        }
        // Closes the editor before the next case, so each case opens its editor afresh.
        QTest::mouseClick(effects->CloseButton(), Qt::LeftButton);
    }
}

} // namespace

// The main window's 2D plan with a show playing: the show's fixtures are on
// the plan from the first paint, and while a scene plays the tick repaints
// them in the colours their levels give. With ORVANE_PLAN_SHOT naming a
// folder, pictures of the plan before and while playing are written there.
#include "OutputTestSupport.h"

#include "Fixture.h"
#include "FixturesView.h"
#include "FixturesWnd.h"

#include <QDir>
#include <QTest>

using namespace output_test;

namespace {

// Three RGB fixtures in a row and one dimmer; scene "Colours" sets them red,
// green, blue and the dimmer at half, at once.
bool WriteColourShow(const QString& path)
{
    TestShow show;
    PlaybackHarness play(show);
    CProfile* rgb = show.AddProfile({ChannelType::Red, ChannelType::Green, ChannelType::Blue}, 0,
                                    QStringLiteral("Test/Rgb.dvp"));
    TestChannel channel(ChannelType::Dimmer);
    channel.dimmerStart = 0;
    CProfile* dimmer = show.AddProfile({channel}, 0, QStringLiteral("Test/Dimmer.dvp"));
    QList<CFixture*> fixtures;
    for (int i = 0; i < 3; ++i) {
        fixtures << show.Patch(rgb, 0, i * 3, i + 1);
        fixtures.back()->m_position = QPoint(40 + i * 40, 60);
    }
    CFixture* lamp = show.Patch(dimmer, 0, 20, 4);
    lamp->m_position = QPoint(200, 60);
    CScene* scene = play.AddScene(QStringLiteral("Colours"));
    CStep* step = play.AddStep(scene, 0, 1000);
    for (int i = 0; i < 3; ++i)
        play.Set(step, fixtures[i], i, 255);
    play.Set(step, lamp, 0, 128);
    return show.project.Save(path);
}

class PlanTest : public WindowTest
{
protected:
    void Shot(const QString& name)
    {
        const QString folder = qEnvironmentVariable("ORVANE_PLAN_SHOT");
        if (!folder.isEmpty())
            m_window->grab().save(QDir(folder).filePath(name));
    }
};

} // namespace

TEST_F(PlanTest, ThePlanShowsThePlayingShowsFixturesInTheirColours)
{
    ASSERT_TRUE(WriteColourShow(Path("colours.dv2")));
    Orvane* window = Start(Path("colours.dv2"));
    window->resize(1280, 800);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    auto* view = window->findChild<CFixturesView*>(QStringLiteral("fixturesView"));
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(view->FixtureItemCount(), 4);
    auto seen = [&](const QPoint& scenePoint) {
        return view->grab().toImage().pixelColor(scenePoint * view->m_zoom);
    };
    const QColor plain(138, 168, 228);
    EXPECT_EQ(seen(QPoint(45, 65)), plain);
    EXPECT_EQ(seen(QPoint(205, 65)), plain);
    Shot(QStringLiteral("plan-stopped.png"));

    CProject& project = window->Project();
    project.m_currentItem = project.m_scenes[0];
    ASSERT_TRUE(project.Play(false, false));
    Ticks(4, 40);
    QApplication::processEvents();
    EXPECT_EQ(seen(QPoint(45, 65)), QColor(255, 0, 0));
    EXPECT_EQ(seen(QPoint(85, 65)), QColor(0, 255, 0));
    EXPECT_EQ(seen(QPoint(125, 65)), QColor(0, 0, 255));
    EXPECT_EQ(seen(QPoint(205, 65)), QColor(128, 128, 128));
    Shot(QStringLiteral("plan-playing.png"));

    ASSERT_TRUE(project.StopScene(nullptr));
    Ticks(2, 40);
    EXPECT_EQ(seen(QPoint(45, 65)), plain);

    // Zoomed in, with one fixture selected: labels and the selection colour.
    view->m_zoom = 2.0f;
    view->ApplyZoom();
    QTest::mouseClick(view, Qt::LeftButton, Qt::NoModifier, QPoint(85, 65) * 2);
    EXPECT_EQ(view->grab().toImage().pixelColor(162, 157), QColor(247, 182, 131));
    Shot(QStringLiteral("plan-zoom2.png"));
}

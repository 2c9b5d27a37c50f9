// The main window's 2D plan: the show's fixtures are on the plan from the
// first paint, and while a scene plays the tick repaints them in the colours
// their levels give and a press edits nothing. What a user lays out on the
// plan (places, size, lock, grid, background, zoom, group keys) is what a
// save writes and a new window shows, also after the stand-alone page. With
// ORVANE_PLAN_SHOT naming a folder, pictures of the plan are written there.
#include "OutputTestSupport.h"

#include "ColorBar.h"
#include "ColorPresetCtrl.h"
#include "ControlSeams.h"
#include "Fixture.h"
#include "FixtureItem.h"
#include "FixturesView.h"
#include "FixturesWnd.h"
#include "GroupShortCutDlg.h"
#include "KeyNames.h"
#include "PresetsWnd.h"
#include "ScenesTableWnd.h"
#include "ScenesWnd.h"
#include "ViewOptionsDlg.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QImage>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QToolBar>

using namespace output_test;

namespace {

// Three RGB fixtures in a row and one dimmer; scene "Colours" sets them red,
// green, blue and the dimmer at half, at once.
bool WriteColourShow(const QString& path)
{
    // Each fixture's levels are set on this step's records through the harness, and the project
    // then writes the show to the given path.
    TestShow show;
    PlaybackHarness play(show);
    CProfile* rgb = show.AddProfile({ChannelType::Red, ChannelType::Green, ChannelType::Blue}, 0,
                                    QStringLiteral("Test/Rgb.dvp"));
    TestChannel channel(ChannelType::Dimmer);
    channel.dimmerStart = 0;
    CProfile* dimmer = show.AddProfile({channel}, 0, QStringLiteral("Test/Dimmer.dvp"));
    QList<CFixture*> fixtures;
    for (int i = 0; i < 3; ++i) {
        // With i * 3 the three-channel fixtures follow one another, and the dimmer patched below
        // at 20 stays clear of them.
        fixtures << show.Patch(rgb, 0, i * 3, i + 1);
        // Symbols sit at x 40, 80 and 120 on y 60, so the colour checks at (45,65), (85,65) and
        // (125,65) each land 5 units inside one of them.
        fixtures.back()->m_position = QPoint(40 + i * 40, 60);
    }
    CFixture* lamp = show.Patch(dimmer, 0, 20, 4);
    lamp->m_position = QPoint(200, 60);
    CScene* scene = play.AddScene(QStringLiteral("Colours"));
    CStep* step = play.AddStep(scene, 0, 1000);
    for (int i = 0; i < 3; ++i)
        play.Set(step, fixtures[i], i, 255);
    // Half level on the dimmer, which the plan shows as grey 128,128,128 while the scene plays.
    play.Set(step, lamp, 0, 128);
    return show.project.Save(path);
}

// The plan's dialogs answered by the test, as a user fills them.
class PlanSeams : public CControlSeams
{
public:
    // No modal loop runs here. The test's answer fills the dialog in, and the result it left is
    // returned; a dialog nobody answered keeps QDialog's initial result, which is 0, Rejected.
    int Exec(QDialog* dialog) override
    {
        if (answer)
            answer(dialog);
        return dialog->result();
    }
    std::function<void(QDialog*)> answer;
};

// Presses OK as a user does.
void PressOk(QDialog* dialog)
{
    // A failed ASSERT here returns only from PressOk, and the caller goes on.
    auto* box = dialog->findChild<QDialogButtonBox*>();
    ASSERT_NE(box, nullptr);
    QTest::mouseClick(box->button(QDialogButtonBox::Ok), Qt::LeftButton);
}

// What a user sees of the plan.
struct PlanState
{
    QSize scene;
    float zoom = 0;
    bool locked = false;
    bool grid = false;
    bool magnetic = false;
    bool picture = false;
    QColor back;
    QString picturePath;
    int pictureMode = 0;
    QList<QPoint> places;   // each fixture's symbol, in patch order
    // Zoom is compared exactly as a float; the tests only set it by whole steps such as 1 and 2.
    bool operator==(const PlanState& o) const
    {
        return scene == o.scene && zoom == o.zoom && locked == o.locked && grid == o.grid && magnetic == o.magnetic
            && picture == o.picture && back == o.back && picturePath == o.picturePath
            && pictureMode == o.pictureMode && places == o.places;
    }
};

// Lets gtest print both sides of a failed PlanState comparison.
std::ostream& operator<<(std::ostream& out, const PlanState& s)
{
    out << s.scene.width() << "x" << s.scene.height() << " zoom " << s.zoom << " lock " << s.locked << " grid "
        << s.grid << " magnetic " << s.magnetic << " picture " << s.picture << " " << s.picturePath.toStdString()
        << " mode " << s.pictureMode << " back " << s.back.name().toStdString() << " at";
    for (const QPoint& p : s.places)
        out << " " << p.x() << "," << p.y();
    return out;
}

class PlanTest : public WindowTest
{
protected:
    // The seams go in after the base set-up and come out before the base tear-down, so no window
    // dialog reaches this fixture's seams outside a test.
    void SetUp() override
    {
        WindowTest::SetUp();
        InitKeyNames();
        SetControlSeams(m_seams);
    }
    void TearDown() override
    {
        SetControlSeams(nullptr);
        WindowTest::TearDown();
    }

    // The picture is of the whole window, not only the plan. Without the variable, nothing is
    // written.
    void Shot(const QString& name)
    {
        const QString folder = qEnvironmentVariable("ORVANE_PLAN_SHOT");
        if (!folder.isEmpty())
            m_window->grab().save(QDir(folder).filePath(name));
    }

    Orvane* Open(const QString& path)
    {
        // The previous window goes before a new one starts, so Plan() and State() never find a
        // second window's widgets.
        delete m_window.data();
        Orvane* window = Start(path);
        window->resize(1280, 800);
        window->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window));
        return window;
    }
    CFixturesWnd* Plan() const { return m_window->findChild<CFixturesWnd*>(); }
    CFixturesView* View() const { return Plan()->GetView(); }
    // Actions are found by object name under the plan window, such as "lockAction".
    QAction* Act(const char* name) const { return Plan()->findChild<QAction*>(QString::fromLatin1(name)); }
    // Clicks the plan's tool bar button of the action.
    void Press(const char* name)
    {
        QAction* action = Act(name);
        ASSERT_NE(action, nullptr) << name;
        // A disabled action fails the test here instead of a click that silently does nothing.
        ASSERT_TRUE(action->isEnabled()) << name;
        QToolBar* bar = Plan()->GetToolBar();
        QTest::mouseClick(bar->widgetForAction(action), Qt::LeftButton);
    }
    // Widget pixels of a point in the fixture's symbol, 5 units in.
    QPoint OnFixture(int index) const
    {
        // Scene units to widget pixels: fixture 0 at (40,60) gives (45,65) at zoom 1 and (90,130)
        // at zoom 2, truncated to whole pixels.
        const QPoint corner = m_window->Project().m_patch.at(index)->ItemTopLeft() + QPoint(5, 5);
        return QPoint(int(float(corner.x()) * View()->m_zoom), int(float(corner.y()) * View()->m_zoom));
    }
    // Drags the fixture's symbol by (dx, dy) scene units.
    void DragFixture(int index, int dx, int dy)
    {
        const QPoint from = OnFixture(index);
        // The distance is scaled the same way, so at zoom 2 a drag of (100,60) moves the mouse 200
        // by 120 pixels.
        const QPoint to = from + QPoint(int(float(dx) * View()->m_zoom), int(float(dy) * View()->m_zoom));
        QTest::mousePress(View(), Qt::LeftButton, Qt::NoModifier, from);
        // QTest moves the cursor, which an offscreen screen has not.
        for (const QPoint& at : {(from + to) / 2, to}) {
            QMouseEvent move(QEvent::MouseMove, at, View()->mapToGlobal(at), Qt::NoButton, Qt::LeftButton,
                             Qt::NoModifier);
            QApplication::sendEvent(View(), &move);
        }
        QTest::mouseRelease(View(), Qt::LeftButton, Qt::NoModifier, to);
    }
    PlanState State() const
    {
        const CFixturesView* v = View();
        PlanState s;
        s.scene = v->m_sceneRect.size();
        s.zoom = v->m_zoom;
        s.locked = v->m_locked;
        s.grid = v->m_gridShown;
        s.magnetic = v->m_magnetic;
        s.picture = v->m_pictureShown;
        s.back = v->m_backColor;
        s.picturePath = v->m_picturePath;
        s.pictureMode = v->m_pictureMode;
        for (const CFixture* fixture : m_window->Project().m_patch)
            s.places << fixture->ItemTopLeft();
        // The view widget is sized to the scene times the zoom, for example 600x400 at zoom 1 or
        // 1600x1000 at zoom 2.
        EXPECT_EQ(v->size(), s.scene * double(s.zoom));
        // The lock button's check state must agree with the view's own flag.
        EXPECT_EQ(Act("lockAction")->isChecked(), s.locked);
        return s;
    }
    // The options dialog filled in as a user does.
    void SetOptions(const std::function<void(CViewOptionsDlg&)>& user)
    {
        // The lambda holds user by reference, which holds only because Press runs the dialog
        // before SetOptions returns. The answer is cleared afterwards so later dialogs go
        // unanswered.
        m_seams->answer = [&](QDialog* d) {
            user(*static_cast<CViewOptionsDlg*>(d));
            PressOk(d);
        };
        Press("optionsAction");
        m_seams->answer = nullptr;
    }

    // Shared with SetControlSeams for the length of each test.
    std::shared_ptr<PlanSeams> m_seams = std::make_shared<PlanSeams>();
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
    // Three RGB fixtures and one dimmer.
    ASSERT_EQ(view->FixtureItemCount(), 4);
    auto seen = [&](const QPoint& scenePoint) {
        // A scene point is scaled by the zoom to the widget pixel that is read.
        return view->grab().toImage().pixelColor(scenePoint * view->m_zoom);
    };
    // While nothing plays, the RGB fixtures and the dimmer alike show this one colour.
    const QColor plain(138, 168, 228);
    EXPECT_EQ(seen(QPoint(45, 65)), plain);
    EXPECT_EQ(seen(QPoint(205, 65)), plain);
    Shot(QStringLiteral("plan-stopped.png"));

    CProject& project = window->Project();
    // Play starts the project's current item, so the scene is made current first.
    project.m_currentItem = project.m_scenes[0];
    ASSERT_TRUE(project.Play(false, false));
    Ticks(4, 40);
    QApplication::processEvents();
    // The pixels at x 45, 85 and 125 lie inside fixtures 0, 1 and 2, which show their step levels.
    EXPECT_EQ(seen(QPoint(45, 65)), QColor(255, 0, 0));
    EXPECT_EQ(seen(QPoint(85, 65)), QColor(0, 255, 0));
    EXPECT_EQ(seen(QPoint(125, 65)), QColor(0, 0, 255));
    EXPECT_EQ(seen(QPoint(205, 65)), QColor(128, 128, 128));
    Shot(QStringLiteral("plan-playing.png"));

    // After the stop and two more ticks, the plain colour is back.
    ASSERT_TRUE(project.StopScene(nullptr));
    Ticks(2, 40);
    EXPECT_EQ(seen(QPoint(45, 65)), plain);

    // Zoomed in, with one fixture selected: labels and the selection colour.
    view->m_zoom = 2.0f;
    // Zoom is set on the view directly, and ApplyZoom brings the widget to the new scale.
    view->ApplyZoom();
    // (85,65) scaled by 2 is (170,130), inside fixture 1, which this click selects.
    QTest::mouseClick(view, Qt::LeftButton, Qt::NoModifier, QPoint(85, 65) * 2);
    // Widget pixel (162,157) lies at scene (81,78.5), inside fixture 1 at zoom 2, where the
    // selection colour is expected.
    EXPECT_EQ(view->grab().toImage().pixelColor(162, 157), QColor(247, 182, 131));
    Shot(QStringLiteral("plan-zoom2.png"));
    view->m_zoom = 3.0f;
    view->ApplyZoom();
    Shot(QStringLiteral("plan-zoom3.png"));
}

TEST_F(PlanTest, APlanLaidOutByHandComesBackAfterSaveAndReopenAndAfterTheStandAlonePage)
{
    ASSERT_TRUE(WriteColourShow(Path("colours.dv2")));
    // A small plain picture for the plan's background, chosen below through the image picker.
    QImage backdrop(40, 30, QImage::Format_RGB32);
    backdrop.fill(QColor(200, 220, 240));
    ASSERT_TRUE(backdrop.save(Path("stage.png")));
    Open(Path("colours.dv2"));
    const PlanState opened = State();
    // A show that never laid out its plan opens at 600x400, with the places written in the show.
    EXPECT_EQ(opened.scene, QSize(600, 400));
    EXPECT_EQ(opened.places.first(), QPoint(40, 60));

    // Fixture 0 moves from (40,60) by (100,60) to (140,120).
    DragFixture(0, 100, 60);
    EXPECT_EQ(m_window->Project().m_patch[0]->ItemTopLeft(), QPoint(140, 120));
    // The static colour and image pickers are swapped for fixed answers while the dialog runs, and
    // the saved ones are restored right after.
    auto savedColor = CViewOptionsDlg::s_pickColor;
    auto savedImage = CViewOptionsDlg::s_pickImage;
    CViewOptionsDlg::s_pickColor = [](const QColor&, QWidget*) { return QColor(10, 20, 30); };
    CViewOptionsDlg::s_pickImage = [this](QWidget*) { return Path("stage.png"); };
    SetOptions([](CViewOptionsDlg& d) {
        d.m_width->setValue(800);
        d.m_height->setValue(500);
        // Each click toggles a box, so grid and magnetic go from off to on.
        QTest::mouseClick(d.m_grid, Qt::LeftButton);
        QTest::mouseClick(d.m_magnetic, Qt::LeftButton);
        // OnColor calls the swapped s_pickColor, which returns (10,20,30).
        d.OnColor();
        QTest::mouseClick(d.m_image, Qt::LeftButton);
        QTest::mouseClick(d.m_browse, Qt::LeftButton);
        d.m_mode->setCurrentIndex(1);
    });
    CViewOptionsDlg::s_pickColor = savedColor;
    CViewOptionsDlg::s_pickImage = savedImage;
    Press("lockAction");
    // One zoom-in step takes the zoom from 1 to 2.
    Press("zoomInAction");
    const PlanState laidOut = State();
    EXPECT_EQ(laidOut.scene, QSize(800, 500));
    EXPECT_TRUE(laidOut.grid && laidOut.magnetic && laidOut.locked && laidOut.picture);
    EXPECT_EQ(laidOut.back, QColor(10, 20, 30));
    EXPECT_EQ(laidOut.zoom, 2.0f);
    ASSERT_TRUE(Action("Save")->isEnabled());
    Action("Save")->trigger();

    // The zoom is the window's: a new window starts at 1.
    PlanState reopened = laidOut;
    reopened.zoom = 1.0f;
    Open(Path("colours.dv2"));
    EXPECT_EQ(State(), reopened);
    // With the plan locked, the position commands are off.
    EXPECT_FALSE(Act("posLineAction")->isEnabled()) << "locked";

    // Edited again, not saved: the stand-alone page and back keeps it all.
    Press("lockAction");
    // Fixture 1 goes from (80,60) by (0,100) to (80,160).
    DragFixture(1, 0, 100);
    SetOptions([](CViewOptionsDlg& d) {
        // The grid was on from the save, so this click turns it off; the scene becomes 800x450.
        QTest::mouseClick(d.m_grid, Qt::LeftButton);
        d.m_height->setValue(450);
    });
    const PlanState edited = State();
    EXPECT_EQ(edited.places[1], QPoint(80, 160));
    EXPECT_FALSE(edited.grid);
    QAction* standAlone = Action("Stand alone mode");
    standAlone->trigger();
    // The second trigger closes the page again, and deferred deletions are then flushed, so State
    // reads the plan that remains.
    standAlone->trigger();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(State(), edited);
    // edited carries zoom 1, because nothing zoomed since the reopen, so the new window must match
    // it whole.
    Action("Save")->trigger();
    Open(Path("colours.dv2"));
    EXPECT_EQ(State(), edited);
}

TEST_F(PlanTest, AShowsGroupKeysAreOnThePlanWhenItOpensAndRecallTheirFixtures)
{
    ASSERT_TRUE(WriteColourShow(Path("colours.dv2")));
    Open(Path("colours.dv2"));
    // With no group keys in the show, the group bar stays hidden.
    EXPECT_FALSE(Plan()->GetGroupBar()->isVisible());
    QTest::mouseClick(View(), Qt::LeftButton, Qt::NoModifier, OnFixture(0));
    // The Ctrl click adds fixture 2 to fixture 0, selecting two.
    QTest::mouseClick(View(), Qt::LeftButton, Qt::ControlModifier, OnFixture(2));
    m_seams->answer = [](QDialog* d) {
        // The group dialog is answered by pressing F3 and then OK, which gives the selection that
        // key.
        QTest::keyClick(d, Qt::Key_F3);
        PressOk(d);
    };
    Press("groupAction");
    m_seams->answer = nullptr;
    Action("Save")->trigger();

    Open(Path("colours.dv2"));
    CProject& project = m_window->Project();
    QToolBar* keys = Plan()->GetGroupBar();
    EXPECT_TRUE(keys->isVisible());
    QStringList shown;
    // Only visible actions count, since the bar can hold actions that are not shown.
    for (QAction* action : keys->actions())
        if (action->isVisible())
            shown << action->text();
    EXPECT_EQ(shown, QStringList{"F3"});
    Shot(QStringLiteral("plan-groups.png"));
    // Nothing is selected in a show just opened: no command works on nothing.
    EXPECT_TRUE(project.m_selectedFixtures.isEmpty());
    for (const char* name : {"removeAction", "defaultLevelsAction", "assignIdsAction", "drawPictureAction",
                             "posLineAction", "posCircleAction", "posMatrixAction"})
        EXPECT_FALSE(Act(name)->isEnabled()) << name;

    QAction* f3 = nullptr;
    for (QAction* action : keys->actions())
        if (action->text() == QLatin1String("F3"))
            f3 = action;
    ASSERT_NE(f3, nullptr);
    // The key recalls its fixtures in patch order, 0 then 2, and with two selected the position
    // commands come on.
    QTest::mouseClick(keys->widgetForAction(f3), Qt::LeftButton);
    ASSERT_EQ(project.m_selectedFixtures.size(), 2);
    EXPECT_EQ(project.m_selectedFixtures[0], project.m_patch[0]);
    EXPECT_EQ(project.m_selectedFixtures[1], project.m_patch[2]);
    EXPECT_TRUE(Act("posLineAction")->isEnabled());
    // The key itself, pressed in the main window, clears it again.
    QTest::keyClick(m_window, Qt::Key_F3);
    EXPECT_TRUE(project.m_selectedFixtures.isEmpty());
}

TEST_F(PlanTest, WhileAScenePlaysAPressOnThePlanNeitherSelectsNorMoves)
{
    ASSERT_TRUE(WriteColourShow(Path("colours.dv2")));
    Open(Path("colours.dv2"));
    CProject& project = m_window->Project();
    auto* scenes = m_window->findChild<CScenesWnd*>();
    QTableWidget* table = scenes->Table();
    // A click on the first row makes that scene current before Play.
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, table->visualRect(table->model()->index(0, 0)).center());
    QAction* play = nullptr;
    for (QAction* action : scenes->ToolBar()->actions())
        if (action->text() == QLatin1String("Play"))
            play = action;
    ASSERT_NE(play, nullptr);
    QTest::mouseClick(scenes->ToolBar()->widgetForAction(play), Qt::LeftButton);
    ASSERT_TRUE(project.m_running);

    const PlanState before = State();
    // While the scene plays, neither a drag nor a click may change the selection or any place.
    DragFixture(0, 100, 60);
    QTest::mouseClick(View(), Qt::LeftButton, Qt::NoModifier, OnFixture(1));
    EXPECT_TRUE(project.m_selectedFixtures.isEmpty());
    for (const CFixtureItem* item : View()->FixtureItems())
        EXPECT_FALSE(item->m_selected);
    EXPECT_EQ(State(), before);
    EXPECT_FALSE(Act("addAction")->isEnabled());

    // Stopped, the plan edits again.
    QTest::mouseClick(scenes->ToolBar()->widgetForAction(play), Qt::LeftButton);
    Ticks(2, 25);   // the stop lands on the tick
    ASSERT_FALSE(project.m_running);
    DragFixture(0, 100, 60);
    EXPECT_EQ(project.m_patch[0]->ItemTopLeft(), QPoint(140, 120));
    // A drag of a fixture that was not selected also selects it.
    EXPECT_EQ(project.m_selectedFixtures.value(0), project.m_patch[0]);
}

// Counts the paints a widget gets.
class PaintCounter : public QObject
{
public:
    // Counts every paint the widget gets, from installation on.
    explicit PaintCounter(QWidget* widget) { widget->installEventFilter(this); }
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        // Returning false lets each event go on, so the widget still paints.
        return false;
    }
    int paints = 0;
};

TEST_F(PlanTest, WithDrawColoursOnAColourPickedForTheSelectionShowsOnThePlanAtOnce)
{
    ASSERT_TRUE(WriteColourShow(Path("colours.dv2")));
    Open(Path("colours.dv2"));
    // Draw-colours mode on, so the plan paints the fixtures in the levels set for them.
    Press("drawColorsAction");
    QTest::mouseClick(View(), Qt::LeftButton, Qt::NoModifier, OnFixture(0));
    ASSERT_EQ(m_window->Project().m_selectedFixtures.size(), 1);
    auto* presetsTab = m_window->findChild<QTabWidget*>(QStringLiteral("presetsTab"));
    auto* presets = m_window->findChild<CPresetsWnd*>();
    // The presets page is made current so that its colour control and fixed bar are shown before
    // being used.
    presetsTab->setCurrentWidget(presets);
    CColorPresetCtrl* colour = presets->DmxPresets()->ColorCtrl(false);
    ASSERT_NE(colour, nullptr);
    CColorBar* fixed = colour->FixedBar();
    ASSERT_NE(fixed, nullptr);
    // Paints still pending are handled before the counter starts, so only paints after the pick
    // are counted.
    QApplication::processEvents();

    PaintCounter counter(View());
    QTest::mouseClick(fixed, Qt::LeftButton, {}, fixed->CellRect(2).center());
    QApplication::processEvents();
    EXPECT_GT(counter.paints, 0) << "no tick runs here: the document asked for the repaint";
    const QColor picked = fixed->CellColor(2);
    // OnFixture(0) plus (4,4) is 9 units inside fixture 0 at zoom 1, where the picked colour
    // should show.
    const QPoint inside = OnFixture(0) + QPoint(4, 4);
    EXPECT_EQ(View()->grab().toImage().pixelColor(inside), picked);
}

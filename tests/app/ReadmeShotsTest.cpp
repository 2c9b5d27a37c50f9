// The README's pictures, taken the way a user gets there: eight RGB pars and a
// moving head patched from the starter library in the add-fixtures dialog, a
// few scenes, the main window, the stand-alone page, the live board with a
// scene playing, and Nimbra Remote started from the menu showing the show's
// scenes. Runs only when ORVANE_SCREENSHOT names the main window's picture
// (tools/images/shoot.sh runs it on a virtual display); the others are
// written beside it. Otherwise it is skipped.
#include "NimbraInProcess.h"

#include "AddFixturesDlg.h"
#include "AddFixturesSteps.h"
#include "ControlSeams.h"
#include "Fixture.h"
#include "FixturesView.h"
#include "FixturesWnd.h"
#include "LiveButtonsWnd.h"
#include "LiveWnd.h"
#include "SceneList.h"
#include "SceneListWnd.h"
#include "PatchTab.h"
#include "ProfilesList.h"
#include "ScenesTableWnd.h"
#include "ScenesWnd.h"
#include "SimulatedFtdi.h"
#include "SaTableWnd.h"
#include "StandAloneWnd.h"
#include "StarterProfiles.h"
#include "Step.h"
#include "StepFixture.h"
#include "TextList.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>

using namespace output_test;

namespace {

constexpr int kTextOk = 258;
constexpr int kPars = 8;
// The starter moving head's channels.
constexpr int kHeadPan = 0, kHeadTilt = 2, kHeadColour = 5, kHeadShutter = 7, kHeadDimmer = 8;

// No dialog of the controls may block the pictures.
class NoControlDialogs : public CControlSeams
{
public:
    int Exec(QDialog*) override { return int(QDialog::Rejected); }
    Qt::DropAction ExecDrag(QDrag*, Qt::DropActions) override { return Qt::IgnoreAction; }
};

class ReadmeShots : public NimbraWindowTest
{
protected:
    void SetUp() override
    {
        NimbraWindowTest::SetUp();
        SetControlSeams(m_controlSeams);
    }

    void TearDown() override
    {
        SetControlSeams(nullptr);
        NimbraWindowTest::TearDown();
    }

    Orvane* StartShown(const QString& path = QString())
    {
        Orvane* window = StartAimed(path);
        window->resize(1280, 800);
        window->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window));
        return window;
    }

    // One step of a scene: the pars' colour (each par's own when colours has
    // one per par) and the head's pan, tilt, colour wheel and dimmer.
    static void AddStep(CProject& show, CScene* scene, int fade, int hold, const QList<QColor>& colours,
                        const QList<int>& head)
    {
        auto* step = new CStep(scene, false);
        step->m_fade = fade;
        step->m_hold = hold;
        scene->m_steps.append(step);
        for (int f = 0; f < show.m_patch.size(); ++f) {
            auto* record = new CStepFixture(show.m_patch[f], scene, false, false);
            if (f < kPars) {
                const QColor c = colours[f % colours.size()];
                record->SetChannel(0, c.red());
                record->SetChannel(1, c.green());
                record->SetChannel(2, c.blue());
            } else {
                const int channels[] = {kHeadPan, kHeadTilt, kHeadColour, kHeadShutter, kHeadDimmer};
                for (int i = 0; i < 5; ++i)
                    record->SetChannel(channels[i], head[i]);
            }
            step->m_fixtures.append(record);
        }
    }

    static void AddScenes(CProject& show)
    {
        const QColor amber(255, 140, 30), blue(20, 60, 255), red(255, 0, 0), white(255, 255, 255);
        int index = 0;
        auto scene = [&](const char* name) { return show.NewScene(index++, QString::fromLatin1(name)); };
        AddStep(show, scene("Warm wash"), 1500, 4000, {amber}, {128, 90, 40, 255, 255});
        AddStep(show, scene("Blue hour"), 3000, 4000, {blue}, {100, 120, 88, 255, 200});
        CScene* chase = scene("Rainbow chase");
        const QList<QColor> rainbow = {red, QColor(255, 160, 0), QColor(255, 255, 0), QColor(0, 200, 0),
                                       blue, QColor(160, 0, 255)};
        for (int s = 0; s < 4; ++s)
            AddStep(show, chase, 0, 500, rainbow.mid(s) + rainbow.mid(0, s), {60 * s, 100, 16 * (s + 1), 255, 255});
        AddStep(show, scene("Red alert"), 0, 2000, {red}, {128, 128, 16, 255, 255});
        AddStep(show, scene("Finale"), 500, 3000, {white}, {128, 60, 0, 255, 255});
        AddStep(show, scene("Black out"), 2000, 1000, {QColor(0, 0, 0)}, {128, 128, 0, 0, 0});
        for (CScene* item : show.m_scenes)
            item->UpdateDuration();
        CScene* program = show.NewProgram(0, QStringLiteral("Walk-in loop"));
        AddStep(show, program, 2000, 2000, {amber, blue}, {128, 90, 40, 255, 180});
        program->UpdateDuration();
    }

    static bool Save(QWidget* widget, const QString& path)
    {
        QApplication::processEvents();
        QTest::qWait(200);
        return widget->grab().save(path, "PNG");
    }

    std::shared_ptr<NoControlDialogs> m_controlSeams = std::make_shared<NoControlDialogs>();
};

TEST_F(ReadmeShots, WritesThePictures)
{
    const QString target = qEnvironmentVariable("ORVANE_SCREENSHOT");
    if (target.isEmpty())
        GTEST_SKIP() << "ORVANE_SCREENSHOT names no file";
    const QDir docs = QFileInfo(target).absoluteDir();

    // The starter library the build puts beside the program, an interface
    // plugged in for the stand-alone page; a first start.
    CSimulatedFtdi usb(&m_clock);
    CSimulatedFtdi::Scope plugged(usb);
    usb.AddInterface("OV512S01", "DMX Interface");
    usb.Simulator(0).m_boot.m_firmwareVersion = {3, 0, 0, 6};   // two ports and a memory
    ASSERT_TRUE(WriteStarterLibrary(Path(QStringLiteral("Profiles"))));
    Orvane* window = StartShown();
    auto* plan = window->findChild<CFixturesWnd*>();
    ASSERT_NE(plan, nullptr);
    auto* add = plan->findChild<QAction*>(QStringLiteral("addAction"));
    ASSERT_NE(add, nullptr);
    add->trigger();
    auto* dialog = window->findChild<CAddFixturesDlg*>();
    ASSERT_NE(dialog, nullptr);
    PatchFromLibrary(dialog->GetPatchTab(), QStringLiteral("RGB"), kPars);
    PatchFromLibrary(dialog->GetPatchTab(), QStringLiteral("Moving Head 16bit"), 1);
    EXPECT_TRUE(Save(dialog, docs.filePath(QStringLiteral("add-fixtures.png"))));
    for (QAbstractButton* button : dialog->GetButtons()->buttons())
        if (button->text() == GetText(kTextOk))
            QTest::mouseClick(button, Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(window->Project().m_patch.size(), kPars + 1);

    // The scenes, saved and opened again as a user's show is.
    AddScenes(window->Project());
    const QString show = Path(QStringLiteral("Concert.dv2"));
    ASSERT_TRUE(window->Project().Save(show));
    delete m_window.data();
    window = StartShown(show);

    QTableWidget* scenes = window->findChild<CScenesWnd*>()->Table();
    QTest::mouseClick(scenes->viewport(), Qt::LeftButton, Qt::NoModifier,
                      scenes->visualItemRect(scenes->item(0, 0)).center());
    plan = window->findChild<CFixturesWnd*>();
    for (const char* name : {"zoomInAction", "zoomInAction", "selectAllAction"})
        plan->findChild<QAction*>(QLatin1String(name))->trigger();
    // Ctrl and a click on the head (the third of the third row) leaves the
    // pars selected, so the presets show their colour editor.
    QApplication::processEvents();
    CFixturesView* view = plan->GetView();
    QTest::mouseClick(view, Qt::LeftButton, Qt::ControlModifier, view->mapFrom(window, QPoint(809, 297)));
    EXPECT_EQ(window->Project().m_selectedFixtures.size(), kPars);
    Ticks(4, 25);
    EXPECT_TRUE(Save(window, target));

    QAction* live = MenuEntry(window, QStringLiteral("Live Board"));
    ASSERT_NE(live, nullptr);
    MenuEntry(window, QStringLiteral("Start Smartphones server"))->trigger();
    ASSERT_TRUE(window->IsRemoteServerRunning());
    MenuEntry(window, QStringLiteral("Show IP Address"), 1)->trigger();
    ASSERT_NE(m_starter->remote, nullptr);
    live->trigger();
    CLiveWnd* board = window->LiveBoard();
    ASSERT_NE(board, nullptr);
    CLiveButtonsWnd* panel = board->ScenesPanel();
    QApplication::processEvents();
    const int blue = panel->ShownIndexes().indexOf(1);
    ASSERT_GE(blue, 0);
    QTest::mouseClick(panel, Qt::LeftButton, Qt::NoModifier, panel->Cells()[blue].center());
    Ticks(20, 25);
    EXPECT_TRUE(Save(board, docs.filePath(QStringLiteral("live-board.png"))));

    nimbra::Nimbra* remote = m_starter->remote.get();
    ASSERT_TRUE(QTest::qWaitFor([&] { return remote->FullStateReceived(); }, kEventWaitMs));
    nimbra::CSceneList* list = remote->ScenesPage()->List();
    EXPECT_TRUE(QTest::qWaitFor([&] { return list->Count() > 1 && list->Entry(1).on; }, kEventWaitMs));
    EXPECT_TRUE(Save(remote, docs.filePath(QStringLiteral("nimbra-remote.png"))));
    live->trigger();

    // The stand-alone page last: writing scenes into the memory marks them.
    QAction* standAlone = MenuEntry(window, QStringLiteral("Live Board"), 1);
    standAlone->trigger();
    ASSERT_TRUE(window->IsStandAloneOpen());
    CStandAloneWnd* page = window->findChild<CStandAloneWnd*>();
    CSaDeviceList* devices = page->DeviceList();
    ASSERT_EQ(devices->count(), 1);
    QTest::mouseClick(devices->viewport(), Qt::LeftButton, Qt::NoModifier,
                      devices->visualItemRect(devices->item(0)).center());
    page->Action(4)->trigger();   // every scene into the memory
    EXPECT_TRUE(Save(window, docs.filePath(QStringLiteral("stand-alone.png"))));
    standAlone->trigger();
    ASSERT_FALSE(window->IsStandAloneOpen());
}

} // namespace

// The presets tab and its pan/tilt panel driven as a user would: the row of
// controls built for the selection, the cached preset-channel panel, the
// number keys, the pan/tilt grid maths, centre, the activation toggle and the
// saved positions kept across a restart.
#include "ScenesTestSupport.h"

#include "AppSettings.h"
#include "Channel.h"
#include "ChannelTypes.h"
#include "ColorPresetCtrl.h"
#include "Fixture.h"
#include "OVSlider.h"
#include "PanTiltWnd.h"
#include "PlaybackHarness.h"
#include "PresetModeCtrl.h"
#include "PresetsWnd.h"
#include "Profile.h"
#include "Scene.h"
#include "SelPresetWnd.h"
#include "SliderCtrl.h"
#include "WholeTexts.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

namespace CT = ChannelType;

namespace {

using Pos = std::tuple<int, int, int, int>;

// The i-th posChanged emission as a tuple, in argument order: pan high, tilt high, pan low, tilt
// low, as the Center and SetPos tests show.
Pos Emitted(const QSignalSpy& spy, int i)
{
    const QList<QVariant>& a = spy.at(i);
    return Pos(a[0].toInt(), a[1].toInt(), a[2].toInt(), a[3].toInt());
}

TEST(PanTiltMathTest, PixelsToSixteenBitPositionsAndBytes)
{
    // Pan is the pixel truncated to an integer, times 65535 / 256, truncated and clamped; tilt is
    // 65535 minus that. So 128 gives pan 32767 = 127 * 256 + 255 and tilt 32768.
    struct Case { double x; int pan; int tilt; int panHigh; int panLow; };
    const Case cases[] = {
        {0.0, 0, 65535, 0, 0},
        {0.9, 0, 65535, 0, 0},          // truncated before scaling
        {1.0, 255, 65280, 0, 255},
        {128.0, 32767, 32768, 127, 255},
        {255.0, 65279, 256, 254, 255},
        {256.0, 65535, 0, 255, 255},
        {400.0, 65535, 0, 255, 255},    // clamped
        {-3.0, 0, 65535, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        const int pan = PanTiltMath::PanOfPixel(c.x);
        EXPECT_EQ(pan, c.pan);
        EXPECT_EQ(PanTiltMath::TiltOfPixel(c.x), c.tilt);
        EXPECT_EQ(PanTiltMath::HighByte(pan), c.panHigh);
        EXPECT_EQ(PanTiltMath::LowByte(pan), c.panLow);
    }
}

// Settings live in a temporary folder installed as g_settings for the test; dir is declared first
// so it exists when settings takes its path.
class PanTiltWndTest : public ::testing::Test
{
protected:
    PanTiltWndTest() : settings(dir.path())
    {
        previous = g_settings;
        g_settings = &settings;
    }
    ~PanTiltWndTest() override { g_settings = previous; }

    QTemporaryDir dir;
    AppSettings settings;
    AppSettings* previous = nullptr;
    TestEditShell shell;
};

TEST_F(PanTiltWndTest, CenterEmitsTheMiddleOfBothAxesAndMovesTheFaders)
{
    // The middle of each byte is 127, so Center sends 127 for all four values, and the grid's
    // 16-bit pan becomes 127 * 256 + 127 = 32639.
    CPanTiltWnd wnd(true, false, nullptr);
    QSignalSpy spy(&wnd, &CPanTiltWnd::posChanged);
    QTest::mousePress(wnd.CenterButton(), Qt::LeftButton);
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(Emitted(spy, 0), Pos(127, 127, 127, 127));
    EXPECT_EQ(wnd.PanFader()->Value(), 127);
    EXPECT_EQ(wnd.FineTiltFader()->Value(), 127);
    EXPECT_EQ(wnd.Grid()->Pan(), 127 * 256 + 127);
}

TEST_F(PanTiltWndTest, SwitchingPanOffShowsZeroWithoutPosChanged)
{
    CPanTiltWnd wnd(true, false, nullptr);
    // SetPos takes pan, tilt, fine pan, fine tilt. Switching pan off reports modeChanged(0, false)
    // and shows zero on the pan faders and grid, while tilt stays 100 * 256 + 6 and posChanged is
    // not sent.
    wnd.SetPos(200, 100, 5, 6, true);
    QSignalSpy pos(&wnd, &CPanTiltWnd::posChanged);
    QSignalSpy mode(&wnd, &CPanTiltWnd::modeChanged);
    emit wnd.PanToggle()->modeChanged(false);
    EXPECT_EQ(pos.count(), 0);
    ASSERT_EQ(mode.count(), 1);
    EXPECT_EQ(mode.at(0)[0].toInt(), 0);
    EXPECT_FALSE(mode.at(0)[1].toBool());
    EXPECT_EQ(wnd.PanFader()->Value(), 0);
    EXPECT_EQ(wnd.FinePanFader()->Value(), 0);
    EXPECT_EQ(wnd.TiltFader()->Value(), 100);
    EXPECT_EQ(wnd.Grid()->Pan(), 0);
    EXPECT_EQ(wnd.Grid()->Tilt(), 100 * 256 + 6);
}

TEST_F(PanTiltWndTest, MovingAFaderEmitsTheWholePosition)
{
    CPanTiltWnd wnd(true, false, nullptr);
    wnd.SetPos(10, 20, 30, 40, true);
    QSignalSpy spy(&wnd, &CPanTiltWnd::posChanged);
    // Only tilt moves, yet the emission carries the other three values as set: the window sends
    // the whole position, not just the byte that changed.
    wnd.TiltFader()->Slider()->setValue(90);
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(Emitted(spy, 0), Pos(10, 90, 30, 40));
}

TEST_F(PanTiltWndTest, DraggingTheGridFollowsThePointerAndEmits)
{
    CPanTiltWnd wnd(false, false, nullptr);
    QSignalSpy spy(&wnd, &CPanTiltWnd::posChanged);
    // Right button: the position jumps to the pointer.
    QTest::mousePress(wnd.Grid(), Qt::RightButton, {}, QPoint(64, 192));
    // Pixel 64 maps to pan 16383 (high 63, low 255) and pixel 192 to tilt 65535 - 49151 = 16384
    // (high 64, low 0), which is what the last emission carries.
    EXPECT_EQ(wnd.Grid()->Pan(), PanTiltMath::PanOfPixel(64));
    EXPECT_EQ(wnd.Grid()->Tilt(), PanTiltMath::TiltOfPixel(192));
    ASSERT_GE(spy.count(), 1);
    EXPECT_EQ(Emitted(spy, spy.count() - 1), Pos(63, 64, 255, 0));
    QTest::mouseRelease(wnd.Grid(), Qt::RightButton, {}, QPoint(64, 192));
}

TEST_F(PanTiltWndTest, ThePointerWrapsAtTheGridEdgeSoPanKeepsGrowing)
{
    settings.m_panTiltPrecision = 8;   // a pixel of pointer moves 0.3 pixel of position
    CPanTiltWnd wnd(false, false, nullptr);
    CPanTiltGrid* grid = wnd.Grid();
    auto move = [grid](int x, int y) {
        QMouseEvent event(QEvent::MouseMove, QPointF(x, y), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(grid, &event);
    };
    // The press leaves pan at pixel 1. The 127 pointer pixels to the right edge then add 38 pixels
    // at this precision, reaching 39.
    QTest::mousePress(grid, Qt::LeftButton, {}, QPoint(128, 128));
    EXPECT_EQ(grid->Pan(), PanTiltMath::PanOfPixel(1));   // no jump: the grab offset holds it
    move(255, 128);                                        // the right edge: wrapped to the left
    const int atEdge = grid->Pan();
    EXPECT_EQ(atEdge, PanTiltMath::PanOfPixel(39));
    move(3, 128);                                          // the move the wrap caused, ignored
    EXPECT_EQ(grid->Pan(), atEdge);
    move(100, 128);
    EXPECT_EQ(grid->Pan(), PanTiltMath::PanOfPixel(69));
    QTest::mouseRelease(grid, Qt::LeftButton, {}, QPoint(100, 128));
}

TEST_F(PanTiltWndTest, PrecisionScalesThePointerAndTheValueStaysInRange)
{
    struct Case { int precision; int moveTo; int pan; };
    const Case cases[] = {
        {1, 100, PanTiltMath::PanOfPixel(100)},       // one to one from 0 (the right button jumps)
        {10, 100, PanTiltMath::PanOfPixel(0 + 10)},   // a tenth of the movement
        {1, 5000, 65535},                             // far past the edge: held at the maximum
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.precision);
        settings.m_panTiltPrecision = c.precision;
        CPanTiltWnd wnd(false, false, nullptr);
        CPanTiltGrid* grid = wnd.Grid();
        // Each case begins with a right-button press at pixel 0, which jumps the position there.
        // It then moves in 50-pixel steps, capped at moveTo, and checks after each step that pan
        // stays within 0..65535.
        QTest::mousePress(grid, Qt::RightButton, {}, QPoint(0, 128));
        for (int x = 0; x <= c.moveTo; x += 50) {
            QMouseEvent event(QEvent::MouseMove, QPointF(std::min(x + 50, c.moveTo), 128), Qt::NoButton,
                              Qt::RightButton, Qt::NoModifier);
            QApplication::sendEvent(grid, &event);
            EXPECT_GE(grid->Pan(), 0);
            EXPECT_LE(grid->Pan(), 65535);
        }
        if (c.moveTo <= 255)
            EXPECT_EQ(grid->Pan(), c.pan);
        else
            EXPECT_GT(grid->Pan(), 60000);
        QTest::mouseRelease(grid, Qt::RightButton, {}, QPoint(10, 128));
    }
}

TEST_F(PanTiltWndTest, ASavedPositionSurvivesARestartAndALeftClickRecallsIt)
{
    // The saved point packs each axis as coarse * 256 + fine: x is pan 10 * 256 + 30 = 2590, y is
    // tilt 20 * 256 + 40 = 5160.
    const QPoint saved(10 * 256 + 30, 20 * 256 + 40);
    {
        CPanTiltWnd wnd(true, false, nullptr);
        // The window is sized and shown so the squares of the positions strip have real rectangles
        // to click.
        wnd.resize(wnd.sizeHint());
        wnd.show();
        wnd.SetPos(10, 20, 30, 40, true);
        // The right-click menu is answered with its first entry; it offers one entry here, and
        // picking it stores the current position in square 2.
        shell.m_menuPick = 0;
        QTest::mouseClick(wnd.Positions(), Qt::RightButton, {}, wnd.Positions()->Square(2).center());
        EXPECT_EQ(shell.m_menuTexts.size(), 1);
        EXPECT_EQ(wnd.Positions()->Position(2), saved);
        // Writing these settings and reading a new AppSettings from the same folder is the
        // restart.
        ASSERT_TRUE(settings.Write());
    }
    AppSettings restarted(dir.path());
    restarted.Read();
    g_settings = &restarted;
    CPanTiltWnd wnd(true, false, nullptr);
    wnd.resize(wnd.sizeHint());
    wnd.show();
    EXPECT_EQ(wnd.Positions()->Position(2), saved);
    QSignalSpy spy(&wnd, &CPanTiltWnd::posChanged);
    QTest::mouseClick(wnd.Positions(), Qt::LeftButton, {}, wnd.Positions()->Square(2).center());
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(Emitted(spy, 0), Pos(10, 20, 30, 40));
    // g_settings goes back to the fixture's settings, so nothing points at the local restarted
    // object once the test returns.
    g_settings = &settings;
}

class PresetsWndTest : public ::testing::Test
{
protected:
    // play is built on show, so show must be declared before play, as it is.
    PresetsWndTest() : play(show) {}

    CFixture* Select(const QList<TestChannel>& channels, int address, const QString& path)
    {
        // Adds a profile at the given path and patches a selected fixture of it at address. The
        // capabilities are then recomputed, because the presets window builds its controls from
        // them.
        CProfile* profile = show.AddProfile(channels, 0, path);
        CFixture* fixture = show.PatchSelected(profile, 0, address, address + 1);
        show.project.UpdatePresetCapabilities();
        return fixture;
    }

    TestShow show;
    PlaybackHarness play;
    TestEditShell shell;
};

TEST_F(PresetsWndTest, TheRowReadsColourThenPanTiltThenDimmerWithMastersFirst)
{
    TestChannel dimmer(CT::Dimmer);
    dimmer.dimmerStart = 0;
    Select({CT::Red, CT::Green, CT::Blue, CT::Pan, CT::Tilt, dimmer}, 0, QStringLiteral("A/Spot.dvp"));
    show.project.m_presets.m_sameProfile = 0;   // the function controls, not the preset channels
    CPresetsWnd wnd(nullptr);
    wnd.UpdatePresets();
    CDmxPresetsWnd* dmx = wnd.DmxPresets();
    ASSERT_NE(dmx->ColorCtrl(false), nullptr);
    ASSERT_NE(dmx->PanTiltCtrl(false), nullptr);
    ASSERT_TRUE(dmx->DimmerCtrl(false) || dmx->DimmerCtrl(true));
    // The expected row puts each kind's true control before its false one, colour then pan/tilt
    // then dimmer, skipping any control not built.
    QList<QWidget*> expected;
    for (QWidget* w : {static_cast<QWidget*>(dmx->ColorCtrl(true)), static_cast<QWidget*>(dmx->ColorCtrl(false)),
                       static_cast<QWidget*>(dmx->PanTiltCtrl(true)), static_cast<QWidget*>(dmx->PanTiltCtrl(false)),
                       static_cast<QWidget*>(dmx->DimmerCtrl(true)), static_cast<QWidget*>(dmx->DimmerCtrl(false))})
        if (w)
            expected << w;
    EXPECT_EQ(dmx->RowWidgets(), expected);
}

TEST_F(PresetsWndTest, APanTiltMoveReachesTheSelectedFixture)
{
    Select({CT::Pan, CT::Tilt}, 4, QStringLiteral("A/Scan.dvp"));
    show.project.m_presets.m_sameProfile = 0;
    CScene* scene = play.AddScene(QStringLiteral("S"));
    play.AddStep(scene, 0, 1000);
    scene->SelectStep(0);
    show.project.m_currentItem = scene;
    CPresetsWnd wnd(nullptr);
    wnd.UpdatePresets();
    CPanTiltWnd* panTilt = wnd.DmxPresets()->PanTiltCtrl(false);
    ASSERT_NE(panTilt, nullptr);
    // Center writes 127 to both axes, so the fixture's pan and tilt channels at addresses 4 and 5
    // read 127.
    QTest::mousePress(panTilt->CenterButton(), Qt::LeftButton);
    EXPECT_EQ(show.project.m_computedLevels[0][4], 127);
    EXPECT_EQ(show.project.m_computedLevels[0][5], 127);
}

TEST_F(PresetsWndTest, ARefreshAfterASelectionChangeBuildsTheControlsOfTheNewSelection)
{
    CPresetsWnd wnd(nullptr);
    // With nothing selected, Refresh builds no row. After a selected fixture is patched, Refresh
    // alone builds its pan/tilt control, with no capability update called in between.
    wnd.Refresh();
    EXPECT_TRUE(wnd.DmxPresets()->RowWidgets().isEmpty());
    CProfile* profile = show.AddProfile({CT::Pan, CT::Tilt}, 0, QStringLiteral("A/Scan.dvp"));
    show.PatchSelected(profile, 0, 0, 1);
    wnd.Refresh();
    EXPECT_NE(wnd.DmxPresets()->PanTiltCtrl(false), nullptr);
}

TEST_F(PresetsWndTest, ASubtractiveFixtureShowsItsLevelsInverted)
{
    Select({CT::Cyan, CT::Magenta, CT::Yellow}, 10, QStringLiteral("A/Cmy.dvp"));
    show.project.m_presets.m_sameProfile = 0;
    auto& levels = show.project.m_computedLevels[0];
    levels[10] = 255;
    levels[11] = 0;
    levels[12] = 100;
    CPresetsWnd wnd(nullptr);
    wnd.UpdatePresets();
    CColorPresetCtrl* color = wnd.DmxPresets()->ColorCtrl(false);
    ASSERT_NE(color, nullptr);
    quint8 r = 0, g = 0, b = 0, w = 0;
    // The cyan, magenta and yellow levels 255, 0 and 100 show as red, green and blue of 255 minus
    // each: 0, 255 and 155.
    color->GetColor(r, g, b, w);
    EXPECT_EQ(r, 0);
    EXPECT_EQ(g, 255);
    EXPECT_EQ(b, 155);
    EXPECT_EQ(levels[10], 255);   // showing writes nothing back
}

TEST_F(PresetsWndTest, ACachedPresetChannelPanelIsReused)
{
    Select({CT::GoboWheel, CT::Zoom}, 0, QStringLiteral("A/Gobo.dvp"));
    show.project.m_presets.m_sameProfile = 1;
    // A copy of the presets state lets the test clear the capabilities and then restore them
    // exactly, to see the same panel object come back from the cache.
    const CPresetsState kept = show.project.m_presets;
    CPresetsWnd wnd(nullptr);
    wnd.UpdatePresets();
    CSelPresetsWnd* first = wnd.DmxPresets()->CurrentPresets();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(wnd.DmxPresets()->RowWidgets().contains(first));

    show.project.m_presets.ClearCapabilities();
    wnd.UpdatePresets();
    EXPECT_TRUE(wnd.DmxPresets()->RowWidgets().isEmpty());

    show.project.m_presets = kept;
    wnd.UpdatePresets();
    EXPECT_EQ(wnd.DmxPresets()->CurrentPresets(), first);
    EXPECT_EQ(wnd.DmxPresets()->CachedPanels(), 1);

    // Reset empties the panel cache, so the next build makes a new panel.
    wnd.Reset();
    EXPECT_EQ(wnd.DmxPresets()->CachedPanels(), 0);
}

// An effect editor puts its colour editor in front of a narrow panel's
// preset channels: by the next paint the row has made room and scrolls,
// and no entry is squeezed or cut.
TEST_F(PresetsWndTest, AColourEditorPutInFrontLeavesEveryPresetChannelWhole)
{
    Select({CT::GoboWheel, CT::Zoom, CT::Shutter, CT::Focus, CT::Prism, CT::Iris}, 0, QStringLiteral("A/Spot.dvp"));
    show.project.m_presets.m_sameProfile = 1;
    CPresetsWnd wnd(nullptr);
    wnd.resize(700, 330);
    wnd.show();
    wnd.UpdatePresets();
    QApplication::processEvents();
    ASSERT_NE(wnd.DmxPresets()->CurrentPresets(), nullptr);
    // An empty join means no text was found cut in the window, checked both before and after the
    // colour editor is added.
    EXPECT_EQ(wholetexts::Joined(wholetexts::CutTexts(&wnd)), "");

    // processEvents lets the row lay itself out again around the new editor before it is checked.
    wnd.DmxPresets()->AddColorCtrl();
    QApplication::processEvents();
    EXPECT_EQ(wholetexts::Joined(wholetexts::CutTexts(&wnd)), "");
    EXPECT_GT(wnd.DmxPresets()->width(), 700) << "the row scrolls";
}

TEST_F(PresetsWndTest, AReloadedProfileGetsANewPanelNotTheStaleOne)
{
    CFixture* old = Select({CT::GoboWheel, CT::Zoom}, 0, QStringLiteral("A/Gobo.dvp"));
    show.project.m_presets.m_sameProfile = 1;
    CPresetsWnd wnd(nullptr);
    wnd.UpdatePresets();
    CSelPresetsWnd* first = wnd.DmxPresets()->CurrentPresets();
    ASSERT_NE(first, nullptr);
    // The QPointer turns null when the old panel is deleted, which shows that the stale panel was
    // dropped rather than reused.
    QPointer<CSelPresetsWnd> watch(first);

    // The document lets the profile go (kept alive here) and loads it again.
    CProfile* gone = old->m_profile;
    show.project.m_profiles.removeAll(gone);
    show.project.m_selectedFixtures.clear();
    show.project.UpdatePresetCapabilities();
    wnd.UpdatePresets();
    // The new profile has the same path. The panel built for it must be new, with its first entry
    // on the fresh profile's channel, and one panel in the cache.
    CFixture* fresh = Select({CT::GoboWheel, CT::Zoom}, 0, QStringLiteral("A/Gobo.dvp"));
    show.project.m_presets.m_sameProfile = 1;
    wnd.UpdatePresets();
    EXPECT_TRUE(watch.isNull());
    ASSERT_NE(wnd.DmxPresets()->CurrentPresets(), nullptr);
    EXPECT_EQ(wnd.DmxPresets()->CachedPanels(), 1);
    EXPECT_EQ(wnd.DmxPresets()->CurrentPresets()->Entries().value(0)->Channel(), fresh->m_profile->GetChannel(0));
    show.project.m_profiles.append(gone);   // the document frees it as before
}

TEST_F(PresetsWndTest, NumberKeysMoveTheFocusOnlyWhileNotPlaying)
{
    Select({CT::Pan, CT::Tilt}, 0, QStringLiteral("A/Scan.dvp"));
    show.project.m_presets.m_sameProfile = 0;
    CScene* scene = play.AddScene(QStringLiteral("S"));
    play.AddStep(scene, 0, 1000);
    show.project.m_currentItem = scene;
    CPresetsWnd wnd(nullptr);
    wnd.show();
    // The window is made active so QApplication::focusWidget reports the slider that a number key
    // focuses.
    QApplication::setActiveWindow(&wnd);
    wnd.UpdatePresets();
    CPanTiltWnd* panTilt = wnd.DmxPresets()->PanTiltCtrl(false);
    ASSERT_NE(panTilt, nullptr);

    // Key 2 focuses the tilt fader and key 1 the pan fader, and HandleKey returns false for both.
    // Once the show plays, key 2 leaves focus on the pan fader.
    EXPECT_FALSE(wnd.HandleKey(Qt::Key_2, false));
    EXPECT_EQ(QApplication::focusWidget(), panTilt->TiltFader()->Slider());
    EXPECT_FALSE(wnd.HandleKey(Qt::Key_1, false));
    EXPECT_EQ(QApplication::focusWidget(), panTilt->PanFader()->Slider());

    ASSERT_TRUE(show.project.Play(false, false));
    EXPECT_FALSE(wnd.HandleKey(Qt::Key_2, false));
    EXPECT_EQ(QApplication::focusWidget(), panTilt->PanFader()->Slider());
}

TEST_F(PresetsWndTest, ProgramModeShowsTheTogglesAndShortensTheFaders)
{
    Select({CT::Pan, CT::Tilt}, 0, QStringLiteral("A/Scan.dvp"));
    show.project.m_presets.m_sameProfile = 0;
    CPresetsWnd wnd(nullptr);
    wnd.show();
    wnd.UpdatePresets();
    QCoreApplication::processEvents();   // the layout shows new controls queued
    CPanTiltWnd* panTilt = wnd.DmxPresets()->PanTiltCtrl(false);
    ASSERT_NE(panTilt, nullptr);
    EXPECT_FALSE(panTilt->PanToggle()->isVisible());
    // Outside program mode the toggles are hidden and the pan fader is 256 high; program mode
    // shows them and caps the fader at 239.
    EXPECT_EQ(panTilt->PanFader()->height(), 256);
    wnd.SetProgramMode(true);
    EXPECT_TRUE(panTilt->PanToggle()->isVisible());
    EXPECT_TRUE(panTilt->TiltToggle()->isVisible());
    EXPECT_EQ(panTilt->PanFader()->maximumHeight(), 239);
    // A panel built while in program mode starts with its toggles shown.
    show.project.m_presets.ClearCapabilities();
    wnd.UpdatePresets();
    QCoreApplication::processEvents();   // the layout shows new controls queued
    show.project.UpdatePresetCapabilities();
    show.project.m_presets.m_sameProfile = 0;
    wnd.UpdatePresets();
    QCoreApplication::processEvents();   // the layout shows new controls queued
    ASSERT_NE(wnd.DmxPresets()->PanTiltCtrl(false), nullptr);
    EXPECT_TRUE(wnd.DmxPresets()->PanTiltCtrl(false)->PanToggle()->isVisible());
    wnd.SetProgramMode(false);
    EXPECT_FALSE(wnd.DmxPresets()->PanTiltCtrl(false)->PanToggle()->isVisible());
}

// A picture of the tab with a selection, for a developer to look at: written
// only when ORVANE_SCENES_SHOTS names a folder (run on a real display).
TEST_F(PresetsWndTest, WritesAPictureOfTheTab)
{
    const QString folder = qEnvironmentVariable("ORVANE_SCENES_SHOTS");
    if (folder.isEmpty())
        GTEST_SKIP() << "ORVANE_SCENES_SHOTS is not set";
    TestChannel dimmer(CT::Dimmer);
    dimmer.dimmerStart = 0;
    Select({CT::Red, CT::Green, CT::Blue, CT::Pan, CT::Tilt, TestChannel(CT::Pan, 3, true), TestChannel(CT::Tilt, 4, true), dimmer}, 0,
           QStringLiteral("A/Spot.dvp"));
    show.project.m_presets.m_sameProfile = 0;
    CPresetsWnd wnd(nullptr);
    wnd.resize(1250, 340);
    wnd.UpdatePresets();
    wnd.DmxPresets()->PanTiltCtrl(false)->SetPos(180, 60, 0, 0, true);
    wnd.show();
    // qWait lets the shown window paint before grab takes the picture; it is repeated after
    // program mode is set, so the second picture shows the toggles.
    QTest::qWait(100);
    EXPECT_TRUE(wnd.grab().save(folder + QStringLiteral("/presets.png"), "PNG"));
    wnd.SetProgramMode(true);
    QTest::qWait(100);
    EXPECT_TRUE(wnd.grab().save(folder + QStringLiteral("/presets-program.png"), "PNG"));
}

}  // namespace

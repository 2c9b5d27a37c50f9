// The side column of the live board: the command bar, the colour panel and
// the dimmer and speed faders, worked as a user works them.
#include "LiveWndFixture.h"

#include "ColorCircleCtrl.h"
#include "ColorPresetCtrl.h"
#include "ColorWnd.h"
#include "DimmerWnd.h"
#include "LivePanel.h"
#include "LiveToolBarWnd.h"
#include "SliderCtrl.h"

#include <QCheckBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTest>

using namespace live_test;

namespace {

// Renders the button's icon at the bar's icon size in ARGB32, so it compares pixel for pixel with
// Picture's output.
QImage IconImage(const QPushButton* button)
{
    return button->icon().pixmap(CLiveToolBarWnd::kIconSize).toImage().convertToFormat(QImage::Format_ARGB32);
}

// Loads a command picture through LivePicture and converts it to the same format as IconImage.
QImage Picture(const char* path)
{
    return LivePicture(QString::fromLatin1(path)).toImage().convertToFormat(QImage::Format_ARGB32);
}

} // namespace

// Button 0 is black-out, 1 full white, 2 next and 3 pause, as the checks below show.
TEST_F(LiveWndTest, BlackOutAndFullWhiteExcludeEachOtherSilently)
{
    CLiveWnd& board = Open();
    CLiveToolBarWnd& bar = *board.ToolBar();
    // Without the compiled-in pictures, both sides of the icon comparisons would be null images
    // and could match by accident.
    ASSERT_FALSE(Picture(":/Orvane/Images/Live/BlackOut.png").isNull()) << "the command pictures are compiled in";
    QTest::mouseClick(bar.Button(0), Qt::LeftButton);
    EXPECT_EQ(m_project.m_render.m_blackOut, 1);
    EXPECT_EQ(IconImage(bar.Button(0)), Picture(":/Orvane/Images/Live/BlackOutSel.png"));

    // The spies start after black-out is on, so only the reports from the white click are counted.
    QSignalSpy bo(&bar, &CLiveToolBarWnd::boChanged);
    QSignalSpy white(&bar, &CLiveToolBarWnd::whiteChanged);
    QTest::mouseClick(bar.Button(1), Qt::LeftButton);
    EXPECT_EQ(bo.count(), 0) << "black-out goes off without a report";
    ASSERT_EQ(white.count(), 1);
    EXPECT_TRUE(white[0][0].toBool());
    EXPECT_EQ(m_project.m_render.m_blackOut, 0);
    EXPECT_EQ(m_project.m_render.m_beamOn, 1);
    EXPECT_EQ(IconImage(bar.Button(0)), Picture(":/Orvane/Images/Live/BlackOut.png"));
    EXPECT_EQ(IconImage(bar.Button(1)), Picture(":/Orvane/Images/Live/BeamOnSel.png"));

    // Pause toggles; next with nothing playing still reports.
    QSignalSpy next(&bar, &CLiveToolBarWnd::nextChanged);
    QTest::mouseClick(bar.Button(3), Qt::LeftButton);
    EXPECT_EQ(m_project.m_paused, 1);
    QTest::mouseClick(bar.Button(2), Qt::LeftButton);
    EXPECT_EQ(next.count(), 1);
    EXPECT_EQ(m_project.m_playingEntry, nullptr);
}

TEST_F(LiveWndTest, DimmerAndSpeedStepClampAndReport)
{
    CLiveWnd& board = Open();
    // Each case gives a start level, an action on the fader and the level it must end at; every
    // case runs on both the dimmer fader and the speed fader.
    struct Case { const char* what; int start; std::function<void(CLiveFaderWnd&)> act; int level; };
    const Case cases[] = {
        {"95 up", 95, [](CLiveFaderWnd& f) { f.StepUp(); }, 100},
        {"5 down", 5, [](CLiveFaderWnd& f) { f.StepDown(); }, 0},
        {"0 down", 0, [](CLiveFaderWnd& f) { f.StepDown(); }, 0},
        {"set 150", 20, [](CLiveFaderWnd& f) { f.SetValue(150); }, 100},
        {"set -3", 20, [](CLiveFaderWnd& f) { f.SetValue(-3); }, 0},
        {"default", 80, [](CLiveFaderWnd& f) { QTest::mouseClick(f.DefaultButton(), Qt::LeftButton); }, 50},
    };
    for (const Case& c : cases) {
        for (bool dimmer : {true, false}) {
            CLiveFaderWnd& fader = dimmer ? static_cast<CLiveFaderWnd&>(*board.DimmerPanel())
                                          : static_cast<CLiveFaderWnd&>(*board.SpeedPanel());
            int& level = dimmer ? m_project.m_render.m_liveLevel : m_project.m_render.m_liveSpeed;
            // Set before the spy exists, so the start level's own report is not counted.
            fader.SetValue(c.start);
            ASSERT_EQ(level, c.start) << c.what;
            // The SIGNAL macro names the signal by string, because the two faders' report signals
            // differ.
            QSignalSpy spy(&fader, dimmer ? SIGNAL(dimmerChanged(int)) : SIGNAL(speedChanged(int)));
            c.act(fader);
            EXPECT_EQ(level, c.level) << c.what;
            EXPECT_EQ(fader.Fader()->SpinBox()->value(), c.level) << c.what;
            // Exactly one report per action, even where clamping keeps the level where it was, as
            // the 0 down case shows.
            ASSERT_EQ(spy.count(), 1) << c.what << (dimmer ? " dimmer" : " speed");
            EXPECT_EQ(spy[0][0].toInt(), c.level) << c.what;
        }
    }
    // The user types a level: reported once though both parts of the fader move.
    QSignalSpy spy(board.DimmerPanel(), &CDimmerWnd::dimmerChanged);
    board.DimmerPanel()->Fader()->SpinBox()->setValue(73);
    EXPECT_EQ(m_project.m_render.m_liveLevel, 73);
    EXPECT_EQ(spy.count(), 1);
}

TEST_F(LiveWndTest, APickedColourSwitchesTheLiveColourOnAndUncheckingReportsBlack)
{
    CLiveWnd& board = Open();
    CColorWnd& panel = *board.ColorPanel();
    ASSERT_FALSE(panel.CheckBox()->isChecked());
    QSignalSpy spy(&panel, &CColorWnd::colorChanged);
    panel.Editor()->Wheel()->SetColor(200, 10, 20, 0, false);
    EXPECT_TRUE(panel.CheckBox()->isChecked());
    // A pick may report more than once, so only the last report is checked: red, green and blue,
    // and argument 5 as the on flag.
    ASSERT_GE(spy.count(), 1);
    const QList<QVariant> last = spy.last();
    EXPECT_EQ(last[0].value<uchar>(), 200);
    EXPECT_EQ(last[1].value<uchar>(), 10);
    EXPECT_EQ(last[2].value<uchar>(), 20);
    EXPECT_TRUE(last[5].toBool());
    EXPECT_EQ(m_project.m_render.m_colorOverride, 1);
    EXPECT_EQ(m_project.m_render.m_red, 200);

    spy.clear();
    // Unchecking reports black with the flag off and clears the colour override.
    panel.CheckBox()->click();
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy[0][0].value<uchar>(), 0);
    EXPECT_FALSE(spy[0][5].toBool());
    EXPECT_EQ(m_project.m_render.m_colorOverride, 0);

    // A closed board takes no colour.
    m_host.m_open = false;
    spy.clear();
    panel.Editor()->Wheel()->SetColor(1, 2, 3, 0, false);
    EXPECT_EQ(spy.count(), 0);
    EXPECT_EQ(m_project.m_render.m_colorOverride, 0);
}

TEST_F(LiveWndTest, NextPlaysTheFollowingLiveSceneAndTheButtonsFollowTheEngine)
{
    // List indexes are A 0, Not live 1, and C 2 at level 90.
    Item(false, "A", 0);
    CScene* skipped = Item(false, "Not live", 1);
    skipped->m_live = 0;
    Item(false, "C", 2, 90);
    CLiveWnd& board = Open();
    Scenes().StartButton(0);
    QSignalSpy changes(&Scenes(), &CLiveButtonsWnd::sceneChanged);
    // Button 2 asks for next, and the buttons change through the engine's reports: A's number 1
    // goes off, then C's number 3 goes on.
    QTest::mouseClick(board.ToolBar()->Button(2), Qt::LeftButton);
    EXPECT_EQ(Scenes().PlayingIndexes(), QList<int>({2})) << "the engine's report lit the next live scene";
    ASSERT_EQ(changes.count(), 2);
    EXPECT_EQ(changes[0], QList<QVariant>({1, false}));
    EXPECT_EQ(changes[1], QList<QVariant>({3, true}));
    m_play.Run(4, 25);
    EXPECT_EQ(m_play.Output(2).last(), 90);
    // And round to the first again.
    QTest::mouseClick(board.ToolBar()->Button(2), Qt::LeftButton);
    EXPECT_EQ(Scenes().PlayingIndexes(), QList<int>({0}));
}

// Keys, MIDI, DMX input and the interfaces' inputs on the live board.
#include "LiveWndFixture.h"

#include "DimmerWnd.h"
#include "PlayingScene.h"
#include "SliderCtrl.h"
#include "TitleWnd.h"

#include <QSignalSpy>
#include <QSpinBox>
#include <QTest>

using namespace live_test;

TEST_F(LiveWndTest, TriggerTextsOnTheButtons)
{
    CTrigger none;
    EXPECT_EQ(LiveTriggerText(none), "[...]");
    CTrigger all;
    all.m_keyCode = Qt::Key_A;
    all.m_keyText = QStringLiteral("A");
    all.m_midi.m_text = QStringLiteral("N60");
    all.m_midi.m_kind = 1;
    all.m_dmx.m_text = QStringLiteral("C10-200");
    all.m_dmx.m_kind = 1;
    EXPECT_EQ(LiveTriggerText(all), "[A/N60/C10-200]");
}

TEST_F(LiveWndTest, AKeyTogglesItsSceneBeforeTheBoardCommands)
{
    CScene* scene = Item(false, "S", 0);
    scene->m_trigger.m_keyCode = Qt::Key_B;
    m_settings.LiveTrigger[kLiveTriggerBlackout].m_keyCode = Qt::Key_B;
    m_settings.LiveTrigger[kLiveTriggerPause].m_keyCode = Qt::Key_P;
    CLiveWnd& board = Open();
    QTest::keyClick(&board, Qt::Key_B);
    EXPECT_EQ(Scenes().PlayingIndexes(), QList<int>({0}));
    EXPECT_EQ(m_project.m_render.m_blackOut, 0) << "the scene took the key";
    QTest::keyClick(&board, Qt::Key_B);
    m_play.Run(2, 25);
    EXPECT_TRUE(Scenes().PlayingIndexes().isEmpty()) << "a second press stops it";

    QTest::keyClick(&board, Qt::Key_P);
    EXPECT_EQ(m_project.m_paused, 1);
    QTest::keyClick(&board, Qt::Key_P);
    EXPECT_EQ(m_project.m_paused, 0);

    // The command bar hidden: its keys do nothing.
    scene->m_trigger.m_keyCode = -1;
    m_settings.m_liveBar = false;
    QTest::keyClick(&board, Qt::Key_B);
    EXPECT_EQ(m_project.m_render.m_blackOut, 0);
    m_settings.m_liveBar = true;
    QTest::keyClick(&board, Qt::Key_B);
    EXPECT_EQ(m_project.m_render.m_blackOut, 1);
}

TEST_F(LiveWndTest, AFlashKeyPlaysWhileHeld)
{
    CScene* scene = Item(false, "S", 0);
    scene->m_trigger.m_keyCode = Qt::Key_F;
    scene->m_trigger.m_autoRelease = 1;
    CLiveWnd& board = Open();
    QTest::keyPress(&board, Qt::Key_F);
    EXPECT_EQ(Scenes().PlayingIndexes(), QList<int>({0}));
    QTest::keyPress(&board, Qt::Key_F);   // a second press never stops a flash
    m_play.Run(2, 25);
    EXPECT_EQ(Scenes().PlayingIndexes(), QList<int>({0}));
    QTest::keyRelease(&board, Qt::Key_F);
    m_play.Run(2, 25);
    EXPECT_TRUE(Scenes().PlayingIndexes().isEmpty());
}

TEST_F(LiveWndTest, MidiStartsAndStopsEntries)
{
    CScene* scene = Item(false, "S", 0);
    scene->m_trigger.m_midi.m_kind = 2;   // controller 7 on channel 3, 40..90
    scene->m_trigger.m_midi.m_channel = 3;
    scene->m_trigger.m_midi.m_number = 7;
    scene->m_trigger.m_midi.m_min = 40;
    scene->m_trigger.m_midi.m_max = 90;
    CScene* program = Item(true, "P", 1);
    program->m_trigger.m_midi.m_kind = 1;   // note 60
    program->m_trigger.m_midi.m_number = 60;
    CLiveWnd& board = Open();

    board.OnMidiTrigger(2, 3, 7, 50);
    EXPECT_EQ(Scenes().PlayingIndexes(), QList<int>({0}));
    board.OnMidiTrigger(2, 3, 7, 60);   // still inside: no toggle
    m_play.Run(2, 25);
    EXPECT_EQ(Scenes().PlayingIndexes(), QList<int>({0}));
    board.OnMidiTrigger(2, 4, 7, 10);   // another channel
    m_play.Run(2, 25);
    EXPECT_EQ(Scenes().PlayingIndexes(), QList<int>({0}));
    board.OnMidiTrigger(2, 3, 7, 91);
    m_play.Run(2, 25);
    EXPECT_TRUE(Scenes().PlayingIndexes().isEmpty());

    board.OnMidiTrigger(1, 0, 60, 1);
    EXPECT_EQ(Programs().PlayingIndexes(), QList<int>({0}));
    board.OnMidiTrigger(1, 0, 60, 0);   // a note off stops only flash entries
    m_play.Run(2, 25);
    EXPECT_EQ(Programs().PlayingIndexes(), QList<int>({0}));
    board.OnMidiTrigger(1, 0, 60, 1);
    m_play.Run(2, 25);
    EXPECT_TRUE(Programs().PlayingIndexes().isEmpty());
}

TEST_F(LiveWndTest, MidiAndDmxMoveTheDimmerEvenWithEqualBounds)
{
    CTrigger& dimmer = m_settings.LiveTrigger[kLiveTriggerDimmer];
    dimmer.m_midi.m_kind = 2;
    dimmer.m_midi.m_number = 1;
    dimmer.m_midi.m_min = 64;
    dimmer.m_midi.m_max = 64;   // one value: a switch, not a scale
    CLiveWnd& board = Open();
    board.OnMidiTrigger(2, 0, 1, 64);
    EXPECT_EQ(m_project.m_render.m_liveLevel, 100);
    dimmer.m_midi.m_min = 0;
    dimmer.m_midi.m_max = 100;
    board.OnMidiTrigger(2, 0, 1, 25);
    EXPECT_EQ(m_project.m_render.m_liveLevel, 25);
}

TEST_F(LiveWndTest, DmxInputStartsAndStopsAScene)
{
    CScene* scene = Item(false, "S", 0);
    scene->m_trigger.m_dmx.m_kind = 1;
    scene->m_trigger.m_dmx.m_universe = 0;
    scene->m_trigger.m_dmx.m_channel = 9;
    scene->m_trigger.m_dmx.m_threshold = 128;
    CLiveWnd& board = Open();
    m_project.m_dmxInputLevels[0][9] = 200;
    board.OnDmxTrigger(0);
    EXPECT_EQ(Scenes().PlayingIndexes(), QList<int>({0}));
    board.OnDmxTrigger(0);   // no change, nothing happens
    m_play.Run(2, 25);
    EXPECT_EQ(Scenes().PlayingIndexes(), QList<int>({0}));
    m_project.m_dmxInputLevels[0][9] = 10;
    board.OnDmxTrigger(0);
    m_play.Run(2, 25);
    EXPECT_TRUE(Scenes().PlayingIndexes().isEmpty());
}

TEST_F(LiveWndTest, InterfaceCodesActOncePerAppearance)
{
    CScene* scene = Item(false, "S", 0);
    scene->m_schedule.m_button = 4;   // button code 5
    CLiveWnd& board = Open();
    QSignalSpy changes(&Scenes(), &CLiveButtonsWnd::sceneChanged);
    board.OnLiveTrigger(5, 0, 0);
    EXPECT_EQ(Scenes().PlayingIndexes(), QList<int>({0}));
    // Stopped meanwhile: the code still held does not start it again.
    Scenes().StopButton(0);
    m_play.Run(2, 25);
    board.OnLiveTrigger(5, 0, 0);
    board.OnLiveTrigger(5, 0, 0);
    EXPECT_TRUE(Scenes().PlayingIndexes().isEmpty());
    board.OnLiveTrigger(0, 0, 0);
    board.OnLiveTrigger(5, 0, 0);
    EXPECT_EQ(Scenes().PlayingIndexes(), QList<int>({0}));
    EXPECT_EQ(changes.count(), 3);   // on, off, on

    // Remote 22 raises the dimmer by 10; 16 toggles pause.
    QSignalSpy dimmer(board.DimmerPanel(), &CDimmerWnd::dimmerChanged);
    board.OnLiveTrigger(0, 22, 0);
    EXPECT_EQ(m_project.m_render.m_liveLevel, 60);
    ASSERT_EQ(dimmer.count(), 1);
    EXPECT_EQ(dimmer[0][0].toInt(), 60);
    board.OnLiveTrigger(0, 16, 0);
    EXPECT_EQ(m_project.m_paused, 1);
    // Button 16 stops the playing scene.
    board.OnLiveTrigger(16, 0, 0);
    m_play.Run(2, 25);
    EXPECT_TRUE(Scenes().PlayingIndexes().isEmpty());
}

// An operator types a level into the dimmer box, then works the board's
// keys: once the level is entered (Return, or a click elsewhere on the
// board) the keys start scenes again; a click into the box types again.
TEST_F(LiveWndTest, AfterATypedDimmerLevelTheKeysGoToTheBoard)
{
    CScene* one = Item(false, "One", 0);
    one->m_trigger.m_keyCode = Qt::Key_1;
    CScene* two = Item(false, "Two", 1);
    two->m_trigger.m_keyCode = Qt::Key_2;
    // Return enters a typed level: it is no board key then.
    CScene* enter = Item(false, "Enter", 2);
    enter->m_trigger.m_keyCode = Qt::Key_Return;
    CLiveWnd& board = Open();
    QApplication::setActiveWindow(&board);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&board));
    QSpinBox* box = board.DimmerPanel()->Fader()->SpinBox();
    // Keys go where the keyboard sends them: to the widget with the focus.
    const auto type = [](const QString& keys) {
        for (const QChar c : keys)
            QTest::keyClick(static_cast<QWidget*>(nullptr), c.toLatin1());
    };
    const auto typeInto = [&](const QString& level) {
        QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, box->rect().center());
        ASSERT_TRUE(box->hasFocus());
        QTest::keyClick(static_cast<QWidget*>(nullptr), Qt::Key_A, Qt::ControlModifier);
        type(level);
    };

    typeInto(QStringLiteral("60"));
    EXPECT_EQ(m_project.m_render.m_liveLevel, 60) << "typing into the box works";
    QTest::keyClick(static_cast<QWidget*>(nullptr), Qt::Key_Return);
    EXPECT_FALSE(box->hasFocus());
    EXPECT_TRUE(Scenes().PlayingIndexes().isEmpty()) << "the Return that entered the level started nothing";
    type(QStringLiteral("2"));
    EXPECT_EQ(Scenes().PlayingIndexes(), QList<int>({1})) << "key 2 starts scene Two";
    EXPECT_EQ(m_project.m_render.m_liveLevel, 60);
    EXPECT_EQ(box->value(), 60);

    // Typed, then a click on the board outside the box.
    typeInto(QStringLiteral("35"));
    auto* caption = board.DimmerPanel()->findChild<CTitleWnd*>();
    ASSERT_NE(caption, nullptr);
    QTest::mouseClick(caption, Qt::LeftButton, Qt::NoModifier, QPoint(2, 2));
    EXPECT_FALSE(box->hasFocus());
    type(QStringLiteral("1"));
    EXPECT_EQ(Scenes().PlayingIndexes(), QList<int>({0})) << "key 1 starts scene One";
    EXPECT_EQ(m_project.m_render.m_liveLevel, 35);
}

// The live board as the main window opens it: at start when the settings ask
// for it (in place of the main window), and from the Live Board action; MIDI
// reaches it while it shows, and closing it brings the main window back.
#include "OutputTestSupport.h"

#include "AppSettings.h"
#include "LiveButtonsWnd.h"
#include "LiveWnd.h"
#include "PlayingScene.h"

#include <QAction>
#include <QPushButton>
#include <QTest>

using namespace output_test;

namespace {

class LiveBoardTest : public WindowTest
{
protected:
    // The dimmer show; "Fade" answers MIDI note 60 on channel 1.
    QString WriteShow()
    {
        const QString path = Path(QStringLiteral("live.dv2"));
        EXPECT_TRUE(WriteDimmerShow(path, Orvane::kRoutingInterfaces, {}, [](PlaybackHarness& play, const QList<CFixture*>&) {
            CTrigger& trigger = play.project.m_scenes[0]->m_trigger;
            trigger.m_midi.m_kind = 1;
            trigger.m_midi.m_number = 60;
            trigger.MidiText();
        }));
        return path;
    }
};

TEST_F(LiveBoardTest, BoardAtStartShowsInPlaceOfTheMainWindow)
{
    AppSettings settings(m_dir.path());
    settings.m_liveBoardAtStart = true;
    ASSERT_TRUE(settings.Write());
    Orvane* window = Start(WriteShow());
    ASSERT_TRUE(window->IsLiveBoardShown());
    CLiveWnd* board = window->LiveBoard();
    ASSERT_NE(board, nullptr);
    EXPECT_TRUE(board->isVisible());
    EXPECT_FALSE(window->isVisible()) << "the main window stays hidden behind the board";
    EXPECT_EQ(board->ScenesPanel()->ShownIndexes(), QList<int>({0}));

    // MIDI goes to the board while it shows.
    window->OnNoteOn(0, 60, 100);
    ASSERT_NE(window->Project().m_playingEntry, nullptr);
    EXPECT_EQ(window->Project().m_playingEntry->m_scene->m_name, "Fade");
    EXPECT_EQ(board->ScenesPanel()->PlayingIndexes(), QList<int>({0}));

    QTest::mouseClick(board->ExitButton(), Qt::LeftButton);
    EXPECT_FALSE(board->isVisible());
    EXPECT_TRUE(window->isVisible());
    EXPECT_FALSE(window->IsLiveOpen());
    Ticks(2, 25);
    EXPECT_EQ(window->Project().m_playingEntry, nullptr) << "leaving the board stops the show";

    // The action opens the same board again, and closes it.
    QAction* live = Action(QStringLiteral("Live Board"));
    ASSERT_NE(live, nullptr);
    live->trigger();
    EXPECT_EQ(window->LiveBoard(), board);
    EXPECT_TRUE(board->isVisible());
    EXPECT_FALSE(window->isVisible());
    live->trigger();
    EXPECT_FALSE(board->isVisible());
    EXPECT_TRUE(window->isVisible());
}

} // namespace

namespace {

// Writes a picture of the board with a show running, to look at; runs only
// when ORVANE_LIVE_SCREENSHOT names the file (on a virtual display).
TEST_F(LiveBoardTest, WritesAPictureOfTheBoard)
{
    const QString target = qEnvironmentVariable("ORVANE_LIVE_SCREENSHOT");
    if (target.isEmpty())
        GTEST_SKIP() << "ORVANE_LIVE_SCREENSHOT names no file";
    const QString path = Path(QStringLiteral("concert.dv2"));
    ASSERT_TRUE(WriteDimmerShow(path, Orvane::kRoutingInterfaces, {}, [](PlaybackHarness& play, const QList<CFixture*>& dimmers) {
        const char* const names[] = {"Opening", "Verse warm", "Chorus", "Bridge blue", "Finale", "Strobe"};
        for (int i = 0; i < 6; ++i) {
            CScene* scene = play.AddScene(QString::fromLatin1(names[i]), 0, quint16(i % 3));
            play.Set(play.AddStep(scene, 500 * i, 2000), dimmers[i % 4], 0, 200);
            if (i % 2 == 0) {
                scene->m_trigger.m_keyCode = Qt::Key_1 + i;
                scene->m_trigger.m_keyText = QString::number(i + 1);
            }
            if (i == 2) {
                scene->m_schedule.m_button = 2;
                scene->m_schedule.m_remoteKey = 7;
            }
        }
        play.project.m_scenes[5]->m_trigger.m_autoRelease = 1;
        for (const char* name : {"Walk-in loop", "Chase"}) {
            CScene* program = play.AddProgram(QString::fromLatin1(name));
            play.Set(play.AddStep(program, 0, 1000), dimmers[3], 0, 255);
        }
    }));
    AppSettings settings(m_dir.path());
    settings.m_liveBoardAtStart = true;
    settings.m_liveBoardOnTop = false;
    ASSERT_TRUE(settings.Write());
    Orvane* window = Start(path);
    CLiveWnd* board = window->LiveBoard();
    ASSERT_NE(board, nullptr);
    board->ScenesPanel()->StartButton(3);
    board->ProgramsPanel()->StartButton(0);
    QTest::qWait(300);
    ASSERT_TRUE(board->grab().save(target));
}

} // namespace

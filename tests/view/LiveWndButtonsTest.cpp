// The button panels: where the buttons sit, what a click, a flash and a drag
// do to the show, and how the panels follow the engine.
#include "LiveWndFixture.h"

#include "DeclaredPicture.h"

#include "DimmerWnd.h"

#include <QDataStream>
#include <QDrag>
#include <QFile>
#include <QTemporaryDir>
#include <QDropEvent>
#include <QMimeData>
#include <QSignalSpy>
#include <QTest>

using namespace live_test;

namespace {

// Sends a drag's enter, move and drop at `at` to the panel as a drag would.
Qt::DropAction Drop(QDrag* drag, QWidget* panel, const QPoint& at)
{
    // Each event carries the drag's own mime data and a move action, sent in the enter, move, drop
    // order a real drag delivers, so the panel's checks see what a user's drag would give them. A
    // refused drop comes back as IgnoreAction, the same result TestSeams gives when no drag
    // function is set.
    QDragEnterEvent enter(at, Qt::MoveAction, drag->mimeData(), Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(panel, &enter);
    QDragMoveEvent move(at, Qt::MoveAction, drag->mimeData(), Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(panel, &move);
    QDropEvent drop(at, Qt::MoveAction, drag->mimeData(), Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(panel, &drop);
    return drop.isAccepted() ? drop.dropAction() : Qt::IgnoreAction;
}

} // namespace

// Items get list indexes in creation order, so Placed is 0, Hidden 1, First 2 and Second 3;
// Hidden, not live, drops out of the shown list, and Cells() follows the shown order.
TEST_F(LiveWndTest, ButtonsSitAtTheirPositionsOnTheGrid)
{
    CScene* placed = Item(false, "Placed", 0);
    placed->m_position = 5;
    CScene* hidden = Item(false, "Hidden", 1);
    hidden->m_live = 0;
    CScene* first = Item(false, "First", 1);     // no position: the lowest free one
    CScene* second = Item(false, "Second", 2);
    second->m_position = 0;
    Open();
    CLiveButtonsWnd& panel = Scenes();
    SetWidth(panel, 672);   // four 168-px columns
    EXPECT_EQ(panel.ShownIndexes(), QList<int>({0, 2, 3})) << "an entry that is not live gets no button";
    // Position 5 on four columns is row 5 / 4 = 1 and column 5 % 4 = 1, so the cell starts at
    // (168, 88) and ends one pixel short of the next cell, at (335, 175).
    EXPECT_EQ(panel.Cells()[0], QRect(QPoint(168, 88), QPoint(335, 175)));
    // First had no position and 0 belongs to Second, so it takes 1, the lowest free one, and the
    // panel writes that back into the scene.
    EXPECT_EQ(first->m_position, 1);
    EXPECT_EQ(panel.Cells()[1], QRect(168, 0, 168, 88));
    EXPECT_EQ(panel.Cells()[2], QRect(0, 0, 168, 88));
    // 600 / 168 gives column 3 and 100 / 88 gives row 1, so the cell is at (504, 88); at x 700 the
    // column would be 4, past the 672 px that four columns fill.
    EXPECT_EQ(panel.CellAt(QPoint(600, 100)), QRect(504, 88, 168, 88));
    EXPECT_TRUE(panel.CellAt(QPoint(700, 100)).isNull()) << "a cell that does not fit";

    // Narrower than a button: nothing is laid out.
    SetWidth(panel, 100);
    EXPECT_TRUE(panel.ShownIndexes().isEmpty());

    // Big buttons, the size read from the settings.
    m_settings.m_liveButtonSize = 2;
    // Init comes after the settings change and before the width is set again, so the layout at 672
    // px is done with the big size.
    panel.Init();
    SetWidth(panel, 672);
    // At 208 px wide only three whole buttons fit in 672 px (3 x 208 = 624).
    EXPECT_EQ(panel.ButtonSize(), QSize(208, 108));
    EXPECT_EQ(panel.Cells()[0], QRect(416, 108, 208, 108)) << "position 5 on three columns: row 1, column 2";
}

TEST_F(LiveWndTest, ClickedButtonsStartAndStopScenesAndTheOutputsFollow)
{
    // A holds dimmer 0 at 200 and B holds dimmer 1 at 100, so each scene's output can be told
    // apart by its level.
    Item(false, "A", 0, 200);
    Item(false, "B", 1, 100);
    Open();
    CLiveButtonsWnd& panel = Scenes();
    SetWidth(panel, 672);
    // sceneChanged carries the list index plus one and whether the entry now plays; the spy
    // collects every report up to the end of the test.
    QSignalSpy changes(&panel, &CLiveButtonsWnd::sceneChanged);

    QTest::mouseClick(&panel, Qt::LeftButton, Qt::NoModifier, Centre(panel, 0));
    EXPECT_EQ(panel.PlayingIndexes(), QList<int>({0}));
    // The engine has to run before the level shows on the watched output; the click alone only
    // starts the scene.
    m_play.Run(4, 25);
    EXPECT_EQ(m_play.Output(0).last(), 200);
    // The live dimmer shows at the next tick, the half level unchanged.
    m_board->DimmerPanel()->SetValue(0);
    m_play.Run(1, 25);
    EXPECT_LT(m_play.Output(0).last(), 200);
    m_board->DimmerPanel()->SetValue(50);
    m_play.Run(1, 25);
    EXPECT_EQ(m_play.Output(0).last(), 200);

    // Another scene replaces it: the old button goes dark at once.
    QTest::mouseClick(&panel, Qt::LeftButton, Qt::NoModifier, Centre(panel, 1));
    EXPECT_EQ(panel.PlayingIndexes(), QList<int>({1}));
    m_play.Run(4, 25);
    EXPECT_EQ(m_play.Output(1).last(), 100);
    // With B replacing it, A no longer holds dimmer 0, so that output is back at 0.
    EXPECT_EQ(m_play.Output(0).last(), 0);

    // A click on a lit button asks for a stop: dark once the engine stopped it.
    QTest::mouseClick(&panel, Qt::LeftButton, Qt::NoModifier, Centre(panel, 1));
    EXPECT_EQ(panel.PlayingIndexes(), QList<int>({1})) << "lit until the engine reports";
    // The engine's stop report reaches the board through TestHost::OnLivePlayStopped, which calls
    // OnPlayStopped; only then does the button go dark.
    m_play.Run(2, 25);
    EXPECT_TRUE(panel.PlayingIndexes().isEmpty());
    // Each spied report becomes a pair of number and state: A's start gives 1 (index 0 plus one),
    // and B's start and stop both give 2.
    QList<QPair<int, bool>> reported;
    for (const QList<QVariant>& c : changes)
        reported << qMakePair(c[0].toInt(), c[1].toBool());
    // The button a new scene replaced went dark without a report of its own.
    EXPECT_EQ(reported, (QList<QPair<int, bool>>{{1, true}, {2, true}, {2, false}}));
}

TEST_F(LiveWndTest, AFlashButtonPlaysWhileHeld)
{
    CScene* flash = Item(false, "Flash", 0);
    // m_autoRelease set to 1 makes the entry a flash: the press starts it and the release stops
    // it, with no click in between.
    flash->m_trigger.m_autoRelease = 1;
    Open();
    CLiveButtonsWnd& panel = Scenes();
    SetWidth(panel, 672);
    QTest::mousePress(&panel, Qt::LeftButton, Qt::NoModifier, Centre(panel, 0));
    EXPECT_EQ(panel.PlayingIndexes(), QList<int>({0}));
    m_play.Run(2, 25);
    // 255 is Item's default level, reached once the engine has run.
    EXPECT_EQ(m_play.Output(0).last(), 255);
    QTest::mouseRelease(&panel, Qt::LeftButton, Qt::NoModifier, Centre(panel, 0));
    m_play.Run(2, 25);
    EXPECT_TRUE(panel.PlayingIndexes().isEmpty());
    // A null m_playingEntry shows the engine itself stopped the flash, not only the panel.
    EXPECT_EQ(m_project.m_playingEntry, nullptr);
}

TEST_F(LiveWndTest, DroppingAButtonOnAnotherSwapsTheirPositions)
{
    // Off takes list index 0 and stays hidden, so A is index 1 and B is index 2, and the shown
    // list holds only 1 and 2.
    CScene* notLive = Item(false, "Off", 3);
    notLive->m_live = 0;
    CScene* a = Item(false, "A", 0);
    CScene* b = Item(false, "B", 1);
    a->m_position = 0;
    b->m_position = 6;
    Open();
    CLiveButtonsWnd& panel = Scenes();
    SetWidth(panel, 672);
    const QPoint onB = Centre(panel, 2);
    // ExecDrag runs this function synchronously, so the whole drag, its drop on B's cell included,
    // finishes inside the mousePress below.
    m_seams->m_drag = [&](QDrag* drag) {
        EXPECT_TRUE(drag->mimeData()->hasFormat("image/ov-scenebut"));
        return Drop(drag, &panel, onB);
    };
    // Shift with the press starts a drag instead of playing the scene.
    QTest::mousePress(&panel, Qt::LeftButton, Qt::ShiftModifier, Centre(panel, 1));
    EXPECT_EQ(a->m_position, 6);
    EXPECT_EQ(b->m_position, 0);
    EXPECT_TRUE(m_host.m_modified);
    EXPECT_TRUE(panel.PlayingIndexes().isEmpty()) << "a drag starts nothing";
    // A now sits at position 6: row 6 / 4 = 1 and column 6 % 4 = 2, so its cell is at (336, 88).
    EXPECT_EQ(panel.Cells()[panel.ShownIndexes().indexOf(1)], QRect(336, 88, 168, 88));

    // A drop outside the grid changes nothing.
    m_host.m_modified = false;
    // (700, 10) lies past the 672 px of the four columns, where CellAt finds no cell.
    m_seams->m_drag = [&](QDrag* drag) { return Drop(drag, &panel, QPoint(700, 10)); };
    QTest::mousePress(&panel, Qt::LeftButton, Qt::ShiftModifier, Centre(panel, 1));
    EXPECT_EQ(a->m_position, 6);
    EXPECT_FALSE(m_host.m_modified);
    // A foreign drop is refused.
    QMimeData foreign;
    foreign.setData("image/ov-progbut", QByteArray());
    // A bare drop without enter or move events, carrying a mime type other than the scene buttons'
    // own.
    QDropEvent drop(onB, Qt::MoveAction, &foreign, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&panel, &drop);
    EXPECT_FALSE(drop.isAccepted());
}

TEST_F(LiveWndTest, StopOfEverythingDarkensBothPanelsAndReportsEachProgram)
{
    Item(false, "S", 0);
    // Programs go to the programs panel with their own indexes, so there P1 is 0 and P2 is 1.
    Item(true, "P1", 1);
    Item(true, "P2", 2);
    CLiveWnd& board = Open();
    Scenes().resize(672, 300);
    Programs().resize(672, 300);
    Scenes().StartButton(0);
    Programs().StartButton(0);
    Programs().StartButton(1);
    ASSERT_EQ(Programs().PlayingIndexes(), QList<int>({0, 1}));
    // The spies are made after the starts, so only the stop's reports are counted.
    QSignalSpy scenes(&Scenes(), &CLiveButtonsWnd::sceneChanged);
    QSignalSpy programs(&Programs(), &CLiveButtonsWnd::sceneChanged);
    // A null scene in the stop report is the stop of everything that this test names.
    board.OnPlayStopped(nullptr, false);
    EXPECT_TRUE(Scenes().PlayingIndexes().isEmpty());
    EXPECT_TRUE(Programs().PlayingIndexes().isEmpty());
    ASSERT_EQ(scenes.count(), 1);
    EXPECT_EQ(scenes[0][0].toInt(), 1);
    ASSERT_EQ(programs.count(), 2) << "every program that played is reported off";
    EXPECT_EQ(programs[0][0].toInt(), 1);
    EXPECT_EQ(programs[1][0].toInt(), 2);
    EXPECT_FALSE(programs[1][1].toBool());
}

namespace {

// A half-second 8 kHz mono tone as a plain PCM wave file.
bool WriteWave(const QString& path)
{
    // 4000 samples at 8000 Hz make half a second; at 16 bits each, the data chunk is 8000 bytes,
    // and the RIFF size adds the 36 header bytes after it.
    const int samples = 4000;
    QByteArray data;
    QDataStream out(&data, QIODevice::WriteOnly);
    out.setByteOrder(QDataStream::LittleEndian);
    out.writeRawData("RIFF", 4);
    out << quint32(36 + samples * 2);
    out.writeRawData("WAVEfmt ", 8);
    // Format chunk of 16 bytes: PCM (1), one channel, 8000 Hz, 16000 bytes a second (8000 x 2),
    // 2-byte blocks, 16 bits a sample.
    out << quint32(16) << quint16(1) << quint16(1) << quint32(8000) << quint32(16000) << quint16(2) << quint16(16);
    out.writeRawData("data", 4);
    out << quint32(samples * 2);
    for (int i = 0; i < samples; ++i)
        out << qint16((i % 20 < 10) ? 8000 : -8000);
    QFile file(path);
    // False when the file cannot be opened or the write comes up short.
    return file.open(QIODevice::WriteOnly) && file.write(data) == data.size();
}

} // namespace

TEST_F(LiveWndTest, AStartedSceneSoundsItsFileAndAMissingOneIsSilent)
{
    // The directory and everything in it go away when the test ends; none.wav is never written.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString wave = dir.filePath(QStringLiteral("gong.wav"));
    ASSERT_TRUE(WriteWave(wave));
    CScene* sounding = Item(false, "Gong", 0);
    sounding->m_playSound = 1;
    sounding->m_soundPath = wave;
    CScene* missing = Item(false, "Lost", 1);
    missing->m_playSound = 1;
    missing->m_soundPath = dir.filePath(QStringLiteral("none.wav"));
    Open();
    CLiveButtonsWnd& panel = Scenes();
    SetWidth(panel, 672);

    QTest::mouseClick(&panel, Qt::LeftButton, Qt::NoModifier, Centre(panel, 0));
    EXPECT_TRUE(panel.IsSoundPlaying()) << "plays, silently where there is no audio device";
    QTest::mouseClick(&panel, Qt::LeftButton, Qt::NoModifier, Centre(panel, 1));
    EXPECT_EQ(panel.PlayingIndexes(), QList<int>({1})) << "a missing sound stops nothing";
    EXPECT_FALSE(panel.IsSoundPlaying()) << "the next scene ended the first one's sound";
}

// A background picture declaring a size no screen shows is refused before
// anything decodes it; the panel says so where the picture would be.
TEST_F(LiveWndTest, ABackgroundDeclaringAHugeSizeIsRefusedAndSaidSo)
{
    QTemporaryDir dir;
    const QString huge = dir.filePath("huge.png");
    // Only the file's declared size matters here; the note quotes the file's name and that size.
    ASSERT_TRUE(picturetest::WriteDeclaredPng(huge));
    m_settings.m_sceneImage = true;
    m_settings.m_sceneImagePath = huge;
    Item(false, "Intro", 0);
    Open();
    SetWidth(Scenes(), 672);
    EXPECT_TRUE(Scenes().BackgroundNote().contains("huge.png (20000 x 20000 pixels) is larger than any screen shows"));
    // grab renders the panel as it is shown, so the note's pixels are counted over the whole
    // image.
    const QImage shot = Scenes().grab().toImage();
    EXPECT_GT(picturetest::NotePixels(shot, shot.rect()), 20) << "the note is written on the panel";
}

// The media editor driven as a user would: pictures, GIFs and videos opened
// through its file dialog, sampled onto the matrix; videos played, recorded
// frame by frame from the preview tick and turned into steps; media that
// cannot be read reported. Test clips come from FFmpeg's test sources.
#include "MediaEffectWnd.h"
#include "DeclaredPicture.h"

#include "Effect.h"
#include "EffectGenerator.h"
#include "MatrixPreviewWnd.h"
#include "OVSlider.h"
#include "PictureViewer.h"
#include "Project.h"
#include "ScenePictures.h"
#include "SliderCtrl.h"
#include "TestShow.h"
#include "TestWaits.h"
#include "TimeWidget.h"
#include "VideoPlayer.h"

#include <QAction>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QMovie>
#include <QPainter>
#include <QProcess>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <gtest/gtest.h>

#include <memory>

namespace {

// A clip of FFmpeg's test pattern; the container follows the suffix.
bool MakeClip(const QString& path, const QString& source)
{
    // Runs ffmpeg with a lavfi source as its input. The result is false if ffmpeg cannot start,
    // runs past kEventWaitMs, crashes or exits non-zero, so callers can ASSERT on it.
    QProcess ffmpeg;
    // "-y" overwrites an existing file and "-v error" keeps ffmpeg silent unless it fails.
    ffmpeg.start(QStringLiteral("ffmpeg"), {"-v", "error", "-y", "-f", "lavfi", "-i", source, path});
    return ffmpeg.waitForFinished(kEventWaitMs) && ffmpeg.exitStatus() == QProcess::NormalExit &&
           ffmpeg.exitCode() == 0;
}

QString TestSource(int width, int height, int rate, double seconds)
{
    // Builds the testsrc filter string. For example, TestSource(48, 32, 5, 0.6) asks for a 48x32
    // pattern at rate 5 lasting 0.6 s, which is three frames.
    return QStringLiteral("testsrc=size=%1x%2:rate=%3:duration=%4").arg(width).arg(height).arg(rate).arg(seconds);
}

// Replaces the editor's open-file and warning hooks for one fixture. The dialog hook records its
// caption, folder and filter and returns `file`; each warning's text is collected instead of
// shown.
struct SeamAnswers
{
    SeamAnswers()
    {
        // The current hooks are copied first so that the destructor can put them back for the
        // tests that follow.
        saved = MediaSeams();
        MediaSeams().openFile = [this](QWidget*, const QString& caption, const QString& folder, const QString& filter) {
            asked << caption << folder << filter;
            return file;
        };
        MediaSeams().warn = [this](QWidget*, const QString&, const QString& text) { warnings << text; };
    }
    // Restoring the hooks here relies on the window being destroyed before this object, which the
    // fixture's member order ensures.
    ~SeamAnswers() { MediaSeams() = saved; }

    MediaEditorSeams saved;
    QString file;
    QStringList asked;
    QStringList warnings;
};

// Icons are compared through their 24 x 24 renders, the toolbar's icon size, because QIcon itself
// cannot be compared for equality.
bool SameIcon(const QIcon& icon, const QIcon& expected)
{
    return icon.pixmap(24, 24).toImage() == expected.pixmap(24, 24).toImage();
}

// Builds a 4 x 6 matrix media editor in a shown window. It also provides a temporary folder for
// generated media and the hook replacements.
class MediaEffectWndTest : public ::testing::Test
{
protected:
    static constexpr int kRows = 4;
    static constexpr int kColumns = 6;

    MediaEffectWndTest()
    {
        // The target count and matrix size are set before the window is built, because the window
        // builds its effect from the generator's current settings.
        generator.SetTargetCount(kRows * kColumns);
        generator.SetMatrixSize(kRows, kColumns);
        wnd = std::make_unique<CMediaEffectWnd>(&generator, nullptr, false);
        // Wide enough for the 382-pixel toolbar and media views that the tests check.
        wnd->resize(900, 500);
        wnd->show();
    }

    QString Path(const QString& name) const { return QDir(dir.path()).filePath(name); }
    // The user picks the file in the Open dialog.
    void OpenFile(const QString& path)
    {
        // An empty path stands for the user cancelling the dialog. Any other path is what the
        // dialog hands back to the editor.
        seams.file = path;
        Click(wnd->OpenAction());
    }
    void Click(QAction* action)
    {
        // The editor hides or disables actions depending on the kind of media, so a click on an
        // action that is off would test nothing. The failure message names the action.
        ASSERT_TRUE(action->isEnabled()) << action->text().toStdString();
        ASSERT_TRUE(action->isVisible()) << action->text().toStdString();
        QTest::mouseClick(wnd->ToolBar()->widgetForAction(action), Qt::LeftButton);
    }
    QList<bool> VideoActionsVisible() const
    {
        // Play, Record and Stop, in that order. The tests expect all three to be visible only
        // while a video is loaded.
        return {wnd->PlayAction()->isVisible(), wnd->RecordAction()->isVisible(), wnd->StopAction()->isVisible()};
    }
    SColor Cell(int target, int step) const
    {
        // A target's index is row × kColumns + column. The method reads that target's red, green
        // and blue tables at one step and leaves the fourth component at 0.
        const CEffectTarget& t = *generator.GetColorTargets()[size_t(target)];
        return {t.m_red[size_t(step)], t.m_green[size_t(step)], t.m_blue[size_t(step)], 0};
    }
    // A video opened and a first frame on show.
    void OpenVideo(const QString& name, int width, int height, double seconds = 0.4)
    {
        // The clip runs at 25 fps, so the default 0.4 s gives ten frames.
        ASSERT_TRUE(MakeClip(Path(name), TestSource(width, height, 25, seconds))) << name.toStdString();
        OpenFile(Path(name));
        ASSERT_NE(wnd->Player(), nullptr);
        ASSERT_TRUE(wnd->Player()->IsOpen());
        // Decoding one frame before any tick means ShownFrame and the first capture already have a
        // picture to work from.
        wnd->Player()->DecodeNextFrame();
    }

    TestShow show;
    QTemporaryDir dir;
    // Declared before generator and wnd, so it is destroyed after the window. The replacement
    // hooks therefore stay in place while the window is torn down.
    SeamAnswers seams;
    EffectGenerator generator;
    std::unique_ptr<CMediaEffectWnd> wnd;
};

} // namespace

TEST(MediaEffectKind, FollowsTheSuffixInAnyCase)
{
    struct Case { const char* file; int kind; };
    // Only the suffix decides the kind, compared without regard to case. A name with an unknown
    // suffix, or with none, counts as a picture.
    for (const Case& c : {Case{"clip.mp4", CMediaEffectWnd::kKindVideo},
                          {"CLIP.MP4", CMediaEffectWnd::kKindVideo},
                          {"a/b.Mkv", CMediaEffectWnd::kKindVideo},
                          {"x.xvid", CMediaEffectWnd::kKindVideo},
                          {"loop.GIF", CMediaEffectWnd::kKindGif},
                          {"still.png", CMediaEffectWnd::kKindPicture},
                          {"no-suffix", CMediaEffectWnd::kKindPicture},
                          {"sound.wav", CMediaEffectWnd::kKindPicture}})
        EXPECT_EQ(CMediaEffectWnd::KindOfFile(QString::fromLatin1(c.file)), c.kind) << c.file;
}

TEST(PictureViewer, FitsThePictureCentredOnGrey)
{
    struct Case { QSize widget, picture; QRect expected; };
    // FitRect keeps the picture's ratio and centres it in the widget. For 3 x 7 in 200 x 100, the
    // height fills 100, the width comes out at 42, and x = (200 − 42) / 2 = 79. An empty picture
    // gives an empty rect.
    for (const Case& c : {Case{{200, 100}, {400, 100}, {0, 25, 200, 50}},     // wider: full width
                          {{200, 100}, {100, 100}, {50, 0, 100, 100}},       // taller: full height
                          {{200, 100}, {20, 10}, {0, 0, 200, 100}},          // same ratio
                          {{200, 100}, {3, 7}, {79, 0, 42, 100}},            // 100 x 3 / 7 = 42
                          {{200, 100}, {0, 0}, {}}})
        EXPECT_EQ(CPictureViewer::FitRect(c.widget, c.picture), c.expected)
            << c.picture.width() << "x" << c.picture.height();

    QTemporaryDir dir;
    QImage red(40, 10, QImage::Format_RGB32);
    red.fill(Qt::red);
    const QString file = QDir(dir.path()).filePath(QStringLiteral("red.png"));
    ASSERT_TRUE(red.save(file));
    CPictureViewer viewer;
    viewer.resize(100, 100);
    // A missing file is refused, and the viewer then paints only its grey background.
    EXPECT_FALSE(viewer.SetFile(QDir(dir.path()).filePath(QStringLiteral("none.png"))));
    EXPECT_EQ(viewer.grab().toImage().pixel(50, 50), qRgb(100, 100, 100));
    ASSERT_TRUE(viewer.SetFile(file));
    const QImage shown = viewer.grab().toImage();
    // The 40 x 10 picture fitted into 100 x 100 becomes a 100 x 25 band centred vertically. The
    // centre pixel is therefore red.
    EXPECT_EQ(shown.pixel(50, 50), qRgb(255, 0, 0));
    EXPECT_EQ(shown.pixel(50, 10), qRgb(100, 100, 100)) << "grey above the 100 x 25 band";
}

TEST_F(MediaEffectWndTest, BuildsTheEffectAndItsControls)
{
    CMatrixMediaEffect* effect = wnd->Effect();
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(generator.GetEffect(), effect);
    EXPECT_EQ(effect->m_type, eEffectMatrixMedia);
    EXPECT_EQ(effect->m_rows, kRows);
    EXPECT_EQ(effect->m_columns, kColumns);
    EXPECT_EQ(effect->m_stepTime, 120);
    EXPECT_EQ(effect->m_captureWidth, 100);
    EXPECT_EQ(effect->m_captureHeight, 100);
    // Opening the editor sets the project's fixtures-window lock.
    EXPECT_TRUE(show.project.m_fixturesWndLock) << "the plan is locked while the editor is open";

    EXPECT_EQ(wnd->ToolBar()->minimumWidth(), 382);
    EXPECT_EQ(wnd->ToolBar()->maximumWidth(), 382);
    EXPECT_EQ(wnd->ToolBar()->iconSize(), QSize(24, 24));
    EXPECT_EQ(wnd->ToolBar()->toolButtonStyle(), Qt::ToolButtonIconOnly);
    QStringList texts;
    for (QAction* action : wnd->ToolBar()->actions()) {
        texts << action->text();
        EXPECT_FALSE(action->icon().pixmap(24, 24).isNull()) << action->text().toStdString();
    }
    EXPECT_EQ(texts, QStringList({"Open", "Play", "Record", "Stop"}));
    EXPECT_EQ(VideoActionsVisible(), QList<bool>({false, false, false})) << "no video yet";
    EXPECT_TRUE(wnd->RecordAction()->isCheckable());

    QStringList groups;
    for (QGroupBox* group : wnd->findChildren<QGroupBox*>())
        groups << group->title();
    EXPECT_TRUE(groups.contains(QStringLiteral("Preview")));
    EXPECT_TRUE(groups.contains(QStringLiteral("Speed / Intensity / Saturation")));
    struct Fader { CSliderCtrl* fader; int minimum, maximum, value; };
    for (const Fader& f : {Fader{wnd->SpeedFader(), 1, 10, 8}, {wnd->IntensityFader(), 10, 100, 100},
                           {wnd->SaturationFader(), 0, 100, 0}}) {
        EXPECT_EQ(f.fader->SpinBox()->minimum(), f.minimum);
        EXPECT_EQ(f.fader->SpinBox()->maximum(), f.maximum);
        EXPECT_EQ(f.fader->Value(), f.value);
    }
    // The preview interval matches the default step time of 120 ms.
    EXPECT_EQ(wnd->Preview()->m_interval, 120);

    // The Open dialog: its caption, folder and filter.
    OpenFile(QString());
    // The recorded caption, folder and filter come from the dialog hook. Because the answer was
    // empty, nothing may have been loaded.
    EXPECT_EQ(seams.asked, QStringList({"Open media", "Media",
                                        "Media files (*.jpg *.jpeg *.bmp *.png *.gif *.tif *.tiff *.avi *.m4v "
                                        "*.mov *.mp4 *.mpg *.vob *.wmv *.dvx *.divx *.mkv *.mpeg *.xvid)"}));
    EXPECT_TRUE(effect->m_file.isEmpty()) << "no file chosen, nothing loaded";
}

TEST_F(MediaEffectWndTest, SpeedIntensityAndSaturation)
{
    // The picture is the same size as the matrix, one pixel per cell, and all one colour, so each
    // cell's value depends only on the faders.
    QImage picture(kColumns, kRows, QImage::Format_RGB32);
    picture.fill(qRgb(200, 100, 40));
    ASSERT_TRUE(picture.save(Path("flat.png")));
    OpenFile(Path("flat.png"));
    ASSERT_EQ(generator.GetStepCount(), 1);

    struct Case { int speed, stepTime; };
    // These cases fit stepTime = 40 × (11 − speed): speed 10 gives 40, 1 gives 400 and 5 gives
    // 240. The default speed of 8 gives the default 120.
    for (const Case& c : {Case{10, 40}, {1, 400}, {5, 240}}) {
        wnd->SpeedFader()->SetValue(c.speed);
        EXPECT_EQ(wnd->Effect()->m_stepTime, c.stepTime) << c.speed;
        EXPECT_EQ(wnd->Preview()->m_interval, c.stepTime) << c.speed;
    }
    wnd->IntensityFader()->SetValue(50);
    // Intensity 50 halves each channel, so 200, 100, 40 becomes 100, 50, 20.
    EXPECT_EQ(Cell(0, 0), (SColor{100, 50, 20, 0}));
    EXPECT_TRUE(wnd->Preview()->IsRunning());
    wnd->IntensityFader()->SetValue(100);
    wnd->SaturationFader()->SetValue(20);
    // At full intensity, saturation 20 gives the picture's colour scaled by 1.2, so 200, 100, 40
    // becomes 240, 120, 48.
    EXPECT_EQ(Cell(0, 0), (SColor{240, 120, 48, 0}));
}

TEST_F(MediaEffectWndTest, APictureIsSampledOntoTheMatrix)
{
    // Left half red, right half blue, bottom row green.
    QImage picture(60, 40, QImage::Format_RGB32);
    // A 60 x 40 picture on the 4 x 6 grid gives 10 x 10 pixels per cell. The two halves and the
    // 10-pixel bottom band therefore each cover whole cells.
    picture.fill(Qt::red);
    {
        QPainter p(&picture);
        p.fillRect(30, 0, 30, 40, Qt::blue);
        p.fillRect(0, 30, 60, 10, Qt::green);
    }
    ASSERT_TRUE(picture.save(Path("still.png")));
    OpenFile(Path("still.png"));

    EXPECT_EQ(wnd->Effect()->m_mediaKind, CMediaEffectWnd::kKindPicture);
    ASSERT_NE(wnd->PictureViewer(), nullptr);
    EXPECT_EQ(wnd->PictureViewer()->width(), 382);
    EXPECT_EQ(wnd->PictureViewer()->File(), Path("still.png"));
    EXPECT_EQ(VideoActionsVisible(), QList<bool>({false, false, false}));
    ASSERT_EQ(generator.GetStepCount(), 1);
    // Index 5 is the top-right cell and index 18 the bottom-left one. The bottom-left cell is
    // green because the green band is painted last, over both halves.
    EXPECT_EQ(Cell(0, 0), (SColor{255, 0, 0, 0}));
    EXPECT_EQ(Cell(kColumns - 1, 0), (SColor{0, 0, 255, 0}));
    EXPECT_EQ(Cell((kRows - 1) * kColumns, 0), (SColor{0, 255, 0, 0}));
    EXPECT_TRUE(wnd->Preview()->IsRunning());

    // Play and Record have nothing to act on.
    wnd->Play();
    // These are called directly rather than through Click, because the video actions are hidden
    // for a picture.
    wnd->Record();
    EXPECT_FALSE(wnd->IsPlaying());
    EXPECT_FALSE(wnd->IsRecording());
    EXPECT_FALSE(wnd->RecordAction()->isChecked());
    EXPECT_TRUE(seams.warnings.isEmpty());
}

TEST_F(MediaEffectWndTest, AnAnimatedGifGivesAStepPerFrame)
{
    ASSERT_TRUE(MakeClip(Path("anim.gif"), TestSource(48, 32, 5, 0.6)));
    OpenFile(Path("anim.gif"));
    EXPECT_EQ(wnd->Effect()->m_mediaKind, CMediaEffectWnd::kKindGif);
    ASSERT_NE(wnd->GifLabel(), nullptr);
    EXPECT_EQ(wnd->GifLabel()->width(), 382);
    ASSERT_NE(wnd->GifLabel()->movie(), nullptr);
    EXPECT_EQ(wnd->GifLabel()->movie()->state(), QMovie::Running);
    EXPECT_EQ(VideoActionsVisible(), QList<bool>({false, false, false}));
    // 0.6 s at 5 fps is three frames, which become three steps.
    EXPECT_EQ(generator.GetStepCount(), 3);
    EXPECT_EQ(wnd->PictureViewer(), nullptr) << "one media view at a time";
    // A preview tick while a GIF is shown must simply run.
    wnd->UpdateFromEffect(25);
}

TEST_F(MediaEffectWndTest, VideoPlaysPausesAndStops)
{
    OpenVideo(QStringLiteral("clip.MP4"), 64, 48, 2);
    EXPECT_EQ(wnd->Effect()->m_mediaKind, CMediaEffectWnd::kKindVideo) << "an upper-case suffix is a video";
    EXPECT_EQ(wnd->Player()->width(), 382);
    EXPECT_EQ(VideoActionsVisible(), QList<bool>({true, true, true}));
    // Stop and the seek slider stay disabled until playback starts.
    EXPECT_FALSE(wnd->StopAction()->isEnabled());
    ASSERT_NE(wnd->SeekSlider(), nullptr);
    EXPECT_FALSE(wnd->SeekSlider()->isEnabled());
    // The seek range is the clip length in milliseconds, 2000 for the 2 s clip.
    EXPECT_EQ(wnd->SeekSlider()->maximum(), 2000);
    EXPECT_EQ(wnd->PositionDisplay()->font().pointSize(), 16);
    EXPECT_GE(wnd->PositionDisplay()->minimumWidth(), 100);
    const QIcon play = SceneIcon(QStringLiteral("Play.png"));
    const QIcon pause(QStringLiteral(":/Orvane/Images/Icons/Pause.png"));

    // Play switches between playing and paused, and its icon shows the action that comes next.
    Click(wnd->PlayAction());
    EXPECT_TRUE(wnd->IsPlaying());
    EXPECT_TRUE(wnd->Player()->IsPlaying());
    EXPECT_TRUE(SameIcon(wnd->PlayAction()->icon(), pause));
    EXPECT_TRUE(wnd->StopAction()->isEnabled());
    EXPECT_TRUE(wnd->SeekSlider()->isEnabled());
    Click(wnd->PlayAction());
    EXPECT_TRUE(wnd->IsPaused());
    EXPECT_TRUE(wnd->Player()->IsPaused());
    EXPECT_TRUE(SameIcon(wnd->PlayAction()->icon(), play));
    Click(wnd->PlayAction());
    EXPECT_FALSE(wnd->IsPaused());
    EXPECT_TRUE(SameIcon(wnd->PlayAction()->icon(), pause));

    // The user drags the seek slider; the tick follows the player without seeking.
    wnd->SeekSlider()->setValue(1200);
    // Moving the slider seeks the player. The tick then copies the player's elapsed time back to
    // the slider and the time display, without seeking again.
    EXPECT_EQ(wnd->Player()->GetElapsed(), 1200);
    wnd->UpdateFromEffect(25);
    EXPECT_EQ(wnd->SeekSlider()->value(), int(wnd->Player()->GetElapsed()));
    EXPECT_EQ(wnd->PositionDisplay()->Time(), int(wnd->Player()->GetElapsed()));

    // Stop rewinds the display to 0 and disables Stop and the seek slider again.
    Click(wnd->StopAction());
    EXPECT_FALSE(wnd->IsPlaying());
    EXPECT_FALSE(wnd->Player()->IsPlaying());
    EXPECT_EQ(wnd->PositionDisplay()->Time(), 0);
    EXPECT_FALSE(wnd->StopAction()->isEnabled());
    EXPECT_FALSE(wnd->SeekSlider()->isEnabled());
    EXPECT_TRUE(SameIcon(wnd->PlayAction()->icon(), play));
    EXPECT_EQ(wnd->Effect()->m_stepTime, 120) << "no recording, no new step time";
}

TEST_F(MediaEffectWndTest, CaptureSizeFollowsTheVideosShape)
{
    struct Case { int width, height, captureWidth, captureHeight; };
    // The longer side of the capture is 100 and the shorter side scales with it, truncated. So
    // 1080 × 100 / 1920 = 56.25 gives 56, 480 × 100 / 640 gives 75, and a square clip stays 100 x
    // 100.
    for (const Case& c : {Case{1920, 1080, 100, 56}, {480, 640, 75, 100}, {64, 64, 100, 100}}) {
        const QString name = QStringLiteral("v%1x%2.mp4").arg(c.width).arg(c.height);
        // Each case opens a new clip in the same window, replacing the previous one.
        OpenVideo(name, c.width, c.height);
        Click(wnd->RecordAction());
        EXPECT_TRUE(wnd->IsRecording()) << name.toStdString();
        EXPECT_TRUE(wnd->IsPlaying()) << "recording plays the video";
        EXPECT_TRUE(wnd->RecordAction()->isChecked());
        EXPECT_EQ(wnd->Effect()->m_captureWidth, c.captureWidth) << name.toStdString();
        EXPECT_EQ(wnd->Effect()->m_captureHeight, c.captureHeight) << name.toStdString();
        // A single 40 ms tick keeps one frame, scaled to the capture size.
        wnd->UpdateFromEffect(40);
        ASSERT_EQ(wnd->Effect()->m_pictures.size(), 1u) << name.toStdString();
        EXPECT_EQ(wnd->Effect()->m_pictures[0].size(), QSize(c.captureWidth, c.captureHeight));
        EXPECT_EQ(wnd->Effect()->m_pictures[0].pixel(0, 0), wnd->Player()->ShownFrame().pixel(0, 0))
            << "the frame on show is what is kept";
        Click(wnd->RecordAction());
        EXPECT_TRUE(wnd->RecordAction()->isChecked()) << "a second click does not end the recording";
        Click(wnd->StopAction());
        EXPECT_FALSE(wnd->IsRecording());
        EXPECT_FALSE(wnd->RecordAction()->isChecked());
        // Stop turns the one kept frame into one step.
        EXPECT_EQ(generator.GetStepCount(), 1);
    }
}

TEST_F(MediaEffectWndTest, RecordingStopsAfter750FramesOf40Ms)
{
    OpenVideo(QStringLiteral("long.mp4"), 96, 64);
    ASSERT_EQ(wnd->Effect()->m_stepTime, 120);
    Click(wnd->RecordAction());
    int ticks = 0;
    // The cap of 2000 ends the loop even if the recording never stops on its own.
    while (wnd->IsRecording() && ticks < 2000) {
        wnd->UpdateFromEffect(40);
        ++ticks;
    }
    // The recording ends itself after 750 ticks of 40 ms, that is 30000 ms, even though the clip
    // itself lasts only 0.4 s.
    EXPECT_EQ(ticks, 750);
    EXPECT_FALSE(wnd->IsPlaying());
    EXPECT_EQ(generator.GetStepCount(), 750);
    EXPECT_TRUE(wnd->Effect()->m_pictures.empty()) << "the frames became steps";
    // When the recording ends, the step time takes the tick length. The speed fader moves to 10,
    // the setting whose step time is 40.
    EXPECT_EQ(wnd->Effect()->m_stepTime, 40);
    EXPECT_EQ(wnd->SpeedFader()->Value(), 10);
    EXPECT_EQ(wnd->Preview()->m_interval, 40);
    EXPECT_TRUE(wnd->Preview()->IsRunning());
    EXPECT_FALSE(wnd->RecordAction()->isChecked());
}

TEST_F(MediaEffectWndTest, RecordingWhilePausedStaysPausedAndStillTakesFrames)
{
    OpenVideo(QStringLiteral("paused.mkv"), 64, 48);
    Click(wnd->PlayAction());
    Click(wnd->PlayAction());
    ASSERT_TRUE(wnd->IsPaused());
    Click(wnd->RecordAction());
    EXPECT_TRUE(wnd->IsRecording());
    EXPECT_TRUE(wnd->IsPaused());
    EXPECT_TRUE(wnd->Player()->IsPaused());
    // Six ticks of 25 ms add up to 150 ms. That gives three frames at one per 40 ms or more,
    // whether leftover time is carried over or dropped.
    const std::vector<int> ticks = {25, 25, 25, 25, 25, 25};   // a frame each 40 ms or more
    for (int ms : ticks)
        wnd->UpdateFromEffect(ms);
    EXPECT_EQ(wnd->Effect()->m_pictures.size(), 3u);
}

TEST_F(MediaEffectWndTest, MediaThatCannotBeReadIsReportedAndNothingIsLeftToPlay)
{
    struct Case { const char* file; QByteArray bytes; };
    // The cases are a file with wrong content, an empty file, a bad GIF, a bad PNG, and a file
    // that is never created. Each must give exactly one warning that names the file.
    for (const Case& c : {Case{"broken.mp4", QByteArray("not a video at all")},
                          {"empty.avi", QByteArray()},
                          {"broken.gif", QByteArray("GIF89a garbage")},
                          {"broken.png", QByteArray("\x89PNG garbage")},
                          {"missing.jpg", QByteArray()}}) {
        const QString path = Path(QString::fromLatin1(c.file));
        // missing.jpg is never written, so opening it fails because the file is absent.
        if (QLatin1String(c.file) != QLatin1String("missing.jpg")) {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(c.bytes);
        }
        // Warnings from the previous case are cleared so that the count of one holds for each
        // file.
        seams.warnings.clear();
        OpenFile(path);
        ASSERT_EQ(seams.warnings.size(), 1) << c.file;
        EXPECT_TRUE(seams.warnings[0].contains(QString::fromLatin1(c.file))) << seams.warnings[0].toStdString();
        EXPECT_EQ(VideoActionsVisible(), QList<bool>({false, false, false})) << c.file;
        EXPECT_EQ(wnd->Player(), nullptr) << c.file;
        EXPECT_EQ(wnd->GifLabel(), nullptr) << c.file;
        EXPECT_EQ(wnd->PictureViewer(), nullptr) << c.file;
        EXPECT_EQ(generator.GetStepCount(), 0) << c.file;
        // No frame size: Record neither divides by it nor starts.
        wnd->Record();
        // Record was called directly above, because its action is hidden when nothing is loaded.
        EXPECT_FALSE(wnd->IsRecording()) << c.file;
        EXPECT_FALSE(wnd->RecordAction()->isChecked()) << c.file;
    }
}

// A picture of the editor with a video loaded and recorded, for a developer
// to look at: written only when ORVANE_EDITORS_SHOTS names a folder (run on
// a real display, e.g. xvfb-run with QT_QPA_PLATFORM=xcb).
TEST_F(MediaEffectWndTest, WritesAPicture)
{
    const QString folder = qEnvironmentVariable("ORVANE_EDITORS_SHOTS");
    if (folder.isEmpty())
        GTEST_SKIP() << "ORVANE_EDITORS_SHOTS is not set";
    OpenVideo(QStringLiteral("shot.mp4"), 320, 180, 2);
    Click(wnd->RecordAction());
    for (int i = 0; i < 10; ++i) {
        // Each frame is decoded before its tick, so the recorded frames differ from one another.
        wnd->Player()->DecodeNextFrame();
        wnd->UpdateFromEffect(40);
    }
    Click(wnd->StopAction());
    for (int i = 0; i < 3; ++i)
        wnd->UpdateFromEffect(25);
    wnd->Player()->DecodeNextFrame();
    // Lets pending paint events run before the window is grabbed.
    QTest::qWait(100);
    EXPECT_TRUE(wnd->grab().save(QDir(folder).filePath(QStringLiteral("media-editor.png")), "PNG"));

    QImage still(300, 120, QImage::Format_RGB32);
    still.fill(QColor(240, 160, 30));
    {
        QPainter p(&still);
        // The lower-left quarter of the still is painted blue over the orange fill.
        p.fillRect(0, 60, 150, 60, QColor(40, 90, 220));
    }
    ASSERT_TRUE(still.save(Path("still.png")));
    OpenFile(Path("still.png"));
    for (int i = 0; i < 3; ++i)
        wnd->UpdateFromEffect(25);
    QTest::qWait(100);
    EXPECT_TRUE(wnd->grab().save(QDir(folder).filePath(QStringLiteral("media-editor-picture.png")), "PNG"));
}

// A small file declaring a picture no screen shows: a GIF is refused before
// the movie decodes it, a still the shared reader cannot scale while it
// decodes is refused, a JPEG is scaled down and shown; the editor says which.
TEST_F(MediaEffectWndTest, APictureOrGifDeclaringAHugeSizeIsRefusedAndSaidSo)
{
    ASSERT_TRUE(picturetest::WriteDeclaredPng(Path("huge.png")));
    ASSERT_TRUE(picturetest::WriteDeclaredGif(Path("huge.gif")));
    ASSERT_TRUE(picturetest::WriteDeclaredJpeg(Path("huge.jpg"), 65000, 1000));
    struct Case { const char* name; bool shown; const char* said; };
    // The PNG and the GIF are refused along with their declared size. The 65000 x 1000 JPEG is
    // scaled to the width 7680, giving a height of 1000 × 7680 / 65000 = 118.15, truncated to 118.
    const Case cases[] = {
        {"huge.png", false, "(20000 x 20000 pixels) is larger than any screen shows (7680 x 4320) and was not loaded."},
        {"huge.gif", false, "(20000 x 20000 pixels) is larger than any screen shows (7680 x 4320) and was not loaded."},
        {"huge.jpg", true, "(65000 x 1000 pixels) is larger than any screen shows; it was scaled down to 7680 x 118."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        seams.warnings.clear();
        OpenFile(Path(c.name));
        ASSERT_EQ(seams.warnings.size(), 1);
        // Only the end of the warning is compared with the expected text.
        EXPECT_TRUE(seams.warnings[0].endsWith(QLatin1String(c.said))) << seams.warnings[0].toStdString();
        EXPECT_EQ(wnd->GifLabel(), nullptr);
        if (!c.shown) {
            // A refused file leaves the effect with no file, and nothing further is checked for
            // it.
            EXPECT_TRUE(wnd->Effect()->m_file.isEmpty());
            continue;
        }
        EXPECT_EQ(wnd->Effect()->m_file, Path(c.name));
        ASSERT_NE(wnd->PictureViewer(), nullptr);
        EXPECT_EQ(wnd->PictureViewer()->File(), Path(c.name));
        EXPECT_GT(generator.GetStepCount(), 0) << "the still is sampled onto the matrix";
    }
    CPictureViewer viewer;
    // A viewer used on its own also refuses the PNG.
    EXPECT_FALSE(viewer.SetFile(Path("huge.png")));
}

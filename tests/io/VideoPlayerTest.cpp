/*
 * Tests for CVideoPlayer that run on a stepped clock instead of real time. The fixture writes
 * generated clips into a temporary folder and installs StepClock before each test. Tick moves that
 * clock and then calls OnTimer directly, so the frame shown after each step is deterministic.
 * Shown reads the frame number drawn into the current image. The tests cover opening and refusing
 * files, the whole frame rate, frame timing, seeking, frames that change size, layout and
 * painting, and sound decoded on CSoundThread without an output device.
 */
#include "MediaFixtures.h"
#include "SoundThread.h"
#include "TestWaits.h"
#include "VideoPlayer.h"

#include <QCoreApplication>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>

extern "C" {
#include <libavcodec/avcodec.h>
}

namespace {

// Time moves only when Advance is called. It starts at 5000 ms, yet the tests expect elapsed times
// counted from Play, so the player must measure from the clock value it reads there.
class StepClock : public CMediaClock
{
public:
    qint64 NowMs() const override { return m_now; }
    void Advance(qint64 ms) { m_now += ms; }

private:
    qint64 m_now = 5000;
};

class VideoPlayerTest : public ::testing::Test
{
protected:
    // The clock has to be installed before any OpenFile or Play, so that the player reads
    // StepClock from its first call.
    void SetUp() override { m_player.SetClock(&m_clock); }

    // A write failure is recorded but not fatal. The path is still returned, and the later ASSERT
    // on OpenFile stops the test.
    QString Clip(const QString& name, const MediaClip& clip = MediaClip())
    {
        const QString path = m_dir.filePath(name);
        const QString error = WriteMediaClip(path, clip);
        EXPECT_TRUE(error.isEmpty()) << name.toStdString() << ": " << error.toStdString();
        return path;
    }

    // Tick(0) lets the player act at the current time without moving the clock.
    void Tick(qint64 ms)
    {
        m_clock.Advance(ms);
        m_player.OnTimer();
    }

    int Shown() const { return MediaFrameIndex(m_player.GetImage()); }

    QTemporaryDir m_dir;
    // m_player is declared after m_clock, so it is destroyed first, while the clock it points to
    // is still alive.
    StepClock m_clock;
    CVideoPlayer m_player;
};

// Without arguments the clip runs at 25 frames per second.
MediaClip WithFrames(int frames, int rateNum = 25, int rateDen = 1)
{
    MediaClip clip;
    clip.frames = frames;
    clip.rateNum = rateNum;
    clip.rateDen = rateDen;
    return clip;
}

MediaClip WithAudio(MediaAudio audio, int channels, int samples)
{
    MediaClip clip;
    clip.audio = audio;
    clip.channels = channels;
    clip.samples = samples;
    return clip;
}

} // namespace

TEST_F(VideoPlayerTest, OpenReadsRateLengthAndFramePeriod)
{
    // The period is 1000/rate, cut to a whole number: 1000/30 = 33. The duration is in whole
    // seconds: 300 frames at 30 fps gives 10. The total is duration*rate: 10*30 = 300. Ten frames
    // at 25 fps last 0.4 s, so both the duration and the total are 0. Three frames at 1/2 fps last
    // 6 s, played at a rate of 1, so the total is 6.
    struct Case { const char* name; MediaClip clip; int rate, period, duration, total; };
    const Case cases[] = {
        {"25fps.mkv", WithFrames(250), 25, 40, 10, 250},
        {"30fps.avi", WithFrames(300, 30), 30, 33, 10, 300},
        // Under a second: no whole second, so no frames counted, yet it plays (below).
        {"short.mkv", WithFrames(10), 25, 40, 0, 0},
        // A frame every two seconds has no whole rate; it plays at one frame a second.
        {"slow.mkv", WithFrames(3, 1, 2), 1, 1000, 6, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // One player opens every case in turn, so each open replaces the file opened before it.
        ASSERT_TRUE(m_player.OpenFile(Clip(c.name, c.clip), false));
        EXPECT_TRUE(m_player.IsOpen());
        EXPECT_EQ(m_player.GetFrameRate(), c.rate);
        EXPECT_EQ(m_player.GetFramePeriod(), c.period);
        EXPECT_EQ(m_player.GetDuration(), c.duration);
        EXPECT_EQ(m_player.GetTotalFrames(), c.total);
        EXPECT_EQ(m_player.GetElapsed(), 0);
        // No frame is decoded until Play and a tick.
        EXPECT_TRUE(m_player.GetImage().isNull());
    }
}

TEST(VideoPlayerRate, WholeFrameRateNeverFallsBelowOne)
{
    // The real rate is used first, then the average rate, then 25. 30000/1001 = 29.97 is cut to
    // 29. 1/2 is raised to 1. A zero denominator on 25/0 skips the real rate, the average 0/0 is
    // also unusable, and the result is 25.
    struct Case { int realNum, realDen, avgNum, avgDen, rate; };
    const Case cases[] = {
        {25, 1, 25, 1, 25},
        {30000, 1001, 30000, 1001, 29},   // whole frames, as the frame counter counts them
        {0, 0, 24, 1, 24},                // no real rate: the average one
        {0, 1, 0, 1, 25},                 // rate 0 stated nowhere: the usual rate
        {0, 0, 0, 0, 25},
        {1, 2, 1, 2, 1},                  // slower than a frame a second
        {25, 0, 0, 0, 25},                // zero denominator
    };
    for (const Case& c : cases)
        EXPECT_EQ(CVideoPlayer::WholeFrameRate(c.realNum, c.realDen, c.avgNum, c.avgDen), c.rate)
            << c.realNum << "/" << c.realDen << " " << c.avgNum << "/" << c.avgDen;
}

TEST_F(VideoPlayerTest, RefusesWhatItCannotPlayAndStaysUsable)
{
    const QString garbage = m_dir.filePath("garbage.mkv");
    QFile file(garbage);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    for (int i = 0; i < 4096; ++i)
        file.putChar(char((i * 7919) % 256));
    file.close();
    const QString empty = m_dir.filePath("empty.avi");
    QFile(empty).open(QIODevice::WriteOnly);
    MediaClip soundOnly = WithAudio(MediaAudio::PcmS16, 2, 8000);
    soundOnly.frames = 0;

    // An empty path, a missing file, bytes that form no container, a zero-length file and a clip
    // with sound but no video must each be refused. Play, Seek and Tick on the refused player must
    // not start playback, show an image or emit finished. The final open shows that none of this
    // left the player unusable.
    for (const QString& path : {QString(), m_dir.filePath("missing.mkv"), garbage, empty, Clip("sound.wav", soundOnly)}) {
        SCOPED_TRACE(path.toStdString());
        QSignalSpy finished(&m_player, &CVideoPlayer::finished);
        EXPECT_FALSE(m_player.OpenFile(path, true));
        EXPECT_FALSE(m_player.IsOpen());
        m_player.Play();
        m_player.Seek(1000);
        Tick(40);
        EXPECT_FALSE(m_player.IsPlaying());
        EXPECT_EQ(finished.count(), 0);
        EXPECT_TRUE(m_player.GetImage().isNull());
    }
    EXPECT_TRUE(m_player.OpenFile(Clip("good.mkv"), false));
}

TEST_F(VideoPlayerTest, TruncatedClipPlaysWhatItHasOrIsRefused)
{
    const QString path = Clip("cut.avi");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    // Each resize cuts the file further, to half its size, then 3000 bytes, then 200. A cut that
    // OpenFile refuses is skipped.
    for (const qint64 size : {file.size() / 2, qint64(3000), qint64(200)}) {
        SCOPED_TRACE(size);
        ASSERT_TRUE(file.resize(size));
        if (!m_player.OpenFile(path, false))
            continue;
        QSignalSpy finished(&m_player, &CVideoPlayer::finished);
        m_player.Play();
        // 300 ticks of 40 ms cover 12 s, more than the 10 s clip, so a clip that opened must
        // finish within the loop.
        for (int tick = 0; tick < 300 && m_player.IsPlaying(); ++tick)
            Tick(40);
        EXPECT_FALSE(m_player.IsPlaying());
        EXPECT_EQ(finished.count(), 1);
        // Closing between cuts releases the file before it is shortened again.
        m_player.Close();
    }
}

TEST_F(VideoPlayerTest, OpeningTheOpenFileAgainChangesNothing)
{
    const QString path = Clip("clip.mkv");
    ASSERT_TRUE(m_player.OpenFile(path, false));
    m_player.Play();
    Tick(400);
    ASSERT_EQ(Shown(), 10);

    // Reopening the open path keeps playback going. Elapsed stays at 400, and the next tick shows
    // frame 11.
    EXPECT_TRUE(m_player.OpenFile(path, false));
    EXPECT_TRUE(m_player.IsPlaying());
    EXPECT_EQ(m_player.GetElapsed(), 400);
    Tick(40);
    EXPECT_EQ(Shown(), 11);
}

TEST_F(VideoPlayerTest, PlaysEachFrameOnTimeThenRewindsAndFinishesOnce)
{
    for (const char* name : {"play.mkv", "play.avi"}) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(m_player.OpenFile(Clip(name), false));
        QSignalSpy finished(&m_player, &CVideoPlayer::finished);
        m_player.Play();
        EXPECT_TRUE(m_player.IsTimerActive());
        // At 25 fps one 40 ms tick reaches the next frame, so after n ticks frame n is shown, up
        // to frame 249, the last of 250.
        for (int frame = 1; frame < 250; ++frame) {
            Tick(40);
            ASSERT_EQ(Shown(), frame);
            ASSERT_EQ(m_player.GetCurrentFrame(), frame);
        }
        EXPECT_EQ(finished.count(), 0);

        Tick(40);   // 10 s: nothing left to show
        EXPECT_EQ(finished.count(), 1);
        EXPECT_FALSE(m_player.IsPlaying());
        EXPECT_FALSE(m_player.IsTimerActive());
        // Reaching the end rewinds elapsed to 0 and stops the timer before finished is counted.
        EXPECT_EQ(m_player.GetElapsed(), 0);
        Tick(40);   // the timer is off; a late tick does nothing
        EXPECT_EQ(finished.count(), 1);

        // Rewound: playing again starts from the first frames.
        m_player.Play();
        // The first tick after Play shows frame 0, so playback starts from the beginning again.
        Tick(0);
        EXPECT_EQ(Shown(), 0);
        Tick(40);
        EXPECT_EQ(Shown(), 1);
        m_player.Close();
    }
}

TEST_F(VideoPlayerTest, LatePlayerSkipsAheadAndEarlyPlayerShowsTheNextFrame)
{
    ASSERT_TRUE(m_player.OpenFile(Clip("clip.mkv"), false));
    m_player.Play();
    // The first tick shows the frame due 400 ms after Play: 400/40 = 10.
    Tick(400);
    EXPECT_EQ(Shown(), 10);
    // At 1400 ms the frame due is 1400/40 = 35, so frames 11 to 34 are skipped.
    Tick(1000);
    EXPECT_EQ(Shown(), 35);
    // The clock has not moved, yet the next frame, 36, is shown. Each tick moves at least one
    // frame forward.
    Tick(0);
    EXPECT_EQ(Shown(), 36);
    Tick(10);
    EXPECT_EQ(Shown(), 37);
}

TEST_F(VideoPlayerTest, ShortAndSlowClipsPlayToTheEnd)
{
    struct Case { const char* name; MediaClip clip; int step; QList<int> frames; };
    // The short clip shows frames 1 to 9, and its tenth tick finds no frame and finishes. The slow
    // clip steps one frame per 1000 ms, shows frames 1 and 2, then finishes on the third tick.
    const Case cases[] = {
        {"short.mkv", WithFrames(10), 40, {1, 2, 3, 4, 5, 6, 7, 8, 9}},
        {"slow.mkv", WithFrames(3, 1, 2), 1000, {1, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(m_player.OpenFile(Clip(c.name, c.clip), false));
        QSignalSpy finished(&m_player, &CVideoPlayer::finished);
        m_player.Play();
        QList<int> shown;
        for (int tick = 0; tick < 20 && m_player.IsPlaying(); ++tick) {
            Tick(c.step);
            // The tick that finishes leaves the player stopped, so its image is not recorded.
            if (m_player.IsPlaying())
                shown.append(Shown());
            EXPECT_GE(m_player.GetCurrentFrame(), 0);
        }
        EXPECT_EQ(shown, c.frames);
        EXPECT_EQ(finished.count(), 1);
    }
}

TEST_F(VideoPlayerTest, SeekWhilePausedShowsTheFrameAtThatTime)
{
    struct Case { qint64 ms; int frame; };
    // The frame is ms/40, cut to a whole number: 2010 gives 50, 1999 gives 49 and 9960 gives 249,
    // the last frame. Elapsed keeps the exact time sought, not the frame's start time.
    const Case cases[] = {{2000, 50}, {2010, 50}, {40, 1}, {0, 0}, {5960, 149}, {1999, 49}, {9960, 249}, {480, 12}};
    for (const char* name : {"seek.mkv", "seek.avi"}) {
        ASSERT_TRUE(m_player.OpenFile(Clip(name), false));
        m_player.Play();
        Tick(400);
        m_player.Pause();
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(name) + " at " + std::to_string(c.ms));
            // While paused, a seek decodes and shows the frame at once, but leaves the timer off.
            m_player.Seek(c.ms);
            EXPECT_EQ(Shown(), c.frame);
            EXPECT_EQ(m_player.GetElapsed(), c.ms);
            EXPECT_TRUE(m_player.IsPaused());
            EXPECT_FALSE(m_player.IsTimerActive());
        }
        // Play goes on from the last seek, at 480 ms.
        m_player.Play();
        Tick(40);
        EXPECT_EQ(Shown(), 13);
        m_player.Close();
    }
}

TEST_F(VideoPlayerTest, SeekWhilePlayingGoesOnFromThere)
{
    ASSERT_TRUE(m_player.OpenFile(Clip("clip.mkv"), false));
    m_player.Play();
    Tick(40);
    Tick(40);
    // A seek while playing keeps the timer running. Tick(0) then shows 5000/40 = 125.
    m_player.Seek(5000);
    EXPECT_TRUE(m_player.IsTimerActive());
    EXPECT_TRUE(m_player.IsPlaying());
    Tick(0);
    EXPECT_EQ(Shown(), 125);
    Tick(40);
    EXPECT_EQ(Shown(), 126);

    // Backwards too, past key frames.
    m_player.Seek(1000);
    Tick(40);
    EXPECT_EQ(Shown(), 26);
}

TEST_F(VideoPlayerTest, SeekBeforePlayingWaitsForPlay)
{
    ASSERT_TRUE(m_player.OpenFile(Clip("clip.avi"), false));
    // Before Play, a seek only stores the position and decodes nothing, so there is still no
    // image.
    m_player.Seek(3000);
    EXPECT_FALSE(m_player.IsPlaying());
    EXPECT_FALSE(m_player.IsTimerActive());
    EXPECT_TRUE(m_player.GetImage().isNull());
    m_player.Play();
    // Play starts from the stored 3000 ms: 3000/40 = 75.
    Tick(0);
    EXPECT_EQ(Shown(), 75);
}

TEST_F(VideoPlayerTest, SeekPastTheEndWhilePausedFinishes)
{
    ASSERT_TRUE(m_player.OpenFile(Clip("clip.mkv"), false));
    QSignalSpy finished(&m_player, &CVideoPlayer::finished);
    m_player.Play();
    Tick(40);
    m_player.Pause();
    // 60 s is past the end of a 10 s clip. A seek there while paused emits finished once and stops
    // the player.
    m_player.Seek(60000);
    EXPECT_EQ(finished.count(), 1);
    EXPECT_FALSE(m_player.IsPlaying());
    m_player.Play();
    // The player rewound when it finished, so 80 ms after Play shows frame 2.
    Tick(80);
    EXPECT_EQ(Shown(), 2);
}

TEST_F(VideoPlayerTest, FramesThatChangeSizeGetAPictureOfTheirOwnSize)
{
    // A stream that starts small and grows: the picture follows each frame's own size.
    MediaClip small = WithFrames(5);
    small.width = 32;
    small.height = 24;
    MediaClip large = WithFrames(20);
    large.firstIndex = 5;
    large.firstPts = 5;   // the joined stream's clock goes on
    const QString path = m_dir.filePath("grow.m4v");
    QFile out(path);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    for (const QString& part : {Clip("small.m4v", small), Clip("large.m4v", large)}) {
        QFile in(part);
        ASSERT_TRUE(in.open(QIODevice::ReadOnly));
        out.write(in.readAll());
    }
    out.close();

    ASSERT_TRUE(m_player.OpenFile(path, false));
    m_player.Play();
    QList<int> shown;
    QList<QSize> sizes;
    for (int tick = 0; tick < 40 && m_player.IsPlaying(); ++tick) {
        // Each Tick(0) moves exactly one frame forward, so 25 frames take 25 ticks.
        Tick(0);
        if (m_player.IsPlaying()) {
            shown.append(Shown());
            sizes.append(m_player.GetImage().size());
        }
    }
    ASSERT_EQ(shown.size(), 25);
    for (int i = 0; i < 25; ++i) {
        EXPECT_EQ(shown[i], i);
        // The first five frames are 32x24. The rest keep the clip's default size, which these
        // expectations give as 64x48.
        EXPECT_EQ(sizes[i], i < 5 ? QSize(32, 24) : QSize(64, 48)) << i;
    }
}

TEST(VideoPlayerLayout, DisplayModesPlaceTheFrame)
{
    const QSize frame(640, 360);
    struct Case { int mode; QSize area; QRect placed; };
    // Fit scales by the smaller ratio. For 400x300 the ratio is 400/640 = 0.625, which gives
    // 400x225 at y = (300-225)/2 = 37. For 800x300 the ratio is 300/360, which gives width 533 at
    // x = (800-533)/2 = 133. Fit also scales up. Natural centres the frame at its own size,
    // (800-640)/2 = 80 and (600-360)/2 = 120, with negative offsets when the area is smaller.
    const Case cases[] = {
        {CVideoPlayer::kFit, {400, 300}, {0, 37, 400, 225}},       // narrower: full width, centred vertically
        {CVideoPlayer::kFit, {800, 300}, {133, 0, 533, 300}},      // wider: full height, centred horizontally
        {CVideoPlayer::kFit, {640, 360}, {0, 0, 640, 360}},
        {CVideoPlayer::kFit, {1280, 720}, {0, 0, 1280, 720}},
        {CVideoPlayer::kStretch, {400, 300}, {0, 0, 400, 300}},
        {CVideoPlayer::kNatural, {800, 600}, {80, 120, 640, 360}},
        {CVideoPlayer::kNatural, {320, 180}, {-160, -90, 640, 360}},   // cropped by the widget
        {7, {800, 600}, {80, 120, 640, 360}},                          // any other mode: natural size
    };
    for (const Case& c : cases)
        EXPECT_EQ(CVideoPlayer::ImageRect(c.mode, QRect(QPoint(0, 0), c.area), frame), c.placed)
            << "mode " << c.mode << " in " << c.area.width() << "x" << c.area.height();
    // An empty frame size yields an empty rectangle in place of a division by zero.
    EXPECT_EQ(CVideoPlayer::ImageRect(CVideoPlayer::kFit, QRect(0, 0, 400, 300), QSize()), QRect());
}

TEST_F(VideoPlayerTest, PaintsTheFrameWhereTheModePlacesIt)
{
    MediaClip white = WithFrames(2);
    white.width = 640;
    white.height = 360;
    white.firstIndex = 255;   // every bar white
    ASSERT_TRUE(m_player.OpenFile(Clip("white.mkv", white), false));
    m_player.Play();
    // One tick shows frame 0. Pausing keeps that frame as the image to paint.
    Tick(0);
    m_player.Pause();
    ASSERT_EQ(Shown(), 255);

    struct Case { int mode; QSize widget; QList<QPoint> white, black; };
    // Each point is checked against the placed rectangle. For Fit in 400x300 the frame covers y
    // from 37 to 261, so (200,35) and (200,263) are outside it and must be black.
    const Case cases[] = {
        {CVideoPlayer::kFit, {400, 300}, {{200, 40}, {200, 150}, {0, 150}, {399, 260}}, {{200, 10}, {200, 35}, {200, 263}, {399, 299}}},
        {CVideoPlayer::kFit, {800, 300}, {{134, 0}, {400, 150}, {665, 299}}, {{10, 150}, {131, 150}, {668, 150}, {799, 0}}},
        {CVideoPlayer::kStretch, {400, 300}, {{0, 0}, {200, 150}, {399, 299}}, {}},
        {CVideoPlayer::kNatural, {800, 600}, {{80, 120}, {400, 300}, {719, 479}}, {{79, 300}, {400, 119}, {720, 300}, {400, 480}}},
        {CVideoPlayer::kNatural, {320, 180}, {{0, 0}, {319, 179}}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("mode " + std::to_string(c.mode));
        m_player.resize(c.widget);
        m_player.SetDisplayMode(c.mode);
        // grab renders the widget at its current size, so each case paints the same paused frame
        // in a new layout.
        const QImage seen = m_player.grab().toImage();
        ASSERT_EQ(seen.size(), c.widget);
        for (const QPoint& p : c.white)
            EXPECT_GT(qGray(seen.pixel(p)), 200) << p.x() << "," << p.y();
        for (const QPoint& p : c.black)
            EXPECT_EQ(seen.pixel(p), qRgb(0, 0, 0)) << p.x() << "," << p.y();
    }
}

TEST_F(VideoPlayerTest, SoundFollowsTheFileAndTheWish)
{
    MediaClip undecodable = WithAudio(MediaAudio::PcmS16, 2, 8000);
    undecodable.undecodableAudio = true;
    const QString missingDecoder = Clip("smv.nut", undecodable);
    // The clip has an audio stream that FFmpeg in this build has no decoder for. The asserts make
    // sure the case really tests a missing decoder.
    const int codec = MediaAudioCodec(missingDecoder);
    ASSERT_GE(codec, 0);
    ASSERT_EQ(avcodec_find_decoder(AVCodecID(codec)), nullptr);

    struct Case { const char* name; QString path; bool withSound, hasSound; int chunk; };
    // HasSound needs an audio stream, sound asked for at OpenFile and a decoder. The chunk length
    // is checked only where HasSound is true.
    const Case cases[] = {
        {"stereo", Clip("stereo.mkv", WithAudio(MediaAudio::PcmS16, 2, 8000)), true, true, 300000},
        {"mono", Clip("mono.mkv", WithAudio(MediaAudio::PcmS16, 1, 8000)), true, true, 300000},
        {"six channels", Clip("six.mkv", WithAudio(MediaAudio::PcmS16, 6, 8000)), true, true, 60000},
        {"asked without", Clip("without.mkv", WithAudio(MediaAudio::PcmS16, 2, 8000)), false, false, 0},
        {"no audio stream", Clip("silent.mkv"), true, false, 0},
        {"no audio decoder", missingDecoder, true, false, 300000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Sound is switched off before each open, so the first checks see sound available but not
        // yet wanted.
        m_player.SetSoundEnabled(false);
        ASSERT_TRUE(m_player.OpenFile(c.path, c.withSound));
        EXPECT_EQ(m_player.HasSound(), c.hasSound);
        EXPECT_FALSE(m_player.IsSoundOn());   // not wanted yet
        if (c.hasSound) {
            EXPECT_EQ(m_player.GetAudioChunkLength(), c.chunk);
        }
        m_player.SetSoundEnabled(true);
        // IsSoundOn is true only when sound is both available and wanted.
        EXPECT_EQ(m_player.IsSoundOn(), c.hasSound);
        m_player.Close();
        // Wanted before the open: on from the start.
        ASSERT_TRUE(m_player.OpenFile(c.path, c.withSound));
        EXPECT_EQ(m_player.IsSoundOn(), c.hasSound);
        m_player.Close();
    }
}

// No sound device here: the sound is decoded all the same, and the picture
// keeps its own clock to the end.
TEST_F(VideoPlayerTest, PlaysWithSoundWithoutAnOutputDevice)
{
    constexpr int kRate = 8000;
    constexpr int kSamples = 10 * kRate;
    MediaClip clip = WithAudio(MediaAudio::PcmS16, 2, kSamples);
    clip.sampleRate = kRate;
    m_player.SetSoundEnabled(true);
    ASSERT_TRUE(m_player.OpenFile(Clip("sound.mkv", clip), true));
    ASSERT_TRUE(m_player.IsSoundOn());
    CSoundThread* sound = m_player.GetSoundThread();
    ASSERT_NE(sound, nullptr);

    QSignalSpy finished(&m_player, &CVideoPlayer::finished);
    m_player.Play();
    // Play starts the decoding thread. wait blocks until it ends or kEventWaitMs passes.
    ASSERT_TRUE(sound->wait(kEventWaitMs));
    // The thread's ready() is queued to the player's thread. With no event loop running here, it
    // has to be delivered by hand before the buffer holds the chunk.
    QCoreApplication::sendPostedEvents(&m_player, QEvent::MetaCall);   // the chunk's ready()
    // The whole clip is decoded from sample 0: 2 channels and 80000 samples of 16-bit PCM.
    EXPECT_EQ(m_player.GetAudioBuffer().Bytes(), MediaPcmBytes(2, 0, kSamples));

    for (int frame = 1; frame <= 125; ++frame)
        Tick(40);
    EXPECT_EQ(Shown(), 125);

    // A seek while playing decodes the sound again from there.
    m_player.Seek(5000);
    ASSERT_TRUE(sound->wait(kEventWaitMs));
    // After seeking to 5 s, decoding starts again at sample 5*8000 = 40000.
    EXPECT_EQ(m_player.GetAudioBuffer().Bytes(), MediaPcmBytes(2, 5 * kRate, kSamples));

    for (int tick = 0; tick < 200 && m_player.IsPlaying(); ++tick)
        Tick(40);
    EXPECT_EQ(finished.count(), 1);
    // Finishing also ends the sound thread.
    EXPECT_FALSE(sound->isRunning());

    // Sound off while playing stops it; on again decodes from the current time.
    m_player.Play();
    // Play starts from the rewound start, so this tick puts the time at 2 s.
    Tick(2000);
    ASSERT_TRUE(sound->wait(kEventWaitMs));
    m_player.SetSoundEnabled(false);
    EXPECT_FALSE(m_player.IsSoundOn());
    m_player.SetSoundEnabled(true);
    ASSERT_TRUE(sound->wait(kEventWaitMs));
    // Switching sound on again decodes from the current time, sample 2*8000 = 16000.
    EXPECT_EQ(m_player.GetAudioBuffer().Bytes(), MediaPcmBytes(2, 2 * kRate, kSamples));
}

TEST_F(VideoPlayerTest, CloseReleasesTheFile)
{
    m_player.SetSoundEnabled(true);
    ASSERT_TRUE(m_player.OpenFile(Clip("clip.mkv", WithAudio(MediaAudio::PcmS16, 2, 8000)), true));
    m_player.Play();
    Tick(400);
    m_player.Close();
    EXPECT_FALSE(m_player.IsOpen());
    EXPECT_FALSE(m_player.IsPlaying());
    EXPECT_FALSE(m_player.IsTimerActive());
    EXPECT_FALSE(m_player.HasSound());
    EXPECT_EQ(m_player.GetSoundThread(), nullptr);
    // Close drops the sound thread and empties the audio buffer, as well as the file and the
    // image.
    EXPECT_EQ(m_player.GetAudioBuffer().Size(), 0);
    EXPECT_EQ(m_player.GetDuration(), 0);
    EXPECT_EQ(m_player.GetElapsed(), 0);
    EXPECT_TRUE(m_player.GetImage().isNull());
}

// FFmpeg opened on first play: a machine that lacks one of its libraries, or
// has one without a function the player calls, refuses media files instead
// of crashing, and the libraries are looked for once.
#include "Ffmpeg.h"
#include "MediaAudioBuffer.h"
#include "MediaFixtures.h"
#include "SoundThread.h"
#include "VideoPlayer.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <cstring>

namespace {

// Substring of the soname FakeOpen refuses to open; null lets every library load.
const char* g_missing = nullptr;   // the soname the machine lacks
// Substring of the soname FakeOpen answers with libz instead, so the library opens but looking up
// any FFmpeg function in it fails.
const char* g_hollow = nullptr;    // the soname that exports none of FFmpeg's functions
// Counts every open attempt, so the test can tell whether a failed load is tried again.
int g_opened = 0;

// strstr matching lets "libavutil.so." catch the versioned soname whatever its major number.
void* FakeOpen(const char* soname)
{
    ++g_opened;
    if (g_missing && std::strstr(soname, g_missing))
        return nullptr;
    if (g_hollow && std::strstr(soname, g_hollow))
        return dlopen("libz.so.1", RTLD_NOW | RTLD_LOCAL);
    return dlopen(soname, RTLD_NOW | RTLD_LOCAL);
}

class FfmpegTest : public ::testing::Test
{
protected:
    // Puts the default opener back and clears both faults, so a failed assertion cannot leave a
    // later test loading through FakeOpen.
    ~FfmpegTest() override
    {
        g_missing = g_hollow = nullptr;
        SetFfmpegOpener(nullptr);
    }

    // Writes a ten-frame Matroska clip with 800 16-bit PCM samples per channel; the file itself is
    // valid, so any refusal comes from the library load.
    QString Clip()
    {
        MediaClip clip;
        clip.frames = 10;
        clip.audio = MediaAudio::PcmS16;
        clip.samples = 800;
        const QString path = m_dir.filePath("clip.mkv");
        EXPECT_TRUE(WriteMediaClip(path, clip).isEmpty());
        return path;
    }

    QTemporaryDir m_dir;
};

} // namespace

TEST_F(FfmpegTest, MissingOrHollowLibraryRefusesMediaAndIsLookedForOnce)
{
    const QString clip = Clip();
    struct Case { const char* what; const char* missing; const char* hollow; };
    for (const Case& c : {Case{"no libavutil", "libavutil.so.", nullptr},
                          {"no libswresample", "libswresample.so.", nullptr},
                          {"no libswscale", "libswscale.so.", nullptr},
                          {"no libavcodec", "libavcodec.so.", nullptr},
                          {"no libavformat", "libavformat.so.", nullptr},
                          {"libavformat without its functions", nullptr, "libavformat.so."},
                          {"libswscale without its functions", nullptr, "libswscale.so."}}) {
        SCOPED_TRACE(c.what);
        g_missing = c.missing;
        g_hollow = c.hollow;
        // Installing the opener again must let this case look afresh, because each case expects at
        // least one attempt below.
        SetFfmpegOpener(FakeOpen);
        // Reset after SetFfmpegOpener so only the player's and sound thread's attempts are
        // counted.
        g_opened = 0;

        CVideoPlayer player;
        QSignalSpy finished(&player, &CVideoPlayer::finished);
        EXPECT_FALSE(player.OpenFile(clip, true));
        EXPECT_FALSE(player.IsOpen());
        // Play, Seek and OnTimer on a player that never opened must do nothing: no playback, no
        // image, no finished signal.
        player.Play();
        player.Seek(100);
        player.OnTimer();
        EXPECT_FALSE(player.IsPlaying());
        EXPECT_TRUE(player.GetImage().isNull());
        EXPECT_EQ(finished.count(), 0);
        EXPECT_EQ(LoadedFfmpeg(), nullptr);

        CMediaAudioBuffer output;
        CSoundThread sound;
        EXPECT_FALSE(sound.Open(clip, 25, 300000, &output));
        sound.run();
        EXPECT_EQ(output.Size(), 0);

        // A second OpenFile after the failure must not call the opener again.
        const int tries = g_opened;
        EXPECT_GT(tries, 0);
        EXPECT_FALSE(player.OpenFile(clip, false));
        EXPECT_EQ(g_opened, tries) << "looked for again";
    }

    // The same clip plays once the libraries are there.
    g_missing = g_hollow = nullptr;
    SetFfmpegOpener(FakeOpen);
    CVideoPlayer player;
    ASSERT_TRUE(player.OpenFile(clip, true));
    player.Play();
    player.OnTimer();
    EXPECT_EQ(MediaFrameIndex(player.GetImage()), 0);
    EXPECT_NE(LoadedFfmpeg(), nullptr);
}

TEST(FfmpegLoad, OpensTheVersionsTheHeadersDescribe)
{
    QStringList asked;
    static QStringList* seen = nullptr;
    seen = &asked;
    // A captureless lambda converts to the opener's function pointer; the static pointer is how it
    // reaches the local list.
    SetFfmpegOpener([](const char* soname) -> void* {
        seen->append(QString::fromLatin1(soname));
        return dlopen(soname, RTLD_NOW | RTLD_LOCAL);
    });
    const CFfmpeg* av = LoadFfmpeg();
    ASSERT_NE(av, nullptr);
    // Libraries are asked for in this order, each by the major version of the headers the test was
    // built with.
    EXPECT_EQ(asked, QStringList({QStringLiteral("libavutil.so.%1").arg(LIBAVUTIL_VERSION_MAJOR),
                                  QStringLiteral("libswresample.so.%1").arg(LIBSWRESAMPLE_VERSION_MAJOR),
                                  QStringLiteral("libswscale.so.%1").arg(LIBSWSCALE_VERSION_MAJOR),
                                  QStringLiteral("libavcodec.so.%1").arg(LIBAVCODEC_VERSION_MAJOR),
                                  QStringLiteral("libavformat.so.%1").arg(LIBAVFORMAT_VERSION_MAJOR)}));
    // The functions are the libraries' own, not look-alikes.
    EXPECT_EQ(av->av_frame_alloc, &av_frame_alloc);
    EXPECT_EQ(av->avformat_open_input, &avformat_open_input);
    EXPECT_EQ(LoadFfmpeg(), av);
    SetFfmpegOpener(nullptr);
}

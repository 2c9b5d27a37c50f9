/*
 * Drives CSoundThread synchronously by calling run() on the test thread, after Open has bound it
 * to a fixture file, a video frame rate, a chunk length in milliseconds and a CMediaAudioBuffer.
 * Every output byte is predicted from the fixture's sample functions: PCM passes through, float
 * and AAC become 16-bit values rounded from sample times 32768. Several tests connect to ready to
 * act mid-chunk the way the player would, by seeking or stopping.
 */
#include "MediaAudioBuffer.h"
#include "MediaFixtures.h"
#include "SoundThread.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>

extern "C" {
#include <libavutil/channel_layout.h>
#include <libavutil/frame.h>
}

#include <cmath>

namespace {

constexpr int kRate = 8000;
constexpr int kFrameRate = 25;
// A 300-second chunk, longer than any clip here, so one run decodes a whole file unless a test
// stops or seeks.
constexpr int kChunkMs = 300000;

class SoundThreadTest : public ::testing::Test
{
protected:
    QString Clip(const QString& name, MediaAudio audio, int channels, int samples, int frames = 0)
    {
        MediaClip clip;
        clip.frames = frames;
        clip.audio = audio;
        clip.channels = channels;
        clip.samples = samples;
        // AAC is written at 44100 Hz; the PCM clips use kRate.
        clip.sampleRate = audio == MediaAudio::Aac ? 44100 : kRate;
        const QString path = m_dir.filePath(name);
        const QString error = WriteMediaClip(path, clip);
        EXPECT_TRUE(error.isEmpty()) << name.toStdString() << ": " << error.toStdString();
        return path;
    }

    QTemporaryDir m_dir;
    CMediaAudioBuffer m_output;
    CSoundThread m_thread;
};

// Little-endian 16-bit pairs; an odd trailing byte is ignored.
QList<qint16> Samples(const QByteArray& bytes)
{
    QList<qint16> samples;
    for (int i = 0; i + 1 < bytes.size(); i += 2)
        samples.append(qint16(quint8(bytes[i]) | quint8(bytes[i + 1]) << 8));
    return samples;
}

} // namespace

// Decoders pad their sample lines; what reaches the output must be exactly the
// samples, whatever the frame sizes and channel counts.
TEST_F(SoundThreadTest, AppendsTheDecodedSamplesExactly)
{
    struct Case { const char* name; int channels, samples, frames; };
    const Case cases[] = {
        {"stereo.wav", 2, 10007, 0},
        {"mono.wav", 1, 9001, 0},
        {"stereo.mkv", 2, 10007, 30},
        {"six.mkv", 6, 4321, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(m_thread.Open(Clip(c.name, MediaAudio::PcmS16, c.channels, c.samples, c.frames), kFrameRate,
                                  kChunkMs, &m_output));
        EXPECT_EQ(m_thread.ChannelCount(), c.channels);
        EXPECT_EQ(m_thread.SampleRate(), kRate);
        EXPECT_EQ(m_thread.OutputBitsPerSample(), 16);
        QSignalSpy ready(&m_thread, &CSoundThread::ready);
        // Cleared after Open so each case sees only its own run.
        m_output.Clear();
        m_thread.run();
        // The whole file fits one chunk, so ready fires once.
        EXPECT_EQ(ready.count(), 1);
        EXPECT_EQ(m_output.Bytes(), MediaPcmBytes(c.channels, 0, c.samples));
    }
}

TEST_F(SoundThreadTest, EachChunkStartsAtTheStartPosition)
{
    ASSERT_TRUE(m_thread.Open(Clip("clip.wav", MediaAudio::PcmS16, 2, 3 * kRate), kFrameRate, kChunkMs, &m_output));
    m_thread.run();
    ASSERT_EQ(m_output.Bytes(), MediaPcmBytes(2, 0, 3 * kRate));

    // The last chunk ran to the end of the file; the next one from 0 must not start there.
    m_output.Clear();
    m_thread.run();
    EXPECT_EQ(m_output.Bytes(), MediaPcmBytes(2, 0, 3 * kRate));

    m_output.Clear();
    m_thread.SetStartPosition(1500);
    m_thread.run();
    // The start position is in milliseconds: 1500 ms at 8000 Hz is sample 12000.
    EXPECT_EQ(m_output.Bytes(), MediaPcmBytes(2, 1500 * kRate / 1000, 3 * kRate));
}

TEST_F(SoundThreadTest, RequestedSeekStartsTheChunkAgainThere)
{
    ASSERT_TRUE(m_thread.Open(Clip("clip.wav", MediaAudio::PcmS16, 2, 3 * kRate), kFrameRate, kChunkMs, &m_output));
    int readyCount = 0;
    QObject::connect(&m_thread, &CSoundThread::ready, [&] {
        if (++readyCount == 1) {   // as the player does when the user moves while a chunk decodes
            m_thread.SetStartPosition(2000);
            m_thread.RequestSeek();
        }
    });
    m_thread.run();
    // Ready fires again once the seek restarts the chunk, and the bytes appended before it are
    // gone: only samples from 16000 on remain.
    EXPECT_EQ(readyCount, 2);
    EXPECT_EQ(m_output.Bytes(), MediaPcmBytes(2, 2 * kRate, 3 * kRate));
}

TEST_F(SoundThreadTest, ChunkEndsAtItsFrameBudgetOrWhenStopped)
{
    // One second at one video frame a second over two channels: two decoded frames.
    ASSERT_TRUE(m_thread.Open(Clip("clip.mkv", MediaAudio::PcmS16, 2, 3 * kRate, 5), 1, 1000, &m_output));
    m_thread.run();
    // Each PCM packet holds the fixture's default 1000 samples, so two frames are samples 0 to
    // 1999.
    EXPECT_EQ(m_output.Bytes(), MediaPcmBytes(2, 0, 2000));

    m_output.Clear();
    ASSERT_TRUE(m_thread.Open(Clip("long.mkv", MediaAudio::PcmS16, 2, 3 * kRate, 5), kFrameRate, kChunkMs, &m_output));
    QObject::connect(&m_thread, &CSoundThread::ready, &m_thread, &CSoundThread::RequestStop);
    m_thread.run();
    // Stopping on the first ready leaves exactly the first 1000-sample frame.
    EXPECT_EQ(m_output.Bytes(), MediaPcmBytes(2, 0, 1000));
}

// Float streams reach the output as 16-bit samples, channel 0 and 1 alternating;
// a frame larger than the first planes must not overrun them.
TEST_F(SoundThreadTest, PlanarFloatFrameBecomesInterleaved16Bit)
{
    ASSERT_TRUE(m_thread.Open(Clip("aac.mkv", MediaAudio::Aac, 2, 44100, 25), kFrameRate, kChunkMs, &m_output));
    EXPECT_EQ(m_thread.OutputBitsPerSample(), 16);
    // 100000 is far larger than the frames the opened stream decodes, and 7 after it checks that a
    // smaller frame is still cut exactly.
    for (const int n : {1, 1024, 100000, 7}) {
        SCOPED_TRACE(n);
        AVFrame* frame = av_frame_alloc();
        frame->format = AV_SAMPLE_FMT_FLTP;
        frame->nb_samples = n;
        frame->sample_rate = 44100;
        av_channel_layout_default(&frame->ch_layout, 2);
        ASSERT_EQ(av_frame_get_buffer(frame, 0), 0);
        for (int c = 0; c < 2; ++c)
            for (int s = 0; s < n; ++s)
                reinterpret_cast<float*>(frame->extended_data[c])[s] = MediaFloatSample(s, c);

        m_output.Clear();
        EXPECT_TRUE(m_thread.AppendFrame(frame));
        av_frame_free(&frame);

        const QByteArray bytes = m_output.Bytes();
        // Two channels of two bytes: 4 bytes per sample, 4096 for n = 1024.
        ASSERT_EQ(bytes.size(), 4 * n);
        const QList<qint16> samples = Samples(bytes);
        for (int s = 0; s < n; ++s)
            for (int c = 0; c < 2; ++c)
                ASSERT_EQ(samples[2 * s + c], qint16(std::lround(MediaFloatSample(s, c) * 32768.0f)))
                    << "sample " << s << " channel " << c;
    }
}

TEST_F(SoundThreadTest, DecodedPlanarAndPackedFloatPlayAs16Bit)
{
    ASSERT_TRUE(m_thread.Open(Clip("aac.mkv", MediaAudio::Aac, 2, 44100), kFrameRate, kChunkMs, &m_output));
    qint64 firstChunk = -1;
    QObject::connect(&m_thread, &CSoundThread::ready, [&] { firstChunk = m_output.Size(); });
    m_thread.run();
    // ready fires after the first appended frame.
    EXPECT_EQ(firstChunk, 4 * 1024);   // one decoded frame of 1024 samples
    // Only a lower bound holds: the decoded AAC length need not equal the 44100 samples written.
    EXPECT_GE(m_output.Size(), 4 * 44100);
    EXPECT_EQ(m_output.Size() % 4, 0);

    m_output.Clear();
    ASSERT_TRUE(m_thread.Open(Clip("float.wav", MediaAudio::PcmFloat, 2, 5003), kFrameRate, kChunkMs, &m_output));
    EXPECT_EQ(m_thread.OutputBitsPerSample(), 16);
    m_thread.run();
    const QList<qint16> samples = Samples(m_output.Bytes());
    ASSERT_EQ(samples.size(), 2 * 5003);
    for (int s = 0; s < 5003; ++s)
        for (int c = 0; c < 2; ++c)
            ASSERT_EQ(samples[2 * s + c], qint16(std::lround(MediaFloatSample(s, c) * 32768.0f))) << s;
}

TEST_F(SoundThreadTest, RefusesFilesWithoutPlayableSound)
{
    MediaClip undecodable;
    undecodable.audio = MediaAudio::PcmS16;
    undecodable.samples = 8000;
    undecodable.undecodableAudio = true;
    const QString noDecoder = m_dir.filePath("smv.nut");
    ASSERT_TRUE(WriteMediaClip(noDecoder, undecodable).isEmpty());

    // A path with no file, a clip with video but no audio, and a nut file whose audio names a
    // codec with no decoder.
    for (const QString& path : {m_dir.filePath("missing.wav"), Clip("video.mkv", MediaAudio::None, 2, 0, 10), noDecoder}) {
        SCOPED_TRACE(path.toStdString());
        EXPECT_FALSE(m_thread.Open(path, kFrameRate, kChunkMs, &m_output));
        EXPECT_FALSE(m_thread.IsOpened());
        QSignalSpy ready(&m_thread, &CSoundThread::ready);
        // run after a failed Open must emit nothing and append nothing.
        m_thread.run();
        EXPECT_EQ(ready.count(), 0);
        EXPECT_EQ(m_output.Size(), 0);
    }
}

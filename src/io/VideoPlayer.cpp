/*
 * Plays a file's first video stream in a widget. A precise timer advances a monotonic clock,
 * frames are decoded up to the one due and converted to RGB, and paintEvent draws that image.
 * OpenFile sets up the demuxer, decoder, rates and buffers, and Close tears everything down so a
 * new file starts clean. Seek and DecodeNextFrame share the frame counter, target frame and a
 * pending frame. Sound, when present, is decoded by a CSoundThread in chunks into m_audioBuffer,
 * which QAudioOutput plays once the thread reports ready; a new chunk starts whenever the elapsed
 * time passes the chunk length.
 */
#include "VideoPlayer.h"

#include "MediaDecoder.h"
#include "SoundThread.h"

#include <QAudioDeviceInfo>
#include <QAudioFormat>
#include <QAudioOutput>
#include <QPainter>

#include "Ffmpeg.h"

#include <climits>
#include <cmath>
#include <limits>

namespace {

constexpr int kDefaultFrameRate = 25;          // for a stream that states no rate at all
constexpr int kChunkMsUpToStereo = 300000;     // audio decoded ahead: 5 minutes
constexpr int kChunkMsSurround = 60000;        // 1 minute when there are more than 2 channels
constexpr double kSeekToleranceMs = 0.5;       // container time stamps are rounded to the ms

// Truncates; for example, 30000/1001 gives 29, and any non-positive part gives 0.
int WholeRate(int num, int den)
{
    return num > 0 && den > 0 ? num / den : 0;
}

} // namespace

CVideoPlayer::CVideoPlayer(QWidget* parent)
    : QWidget(parent)
{
    m_frameTimer.setTimerType(Qt::PreciseTimer);
    connect(&m_frameTimer, &QTimer::timeout, this, &CVideoPlayer::OnTimer);
    RestartClock();
}

CVideoPlayer::~CVideoPlayer()
{
    Close();
}

// Prefers the real rate and falls back to the average. Examples: real 0/0 with average 24000/1001
// gives 23; real 1/2 with no average is stated but under one, so it gives 1; no rates at all give
// 25.
int CVideoPlayer::WholeFrameRate(int realNum, int realDen, int averageNum, int averageDen)
{
    int rate = WholeRate(realNum, realDen);
    if (rate < 1)
        rate = WholeRate(averageNum, averageDen);
    if (rate >= 1)
        return rate;
    // Slower than a frame a second plays at one; a stream that states no rate at the usual rate.
    const bool stated = (realNum > 0 && realDen > 0) || (averageNum > 0 && averageDen > 0);
    return stated ? 1 : kDefaultFrameRate;
}

// Stretch fills the area. Fit scales by the smaller factor and centres the result. Any other mode
// centres the image at its own size, with negative offsets when it is larger than the area. Fit
// example: area 800x600 and image 1600x800 give sx 0.5 and sy 0.75, so height is 400 and the
// result is (0, 100, 800, 400).
QRect CVideoPlayer::ImageRect(int mode, const QRect& area, const QSize& image)
{
    if (image.isEmpty())
        return QRect();
    if (mode == kStretch)
        return area;
    if (mode == kFit) {
        const float sx = float(area.width()) / float(image.width());
        const float sy = float(area.height()) / float(image.height());
        if (sx >= sy) {
            const int width = int(float(image.width()) * sy);
            return QRect(area.x() + (area.width() - width) / 2, area.y(), width, area.height());
        }
        const int height = int(float(image.height()) * sx);
        return QRect(area.x(), area.y() + (area.height() - height) / 2, area.width(), height);
    }
    return QRect(area.x() + (area.width() - image.width()) / 2,
                 area.y() + (area.height() - image.height()) / 2, image.width(), image.height());
}

// A null clock restores the built-in one; restarting the mark keeps a clock switch from adding a
// jump to the elapsed time.
void CVideoPlayer::SetClock(CMediaClock* clock)
{
    m_clock = clock ? clock : &m_steadyClock;
    RestartClock();
}

void CVideoPlayer::RestartClock()
{
    m_clockMark = m_clock->NowMs();
}

// For example, at 25 fps 1500 ms gives 37, since the integer division drops the half frame.
int CVideoPlayer::TargetFrame(qint64 ms) const
{
    // Equal to total frames / (duration x 1000) x ms, without dividing by a duration under a second.
    return int(qBound<qint64>(0, ms * m_frameRate / 1000, INT_MAX));
}

// Derived from the elapsed time, not from the frames actually decoded.
int CVideoPlayer::GetCurrentFrame() const
{
    return TargetFrame(m_elapsed);
}

// Reopening the path already open returns true and ignores withSound. Every failure passes through
// Close, so a false result leaves the player closed.
bool CVideoPlayer::OpenFile(const QString& path, bool withSound)
{
    if (m_open && path == m_path)
        return true;
    Close();
    if (path.isEmpty())
        return false;
    m_path = path;

    if (!OpenMediaFile(path, &m_format)) {
        Close();
        return false;
    }
    int audioStream = -1;
    for (unsigned i = 0; i < m_format->nb_streams; ++i) {
        const AVMediaType type = m_format->streams[i]->codecpar->codec_type;
        if (type == AVMEDIA_TYPE_VIDEO && m_videoStream < 0)
            m_videoStream = int(i);
        else if (type == AVMEDIA_TYPE_AUDIO && audioStream < 0)
            audioStream = int(i);
    }
    if (m_videoStream < 0) {
        Close();
        return false;
    }

    const AVStream* stream = m_format->streams[m_videoStream];
    m_videoDecoder = OpenStreamDecoder(stream);
    if (!m_videoDecoder) {
        Close();
        return false;
    }

    m_width = m_videoDecoder->width;
    m_height = m_videoDecoder->height;
    // The container duration is in AV_TIME_BASE units; the stream's own duration is the fallback,
    // else 0. The whole seconds are capped so that milliseconds still fit an int.
    int64_t durationUs = m_format->duration;
    if (durationUs == AV_NOPTS_VALUE || durationUs <= 0)
        durationUs = stream->duration > 0 && stream->time_base.num > 0 && stream->time_base.den > 0
            ? Av().av_rescale_q(stream->duration, stream->time_base, AV_TIME_BASE_Q)
            : 0;
    m_duration = int(qMin<int64_t>(durationUs / AV_TIME_BASE, INT_MAX / 1000));
    m_frameRate = WholeFrameRate(stream->r_frame_rate.num, stream->r_frame_rate.den,
                                 stream->avg_frame_rate.num, stream->avg_frame_rate.den);
    // Whole milliseconds, at least 1: 25 fps gives 40 and 30 fps gives 33. The rate is never below
    // 1, so the division is defined.
    m_framePeriod = qMax(1, int((1.0 / m_frameRate) * 1000.0));
    m_totalFrames = int(qMin<qint64>(qint64(m_duration) * m_frameRate, INT_MAX));
    const AVRational exact = stream->r_frame_rate.num > 0 && stream->r_frame_rate.den > 0
        ? stream->r_frame_rate : stream->avg_frame_rate;
    // Kept fractional for Seek: 30000/1001 gives about 33.367 ms per frame.
    m_exactFramePeriod = exact.num > 0 && exact.den > 0 ? 1000.0 * exact.den / exact.num : 1000.0 / m_frameRate;

    m_frame = Av().av_frame_alloc();
    m_rgbFrame = Av().av_frame_alloc();
    m_packet = Av().av_packet_alloc();
    // PrepareRgb fills m_rgbFrame and Rewind flushes the decoder, so both come after the
    // allocations.
    if (!m_frame || !m_rgbFrame || !m_packet
        || !PrepareRgb(m_width, m_height, m_videoDecoder->pix_fmt) || !Rewind()) {
        Close();
        return false;
    }
    m_elapsed = m_chunkStart = 0;
    m_targetFrame = 0;

    // Missing or failing sound does not fail the file; the sound wish is applied only when sound
    // opened.
    if (withSound && audioStream >= 0)
        OpenSound(audioStream);
    if (m_hasSound)
        m_soundOn = m_soundWanted;
    m_open = true;
    return true;
}

// The scaler comes from sws_getCachedContext, so a format change rebuilds only that. The buffer is
// replaced only when the size changes or none exists. A negative pixel format such as
// AV_PIX_FMT_NONE is refused.
bool CVideoPlayer::PrepareRgb(int width, int height, int pixelFormat)
{
    if (width == m_rgbWidth && height == m_rgbHeight && pixelFormat == m_rgbSourceFormat && m_rgbBuffer)
        return true;
    if (width <= 0 || height <= 0 || pixelFormat < 0)
        return false;
    m_scaler = Av().sws_getCachedContext(m_scaler, width, height, AVPixelFormat(pixelFormat), width, height,
                                    AV_PIX_FMT_RGB24, SWS_BICUBIC, nullptr, nullptr, nullptr);
    if (!m_scaler)
        return false;
    if (width != m_rgbWidth || height != m_rgbHeight || !m_rgbBuffer) {
        // Sized from this picture, so a stream that changes size never overruns it.
        const int size = Av().av_image_get_buffer_size(AV_PIX_FMT_RGB24, width, height, 1);
        if (size <= 0)
            return false;
        // A QImage made from a raw buffer does not own it, so it is dropped before the buffer is
        // freed; ShowFrame builds it again.
        m_image = QImage();   // it looks into the buffer about to go
        Av().av_freep(&m_rgbBuffer);
        m_rgbBuffer = static_cast<quint8*>(Av().av_malloc(size_t(size)));
        if (!m_rgbBuffer
            || Av().av_image_fill_arrays(m_rgbFrame->data, m_rgbFrame->linesize, m_rgbBuffer, AV_PIX_FMT_RGB24,
                                    width, height, 1) < 0) {
            Av().av_freep(&m_rgbBuffer);
            m_rgbWidth = m_rgbHeight = 0;
            return false;
        }
    }
    m_rgbWidth = width;
    m_rgbHeight = height;
    m_rgbSourceFormat = pixelFormat;
    return true;
}

// The thread is created once and reused across files. Its frame budget is 1000 divided by the
// whole period: 1000/40 gives 25, and 1000/33 gives 30. The device gets little-endian PCM in the
// thread's layout, or the nearest format the device offers.
void CVideoPlayer::OpenSound(int audioStream)
{
    const AVCodecParameters* audio = m_format->streams[audioStream]->codecpar;
    if (!Av().avcodec_find_decoder(audio->codec_id))
        return;
    if (!m_soundThread) {
        m_soundThread = new CSoundThread(this);
        connect(m_soundThread, &CSoundThread::ready, this, &CVideoPlayer::OnSoundReady);
    }
    m_audioChunkLength = audio->ch_layout.nb_channels <= 2 ? kChunkMsUpToStereo : kChunkMsSurround;
    if (!m_soundThread->Open(m_path, 1000 / m_framePeriod, m_audioChunkLength, &m_audioBuffer))
        return;

    QAudioFormat format;
    format.setSampleRate(m_soundThread->SampleRate());
    format.setChannelCount(m_soundThread->ChannelCount());
    format.setSampleSize(m_soundThread->OutputBitsPerSample());
    format.setCodec(QStringLiteral("audio/pcm"));
    format.setByteOrder(QAudioFormat::LittleEndian);
    format.setSampleType(m_soundThread->OutputIsUnsigned() ? QAudioFormat::UnSignedInt : QAudioFormat::SignedInt);
    // Without an output device the sound is still decoded; the picture's clock never waits for it.
    const QAudioDeviceInfo device = QAudioDeviceInfo::defaultOutputDevice();
    if (!device.isNull()) {
        if (!device.isFormatSupported(format))
            format = device.nearestFormat(format);
        m_audioOutput = new QAudioOutput(device, format, this);
        // Volume is stored as a percent and clamped to 0 to 100 before mapping to 0.0 to 1.0.
        m_audioOutput->setVolume(qBound(0, m_volume, 100) / 100.0);
    }
    m_hasSound = true;
}

// The timer and sound stop first. Deleting the thread waits for its chunk, so the buffer is
// cleared only once nothing writes into it. The image goes before the RGB buffer it views. The
// volume, sound wish and display mode survive; the frame counter returns to -1 so the first
// decoded frame counts as 0.
void CVideoPlayer::Close()
{
    m_frameTimer.stop();
    if (m_playing && m_soundOn)
        StopSound();
    delete m_audioOutput;
    m_audioOutput = nullptr;
    delete m_soundThread;   // waits for a chunk still decoding
    m_soundThread = nullptr;
    m_audioBuffer.Clear();

    m_image = QImage();
    // Without the libraries nothing of theirs was ever made.
    if (const CFfmpeg* av = LoadedFfmpeg()) {
        av->av_freep(&m_rgbBuffer);
        av->av_frame_free(&m_frame);
        av->av_frame_free(&m_rgbFrame);
        av->av_packet_free(&m_packet);
        av->avcodec_free_context(&m_videoDecoder);
        av->sws_freeContext(m_scaler);
        m_scaler = nullptr;
        av->avformat_close_input(&m_format);
    }

    m_path.clear();
    m_rgbWidth = m_rgbHeight = 0;
    m_rgbSourceFormat = -1;
    m_open = m_hasSound = m_soundOn = m_playing = m_paused = false;
    m_draining = m_hasPending = false;
    m_videoStream = -1;
    m_width = m_height = m_duration = m_frameRate = m_totalFrames = m_framePeriod = 0;
    m_audioChunkLength = 0;
    m_exactFramePeriod = 0;
    m_elapsed = m_chunkStart = 0;
    m_targetFrame = 0;
    m_frameCounter = -1;
}

bool CVideoPlayer::Rewind()
{
    const AVStream* stream = m_format->streams[m_videoStream];
    const int64_t start = stream->start_time != AV_NOPTS_VALUE ? stream->start_time : 0;
    // Any time stamp on either side of the start is allowed; the flush drops frames decoded before
    // the jump.
    if (Av().avformat_seek_file(m_format, m_videoStream, INT64_MIN, start, INT64_MAX, 0) < 0)
        return false;
    Av().avcodec_flush_buffers(m_videoDecoder);
    m_draining = false;
    m_hasPending = false;
    return true;
}

// Also resumes after Pause. Restarting the clock mark keeps the paused time out of the elapsed
// time, and the chunk start is kept, so the next chunk boundary does not move.
void CVideoPlayer::Play()
{
    if (!m_open)
        return;
    m_frameTimer.start(m_framePeriod);
    RestartClock();
    m_playing = true;
    m_paused = false;
    if (m_soundOn)
        StartAudioChunk(false);
}

// The sound thread keeps decoding; m_playing stays true, so OnSoundReady and Seek see a paused
// player.
void CVideoPlayer::Pause()
{
    if (!m_playing)
        return;
    m_frameTimer.stop();
    if (m_soundOn && m_audioOutput)
        m_audioOutput->stop();
    m_paused = true;
}

void CVideoPlayer::Stop()
{
    if (!m_playing)
        return;
    m_frameTimer.stop();
    if (m_soundOn)
        StopSound();
    m_playing = m_paused = false;
    m_elapsed = m_chunkStart = 0;
    m_targetFrame = 0;
    m_frameCounter = -1;
    Rewind();
}

// Outside playback, for example while a stopped player seeks past the end, it only rewinds; during
// playback it stops and reports the end.
void CVideoPlayer::EndOfFile()
{
    if (!m_playing) {
        m_frameCounter = -1;
        Rewind();
        return;
    }
    Stop();
    emit finished();
}

void CVideoPlayer::StopSound()
{
    if (m_audioOutput)
        m_audioOutput->stop();
    if (m_soundThread)
        m_soundThread->StopDecoding();
}

// A running thread is redirected to the new start by a seek request instead of being restarted;
// otherwise the buffer is emptied before a fresh chunk starts.
void CVideoPlayer::StartAudioChunk(bool moveChunkStart)
{
    if (!m_soundThread)
        return;
    if (moveChunkStart)
        m_chunkStart = m_elapsed;
    m_soundThread->SetStartPosition(m_elapsed);
    if (m_soundThread->isRunning()) {
        m_soundThread->RequestSeek();
        return;
    }
    m_audioBuffer.Clear();
    m_soundThread->start();
}

// Plays from the start of the buffer, which holds the chunk that begins at the requested position.
void CVideoPlayer::OnSoundReady()
{
    // A chunk that announces itself after a pause must not sound.
    if (!m_soundOn || !m_audioOutput || !m_playing || m_paused)
        return;
    m_audioBuffer.Rewind();
    m_audioOutput->start(&m_audioBuffer);
}

void CVideoPlayer::OnTimer()
{
    if (!m_playing || m_paused)
        return;
    const qint64 now = m_clock->NowMs();
    // Only the clock's advance since the last tick is added, so late timer ticks do not drift the
    // position.
    m_elapsed += now - m_clockMark;
    m_clockMark = now;
    m_targetFrame = TargetFrame(m_elapsed);
    DecodeNextFrame();
    // m_playing is checked again because DecodeNextFrame may have reached the end and stopped.
    // Example: with 300000 ms chunks, the next chunk starts from the elapsed time once 300000 ms
    // have passed since m_chunkStart.
    if (m_soundOn && m_playing && m_elapsed - m_chunkStart >= m_audioChunkLength)
        StartAudioChunk(true);
}

// A frame left pending by Seek counts as freshly received. Example: with the counter at 7 and the
// target at 10, frames 8 and 9 are dropped and frame 10 is shown.
void CVideoPlayer::DecodeNextFrame()
{
    if (!m_open)
        return;
    for (;;) {
        int result;
        if (m_hasPending) {
            m_hasPending = false;
            result = 0;
        } else {
            result = Av().avcodec_receive_frame(m_videoDecoder, m_frame);
        }
        if (result == 0) {
            ++m_frameCounter;
            // Frames behind the clock are decoded but not scaled, so a late player catches up.
            const bool show = m_targetFrame <= m_frameCounter;
            if (show)
                ShowFrame(m_frame);
            Av().av_frame_unref(m_frame);
            if (show)
                return;
            continue;
        }
        // While draining, any result other than a frame means the decoder is empty.
        if (result == AVERROR_EOF || m_draining) {
            EndOfFile();
            return;
        }
        // The decoder wants more, or gave up on a damaged frame: feed it the next packet.
        if (Av().av_read_frame(m_format, m_packet) < 0) {
            Av().avcodec_send_packet(m_videoDecoder, nullptr);   // hand out the frames it still holds
            m_draining = true;
            continue;
        }
        // Packets of other streams, audio included, are dropped here.
        if (m_packet->stream_index == m_videoStream)
            Av().avcodec_send_packet(m_videoDecoder, m_packet);   // a damaged packet is skipped
        Av().av_packet_unref(m_packet);
    }
}

// PrepareRgb runs per frame so a mid-stream size change gets a new buffer; m_image views that
// buffer without copying, so each scale updates it in place.
void CVideoPlayer::ShowFrame(const AVFrame* frame)
{
    if (!PrepareRgb(frame->width, frame->height, frame->format))
        return;
    Av().sws_scale(m_scaler, frame->data, frame->linesize, 0, frame->height, m_rgbFrame->data, m_rgbFrame->linesize);
    if (m_image.isNull())
        m_image = QImage(m_rgbBuffer, m_rgbWidth, m_rgbHeight, m_rgbFrame->linesize[0], QImage::Format_RGB888);
    update();
}

void CVideoPlayer::Seek(qint64 ms)
{
    if (!m_open)
        return;
    if (m_playing && !m_paused)
        m_frameTimer.stop();
    ms = qMax<qint64>(0, ms);
    m_targetFrame = TargetFrame(ms);
    m_elapsed = m_chunkStart = ms;
    // The counter sits one below the target, so the pending frame counts as the target frame.
    m_frameCounter = m_targetFrame - 1;

    const AVStream* stream = m_format->streams[m_videoStream];
    const AVRational base = stream->time_base;
    if (base.num <= 0 || base.den <= 0)
        return;
    const int64_t start = stream->start_time != AV_NOPTS_VALUE ? stream->start_time : 0;
    // Milliseconds to stream ticks: with a 1/90000 time base, 2000 ms gives 180000 plus the start.
    // Using stamp as the upper bound picks a key frame at or before it.
    const int64_t stamp = std::llround(double(ms) * base.den / base.num) / 1000 + start;
    // The key frame at or before the time, then decode forward to the frame shown at that time.
    if (Av().avformat_seek_file(m_format, m_videoStream, INT64_MIN, stamp, stamp, 0) < 0)
        return;
    Av().avcodec_flush_buffers(m_videoDecoder);
    m_draining = false;
    m_hasPending = false;

    const double msPerTick = 1000.0 * base.num / base.den;
    for (;;) {
        const int result = Av().avcodec_receive_frame(m_videoDecoder, m_frame);
        if (result == 0) {
            const int64_t pts = m_frame->best_effort_timestamp;
            const double endMs = pts == AV_NOPTS_VALUE
                ? std::numeric_limits<double>::infinity()
                : double(pts - start) * msPerTick + m_exactFramePeriod;
            // A frame is kept once it ends after the position. At 25 fps a seek to 100 ms drops
            // the frame at 60 ms, which ends at 100, and keeps the one at 80 ms. A frame with no
            // time stamp is kept.
            if (endMs > double(ms) + kSeekToleranceMs) {
                m_hasPending = true;   // shown by the next DecodeNextFrame as the target frame
                break;
            }
            Av().av_frame_unref(m_frame);
            continue;
        }
        // At the end nothing is pending, and the next decode ends the file.
        if (result == AVERROR_EOF || m_draining)
            break;
        if (Av().av_read_frame(m_format, m_packet) < 0) {
            Av().avcodec_send_packet(m_videoDecoder, nullptr);
            m_draining = true;
            continue;
        }
        if (m_packet->stream_index == m_videoStream)
            Av().avcodec_send_packet(m_videoDecoder, m_packet);
        Av().av_packet_unref(m_packet);
    }

    // A paused player shows the frame at once; a playing one restarts the timer, clock and sound
    // chunk from the new position.
    if (m_paused)
        DecodeNextFrame();
    else if (m_playing)
        Play();
}

void CVideoPlayer::SetVolume(int percent)
{
    m_volume = percent;
    if (m_audioOutput)
        m_audioOutput->setVolume(qBound(0, percent, 100) / 100.0);
}

// The wish is stored even without sound so the next file honours it; a change during playback
// starts a chunk from now or stops the sound.
void CVideoPlayer::SetSoundEnabled(bool enabled)
{
    m_soundWanted = enabled;
    if (!m_hasSound || m_soundOn == enabled)
        return;
    m_soundOn = enabled;
    if (!m_playing)
        return;
    if (enabled)
        StartAudioChunk(true);
    else
        StopSound();
}

void CVideoPlayer::SetDisplayMode(int mode)
{
    m_displayMode = mode;
    // While playing, the next frame repaints anyway.
    if (!m_playing)
        update();
}

void CVideoPlayer::paintEvent(QPaintEvent*)
{
    if (!m_open || m_image.isNull())
        return;
    QPainter painter(this);
    const QRect area = rect();
    // Outside stretch mode the bars beside a fitted or centred image are painted black.
    if (m_displayMode != kStretch)
        painter.fillRect(area, Qt::black);
    painter.drawImage(ImageRect(m_displayMode, area, m_image.size()), m_image);
}

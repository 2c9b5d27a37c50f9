/*
 * Decodes the first audio stream of a media file on its own thread and appends PCM to a
 * CMediaAudioBuffer for the audio output. Open sets up the demuxer and the decoder, and for float
 * and double formats a resampler to signed 16-bit planar. run then seeks to the start position,
 * decodes up to a frame limit, interleaves multichannel planes and emits ready once the first
 * frame is in. Reset frees every FFmpeg object and is called on each failure path, by the
 * destructor and by the next Open. StopDecoding ends a running decode through a flag and waits for
 * it.
 */
#include "SoundThread.h"

#include "MediaAudioBuffer.h"
#include "MediaDecoder.h"

#include "Ffmpeg.h"

#include <cstring>

namespace {

// Room for the usual decoded frame sizes at once; larger frames grow the planes.
constexpr qint64 kFirstPlaneBytes = 192016;
constexpr int kOutputBytesPerSample = 2;   // the conversions deliver signed 16-bit

// The float and double formats, packed or planar, are the ones resampled to 16-bit; every integer
// format is appended as decoded.
bool IsConverted(int format)
{
    switch (format) {
    case AV_SAMPLE_FMT_FLT:
    case AV_SAMPLE_FMT_DBL:
    case AV_SAMPLE_FMT_FLTP:
    case AV_SAMPLE_FMT_DBLP:
        return true;
    default:
        return false;
    }
}

} // namespace

CSoundThread::CSoundThread(QObject* parent)
    : QThread(parent)
    , m_inputFormat(AV_SAMPLE_FMT_S16P)
    , m_outputFormat(AV_SAMPLE_FMT_S16P)
{
}

// Stopping first ensures run no longer uses the decoder and demuxer that Reset then frees.
CSoundThread::~CSoundThread()
{
    StopDecoding();
    Reset();
}

void CSoundThread::Reset()
{
    // shrink_to_fit gives the memory back, so large planes do not stay allocated between files.
    m_planeBytes.clear();
    m_planeBytes.shrink_to_fit();
    m_planes.clear();
    m_planeSize = 0;
    m_interleaved.clear();
    m_interleaved.shrink_to_fit();
    // Without the libraries nothing of theirs was ever made.
    if (const CFfmpeg* av = LoadedFfmpeg()) {
        av->av_frame_free(&m_frame);
        av->av_packet_free(&m_packet);
        av->avcodec_free_context(&m_decoder);
        av->swr_free(&m_resampler);
    }
    CloseDemuxer();

    m_audioStream = -1;
    m_startPosition = 0;
    m_channelCount = 0;
    m_bitsPerSample = 0;
    m_videoFrameRate = 0;
    m_chunkLength = 0;
    m_sampleRate = 0;
    m_inputFormat = AV_SAMPLE_FMT_S16P;
    m_outputFormat = AV_SAMPLE_FMT_S16P;
    m_output = nullptr;
    m_opened = false;
    m_seekRequested = false;
    m_stopRequested = false;
    m_planar = false;
    // With m_ownsPlanes false, the next ConvertFrame lays out its planes afresh for the new
    // channel count.
    m_ownsPlanes = false;
}

void CSoundThread::CloseDemuxer()
{
    if (const CFfmpeg* av = LoadedFfmpeg())
        av->avformat_close_input(&m_format);
    m_opened = false;
}

bool CSoundThread::Open(const QString& path, int videoFrameRate, int chunkLengthMs, CMediaAudioBuffer* output)
{
    // Any previous file is released first; each failure below calls Reset again, so nothing of a
    // half-opened file stays.
    Reset();
    m_videoFrameRate = videoFrameRate;
    m_chunkLength = chunkLengthMs;
    m_output = output;

    if (!OpenMediaFile(path, &m_format)) {
        Reset();
        return false;
    }
    // Only the first audio stream is used; a file with none cannot be opened.
    for (unsigned i = 0; i < m_format->nb_streams; ++i) {
        if (m_format->streams[i]->codecpar->codec_type == AVMEDIA_TYPE_AUDIO) {
            m_audioStream = int(i);
            break;
        }
    }
    if (m_audioStream < 0) {
        Reset();
        return false;
    }
    const AVStream* stream = m_format->streams[m_audioStream];
    m_decoder = OpenStreamDecoder(stream);
    if (!m_decoder) {
        Reset();
        return false;
    }

    m_channelCount = m_decoder->ch_layout.nb_channels;
    m_sampleRate = m_decoder->sample_rate;
    m_inputFormat = m_decoder->sample_fmt;
    m_bitsPerSample = Av().av_get_bytes_per_sample(m_decoder->sample_fmt) * 8;
    m_planar = Av().av_sample_fmt_is_planar(m_decoder->sample_fmt) != 0;
    // A sample format with no byte width gives 0 bits here, and the file is rejected.
    if (m_channelCount <= 0 || m_sampleRate <= 0 || m_bitsPerSample <= 0) {
        Reset();
        return false;
    }

    AVChannelLayout layout;
    Av().av_channel_layout_default(&layout, m_channelCount);
    // The layout and rate are the same on both sides, so the resampler only changes the sample
    // format to 16-bit planar.
    if (Av().swr_alloc_set_opts2(&m_resampler, &layout, AV_SAMPLE_FMT_S16P, m_sampleRate,
                            &layout, AVSampleFormat(m_inputFormat), m_sampleRate, 0, nullptr) < 0
        || Av().swr_init(m_resampler) < 0)
        Av().swr_free(&m_resampler);   // float streams then play as silence
    Av().av_channel_layout_uninit(&layout);

    m_frame = Av().av_frame_alloc();
    m_packet = Av().av_packet_alloc();
    if (!m_frame || !m_packet) {
        Reset();
        return false;
    }
    m_opened = true;
    return true;
}

int CSoundThread::OutputBitsPerSample() const
{
    // A float stream reports 16 bits because it is converted; a 32-bit integer stream reports 32,
    // as decoded.
    return IsConverted(m_inputFormat) ? kOutputBytesPerSample * 8 : m_bitsPerSample;
}

bool CSoundThread::OutputIsUnsigned() const
{
    return m_inputFormat == AV_SAMPLE_FMT_U8 || m_inputFormat == AV_SAMPLE_FMT_U8P;
}

void CSoundThread::StopDecoding()
{
    // run has no event loop, so quit alone would not end it: the flag stops its decode loop, wait
    // blocks until run returns, and the flag is then cleared so the next start decodes again.
    m_stopRequested = true;
    quit();
    wait();
    m_stopRequested = false;
}

bool CSoundThread::SeekTo(qint64 ms)
{
    const AVStream* stream = m_format->streams[m_audioStream];
    const AVRational base = stream->time_base;
    if (base.num <= 0 || base.den <= 0)
        return false;
    // Converts ms into the stream's time base: with a time base of 1/44100, 2000 ms gives 2000 *
    // 44100 / 1 / 1000 = 88200, plus the stream's start time when it is known.
    int64_t stamp = ms * base.den / base.num / 1000;
    if (stream->start_time != AV_NOPTS_VALUE)
        stamp += stream->start_time;
    // The target may be reached at or before the stamp, and on any frame, not only key frames;
    // flushing the decoder drops samples from before the seek.
    if (Av().avformat_seek_file(m_format, m_audioStream, INT64_MIN, stamp, stamp, AVSEEK_FLAG_ANY) < 0)
        return false;
    Av().avcodec_flush_buffers(m_decoder);
    return true;
}

void CSoundThread::run()
{
    if (!m_opened || !m_output)
        return;
    // Always from the start position: a chunk that ran to the end of the file
    // left the demuxer there, and the next play must not start at the end.
    if (!SeekTo(m_startPosition))
        return;

    // Counts decoded frames, not samples: a 5000 ms chunk at 25 video frames per second in stereo
    // gives 5 * 25 * 2 = 250 frames. The ms are divided first, so 1500 ms counts as 1 second.
    const qint64 limit = qint64(m_chunkLength / 1000) * m_videoFrameRate * m_channelCount;
    qint64 appended = 0;
    bool announced = false;
    bool endOfFile = false;
    while (appended < limit && !m_stopRequested) {
        // The request is taken and cleared in one step; the buffer is cleared so that audio from
        // before the seek is not played, and the count restarts.
        if (m_seekRequested.exchange(false)) {
            if (!SeekTo(m_startPosition))
                return;
            m_output->Clear();
            appended = 0;
            announced = false;
            continue;
        }
        if (Av().av_read_frame(m_format, m_packet) < 0) {
            endOfFile = true;
            break;
        }
        // Packets of other streams, and packets the decoder rejects, are only unreferenced below.
        if (m_packet->stream_index == m_audioStream && Av().avcodec_send_packet(m_decoder, m_packet) >= 0) {
            while (Av().avcodec_receive_frame(m_decoder, m_frame) == 0) {
                const bool hadData = AppendFrame(m_frame);
                Av().av_frame_unref(m_frame);
                if (!hadData) {
                    // Nothing sensible follows a frame without data; keep nothing open.
                    Av().av_packet_unref(m_packet);
                    Av().av_frame_free(&m_frame);
                    // Closing the demuxer clears m_opened, so any later run returns at once until
                    // Open is called again.
                    CloseDemuxer();
                    return;
                }
                ++appended;
                if (!announced) {
                    announced = true;
                    // ready is emitted once per run, after the first frame is in the buffer, and
                    // again after a seek request restarts the count.
                    emit ready();
                }
            }
        }
        Av().av_packet_unref(m_packet);
    }

    // Reaching the limit, or a stop, leaves the decoder's remaining frames undrained; only the end
    // of the file drains it.
    if (!endOfFile || m_stopRequested)
        return;
    // The decoder may still hold the last samples of the file.
    if (Av().avcodec_send_packet(m_decoder, nullptr) < 0)
        return;
    // After the null packet the decoder is draining; receive returns each held frame until none is
    // left.
    while (Av().avcodec_receive_frame(m_decoder, m_frame) == 0) {
        const bool hadData = AppendFrame(m_frame);
        Av().av_frame_unref(m_frame);
        if (!hadData)
            break;
        if (!announced) {
            announced = true;
            emit ready();
        }
    }
}

bool CSoundThread::AppendFrame(const AVFrame* frame)
{
    // False only for a frame without data, which ends the run; true also covers the frames skipped
    // below.
    if (frame->linesize[0] == 0 || !frame->extended_data || !frame->extended_data[0])
        return false;
    // The planes and the resampler are laid out for the stream as opened; a
    // frame that changed format or channels midway would be read out of bounds.
    if (frame->format != m_inputFormat || frame->ch_layout.nb_channels != m_channelCount
        || frame->nb_samples <= 0)
        return true;

    const int samples = frame->nb_samples;
    const quint8* const* planes;
    qint64 bytesPerPlane;
    int bytesPerSample;
    bool planar;
    if (IsConverted(m_inputFormat)) {
        bytesPerPlane = ConvertFrame(frame);
        planes = m_planes.data();
        bytesPerSample = kOutputBytesPerSample;
        planar = true;
    } else {
        // Integer formats are read straight from the decoder's planes; e.g. 1024 packed stereo
        // 16-bit samples give 1024 * 2 * 2 = 4096 bytes.
        planes = frame->extended_data;
        bytesPerSample = m_bitsPerSample / 8;
        planar = m_planar;
        // The decoder's line size may be padded past the samples; only samples are appended.
        bytesPerPlane = qint64(samples) * bytesPerSample * (planar ? 1 : m_channelCount);
    }

    // Planar data with more than one channel must be interleaved for the output; packed data or a
    // single plane goes straight in.
    if (planar && m_channelCount > 1)
        AppendInterleaved(planes, bytesPerPlane, bytesPerSample);
    else
        m_output->Append(reinterpret_cast<const char*>(planes[0]), bytesPerPlane);
    return true;
}

qint64 CSoundThread::ConvertFrame(const AVFrame* frame)
{
    const int samples = frame->nb_samples;
    const qint64 bytes = qint64(samples) * kOutputBytesPerSample;
    // Planes are laid out again when first needed or when a frame outgrows them, and are never
    // smaller than kFirstPlaneBytes; e.g. a 100000-sample frame needs 200000 bytes per plane, and
    // the planes grow to that.
    if (!m_ownsPlanes || bytes > m_planeSize) {
        m_planeSize = qMax(qMax(kFirstPlaneBytes, m_planeSize), bytes);
        m_planeBytes.assign(size_t(m_planeSize) * size_t(m_channelCount), 0);
        m_planes.resize(size_t(m_channelCount));
        for (int c = 0; c < m_channelCount; ++c)
            m_planes[size_t(c)] = m_planeBytes.data() + qint64(c) * m_planeSize;
        m_outputFormat = AV_SAMPLE_FMT_S16P;
        m_ownsPlanes = true;
    }

    int converted = 0;
    if (m_resampler)
        converted = Av().swr_convert(m_resampler, m_planes.data(), samples,
                                const_cast<const uint8_t**>(frame->extended_data), samples);
    // Without a resampler, or when conversion yields nothing, the frame is appended as silence of
    // the same length, keeping the buffer in step with the samples.
    if (converted <= 0) {
        for (int c = 0; c < m_channelCount; ++c)
            std::memset(m_planes[size_t(c)], 0, size_t(bytes));
        return bytes;
    }
    return qint64(converted) * kOutputBytesPerSample;
}

void CSoundThread::AppendInterleaved(const quint8* const* planes, qint64 bytesPerPlane, int bytesPerSample)
{
    // Writes each sample channel after channel: with two 16-bit planes L and R the output is L0 R0
    // L1 R1, and 1024 samples make 4096 bytes. The scratch buffer only grows.
    const qint64 samples = bytesPerPlane / bytesPerSample;
    const size_t total = size_t(samples) * size_t(bytesPerSample) * size_t(m_channelCount);
    if (m_interleaved.size() < total)
        m_interleaved.resize(total);
    char* out = m_interleaved.data();
    for (qint64 s = 0; s < samples; ++s) {
        const qint64 offset = s * bytesPerSample;
        for (int c = 0; c < m_channelCount; ++c) {
            std::memcpy(out, planes[c] + offset, size_t(bytesPerSample));
            out += bytesPerSample;
        }
    }
    m_output->Append(m_interleaved.data(), qint64(total));
}

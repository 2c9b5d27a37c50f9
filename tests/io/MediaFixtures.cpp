/*
 * Builds the test media with libavformat and libavcodec. WriteMediaClip picks the container from
 * the path, opens an MPEG-4 video encoder and a PCM or AAC audio encoder as the clip asks, then
 * feeds them frames in time order through Writer, which owns every FFmpeg object so any early
 * return frees them. Frames carry their index as bars that MediaFrameIndex reads back; audio
 * carries MediaPcmSample or MediaFloatSample values, which MediaPcmBytes and the tests use to
 * predict decoded output.
 */
#include "MediaFixtures.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
}


namespace {

// Only negative FFmpeg codes get ": " and av_strerror's text appended; the default 0 yields the
// bare label.
QString Error(const char* what, int code = 0)
{
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    if (code < 0)
        av_strerror(code, text, sizeof text);
    return QString::fromLatin1(what) + (code < 0 ? QStringLiteral(": ") + QString::fromLatin1(text) : QString());
}

struct Writer {
    AVFormatContext* format = nullptr;
    AVCodecContext* video = nullptr;
    AVCodecContext* audio = nullptr;
    AVStream* videoStream = nullptr;
    AVStream* audioStream = nullptr;
    AVFrame* frame = nullptr;
    AVPacket* packet = nullptr;

    ~Writer()
    {
        avcodec_free_context(&video);
        avcodec_free_context(&audio);
        av_frame_free(&frame);
        av_packet_free(&packet);
        // The io context is closed before the format context is freed, and only for muxers that
        // write a file.
        if (format && !(format->oformat->flags & AVFMT_NOFILE))
            avio_closep(&format->pb);
        avformat_free_context(format);
    }

    // Pulls packets until the encoder wants more input (EAGAIN) or is fully flushed (EOF), both
    // counted as success.
    int Drain(AVCodecContext* codec, AVStream* stream)
    {
        for (;;) {
            const int result = avcodec_receive_packet(codec, packet);
            if (result == AVERROR(EAGAIN) || result == AVERROR_EOF)
                return 0;
            if (result < 0)
                return result;
            // Packets come out in the codec's time base, while avformat_write_header may have
            // changed the stream's, so they are rescaled.
            av_packet_rescale_ts(packet, codec->time_base, stream->time_base);
            packet->stream_index = stream->index;
            const int written = av_interleaved_write_frame(format, packet);
            if (written < 0)
                return written;
        }
    }

    int Encode(AVCodecContext* codec, AVStream* stream, const AVFrame* input)
    {
        const int result = avcodec_send_frame(codec, input);
        return result < 0 ? result : Drain(codec, stream);
    }
};

void PaintIndex(AVFrame* frame, int index)
{
    for (int y = 0; y < frame->height; ++y)
        for (int x = 0; x < frame->width; ++x) {
            // Splits the width into eight bars: at width 64, x 0 to 7 is bar 0 and x 56 to 63 bar
            // 7.
            const int bar = x * 8 / frame->width;
            // Bar 0 shows the index's bit 7; a set bit paints luma 235, a clear one 16. Index 5
            // (00000101) lights bars 5 and 7.
            frame->data[0][y * frame->linesize[0] + x] = (index >> (7 - bar)) & 1 ? 235 : 16;
        }
    // Both chroma planes, half size rounded up for 4:2:0, get 128 so the picture has no colour.
    for (int plane = 1; plane < 3; ++plane)
        for (int y = 0; y < (frame->height + 1) / 2; ++y)
            for (int x = 0; x < (frame->width + 1) / 2; ++x)
                frame->data[plane][y * frame->linesize[plane] + x] = 128;
}

} // namespace

qint16 MediaPcmSample(int sample, int channel)
{
    // Nonnegative inputs stay within -10000 to 9999; sample 1 on channel 0 gives 37 - 10000 =
    // -9963.
    return qint16((sample * 37 + channel * 5003) % 20000 - 10000);
}

float MediaFloatSample(int sample, int channel)
{
    // The numerator is an integer in -1000 to 999, so times 32768 it is that integer times 16:
    // sample 0 on channel 1 gives -699/2048, which becomes -11184.
    return float((sample * 13 + channel * 301) % 2000 - 1000) / 2048.0f;   // exact in 16 bits
}

int MediaAudioCodec(const QString& path)
{
    AVFormatContext* format = nullptr;
    const QByteArray file = path.toUtf8();
    if (avformat_open_input(&format, file.constData(), nullptr, nullptr) < 0)
        return -1;
    int codec = -1;
    // A failed stream probe leaves -1; the input is closed either way.
    if (avformat_find_stream_info(format, nullptr) >= 0)
        for (unsigned i = 0; i < format->nb_streams && codec < 0; ++i)
            if (format->streams[i]->codecpar->codec_type == AVMEDIA_TYPE_AUDIO)
                codec = format->streams[i]->codecpar->codec_id;
    avformat_close_input(&format);
    return codec;
}

QByteArray MediaPcmBytes(int channels, int fromSample, int toSample)
{
    QByteArray bytes;
    for (int s = fromSample; s < toSample; ++s)
        for (int c = 0; c < channels; ++c) {
            // Low byte first, channels interleaved within each sample: -9963 is 0xD915, written
            // 0x15 then 0xD9.
            const quint16 value = quint16(MediaPcmSample(s, c));
            bytes.append(char(value & 0xff));
            bytes.append(char(value >> 8));
        }
    return bytes;
}

int MediaFrameIndex(const QImage& image)
{
    if (image.isNull())
        return -1;
    int index = 0;
    for (int bar = 0; bar < 8; ++bar) {
        // Reads the middle of each bar at mid height: at width 64, bar 0 at x 4 and bar 7 at x 60;
        // the leftmost bar ends as the top bit.
        const QRgb pixel = image.pixel(bar * image.width() / 8 + image.width() / 16, image.height() / 2);
        index = index * 2 + (qGray(pixel) > 128 ? 1 : 0);
    }
    return index;
}

QString WriteMediaClip(const QString& path, const MediaClip& clip)
{
    Writer w;
    const QByteArray file = path.toUtf8();
    // A bare MPEG-4 video stream, so that two of them can be joined into one.
    const char* name = path.endsWith(QLatin1String(".m4v")) ? "m4v" : nullptr;
    // With a null name the muxer is chosen from the file's suffix.
    int result = avformat_alloc_output_context2(&w.format, nullptr, name, file.constData());
    if (result < 0)
        return Error("output format", result);
    // Muxers with this flag want codec extradata in the header, so each encoder is told to produce
    // it there.
    const bool globalHeader = w.format->oformat->flags & AVFMT_GLOBALHEADER;

    if (clip.frames > 0) {
        const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_MPEG4);
        w.video = avcodec_alloc_context3(codec);
        w.video->width = clip.width;
        w.video->height = clip.height;
        w.video->pix_fmt = AV_PIX_FMT_YUV420P;
        // One frame per time base unit, so a frame's pts counts frames; 25/1 gives 1/25 s.
        w.video->time_base = AVRational{clip.rateDen, clip.rateNum};
        w.video->framerate = AVRational{clip.rateNum, clip.rateDen};
        w.video->gop_size = clip.gop;
        w.video->max_b_frames = 0;
        w.video->bit_rate = 2000000;
        if (globalHeader)
            w.video->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
        if ((result = avcodec_open2(w.video, codec, nullptr)) < 0)
            return Error("video encoder", result);
        w.videoStream = avformat_new_stream(w.format, nullptr);
        w.videoStream->time_base = w.video->time_base;
        w.videoStream->avg_frame_rate = w.video->framerate;
        avcodec_parameters_from_context(w.videoStream->codecpar, w.video);
    }

    if (clip.audio != MediaAudio::None) {
        const AVCodecID id = clip.audio == MediaAudio::PcmS16 ? AV_CODEC_ID_PCM_S16LE
            : clip.audio == MediaAudio::PcmFloat             ? AV_CODEC_ID_PCM_F32LE
                                                             : AV_CODEC_ID_AAC;
        const AVCodec* codec = avcodec_find_encoder(id);
        w.audio = avcodec_alloc_context3(codec);
        // The encoder's first listed format decides the layout written below: S16 or packed float
        // for the PCM codecs, planar float for AAC.
        w.audio->sample_fmt = codec->sample_fmts[0];
        w.audio->sample_rate = clip.sampleRate;
        av_channel_layout_default(&w.audio->ch_layout, clip.channels);
        w.audio->time_base = AVRational{1, clip.sampleRate};
        w.audio->bit_rate = 128000;
        if (globalHeader)
            w.audio->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
        if ((result = avcodec_open2(w.audio, codec, nullptr)) < 0)
            return Error("audio encoder", result);
        w.audioStream = avformat_new_stream(w.format, nullptr);
        w.audioStream->time_base = w.audio->time_base;
        avcodec_parameters_from_context(w.audioStream->codecpar, w.audio);
        // Set after the parameters are copied, so the packets stay PCM while the container names a
        // different codec.
        if (clip.undecodableAudio) {
            // A codec this build can mux but not decode: the stream is there, its decoder is not.
            w.audioStream->codecpar->codec_id = AV_CODEC_ID_SMV;
            w.audioStream->codecpar->codec_tag = MKTAG('s', 'm', 'v', ' ');
        }
    }

    if (!(w.format->oformat->flags & AVFMT_NOFILE) && (result = avio_open(&w.format->pb, file.constData(), AVIO_FLAG_WRITE)) < 0)
        return Error("open file", result);
    if ((result = avformat_write_header(w.format, nullptr)) < 0)
        return Error("header", result);
    w.packet = av_packet_alloc();

    // Interleave by time so the muxer need not hold a whole stream back.
    const int audioFrameSize = w.audio && w.audio->frame_size > 0 ? w.audio->frame_size : clip.samplesPerPacket;
    int nextFrame = 0;
    int nextSample = 0;
    while (nextFrame < clip.frames || (w.audio && nextSample < clip.samples)) {
        // An exhausted stream gets 1e300 so the other always wins; ties go to video. At 25 fps,
        // 8000 Hz and 1000-sample packets: frame 0, audio 0, frames 1 to 3, then audio at 0.125 s.
        const double videoTime = nextFrame < clip.frames ? double(nextFrame) * clip.rateDen / clip.rateNum : 1e300;
        const double audioTime = w.audio && nextSample < clip.samples ? double(nextSample) / clip.sampleRate : 1e300;
        // A new frame each turn, so data is never written into a buffer the encoder may still
        // reference.
        av_frame_free(&w.frame);
        w.frame = av_frame_alloc();
        if (videoTime <= audioTime) {
            w.frame->format = AV_PIX_FMT_YUV420P;
            w.frame->width = clip.width;
            w.frame->height = clip.height;
            if ((result = av_frame_get_buffer(w.frame, 0)) < 0)
                return Error("video frame", result);
            PaintIndex(w.frame, clip.firstIndex + nextFrame);
            w.frame->pts = clip.firstPts + nextFrame++;
            if ((result = w.Encode(w.video, w.videoStream, w.frame)) < 0)
                return Error("encode video", result);
        } else {
            const int count = qMin(audioFrameSize, clip.samples - nextSample);
            w.frame->format = w.audio->sample_fmt;
            w.frame->nb_samples = count;
            w.frame->sample_rate = clip.sampleRate;
            av_channel_layout_copy(&w.frame->ch_layout, &w.audio->ch_layout);
            if ((result = av_frame_get_buffer(w.frame, 0)) < 0)
                return Error("audio frame", result);
            for (int s = 0; s < count; ++s)
                for (int c = 0; c < clip.channels; ++c) {
                    const int n = nextSample + s;
                    // Packed formats interleave channels in plane 0; any other format is treated
                    // as planar, one plane per channel.
                    if (w.audio->sample_fmt == AV_SAMPLE_FMT_S16)
                        reinterpret_cast<qint16*>(w.frame->data[0])[s * clip.channels + c] = MediaPcmSample(n, c);
                    else if (w.audio->sample_fmt == AV_SAMPLE_FMT_FLT)
                        reinterpret_cast<float*>(w.frame->data[0])[s * clip.channels + c] = MediaFloatSample(n, c);
                    else
                        reinterpret_cast<float*>(w.frame->extended_data[c])[s] = MediaFloatSample(n, c);
                }
            w.frame->pts = nextSample;
            nextSample += count;
            if ((result = w.Encode(w.audio, w.audioStream, w.frame)) < 0)
                return Error("encode audio", result);
        }
    }
    // Flushing before the trailer writes the packets the encoders still hold.
    if (w.video && (result = w.Encode(w.video, w.videoStream, nullptr)) < 0)
        return Error("flush video", result);
    if (w.audio && (result = w.Encode(w.audio, w.audioStream, nullptr)) < 0)
        return Error("flush audio", result);
    if ((result = av_write_trailer(w.format)) < 0)
        return Error("trailer", result);
    return QString();
}

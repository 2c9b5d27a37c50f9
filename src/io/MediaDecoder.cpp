/*
 * Both functions wrap FFmpeg's open steps so that a failure returns nothing half-open: the format
 * context is closed and nulled, the codec context freed.
 */
#include "MediaDecoder.h"

#include "Ffmpeg.h"

bool OpenMediaFile(const QString& path, AVFormatContext** format)
{
    const CFfmpeg* av = LoadFfmpeg();
    if (!av)
        return false;
    const QByteArray file = path.toUtf8();
    // FFmpeg takes the path as UTF-8 bytes; on failure it frees the context and leaves *format
    // null itself.
    if (av->avformat_open_input(format, file.constData(), nullptr, nullptr) < 0)
        return false;
    if (av->avformat_find_stream_info(*format, nullptr) < 0) {
        av->avformat_close_input(format);
        return false;
    }
    return true;
}

AVCodecContext* OpenStreamDecoder(const AVStream* stream)
{
    const CFfmpeg& av = *LoadedFfmpeg();   // the stream came from OpenMediaFile
    const AVCodec* codec = av.avcodec_find_decoder(stream->codecpar->codec_id);
    if (!codec)
        return nullptr;
    AVCodecContext* decoder = av.avcodec_alloc_context3(codec);
    if (!decoder)
        return nullptr;
    // Set before opening, so the decoder reads packet timestamps in the stream's own units.
    decoder->pkt_timebase = stream->time_base;
    if (av.avcodec_parameters_to_context(decoder, stream->codecpar) < 0
        || av.avcodec_open2(decoder, codec, nullptr) < 0) {
        av.avcodec_free_context(&decoder);
        return nullptr;
    }
    return decoder;
}

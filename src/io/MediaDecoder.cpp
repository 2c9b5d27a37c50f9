#include "MediaDecoder.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

bool OpenMediaFile(const QString& path, AVFormatContext** format)
{
    const QByteArray file = path.toUtf8();
    if (avformat_open_input(format, file.constData(), nullptr, nullptr) < 0)
        return false;
    if (avformat_find_stream_info(*format, nullptr) < 0) {
        avformat_close_input(format);
        return false;
    }
    return true;
}

AVCodecContext* OpenStreamDecoder(const AVStream* stream)
{
    const AVCodec* codec = avcodec_find_decoder(stream->codecpar->codec_id);
    if (!codec)
        return nullptr;
    AVCodecContext* decoder = avcodec_alloc_context3(codec);
    if (!decoder)
        return nullptr;
    decoder->pkt_timebase = stream->time_base;
    if (avcodec_parameters_to_context(decoder, stream->codecpar) < 0
        || avcodec_open2(decoder, codec, nullptr) < 0) {
        avcodec_free_context(&decoder);
        return nullptr;
    }
    return decoder;
}

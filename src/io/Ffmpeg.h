// FFmpeg's functions as the media player and its sound thread call them,
// opened the first time a file plays. Its libraries pull in some ninety
// others (codecs, TLS, XML, SVG); a show that plays no media file never maps
// them, and a machine without them plays no media file instead of not starting.
#pragma once

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/imgutils.h>
#include <libavutil/samplefmt.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

// X(library, function) for each function called, by the library that exports it.
#define ORVANE_FFMPEG_CALLS(X)                                                                                        \
    X(kAvUtil, av_channel_layout_default)                                                                             \
    X(kAvUtil, av_channel_layout_uninit)                                                                              \
    X(kAvUtil, av_frame_alloc)                                                                                        \
    X(kAvUtil, av_frame_free)                                                                                         \
    X(kAvUtil, av_frame_unref)                                                                                        \
    X(kAvUtil, av_freep)                                                                                              \
    X(kAvUtil, av_get_bytes_per_sample)                                                                               \
    X(kAvUtil, av_image_fill_arrays)                                                                                  \
    X(kAvUtil, av_image_get_buffer_size)                                                                              \
    X(kAvUtil, av_malloc)                                                                                             \
    X(kAvUtil, av_rescale_q)                                                                                          \
    X(kAvUtil, av_sample_fmt_is_planar)                                                                               \
    X(kSwResample, swr_alloc_set_opts2)                                                                               \
    X(kSwResample, swr_convert)                                                                                       \
    X(kSwResample, swr_free)                                                                                          \
    X(kSwResample, swr_init)                                                                                          \
    X(kSwScale, sws_freeContext)                                                                                      \
    X(kSwScale, sws_getCachedContext)                                                                                 \
    X(kSwScale, sws_scale)                                                                                            \
    X(kAvCodec, av_packet_alloc)                                                                                      \
    X(kAvCodec, av_packet_free)                                                                                       \
    X(kAvCodec, av_packet_unref)                                                                                      \
    X(kAvCodec, avcodec_alloc_context3)                                                                               \
    X(kAvCodec, avcodec_find_decoder)                                                                                 \
    X(kAvCodec, avcodec_flush_buffers)                                                                                \
    X(kAvCodec, avcodec_free_context)                                                                                 \
    X(kAvCodec, avcodec_open2)                                                                                        \
    X(kAvCodec, avcodec_parameters_to_context)                                                                        \
    X(kAvCodec, avcodec_receive_frame)                                                                                \
    X(kAvCodec, avcodec_send_packet)                                                                                  \
    X(kAvFormat, av_read_frame)                                                                                       \
    X(kAvFormat, avformat_close_input)                                                                                \
    X(kAvFormat, avformat_find_stream_info)                                                                           \
    X(kAvFormat, avformat_open_input)                                                                                 \
    X(kAvFormat, avformat_seek_file)

// One pointer per function, named as the function.
struct CFfmpeg
{
#define ORVANE_FFMPEG_MEMBER(library, function) decltype(&::function) function = nullptr;
    ORVANE_FFMPEG_CALLS(ORVANE_FFMPEG_MEMBER)
#undef ORVANE_FFMPEG_MEMBER
};

// The table, opening the libraries on the first call; null when they or one
// of the functions are missing, which the callers report as a file that
// cannot play. GUI thread.
const CFfmpeg* LoadFfmpeg();

// The table when loaded, else null without trying: whoever holds FFmpeg
// objects got them through LoadFfmpeg, so freeing asks only this.
const CFfmpeg* LoadedFfmpeg();

// The loaded table, for code that runs on a file already opened through it.
inline const CFfmpeg& Av()
{
    return *LoadedFfmpeg();
}

// Opens one library by its versioned name (dlopen's answer: a handle or null).
using FfmpegOpener = void* (*)(const char* soname);

// Test seam: the next LoadFfmpeg opens the libraries through `opener` (null:
// dlopen) and loads the table again. Nothing may hold FFmpeg objects then.
void SetFfmpegOpener(FfmpegOpener opener);

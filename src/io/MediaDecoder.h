// Opening of media files and stream decoders shared by the video player and
// its sound thread, which each read the same file with their own context.
#pragma once

#include <QString>

struct AVCodecContext;
struct AVFormatContext;
struct AVStream;

// Opens the file and reads its stream information; false leaves *format null,
// also when FFmpeg cannot be loaded.
bool OpenMediaFile(const QString& path, AVFormatContext** format);

// A decoder opened for the stream, or null (nothing left allocated).
AVCodecContext* OpenStreamDecoder(const AVStream* stream);

// Small media files for the media player tests, written with FFmpeg's own
// encoders so no binary file is kept. Each video frame shows its index as eight
// black or white bars (most significant bit on the left), which survive lossy coding.
#pragma once

#include <QImage>
#include <QString>
#include <QtGlobal>

enum class MediaAudio {
    None,
    PcmS16,     // packed signed 16-bit, MediaPcmSample values
    PcmFloat,   // packed float, MediaFloatSample values
    Aac         // decodes to planar float
};

struct MediaClip {
    int width = 64;
    int height = 48;
    int rateNum = 25;        // frames per second = rateNum / rateDen
    int rateDen = 1;
    int frames = 250;        // 0 writes no video stream
    int firstIndex = 0;      // index shown by the first frame
    int firstPts = 0;        // time stamp of the first frame, in frames
    int gop = 12;            // a key frame every gop frames
    MediaAudio audio = MediaAudio::None;
    int channels = 2;
    int sampleRate = 8000;
    int samples = 0;         // per channel
    int samplesPerPacket = 1000;
    bool undecodableAudio = false;   // an audio stream no decoder reads
};

// Writes the clip; the container follows the suffix (.mkv, .avi, .wav, .nut, .m4v).
// Returns an empty string on success, else what failed.
QString WriteMediaClip(const QString& path, const MediaClip& clip);

// The index the bars of a shown frame stand for; -1 when the image is null.
int MediaFrameIndex(const QImage& image);

// The codec of the file's first audio stream as the demuxer reads it; -1 when there is none.
int MediaAudioCodec(const QString& path);

// The bytes a PcmS16 clip carries from the given sample on, interleaved.
QByteArray MediaPcmBytes(int channels, int fromSample, int toSample);

qint16 MediaPcmSample(int sample, int channel);
float MediaFloatSample(int sample, int channel);

// Decodes the first audio stream of a media file ahead of playback, one chunk
// per run, into the media player's audio buffer as interleaved PCM. The media
// player owns it, opens it with each file that plays with sound and starts it
// at the play position; its ready() tells the player that sound can start.
#pragma once

#include <QString>
#include <QThread>

#include <atomic>
#include <vector>

struct AVCodecContext;
struct AVFormatContext;
struct AVFrame;
struct AVPacket;
struct SwrContext;
class CMediaAudioBuffer;

class CSoundThread : public QThread
{
    Q_OBJECT

public:
    explicit CSoundThread(QObject* parent = nullptr);
    ~CSoundThread() override;

    // GUI thread, while the thread is not running. False leaves it not opened.
    bool Open(const QString& path, int videoFrameRate, int chunkLengthMs, CMediaAudioBuffer* output);
    void Reset();

    // GUI thread, also while running: where the next chunk starts, and a jump there.
    void SetStartPosition(qint64 ms) { m_startPosition = ms; }
    void RequestSeek() { m_seekRequested = true; }
    // Ends a running chunk at the next packet and waits for it.
    void StopDecoding();
    // Ends a running chunk at the next packet without waiting.
    void RequestStop() { m_stopRequested = true; }

    // One chunk: decodes from the start position until the chunk is full or the
    // file ends. Public so a chunk can also be decoded on the caller's thread.
    void run() override;

    // Converts one decoded frame as the stream needs and appends it to the
    // output; false when the frame carries no data.
    bool AppendFrame(const AVFrame* frame);

    bool IsOpened() const { return m_opened; }
    int ChannelCount() const { return m_channelCount; }
    int SampleRate() const { return m_sampleRate; }
    // What the output receives: 16-bit for the converted float formats, else
    // the stream's own samples; 8-bit samples are unsigned, all others signed.
    int OutputBitsPerSample() const;
    bool OutputIsUnsigned() const;

signals:
    void ready();

private:
    bool SeekTo(qint64 ms);
    qint64 ConvertFrame(const AVFrame* frame);
    void AppendInterleaved(const quint8* const* planes, qint64 bytesPerPlane, int bytesPerSample);
    void CloseDemuxer();

    int m_audioStream = -1;
    std::atomic<qint64> m_startPosition{0};   // ms
    int m_channelCount = 0;
    int m_bitsPerSample = 0;
    int m_videoFrameRate = 0;                 // frames per second, sets the chunk's frame budget
    int m_chunkLength = 0;                    // ms
    int m_sampleRate = 0;

    AVFormatContext* m_format = nullptr;
    AVCodecContext* m_decoder = nullptr;
    SwrContext* m_resampler = nullptr;
    AVPacket* m_packet = nullptr;
    AVFrame* m_frame = nullptr;

    int m_inputFormat;                        // AVSampleFormat of the decoder
    int m_outputFormat;                       // AVSampleFormat appended

    // Converted samples, one plane per channel; grown to the largest frame seen.
    std::vector<quint8> m_planeBytes;
    std::vector<quint8*> m_planes;
    qint64 m_planeSize = 0;
    std::vector<char> m_interleaved;          // one frame interleaved, reused

    CMediaAudioBuffer* m_output = nullptr;

    bool m_opened = false;
    std::atomic<bool> m_seekRequested{false};
    std::atomic<bool> m_stopRequested{false};
    bool m_planar = false;
    bool m_ownsPlanes = false;
};

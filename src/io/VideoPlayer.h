// A widget that plays a video file: it decodes the first video stream frame by
// frame on a timer of the GUI thread, keeps the shown frame as an RGB image and
// paints it; the first audio stream can play alongside through the default
// audio output. The media effect editor drives it and copies its image.
#pragma once

#include "MediaAudioBuffer.h"
#include "MediaClock.h"

#include <QImage>
#include <QString>
#include <QTimer>
#include <QWidget>

struct AVCodecContext;
struct AVFormatContext;
struct AVFrame;
struct AVPacket;
struct SwsContext;
class CSoundThread;
class QAudioOutput;

class CVideoPlayer : public QWidget
{
    Q_OBJECT

public:
    // How the frame fills the widget.
    enum DisplayMode {
        kStretch = 0,   // stretched over the whole widget
        kFit = 1,       // as large as fits, aspect kept, centred on black
        kNatural = 2    // any other value too: own size, centred on black, cropped
    };

    explicit CVideoPlayer(QWidget* parent = nullptr);
    ~CVideoPlayer() override;

    // False when the file cannot be read or has no decodable video; the player is then closed.
    bool OpenFile(const QString& path, bool withSound);
    void Play();
    void Pause();
    void Stop();
    void Seek(qint64 ms);
    void DecodeNextFrame();
    void Close();

    void SetVolume(int percent);
    void SetSoundEnabled(bool enabled);
    void SetDisplayMode(int mode);
    // The play clock; not owned. Null returns to the steady clock.
    void SetClock(CMediaClock* clock);

    bool IsOpen() const { return m_open; }
    qint64 GetElapsed() const { return m_elapsed; }
    int GetDuration() const { return m_duration; }          // whole seconds
    int GetFrameWidth() const { return m_width; }           // pixels; 0 while closed
    int GetFrameHeight() const { return m_height; }
    QImage GetImage() const { return m_image.copy(); }
    // The frame on show without a copy, for readers on the tick; valid until
    // the next frame is decoded.
    const QImage& ShownFrame() const { return m_image; }
    int GetCurrentFrame() const;
    int GetFrameRate() const { return m_frameRate; }        // whole frames per second
    int GetFramePeriod() const { return m_framePeriod; }    // ms
    int GetTotalFrames() const { return m_totalFrames; }
    int GetAudioChunkLength() const { return m_audioChunkLength; }
    int GetVolume() const { return m_volume; }
    int GetDisplayMode() const { return m_displayMode; }
    bool HasSound() const { return m_hasSound; }
    bool IsSoundOn() const { return m_soundOn; }
    bool IsPlaying() const { return m_playing; }
    bool IsPaused() const { return m_paused; }
    bool IsTimerActive() const { return m_frameTimer.isActive(); }
    CSoundThread* GetSoundThread() const { return m_soundThread; }
    const CMediaAudioBuffer& GetAudioBuffer() const { return m_audioBuffer; }

    // Where a frame of the given size is drawn in the area, by display mode.
    static QRect ImageRect(int mode, const QRect& area, const QSize& image);
    // Whole frames per second from the stream's real base rate, else its
    // average rate; never below 1 (a missing rate reads as 25).
    static int WholeFrameRate(int realNum, int realDen, int averageNum, int averageDen);

signals:
    void finished();

public slots:
    void OnSoundReady();
    void OnTimer();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void RestartClock();
    int TargetFrame(qint64 ms) const;
    bool Rewind();
    void EndOfFile();
    void ShowFrame(const AVFrame* frame);
    bool PrepareRgb(int width, int height, int pixelFormat);
    void StartAudioChunk(bool moveChunkStart);
    void StopSound();
    void OpenSound(int audioStream);

    QString m_path;
    CMediaSteadyClock m_steadyClock;
    CMediaClock* m_clock = &m_steadyClock;
    qint64 m_clockMark = 0;
    QTimer m_frameTimer;
    QImage m_image;

    AVFormatContext* m_format = nullptr;
    AVCodecContext* m_videoDecoder = nullptr;
    SwsContext* m_scaler = nullptr;
    AVPacket* m_packet = nullptr;
    AVFrame* m_frame = nullptr;
    AVFrame* m_rgbFrame = nullptr;
    quint8* m_rgbBuffer = nullptr;
    int m_rgbWidth = 0;             // what the scaler and the RGB buffer are made for
    int m_rgbHeight = 0;
    int m_rgbSourceFormat = -1;

    CSoundThread* m_soundThread = nullptr;
    QAudioOutput* m_audioOutput = nullptr;
    CMediaAudioBuffer m_audioBuffer;

    bool m_open = false;
    bool m_soundWanted = false;
    bool m_hasSound = false;
    bool m_soundOn = false;
    bool m_playing = false;
    bool m_paused = false;
    bool m_draining = false;        // the decoder was told the file ended
    bool m_hasPending = false;      // m_frame holds the frame a seek found, not yet counted

    int m_videoStream = -1;
    int m_width = 0;
    int m_height = 0;
    int m_duration = 0;             // whole seconds
    int m_frameRate = 0;            // whole frames per second
    int m_totalFrames = 0;
    int m_framePeriod = 0;          // ms
    int m_audioChunkLength = 0;     // ms
    double m_exactFramePeriod = 0;  // ms, from the stream's own rate, to find a frame by time

    qint64 m_elapsed = 0;           // ms of play
    qint64 m_chunkStart = 0;        // ms
    int m_targetFrame = 0;
    int m_frameCounter = -1;

    int m_volume = 100;             // percent
    int m_displayMode = kFit;
};

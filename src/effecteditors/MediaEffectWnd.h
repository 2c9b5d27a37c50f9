// The media effect's editor: the user opens a picture, an animated GIF or a
// video, sees it here and, for a video, plays it and records up to 30 s of
// it, one step per 40 ms frame. The generator samples the media onto the
// matrix cells and the matrix preview plays the result on the fixtures.
// The effects window builds one when "Media" is picked.
#pragma once

#include "EffectWnd.h"

#include <QImage>
#include <QString>
#include <functional>
#include <vector>

class CMatrix;
class CMatrixMediaEffect;
class CMatrixPreviewWnd;
class COVSlider;
class CPictureViewer;
class CSliderCtrl;
class CTimeWidget;
class CVideoPlayer;
class QAction;
class QLabel;
class QMovie;
class QToolBar;
class QVBoxLayout;

// The editor's file dialog and message box; tests answer them without a window.
struct MediaEditorSeams
{
    // The chosen file, empty when none.
    std::function<QString(QWidget* parent, const QString& caption, const QString& folder, const QString& filter)>
        openFile;
    std::function<void(QWidget* parent, const QString& title, const QString& text)> warn;
};
MediaEditorSeams& MediaSeams();

class CMediaEffectWnd : public CEffectWnd
{
    Q_OBJECT

public:
    static constexpr int kCaptureIntervalMs = 40;   // one recorded frame per step of 40 ms
    static constexpr int kMaxFrames = 750;          // 30 s of frames
    static constexpr int kMediaWidth = 382;         // tool bar and media views
    static constexpr int kDefaultStepMs = 120;

    // matrix is not owned; null takes the generator's matrix size.
    CMediaEffectWnd(EffectGenerator* generator, CMatrix* matrix, bool intensityOnly, QWidget* parent = nullptr);
    ~CMediaEffectWnd() override;

    void UpdateFromEffect(int elapsedMs) override;

    // Media kinds of the effect record.
    enum { kKindPicture = 0, kKindGif = 1, kKindVideo = 2 };
    // The kind a file's suffix gives, in any case.
    static int KindOfFile(const QString& path);
    // Opens the file as the user's choice in the Open dialog would.
    void Load(const QString& path);

    CMatrixMediaEffect* Effect() const { return m_effect; }
    CMatrixPreviewWnd* Preview() const { return m_preview; }
    QToolBar* ToolBar() const { return m_toolBar; }
    QAction* OpenAction() const { return m_openAct; }
    QAction* PlayAction() const { return m_playAct; }
    QAction* RecordAction() const { return m_recordAct; }
    QAction* StopAction() const { return m_stopAct; }
    CPictureViewer* PictureViewer() const { return m_pictureViewer; }
    QLabel* GifLabel() const { return m_gifLabel; }
    CVideoPlayer* Player() const { return m_player; }
    COVSlider* SeekSlider() const { return m_seekSlider; }
    CTimeWidget* PositionDisplay() const { return m_position; }
    CSliderCtrl* SpeedFader() const { return m_speed; }
    CSliderCtrl* IntensityFader() const { return m_intensity; }
    CSliderCtrl* SaturationFader() const { return m_saturation; }
    bool IsPlaying() const { return m_playing; }
    bool IsPaused() const { return m_paused; }
    bool IsRecording() const { return m_recording; }

public slots:
    void Open();
    void Play();
    void Record();
    void Stop();
    void OnVideoSliderMoved(int ms);
    void OnSpeedValueChanged(int v);
    void OnIntensityChanged(int v);
    void OnSaturationChanged(int v);

private:
    void ClearMedia();
    // Media that cannot be shown: said so (why, else that the file is
    // unreadable), and nothing is left to play.
    void Refuse(const QString& path, const QString& why = QString());
    void ShowVideoActions(bool shown);
    void RestartPreview(bool regenerate);
    // Only the output tables change: the steps stay as they are.
    void ApplyLevels(int intensity, int saturation);

    int m_captureIntervalMs = kCaptureIntervalMs;
    CMatrixMediaEffect* m_effect = nullptr;      // owned by the generator once bound
    CMatrix* m_matrix = nullptr;                 // not owned
    CMatrixPreviewWnd* m_preview = nullptr;      // child
    QAction* m_openAct = nullptr;
    QAction* m_playAct = nullptr;
    QAction* m_recordAct = nullptr;
    QAction* m_stopAct = nullptr;
    QToolBar* m_toolBar = nullptr;               // child
    QVBoxLayout* m_mediaLayout = nullptr;
    CPictureViewer* m_pictureViewer = nullptr;   // child while a picture shows
    QLabel* m_gifLabel = nullptr;                // child while a GIF shows
    QMovie* m_movie = nullptr;                   // the GIF label's, child
    CVideoPlayer* m_player = nullptr;            // child while a video is loaded
    COVSlider* m_seekSlider = nullptr;           // in the tool bar with the video
    CTimeWidget* m_position = nullptr;           // in the tool bar with the video
    QAction* m_seekAct = nullptr;                // the tool bar's places of the two
    QAction* m_positionAct = nullptr;
    CSliderCtrl* m_speed = nullptr;
    CSliderCtrl* m_intensity = nullptr;
    CSliderCtrl* m_saturation = nullptr;
    bool m_playing = false;
    bool m_paused = false;
    bool m_recording = false;
    int m_sinceFrameMs = 0;                      // since the last recorded frame
    // Frames at the capture size, made when recording starts, so the tick
    // only scales into them.
    std::vector<QImage> m_capturePool;
};

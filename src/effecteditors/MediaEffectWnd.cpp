/*
 * Edits a media effect on a matrix: the user opens a still picture, GIF or video, shown beside the
 * matrix preview, and the generator renders the effect from the record's file and pictures. Load
 * picks the kind from the file suffix, builds the matching viewer, renders again and refuses the
 * file when the viewer, movie or player cannot read it. For a video, Record scales the frames the
 * player shows into a pool of images allocated beforehand, on each preview tick, up to kMaxFrames,
 * until Stop sets the capture step time and renders from them. The speed fader sets only the step
 * time; intensity and saturation re-apply to the existing tables. The file dialog and warnings go
 * through the static MediaSeams callables.
 */
#include "MediaEffectWnd.h"

#include "Effect.h"
#include "EffectGenerator.h"
#include "ControlSeams.h"
#include "FileDialog.h"
#include "FittedText.h"
#include "Matrix.h"
#include "MatrixEditorParts.h"
#include "MatrixPreviewWnd.h"
#include "OVSlider.h"
#include "PictureViewer.h"
#include "Project.h"
#include "ScenePictures.h"
#include "SliderCtrl.h"
#include "TextList.h"
#include "TimeWidget.h"
#include "UserPicture.h"
#include "VideoPlayer.h"

#include <QAction>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QMovie>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QToolBar>
#include <QVBoxLayout>

// Static libraries register their resources only when asked; at global scope
// because the macro declares the registration function.
static void RegisterMediaPictures()
{
    Q_INIT_RESOURCE(media_images);
}

namespace {

constexpr int kTextOpen = 6;
constexpr int kTextPlay = 50;
constexpr int kTextSpeed = 110;
constexpr int kTextRecord = 133;
constexpr int kTextStop = 134;
constexpr int kTextPreview = 215;
constexpr int kTextIntensity = 284;
constexpr int kTextSaturation = 285;
constexpr int kTextNoMedia = 447;   // "%1 cannot be shown: it is no picture, GIF or video this editor reads."

constexpr int kFadersHeight = 140;
constexpr int kMinIntensity = 10;
// v 10 gives a 40 ms step and v 1 gives 400 ms.
constexpr int kSpeedSteps = 10;          // speed v gives a step of (11 - v) x 40 ms
constexpr int kStepUnitMs = 40;

// Only used for the open dialog's filter; the kind of a file is decided by kVideoSuffixes and
// "gif".
const char* const kPicturePatterns = "*.jpg *.jpeg *.bmp *.png *.gif *.tif *.tiff";
const char* const kVideoPatterns =
    "*.avi *.m4v *.mov *.mp4 *.mpg *.vob *.wmv *.dvx *.divx *.mkv *.mpeg *.xvid";
// The suffixes of kVideoPatterns without "*."; KindOfFile checks only this list.
const char* const kVideoSuffixes[] = {"avi", "m4v", "mov", "mp4", "mpg",  "vob",
                                      "wmv", "dvx", "divx", "mkv", "mpeg", "xvid"};

QIcon MediaIcon(const QString& file)
{
    // Function-local static, so the resources are registered once, on the first icon requested.
    static const bool registered = (RegisterMediaPictures(), true);
    Q_UNUSED(registered)
    return QIcon(QStringLiteral(":/Orvane/Images/Icons/") + file);
}

CSliderCtrl* Fader(const QString& caption, int minimum, int maximum, int value, QWidget* parent)
{
    auto* fader = new CSliderCtrl(caption, parent);
    fader->SetRange(minimum, maximum);
    fader->SetValue(value);
    return fader;
}

// Nearest-pixel scaling, aspect ratio ignored, into a frame made beforehand:
// the tick allocates nothing.
void ScaleInto(const QImage& source, QImage& target)
{
    const int sw = source.width();
    const int sh = source.height();
    const int tw = target.width();
    const int th = target.height();
    // An empty source leaves the target untouched; an empty target loops zero times.
    if (sw < 1 || sh < 1)
        return;
    for (int y = 0; y < th; ++y) {
        auto* line = reinterpret_cast<QRgb*>(target.scanLine(y));
        // Source row by integer proportion: with sh 480 and th 75, y 10 maps to 10 x 480 / 75 =
        // 64; qint64 keeps y x sh from overflowing int.
        const int sy = int(qint64(y) * sh / th);
        for (int x = 0; x < tw; ++x)
            line[x] = source.pixel(int(qint64(x) * sw / tw), sy);
    }
}

} // namespace

MediaEditorSeams& MediaSeams()
{
    // Built once: the open callable runs the dialog through ControlSeams' Exec, the warning is a
    // modal QMessageBox.
    static MediaEditorSeams seams{
        [](QWidget* parent, const QString& caption, const QString& folder, const QString& filter) {
            return AskFileName([](QDialog* dialog) { return ControlSeams().Exec(dialog); }, parent, caption, folder,
                               filter, FileDialogKind::kOpen);
        },
        [](QWidget* parent, const QString& title, const QString& text) {
            QMessageBox::warning(parent, title, text);
        }};
    return seams;
}

int CMediaEffectWnd::KindOfFile(const QString& path)
{
    // The suffix is compared lower-cased, so Clip.MP4 is a video and anim.GIF a GIF; anything
    // else, even no suffix, counts as a picture and is left for the viewer to refuse.
    const QString suffix = QFileInfo(path).suffix().toLower();
    for (const char* video : kVideoSuffixes)
        if (suffix == QLatin1String(video))
            return kKindVideo;
    return suffix == QLatin1String("gif") ? kKindGif : kKindPicture;
}

CMediaEffectWnd::CMediaEffectWnd(EffectGenerator* generator, CMatrix* matrix, bool intensityOnly, QWidget* parent)
    : CEffectWnd(generator, parent), m_matrix(matrix)
{
    // Without a matrix the generator keeps its current size, and the record is sized from the
    // generator either way.
    if (matrix)
        generator->SetMatrixSize(matrix->CellRows(), matrix->CellColumns());
    const CPresetsState* presets = g_project ? &g_project->m_presets : nullptr;
    // Subtractive and white are false without a project.
    auto* effect = new CMatrixMediaEffect(generator->GetRows(), generator->GetColumns(), kDefaultStepMs,
                                          presets && presets->m_subtractive, presets && presets->m_white,
                                          intensityOnly);
    // A record the generator refuses is deleted by it: the editor then has nothing to edit.
    if (generator->SetEffect(effect, EffectGenerator::kModeColor))
        m_effect = effect;

    m_preview = new CMatrixPreviewWnd(generator, intensityOnly);
    // The preview starts at the default step time, the same value the speed fader is derived from
    // below.
    m_preview->m_interval = kDefaultStepMs;
    auto* scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setAlignment(Qt::AlignCenter);
    scroll->setWidget(m_preview);
    auto* previewGroup = new QGroupBox(GetText(kTextPreview));
    auto* previewLayout = new QVBoxLayout(previewGroup);
    previewLayout->addWidget(scroll);

    m_toolBar = new QToolBar;
    m_toolBar->setIconSize(QSize(24, 24));
    m_toolBar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    m_openAct = m_toolBar->addAction(MediaIcon(QStringLiteral("Open.png")), GetText(kTextOpen), this,
                                     &CMediaEffectWnd::Open);
    m_playAct = m_toolBar->addAction(SceneIcon(QStringLiteral("Play.png")), GetText(kTextPlay), this,
                                     &CMediaEffectWnd::Play);
    m_recordAct = m_toolBar->addAction(SceneIcon(QStringLiteral("Record.png")), GetText(kTextRecord), this,
                                       &CMediaEffectWnd::Record);
    m_recordAct->setCheckable(true);
    m_stopAct = m_toolBar->addAction(SceneIcon(QStringLiteral("Stop.png")), GetText(kTextStop), this,
                                     &CMediaEffectWnd::Stop);
    // Play, Record and Stop stay hidden until a video is loaded.
    ShowVideoActions(false);
    m_toolBar->setFixedWidth(kMediaWidth);   // after the icon size, which resets it

    auto* faders = new QGroupBox(GetText(kTextSpeed) + QStringLiteral(" / ") + GetText(kTextIntensity) +
                                 QStringLiteral(" / ") + GetText(kTextSaturation));
    const int stepTime = m_effect ? m_effect->m_stepTime : kDefaultStepMs;
    // Fader position from the step time: 120 ms gives 11 - 3 = 8.
    m_speed = Fader(GetText(kTextSpeed), 1, kSpeedSteps, kSpeedSteps + 1 - stepTime / kStepUnitMs, faders);
    m_intensity = Fader(QStringLiteral("Int."), kMinIntensity, 100, m_effect ? m_effect->m_intensity : 100, faders);
    // Saturation runs from 0 and intensity from kMinIntensity, both up to 100.
    m_saturation = Fader(QStringLiteral("Sat."), 0, 100, m_effect ? m_effect->m_saturation : 0, faders);
    auto* faderRow = new QHBoxLayout(faders);
    for (CSliderCtrl* fader : {m_speed, m_intensity, m_saturation})
        faderRow->addWidget(fader);
    faderRow->addStretch(1);
    SetFixedHeightForFonts(faders, kFadersHeight);
    connect(m_speed, &CSliderCtrl::valueChanged, this, &CMediaEffectWnd::OnSpeedValueChanged);
    connect(m_intensity, &CSliderCtrl::valueChanged, this, &CMediaEffectWnd::OnIntensityChanged);
    connect(m_saturation, &CSliderCtrl::valueChanged, this, &CMediaEffectWnd::OnSaturationChanged);

    m_mediaLayout = new QVBoxLayout;
    // The faders under the media, so the preview beside it keeps the
    // effects window free of a horizontal scroll bar.
    auto* left = new QVBoxLayout;
    left->addWidget(m_toolBar);
    left->addLayout(m_mediaLayout, 1);
    left->addWidget(faders);
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(left);
    layout->addWidget(previewGroup, 1);

    // Without a record the tool bar and faders are disabled, so nothing can be opened or adjusted.
    for (QWidget* control : {static_cast<QWidget*>(m_toolBar), static_cast<QWidget*>(faders)})
        control->setEnabled(m_effect != nullptr);

    if (g_project)
        g_project->LockFixturesWnd();
}

CMediaEffectWnd::~CMediaEffectWnd()
{
    // Stops the movie and the player before they are deleted.
    ClearMedia();
}

// ------------------------------------------------------------ media

void CMediaEffectWnd::ClearMedia()
{
    // The movie stops before its label is deleted; m_movie is only nulled, since the label takes
    // it.
    if (m_movie)
        m_movie->stop();
    delete m_pictureViewer;
    m_pictureViewer = nullptr;
    delete m_gifLabel;   // its movie with it
    m_gifLabel = nullptr;
    m_movie = nullptr;
    if (m_player)
        m_player->Stop();
    // The player is stopped first, so it is idle when deleted.
    delete m_player;
    m_player = nullptr;
    delete m_seekAct;    // the slider and the display with their places
    delete m_positionAct;
    m_seekAct = m_positionAct = nullptr;
    m_seekSlider = nullptr;
    m_position = nullptr;
    // Every media change resets playback and recording state.
    m_playing = m_paused = m_recording = false;
    // Drops the capture images; frames already pushed into the record keep the data they share
    // with them.
    m_capturePool.clear();
    // Unchecks Record in case a capture was running.
    m_recordAct->setChecked(false);
}

void CMediaEffectWnd::ShowVideoActions(bool shown)
{
    for (QAction* action : {m_playAct, m_recordAct, m_stopAct})
        action->setVisible(shown);
}

void CMediaEffectWnd::RestartPreview(bool regenerate)
{
    m_preview->Stop();
    if (regenerate)
        m_generator->Regenerate();
    // Always restarts from step 0, unlike the fader path, which keeps the position.
    m_preview->Start(true);
}

void CMediaEffectWnd::Refuse(const QString& path, const QString& why)
{
    // Expects a bound record; the only callers here are in Load, past its null check.
    ClearMedia();
    ShowVideoActions(false);
    // The record is emptied and the empty effect rendered before the warning is shown.
    m_effect->m_file.clear();
    m_effect->m_mediaKind = kKindPicture;
    RestartPreview(true);
    // An empty why falls back to the generic text naming the file.
    MediaSeams().warn(this, tr("Open media"),
                      !why.isEmpty() ? why
                                     : GetText(kTextNoMedia).arg(QFileInfo(path).fileName()));
}

void CMediaEffectWnd::Open()
{
    const QString filter = tr("Media files (") + QLatin1String(kPicturePatterns) + tr(" ") +
                           QLatin1String(kVideoPatterns) + tr(")");
    const QString path = MediaSeams().openFile(this, tr("Open media"), tr("Media"), filter);
    // A cancelled dialog gives an empty path and leaves the current media loaded.
    if (!path.isEmpty())
        Load(path);
}

void CMediaEffectWnd::Load(const QString& path)
{
    if (!m_effect)
        return;
    // The previous viewer, movie or player is removed before the record takes the new path.
    ClearMedia();
    m_effect->m_file = path;
    m_effect->m_mediaKind = KindOfFile(path);
    if (m_effect->m_mediaKind == kKindGif) {
        // Told before the movie decodes it on its own: a small file may declare a huge picture.
        const QString tooLarge = PictureSizeRefusal(path);
        if (!tooLarge.isEmpty()) {
            // Refused before any viewer is built.
            Refuse(path, tooLarge);
            return;
        }
    }
    // Pictures from an earlier recording are dropped for every kind.
    m_effect->m_pictures.clear();
    switch (m_effect->m_mediaKind) {
    case kKindVideo: {
        m_player = new CVideoPlayer(this);
        m_player->setFixedWidth(kMediaWidth);
        m_mediaLayout->addWidget(m_player, 1);
        // The end of the file runs Stop, which also ends a recording.
        connect(m_player, &CVideoPlayer::finished, this, &CMediaEffectWnd::Stop);
        m_seekSlider = new COVSlider(Qt::Horizontal);
        connect(m_seekSlider, &QSlider::valueChanged, this, &CMediaEffectWnd::OnVideoSliderMoved);
        // The slider and time display live in the tool bar through these actions, which ClearMedia
        // deletes.
        m_seekAct = m_toolBar->addWidget(m_seekSlider);
        m_position = new CTimeWidget;
        m_position->setFont(QFont(QStringLiteral("Arial"), 16));
        m_position->setMinimumSize(100, 20);
        m_positionAct = m_toolBar->addWidget(m_position);
        ShowVideoActions(true);
        // Stop and seeking stay disabled until Play.
        m_stopAct->setEnabled(false);
        m_seekSlider->setEnabled(false);
        // Rendered before the player opens the file, from the new path already in the record.
        RestartPreview(true);
        // A file the player cannot read would leave Play and Record with nothing to act on.
        if (!m_player->OpenFile(path, false)) {
            Refuse(path);
            return;
        }
        // The range is set only after a successful open.
        m_seekSlider->setRange(0, m_player->GetDuration() * 1000);
        break;
    }
    case kKindGif: {
        m_gifLabel = new QLabel(this);
        m_gifLabel->setFixedWidth(kMediaWidth);
        m_gifLabel->setAlignment(Qt::AlignCenter);
        // The movie is parented to the label, so deleting the label deletes it.
        m_movie = new QMovie(path, QByteArray(), m_gifLabel);
        m_gifLabel->setMovie(m_movie);
        m_mediaLayout->addWidget(m_gifLabel, 1);
        ShowVideoActions(false);
        // Rendered first, since the step count checked next comes from this render.
        RestartPreview(true);
        // A GIF header over nothing readable passes for valid: its frames tell.
        if (!m_movie->isValid() || m_generator->GetStepCount() == 0) {
            Refuse(path);
            return;
        }
        // The label animates only an accepted GIF.
        m_movie->start();
        break;
    }
    default:
        m_pictureViewer = new CPictureViewer(this);
        m_pictureViewer->setFixedWidth(kMediaWidth);
        m_mediaLayout->addWidget(m_pictureViewer, 1);
        ShowVideoActions(false);
        RestartPreview(true);
        // The shared reader refuses a huge still or scales it down, and says which.
        if (!m_pictureViewer->SetFile(path))
            Refuse(path, m_pictureViewer->Note());
        else if (!m_pictureViewer->Note().isEmpty())
            MediaSeams().warn(this, tr("Open media"), m_pictureViewer->Note());
        break;
    }
}

// ------------------------------------------------------------ video

void CMediaEffectWnd::Play()
{
    // Does nothing unless a video is loaded and its player exists.
    if (!m_effect || m_effect->m_file.isEmpty() || m_effect->m_mediaKind != kKindVideo || !m_player)
        return;
    // The first press starts playback and enables Stop and seeking; later presses toggle pause.
    if (!m_playing) {
        m_player->Play();
        m_playAct->setIcon(MediaIcon(QStringLiteral("Pause.png")));
        m_stopAct->setEnabled(true);
        m_seekSlider->setEnabled(true);
        m_playing = true;
        m_paused = false;
        return;
    }
    // Each toggle sets the icon to the action the next click takes.
    m_paused = !m_paused;
    if (m_paused) {
        m_player->Pause();
        m_playAct->setIcon(SceneIcon(QStringLiteral("Play.png")));
    } else {
        m_player->Play();
        m_playAct->setIcon(MediaIcon(QStringLiteral("Pause.png")));
    }
}

void CMediaEffectWnd::Record()
{
    // A second click while recording does not stop it; Stop or the end of the video does.
    if (m_recording) {
        m_recordAct->setChecked(true);   // the click only toggled the box
        return;
    }
    const int w = m_player ? m_player->GetFrameWidth() : 0;
    const int h = m_player ? m_player->GetFrameHeight() : 0;
    // Without a frame size there is nothing to record, and no size to scale to.
    if (!m_effect || m_effect->m_file.isEmpty() || m_effect->m_mediaKind != kKindVideo || w <= 0 || h <= 0) {
        // Unchecks the box the click just checked.
        m_recordAct->setChecked(false);
        return;
    }
    m_effect->m_pictures.clear();
    // Reserved up front, so pushes during the tick do not reallocate.
    m_effect->m_pictures.reserve(kMaxFrames);
    // The longer side becomes 100 capture pixels: a 1920 x 1080 frame gives 100 x 56, since 1080 x
    // 100 / 1920 = 56.25 is truncated.
    if (w <= h) {
        m_effect->m_captureHeight = 100;
        m_effect->m_captureWidth = int(float(w) * 100 / float(h));
    } else {
        m_effect->m_captureWidth = 100;
        m_effect->m_captureHeight = int(float(h) * 100 / float(w));
    }
    // kMaxFrames images at capture size are allocated now, so the tick only scales into them.
    m_capturePool.assign(kMaxFrames, QImage());
    for (QImage& frame : m_capturePool)
        frame = QImage(m_effect->m_captureWidth, m_effect->m_captureHeight, QImage::Format_RGB32);
    // Recording starts playback when stopped; a paused video stays paused, since Play is not
    // called while m_playing is set.
    if (!m_playing)
        Play();
    m_recordAct->setChecked(true);
    m_recording = true;
}

void CMediaEffectWnd::Stop()
{
    // Nothing to stop unless playing; reached from the Stop action, the player's finished signal
    // and a full capture.
    if (!m_playing)
        return;
    m_playing = false;
    m_paused = false;
    m_player->Stop();
    m_position->SetTime(0);
    if (m_recording) {
        m_recording = false;
        m_capturePool.clear();   // the frames keep what they share
        // After a recording the record, the preview and the speed fader's top position are set to
        // the capture interval.
        if (m_effect->m_stepTime != kCaptureIntervalMs) {
            m_effect->m_stepTime = kCaptureIntervalMs;
            m_speed->SetValue(kSpeedSteps);
            m_preview->m_interval = kCaptureIntervalMs;
        }
        // Renders from the captured pictures, starting at step 0.
        RestartPreview(true);
    }
    m_playAct->setIcon(SceneIcon(QStringLiteral("Play.png")));
    m_recordAct->setChecked(false);
    m_stopAct->setEnabled(false);
    m_seekSlider->setEnabled(false);
}

void CMediaEffectWnd::OnVideoSliderMoved(int ms)
{
    // Only user moves get here; the tick blocks the slider's signal while it follows playback.
    if (m_player)
        m_player->Seek(ms);
}

// ------------------------------------------------------------ faders

void CMediaEffectWnd::OnSpeedValueChanged(int v)
{
    if (!m_effect)
        return;
    // v 10 gives 40 ms and v 1 gives 400 ms; nothing is rendered, the frames replay at the new
    // interval.
    m_effect->m_stepTime = (kSpeedSteps + 1 - v) * kStepUnitMs;
    m_preview->m_interval = m_effect->m_stepTime;
}

void CMediaEffectWnd::OnIntensityChanged(int v)
{
    // The other level is taken from the record, so both go through ApplyLevels together.
    ApplyLevels(v, m_effect ? m_effect->m_saturation : 0);
}

void CMediaEffectWnd::OnSaturationChanged(int v)
{
    ApplyLevels(m_effect ? m_effect->m_intensity : 100, v);
}

void CMediaEffectWnd::ApplyLevels(int intensity, int saturation)
{
    if (!m_effect)
        return;
    // Stop, write both levels, apply them to the existing tables, then restart from the current
    // position.
    m_preview->Stop();
    m_effect->m_intensity = intensity;
    m_effect->m_saturation = saturation;
    m_generator->ApplyIntensity();
    m_preview->Start(false);
}

// ------------------------------------------------------------ preview tick

void CMediaEffectWnd::UpdateFromEffect(int elapsedMs)
{
    // The GIF label is repainted on each tick.
    if (m_gifLabel && m_effect && m_effect->m_mediaKind == kKindGif)
        m_gifLabel->update();
    if (m_player && m_effect && m_effect->m_mediaKind == kKindVideo) {
        // The player's position, in the seek slider's unit.
        const int at = int(m_player->GetElapsed());
        {
            // Following the player is no seek.
            const QSignalBlocker blocker(m_seekSlider);
            m_seekSlider->setValue(at);
        }
        m_position->SetTime(at);
        if (m_recording) {
            // Ticks add up until the capture interval is reached; with 40 ms ticks and a 120 ms
            // interval every third tick captures one frame.
            m_sinceFrameMs += elapsedMs;
            if (m_sinceFrameMs >= m_captureIntervalMs) {
                const QImage& frame = m_player->ShownFrame();
                const size_t taken = m_effect->m_pictures.size();
                // A null frame or a full pool takes nothing this round, but the counter still
                // resets.
                if (!frame.isNull() && taken < m_capturePool.size()) {
                    ScaleInto(frame, m_capturePool[taken]);
                    m_effect->m_pictures.push_back(m_capturePool[taken]);   // shares, no copy
                }
                m_sinceFrameMs = 0;
                // The capture ends at kMaxFrames through Stop, which renders the result.
                if (int(m_effect->m_pictures.size()) >= kMaxFrames)
                    Stop();
            }
        }
    }
    // The preview clock advances on every tick, after the media has been updated.
    m_preview->Tick(elapsedMs);
}

// Effect records: the parameters of one effect while its editor is open. The
// editor makes the record, the generator owns it once bound and renders it
// into per-target tables; effects are never stored in the project, only the
// steps written from them.
#pragma once

#include <QFont>
#include <QImage>
#include <QString>
#include <QtGlobal>
#include <array>
#include <vector>

// Type codes; 5 to 9 name no kind and every switch ignores them.
enum eEffectType {
    eEffectGradient = 1,        // CGradientEffect
    eEffectTrichro = 2,         // CTrichroEffect
    eEffectCurve = 3,           // CCurveEffect
    eEffectPanTilt = 4,         // CPanTiltEffect
    eEffectMatrixAnim = 10,     // CMatrixAnimEffect
    eEffectMatrixGif = 11,      // CMatrixGifEffect
    eEffectMatrixMedia = 12,    // CMatrixMediaEffect
    eEffectMatrixText = 13,     // CMatrixTextEffect
};

// One colour: red, green, blue, white, in that order (also a matrix cell).
struct SColor
{
    quint8 r = 0;
    quint8 g = 0;
    quint8 b = 0;
    quint8 w = 0;
    bool operator==(const SColor& o) const { return r == o.r && g == o.g && b == o.b && w == o.w; }
    bool operator!=(const SColor& o) const { return !(*this == o); }
};

// x weighted f and y weighted 1 - f, per byte in single precision, truncated:
// the blend of the pattern and sequence generators.
SColor BlendColors(const SColor& x, const SColor& y, float f);
// Writes c as the 4-byte record (red, green, blue, white) at index i of a frame.
void PutFrameColor(quint8* frame, int i, const SColor& c);

class CEffect
{
public:
    CEffect(int type, int targetCount, bool fine);
    virtual ~CEffect() = default;
    CEffect(const CEffect&) = delete;
    CEffect& operator=(const CEffect&) = delete;

    virtual bool IsColorEffect() const { return false; }
    virtual bool IsMatrixEffect() const { return false; }

    int m_targetCount = 0;
    int m_phase = 0;            // percent spread between targets (pan/tilt only)
    bool m_fine = false;        // 16-bit output (pan/tilt only)
    int m_type = 0;             // eEffectType
};

class CColorEffect : public CEffect
{
public:
    CColorEffect(int type, int targetCount, bool subtractive, bool white, bool intensityOnly,
                 int intensity = 100, int saturation = 0);
    bool IsColorEffect() const override { return true; }

    bool m_subtractive = false;     // the selection's colour channels are C, M, Y
    bool m_white = false;           // the white tables are filled and written
    bool m_intensityOnly = false;   // dimmers only: (r + g + b) / 3 goes to them
    int m_intensity = 100;          // percent
    int m_saturation = 0;           // percent
};

class CMatrixColorEffect : public CColorEffect
{
public:
    CMatrixColorEffect(int type, int rows, int columns, int stepTime, bool subtractive,
                       bool white, bool intensityOnly);
    bool IsMatrixEffect() const override { return true; }

    int m_rows = 0;             // cells down
    int m_columns = 0;          // cells across
    int m_stepTime = 0;         // ms per generated step
};

// One curve of the curve effect (one per channel row).
struct SCurveRecord
{
    int shape = 0;              // 0 Sinus, 1 Square, 2 Triangle, 3 Pulse
    int phaseSpread = 0;        // percent between targets
    int direction = 0;          // eFullDirection, matrix layout only; 0 centre
    int amplitude = 255;        // 0 .. 510
    int phase = 0;              // 0 .. 100
    int offset = 127;           // 0 .. 255
    float ratio = 5.0f;         // 1 .. 100, may be raised by the wave
    bool fine = false;          // the row's channel has a fine channel
};

struct SCurveTarget;
class CChannel;

class CCurveEffect : public CEffect
{
public:
    CCurveEffect(int targetCount, bool fine, int rowCount, int duration);
    ~CCurveEffect() override;

    int m_duration = 0;         // ms, one period
    int m_precision = 2;        // 1 .. 4
    int m_stepCount = 50;       // 25, 50, 100 or 200
    int m_currentRow = 0;
    float m_stepTime = 0;       // ms per written step
    bool m_matrixLayout = false;
    std::vector<SCurveRecord> m_curves;
    std::vector<bool> m_checked;
    std::vector<std::array<quint32, 200>> m_samples;
    std::vector<CChannel*> m_channels;              // not owned
    std::vector<std::vector<SCurveTarget>> m_rowTargets;
};

class CPanTiltEffect : public CEffect
{
public:
    CPanTiltEffect(int targetCount, bool fine);

    int m_shape = 1;            // 0 random, 1 lines, 2 curves
    int m_startSample = 0;
    int m_pointCount = 4;
    int m_sampleCount = 8;      // precision x point count
    int m_precision = 2;        // samples per segment, 1 .. 10
    int m_stepTime = 1000;      // ms per sample, at least 40
    bool m_direction = false;   // run the path backwards
    std::vector<int> m_panPoints;
    std::vector<int> m_tiltPoints;
    std::vector<int> m_pathPan;
    std::vector<int> m_pathTilt;
};

class CGradientEffect : public CColorEffect
{
public:
    CGradientEffect(int targetCount, bool subtractive, bool white, bool intensityOnly,
                    int duration);

    int m_mode = 0;                     // 0 "Static", 1 "Dynamic"
    int m_duration = 0;                 // ms, dynamic mode
    std::vector<SColor> m_colors;       // one per stop
    std::vector<double> m_positions;    // one per stop, ascending 0.0 .. 1.0
    std::vector<int> m_stepTimes;       // ms per generated step (dynamic)
};

class CTrichroEffect : public CColorEffect
{
public:
    static constexpr int kMaxColors = 10;

    CTrichroEffect(int targetCount, int stepTime, bool subtractive, bool white, bool intensityOnly);

    int m_mode = 0;             // 0 rainbow, 1 wave, 2 half wave, 3 random, 4 wagons
    int m_number = 8;           // palette colours in use, 2 .. 10
    int m_size = 2;             // pattern size in targets
    int m_stepTime = 0;         // ms per generated step
    bool m_direction = false;   // run the other way
    bool m_fade = true;         // "Fade transition"
    bool m_loop = false;        // "Loop": come back at the end
    bool m_continue = false;    // "Continue": the wave wraps round the line
    std::array<SColor, kMaxColors> m_colors;
};

class CMatrixAnimEffect : public CMatrixColorEffect
{
public:
    CMatrixAnimEffect(int rows, int columns, int stepTime, bool subtractive, bool white,
                      bool intensityOnly);

    int m_kind = 0;             // pattern 0 .. 7
    int m_number = 8;           // colours cycled, or a count
    int m_size = 2;             // band width, trail length or spacing
    bool m_direction = false;   // frame order
    bool m_fade = true;         // "Fade transition"
    bool m_loop = false;        // "Loop": come-back
    bool m_vertical = false;    // "Vertical"
    std::array<SColor, 10> m_colors;
};

class CMatrixGifEffect : public CMatrixColorEffect
{
public:
    CMatrixGifEffect(int rows, int columns, int stepTime, bool subtractive, bool white,
                     bool intensityOnly);
    QString m_file;
};

class CMatrixMediaEffect : public CMatrixColorEffect
{
public:
    CMatrixMediaEffect(int rows, int columns, int stepTime, bool subtractive, bool white,
                       bool intensityOnly);
    int m_captureWidth = 100;       // pixels video frames are recorded at
    int m_captureHeight = 100;
    int m_mediaKind = 0;            // 1 movie file, 2 decoded pictures, else a still
    QString m_file;
    std::vector<QImage> m_pictures; // emptied once rendered
};

class CMatrixTextEffect : public CMatrixColorEffect
{
public:
    // The text defaults to "Enter your text here" in Arial 8, still, white on black.
    CMatrixTextEffect(int rows, int columns, int stepTime, bool subtractive, bool white,
                      bool intensityOnly);
    CMatrixTextEffect(int rows, int columns, int stepTime, bool subtractive, bool white,
                      bool intensityOnly, const QString& text, const QFont& font, int hOffset,
                      int vOffset, int direction, const SColor& textColor,
                      const SColor& backColor);

    QString m_text;
    QFont m_font;
    int m_hOffset = 0;                      // cells, -columns .. columns
    int m_vOffset = 0;                      // cells, -rows .. rows
    int m_direction = 0;                    // 0 still, 1 left, 2 right, 3 up, 4 down
    SColor m_textColor{255, 255, 255, 0};
    SColor m_backColor{0, 0, 0, 0};
};

/*
 * Constructors of the effect records. Each passes the target count, fine flag and type code down
 * the hierarchy and sets the defaults a new editor starts from. Colour effects are never fine, and
 * a matrix effect's target count is rows × columns.
 */
#include "Effect.h"

#include "EffectTarget.h"

CEffect::CEffect(int type, int targetCount, bool fine)
    : m_targetCount(targetCount), m_fine(fine), m_type(type)
{
}

CColorEffect::CColorEffect(int type, int targetCount, bool subtractive, bool white,
                           bool intensityOnly, int intensity, int saturation)
    : CEffect(type, targetCount, false), m_subtractive(subtractive), m_white(white),
      m_intensityOnly(intensityOnly), m_intensity(intensity), m_saturation(saturation)
{
}

CMatrixColorEffect::CMatrixColorEffect(int type, int rows, int columns, int stepTime,
                                       bool subtractive, bool white, bool intensityOnly)
    : CColorEffect(type, rows * columns, subtractive, white, intensityOnly),
      m_rows(rows), m_columns(columns), m_stepTime(stepTime)
{
}

// The step time assumes the default 50 steps per period, so 2000 ms gives 40 ms per step. A row
// count below 0 counts as none. Each per-row vector gets one entry per row: zeroed sample buffers,
// unchecked rows and no channel.
CCurveEffect::CCurveEffect(int targetCount, bool fine, int rowCount, int duration)
    : CEffect(eEffectCurve, targetCount, fine), m_duration(duration),
      m_stepTime(float(duration) / 50)
{
    const int rows = qMax(0, rowCount);
    m_curves.resize(rows);
    m_checked.assign(rows, false);
    m_samples.resize(rows);
    for (auto& buffer : m_samples)
        buffer.fill(0);
    m_channels.assign(rows, nullptr);
    m_rowTargets.resize(rows);
}

// The header only forward-declares SCurveTarget; this destructor, which destroys m_rowTargets, is
// defined here after EffectTarget.h is included.
CCurveEffect::~CCurveEffect() = default;

CPanTiltEffect::CPanTiltEffect(int targetCount, bool fine)
    : CEffect(eEffectPanTilt, targetCount, fine)
{
}

// Starts with two stops, black at 0.0 and white at 1.0, which is a plain fade across the line.
CGradientEffect::CGradientEffect(int targetCount, bool subtractive, bool white,
                                 bool intensityOnly, int duration)
    : CColorEffect(eEffectGradient, targetCount, subtractive, white, intensityOnly),
      m_duration(duration), m_colors{SColor{0, 0, 0, 0}, SColor{255, 255, 255, 0}},
      m_positions{0.0, 1.0}
{
}

// All ten palette colours are filled, each with white 0, and m_number chooses how many are used.
CTrichroEffect::CTrichroEffect(int targetCount, int stepTime, bool subtractive, bool white,
                               bool intensityOnly)
    : CColorEffect(eEffectTrichro, targetCount, subtractive, white, intensityOnly),
      m_stepTime(stepTime),
      m_colors{SColor{0, 57, 229, 0}, SColor{0, 229, 229, 0}, SColor{76, 254, 121, 0},
               SColor{191, 255, 127, 0}, SColor{255, 197, 25, 0}, SColor{255, 25, 25, 0},
               SColor{255, 0, 255, 0}, SColor{0, 128, 128, 0}, SColor{76, 254, 121, 0},
               SColor{76, 121, 254, 0}}
{
}

// Uses the same ten-colour palette as the trichro effect, as one row of its nested array.
CMatrixAnimEffect::CMatrixAnimEffect(int rows, int columns, int stepTime, bool subtractive,
                                     bool white, bool intensityOnly)
    : CMatrixColorEffect(eEffectMatrixAnim, rows, columns, stepTime, subtractive, white,
                         intensityOnly),
      m_colors{{{0, 57, 229, 0}, {0, 229, 229, 0}, {76, 254, 121, 0}, {191, 255, 127, 0},
                {255, 197, 25, 0}, {255, 25, 25, 0}, {255, 0, 255, 0}, {0, 128, 128, 0},
                {76, 254, 121, 0}, {76, 121, 254, 0}}}
{
}

// The GIF, media and text records set only what the matrix base takes; their own members keep
// their in-class defaults.
CMatrixGifEffect::CMatrixGifEffect(int rows, int columns, int stepTime, bool subtractive,
                                   bool white, bool intensityOnly)
    : CMatrixColorEffect(eEffectMatrixGif, rows, columns, stepTime, subtractive, white,
                         intensityOnly)
{
}

CMatrixMediaEffect::CMatrixMediaEffect(int rows, int columns, int stepTime, bool subtractive,
                                       bool white, bool intensityOnly)
    : CMatrixColorEffect(eEffectMatrixMedia, rows, columns, stepTime, subtractive, white,
                         intensityOnly)
{
}

CMatrixTextEffect::CMatrixTextEffect(int rows, int columns, int stepTime, bool subtractive,
                                     bool white, bool intensityOnly)
    : CMatrixColorEffect(eEffectMatrixText, rows, columns, stepTime, subtractive, white,
                         intensityOnly)
{
}

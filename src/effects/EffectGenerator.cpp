/*
 * Renders the bound effect record into per-step byte tables, one set per target. SetTargets stores
 * the fixtures. SetEffect takes ownership of a record and builds one target object per target for
 * the chosen mode. Regenerate then sends the record, by type, to a renderer that sets the step
 * count, which resizes every table of the mode, and fills the tables. Colour renderers write only
 * the raw tables, and ApplyIntensity derives the output tables from them. A failed render empties
 * every table to zero steps. m_mode decides which target list and tables exist, so Clear and
 * ResizeTables switch on it too.
 */
#include "EffectGenerator.h"

#include "Effect.h"
#include "UserPicture.h"

#include <QImage>
#include <QImageReader>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

constexpr double kPi = 3.14159265358979323846;
// The first step of a dynamic gradient lasts this long, and later stop times are rounded down to
// multiples of it.
constexpr int kMinStepMs = 40;      // step times are whole multiples of this

// One stop of a dynamic gradient that becomes a step.
struct SGradientStep
{
    int stop;
    int time;
};

} // namespace

EffectGenerator::EffectGenerator() = default;
EffectGenerator::~EffectGenerator()
{
    Clear();
}

// SetEffect reads these lists through TargetFixture and TargetSubIndex when it builds targets, so
// targets set later do not reach an effect that is already bound.
void EffectGenerator::SetTargets(std::vector<CFixture*> fixtures, std::vector<int> subIndices)
{
    m_targetFixtures = std::move(fixtures);
    m_targetSubIndices = std::move(subIndices);
}

// An index past the stored list gives no fixture; TargetSubIndex likewise falls back to sub-index
// 0.
CFixture* EffectGenerator::TargetFixture(int i) const
{
    return i < int(m_targetFixtures.size()) ? m_targetFixtures[i] : nullptr;
}

int EffectGenerator::TargetSubIndex(int i) const
{
    return i < int(m_targetSubIndices.size()) ? m_targetSubIndices[i] : 0;
}

// The record is owned from the first line, so a null record, or one whose target count differs
// from m_targetCount, is deleted when false is returned. On success the previous effect and its
// targets are released first, and the step count is set to 0 without resizing anything.
bool EffectGenerator::SetEffect(CEffect* record, int mode)
{
    std::unique_ptr<CEffect> owned(record);
    if (!owned || owned->m_targetCount != m_targetCount)
        return false;
    Clear();
    m_mode = mode;
    m_effect = std::move(owned);
    m_white = false;
    m_stepCount = 0;
    if (m_effect->IsMatrixEffect()) {
        const auto* matrix = static_cast<const CMatrixColorEffect*>(m_effect.get());
        // Rows and columns change only for matrix records; any other record keeps the last
        // matrix's values.
        m_rows = matrix->m_rows;
        m_columns = matrix->m_columns;
    }
    if (mode == kModeColor) {
        // A non-colour record in colour mode leaves white off.
        if (m_effect->IsColorEffect())
            m_white = static_cast<const CColorEffect*>(m_effect.get())->m_white;
        for (int i = 0; i < m_targetCount; ++i)
            m_colorTargets.push_back(std::make_unique<CEffectTarget>(TargetFixture(i), TargetSubIndex(i)));
    } else if (mode == kModePanTilt) {
        // The path is bound only to a pan/tilt record; a record of another type in this mode still
        // gets targets, but no path.
        if (m_effect->m_type == eEffectPanTilt)
            m_path.SetEffect(static_cast<CPanTiltEffect*>(m_effect.get()));
        for (int i = 0; i < m_targetCount; ++i) {
            auto target = std::make_unique<SPanTiltTarget>();
            target->fixture = TargetFixture(i);
            target->subIndex = TargetSubIndex(i);
            m_panTiltTargets.push_back(std::move(target));
        }
    } else {
        // Any other mode builds curve targets.
        for (int i = 0; i < m_targetCount; ++i) {
            auto target = std::make_unique<SCurveTarget>();
            target->fixture = TargetFixture(i);
            target->subIndex = TargetSubIndex(i);
            m_curveTargets.push_back(std::move(target));
        }
    }
    return true;
}

void EffectGenerator::Clear()
{
    // With no effect bound, the targets and tables are left as they are.
    if (!m_effect)
        return;
    // The path is unbound before the record it points at is destroyed.
    if (m_path.GetEffect() == m_effect.get())
        m_path.SetEffect(nullptr);
    m_effect.reset();
    // Colour tables live inside the targets, so dropping the targets frees them; the pan/tilt and
    // curve modes also hold shared tables that must be emptied.
    if (m_mode == kModeColor) {
        m_colorTargets.clear();
    } else if (m_mode == kModePanTilt) {
        for (ByteTable* t : {&m_pan, &m_panFine, &m_tilt, &m_tiltFine})
            t->clear();
        m_panTiltTargets.clear();
    } else {
        m_curve.clear();
        m_curveFine.clear();
        m_curveTargets.clear();
    }
}

void EffectGenerator::ResizeTables()
{
    // Every table of the current mode, shared and per target, is sized to the step count, and a
    // negative count becomes 0. All four colour pairs are resized even when white is off.
    const size_t n = size_t(qMax(0, m_stepCount));
    if (m_mode == kModeColor) {
        for (auto& t : m_colorTargets)
            for (ByteTable* table : {&t->m_rawRed, &t->m_rawGreen, &t->m_rawBlue, &t->m_rawWhite,
                                     &t->m_red, &t->m_green, &t->m_blue, &t->m_white})
                table->resize(n);
    } else if (m_mode == kModePanTilt) {
        for (ByteTable* table : {&m_pan, &m_panFine, &m_tilt, &m_tiltFine})
            table->resize(n);
        for (auto& t : m_panTiltTargets)
            for (ByteTable* table : {&t->pan, &t->panFine, &t->tilt, &t->tiltFine})
                table->resize(n);
    } else {
        m_curve.resize(n);
        m_curveFine.resize(n);
        for (auto& t : m_curveTargets) {
            t->coarse.resize(n);
            t->fine.resize(n);
        }
    }
}

void EffectGenerator::SetStepCount(int n)
{
    // A count below 1, or equal to the current one, is ignored, and the tables keep their
    // contents; getting down to 0 goes through Empty.
    if (n < 1 || n == m_stepCount)
        return;
    m_stepCount = n;
    ResizeTables();
}

bool EffectGenerator::Empty()
{
    m_stepCount = 0;
    ResizeTables();
    return false;
}

bool EffectGenerator::Regenerate()
{
    // A call made while a render is running returns false and leaves the tables alone.
    if (!m_effect || m_busy)
        return false;
    m_busy = true;
    // Cleared however the rendering ends, memory running out among the rest.
    struct Busy
    {
        decltype(m_busy)& flag;
        ~Busy() { flag = false; }
    } busy{m_busy};
    bool made = false;
    switch (m_effect->m_type) {
    case eEffectGradient: made = RenderGradient(); break;
    case eEffectTrichro: made = RenderTrichro(); break;
    case eEffectCurve: made = RenderCurve(); break;
    case eEffectPanTilt: made = RenderPanTilt(); break;
    case eEffectMatrixAnim: made = RenderMatrixAnim(); break;
    case eEffectMatrixGif:
        made = RenderMovie(static_cast<CMatrixGifEffect*>(m_effect.get())->m_file);
        break;
    case eEffectMatrixMedia: {
        auto* media = static_cast<CMatrixMediaEffect*>(m_effect.get());
        if (media->m_mediaKind == 1) {
            made = RenderMovie(media->m_file);
        } else if (media->m_mediaKind == 2) {
            made = RenderPictures(media->m_pictures);
            // The decoded pictures are dropped after one render, whether it worked or not, so a
            // second Regenerate of this record has none and fails.
            media->m_pictures.clear();
        } else {
            // Any other media kind reads the file as a single still, and an unreadable file fails
            // the render.
            const QImage still = ReadUserPicture(media->m_file).image;
            made = !still.isNull() && RenderPictures({still});
        }
        break;
    }
    case eEffectMatrixText: {
        const auto& t = *static_cast<const CMatrixTextEffect*>(m_effect.get());
        made = RenderPatternFrames(m_pattern.MakeText(m_rows, m_columns, t.m_text, t.m_font,
                                                      t.m_hOffset, t.m_vOffset, t.m_direction,
                                                      t.m_textColor, t.m_backColor));
        break;
    }
    default:
        // Type codes 5 to 9 name no kind.
        made = false;
        break;
    }
    // Only a successful colour render fills the output tables; a failure leaves every table at
    // zero steps.
    if (made && m_effect->IsColorEffect())
        ApplyIntensity();
    if (!made)
        Empty();
    return made;
}

void EffectGenerator::PutColor(int target, int step, const SColor& c)
{
    // There is no bounds check: target must index m_colorTargets, and step must be below the count
    // the render set. Only the raw tables are written, and white only when the effect asks for it.
    CEffectTarget& t = *m_colorTargets[target];
    t.m_rawRed[step] = c.r;
    t.m_rawGreen[step] = c.g;
    t.m_rawBlue[step] = c.b;
    if (m_white)
        t.m_rawWhite[step] = c.w;
}

bool EffectGenerator::RenderGradient()
{
    auto& e = *static_cast<CGradientEffect*>(m_effect.get());
    // Colours and positions are paired up to the length of the shorter list.
    const int stops = int(qMin(e.m_colors.size(), e.m_positions.size()));
    const int targets = int(m_colorTargets.size());
    if (stops < 1)
        return false;
    // Dynamic mode makes one step per stop, and every target shows that stop's colour. Take
    // duration 1000 with stops at 0, 0.03, 0.5 and 1.0. Stop 1 gets 30 ms, which rounds to 0 and
    // is carried. Stop 2 gets 470 plus the carried 30, rounded down to 480. Stop 3 gets 500,
    // rounded to 480, and the 40 ms shortfall lifts it to 520. The steps are 40, 480 and 520 ms.
    if (e.m_mode != 0) {
        // A stop closer than one 40 ms step to the last one makes no step of
        // its own (a 0 ms fade); its time goes to the next stop's step.
        std::vector<SGradientStep> steps{{0, kMinStepMs}};
        int carry = 0;
        int sum = 0;
        for (int k = 1; k < stops; ++k) {
            const int exact =
                qMax(0, int((e.m_positions[k] - e.m_positions[k - 1]) * e.m_duration)) + carry;
            const int time = exact - exact % kMinStepMs;
            if (time == 0 && k < stops - 1) {
                carry = exact;
                continue;
            }
            carry = 0;
            sum += time;
            steps.push_back({k, time});
        }
        // The first step's 40 ms is not counted in sum, and only the last step absorbs the
        // shortfall.
        if (sum < e.m_duration && steps.size() > 1)
            steps.back().time += e.m_duration - sum;
        if (steps.size() > 1 && steps.back().time == 0) {
            // The last stop still falls on the one before: it ends that step.
            const int stop = steps.back().stop;
            steps.pop_back();
            steps.back().stop = stop;
        }
        const int n = int(steps.size());
        SetStepCount(n);
        e.m_stepTimes.resize(n);
        for (int s = 0; s < n; ++s) {
            e.m_stepTimes[s] = steps[s].time;
            for (int t = 0; t < targets; ++t)
                PutColor(t, s, e.m_colors[steps[s].stop]);
        }
        return true;
    }
    // Static mode makes a single step and places target i at i / targets, so the last target sits
    // short of 1.0. Black at 0 and white at 1 over four targets give 0, 63, 127 and 191.
    SetStepCount(1);
    int k = 0;
    for (int i = 0; i < targets; ++i) {
        if (stops == 1) {
            PutColor(i, 0, e.m_colors[0]);
            continue;
        }
        const float f = float(i) / float(targets);
        // Walk past every stop the position has passed, not just one.
        while (k < stops - 2 && f > float(e.m_positions[k + 1]))
            ++k;
        // k never passes stops - 2, so k + 1 is always a stop; positions before the first stop or
        // past the last clamp to frac 0 or 1.
        const float span = float(e.m_positions[k + 1] - e.m_positions[k]);
        // Two stops at one position make a hard edge, never a division by 0.
        float frac = span > 0 ? (f - float(e.m_positions[k])) / span : 1.0f;
        frac = qBound(0.0f, frac, 1.0f);
        const SColor& a = e.m_colors[k];
        const SColor& b = e.m_colors[k + 1];
        auto mix = [&](quint8 x, quint8 y) { return quint8(int(x * (1 - frac) + y * frac)); };
        PutColor(i, 0, {mix(a.r, b.r), mix(a.g, b.g), mix(a.b, b.b), mix(a.w, b.w)});
    }
    return true;
}

bool EffectGenerator::RenderTrichro()
{
    auto& e = *static_cast<CTrichroEffect*>(m_effect.get());
    if (e.m_size < 1 || e.m_number < 1)
        return false;
    const int n = m_targetCount;
    // With 8 targets, size 2 gives unit 40 and repeat 1, while size 20 gives unit 4 and repeat 2;
    // repeat can only exceed 1 for sizes over 10.
    const int unit = qMax(1, n * 10 / e.m_size);
    const int repeat = qMax(1, qMax(n, unit) / unit);
    // All ten palette entries are passed, whatever m_number is.
    const std::vector<SColor> colors(e.m_colors.begin(), e.m_colors.end());
    const bool d = e.m_direction, f = e.m_fade, l = e.m_loop, c = e.m_continue;
    int frames = 0;
    switch (e.m_mode) {
    case 0: frames = m_sequence.MakeRainbow(n, e.m_size, e.m_number, repeat, d, f, l, c, colors); break;
    case 1: frames = m_sequence.MakeWave(n, e.m_size, repeat, d, f, l, c, colors); break;
    case 2:
        // Half wave gets half the size, at least 1, and wagons get n / (2 × number), at least 1;
        // random takes no repeat.
        frames = m_sequence.MakeHalfWave(n, qMax(1, e.m_size / 2), e.m_number, repeat, d, f, l, c, colors);
        break;
    case 3: frames = m_sequence.MakeRandom(n, e.m_size, e.m_number, d, f, l, c, colors); break;
    case 4:
        frames = m_sequence.MakeWagons(n, e.m_size, qMax(1, n / (2 * e.m_number)), e.m_number, repeat,
                                       d, f, l, c, colors);
        break;
    default: return false;
    }
    if (frames < 1)
        return false;
    // PutFrames reads frame f at f × n × 4 bytes past frame 0, so the frames must lie back to
    // back.
    return PutFrames(m_sequence.GetFrame(0), frames, n);
}

bool EffectGenerator::RenderMatrixAnim()
{
    auto& e = *static_cast<CMatrixAnimEffect*>(m_effect.get());
    if (e.m_size < 1 || e.m_number < 1)
        return false;
    const int n = m_targetCount;
    // Works as in RenderTrichro, with 20 in place of 10; n is m_targetCount, which is rows ×
    // columns for a matrix record.
    const int unit = qMax(1, n * 20 / e.m_size);
    const int repeat = qMax(1, qMax(n, unit) / unit);
    const std::vector<SColor> colors(e.m_colors.begin(), e.m_colors.end());
    const int R = m_rows;
    const int C = m_columns;
    const bool d = e.m_direction, f = e.m_fade, l = e.m_loop, v = e.m_vertical;
    int frames = 0;
    switch (e.m_kind) {
    case 0: frames = m_pattern.MakeCircles(R, C, e.m_size, e.m_number, repeat, d, f, l, v, colors); break;
    case 1: frames = m_pattern.MakeRhombus(R, C, e.m_size, e.m_number, repeat, d, f, l, v, colors); break;
    case 2:
        frames = m_pattern.MakeFountain(R, C, e.m_size, qMax(1, (v ? C : R) * e.m_number / 20),
                                        repeat, d, f, l, v, colors);
        break;
    case 3:
        // Headlight takes an angle: size 2 on an 8 × 8 grid gives 2π / 16, about 0.39.
        frames = m_pattern.MakeHeadlight(R, C, float(e.m_size * kPi / (2 * qMax(1, qMax(R, C)))),
                                         d, f, l, v, colors);
        break;
    case 4: frames = m_pattern.MakeBorderLines(R, C, e.m_size, e.m_number, d, f, l, v, colors); break;
    case 5: frames = m_pattern.MakeRainbow(R, C, e.m_size, e.m_number, repeat, d, f, l, v, colors); break;
    case 6: frames = m_pattern.MakeWave(R, C, e.m_size, e.m_number, repeat, d, f, l, v, colors); break;
    case 7: frames = m_pattern.MakeWave2(R, C, e.m_size, e.m_number, repeat, d, f, l, v, colors); break;
    default: return false;
    }
    return RenderPatternFrames(frames);
}

bool EffectGenerator::RenderPatternFrames(int frames)
{
    if (frames < 1)
        return false;
    return PutFrames(m_pattern.GetFrame(0), frames, m_rows * m_columns);
}

bool EffectGenerator::PutFrames(const quint8* data, int frames, int count)
{
    SetStepCount(frames);
    // Targets past count, and cells past the last target, are not written.
    const int cells = qMin(count, int(m_colorTargets.size()));
    // A block of 16 cells is one cache line of a frame: each line is read once
    // and every target table of the block is written in step order.
    constexpr int kBlock = 16;
    for (int first = 0; first < cells; first += kBlock) {
        const int last = qMin(cells, first + kBlock);
        for (int f = 0; f < frames; ++f) {
            const quint8* frame = data + size_t(f) * size_t(count) * 4;
            for (int cell = first; cell < last; ++cell) {
                const quint8* p = frame + 4 * cell;
                PutColor(cell, f, {p[0], p[1], p[2], p[3]});
            }
        }
    }
    return true;
}

void EffectGenerator::PutPicture(int step, const QImage& picture)
{
    const int C = m_columns;
    const int R = m_rows;
    // A picture of another size leaves the step as it was.
    if (picture.width() != C || picture.height() != R)
        return;
    const int cells = qMin(R * C, int(m_colorTargets.size()));
    for (int y = 0; y < R; ++y)
        for (int x = 0; x < C && y * C + x < cells; ++x) {
            // Alpha is dropped and white is set to 0.
            const QRgb rgb = picture.pixel(x, y);
            PutColor(y * C + x, step, {quint8(qRed(rgb)), quint8(qGreen(rgb)), quint8(qBlue(rgb)), 0});
        }
}

bool EffectGenerator::RenderMovie(const QString& file)
{
    const int C = m_columns;
    const int R = m_rows;
    if (C < 1 || R < 1)
        return false;
    QImageReader reader(file);
    // Most movie formats decode each frame whole before scaling it.
    if (!PictureSizeRefusal(file).isEmpty())
        return false;
    // Decoding at C × R gives frames that PutPicture accepts; frames are read until the reader
    // returns no more.
    reader.setScaledSize(QSize(C, R));
    std::vector<QImage> frames;
    QImage image;
    while (reader.read(&image))
        frames.push_back(image);
    // Every frame of the movie is a step: a one-frame movie is one still.
    const int steps = int(frames.size());
    if (steps < 1)
        return false;
    SetStepCount(steps);
    for (int f = 0; f < steps; ++f)
        PutPicture(f, frames[f]);
    return true;
}

bool EffectGenerator::RenderPictures(const std::vector<QImage>& pictures)
{
    const int C = m_columns;
    const int R = m_rows;
    const int n = int(pictures.size());
    if (n < 1 || C < 1 || R < 1)
        return false;
    SetStepCount(n);
    for (int f = 0; f < n; ++f)
        PutPicture(f, pictures[f].scaled(C, R, Qt::IgnoreAspectRatio, Qt::FastTransformation));
    return true;
}

bool EffectGenerator::RenderPanTilt()
{
    auto& e = *static_cast<CPanTiltEffect*>(m_effect.get());
    // The path may be shorter than m_sampleCount, and then the shorter length wins.
    const int count = qMin(e.m_sampleCount, int(qMin(e.m_pathPan.size(), e.m_pathTilt.size())));
    if (count < 1)
        return false;
    SetStepCount(count);
    // A start sample left over from a longer path is taken modulo the count.
    const int start = ((e.m_startSample % count) + count) % count;
    for (int i = 0; i < count; ++i) {
        int sample;
        if (!e.m_direction) {
            sample = (i + start) % count;
        } else {
            const int s = count - start - 1;
            sample = count - ((i + s) % count) - 1;
        }
        // Each 16-bit position splits into a high byte for the coarse table and, for fine output
        // only, a low byte.
        const int pan = qBound(0, e.m_pathPan[sample], 65535);
        const int tilt = qBound(0, e.m_pathTilt[sample], 65535);
        m_pan[i] = quint8(pan >> 8);
        m_tilt[i] = quint8(tilt >> 8);
        if (e.m_fine) {
            m_panFine[i] = quint8(pan & 0xFF);
            m_tiltFine[i] = quint8(tilt & 0xFF);
        }
    }
    // Target k reads the shared step (s - k × shift) modulo count. With 8 samples at 25 percent
    // the shift is 2, so target 1 trails target 0 by two steps and target 2 by four.
    const int shift = int(qint64(count) * e.m_phase / 100);
    for (int s = 0; s < count; ++s) {
        int source = s;
        for (auto& t : m_panTiltTargets) {
            t->pan[s] = m_pan[source];
            t->tilt[s] = m_tilt[source];
            if (e.m_fine) {
                t->panFine[s] = m_panFine[source];
                t->tiltFine[s] = m_tiltFine[source];
            }
            source = ((source - shift) % count + count) % count;
        }
    }
    return true;
}

bool EffectGenerator::RenderCurve()
{
    auto& e = *static_cast<CCurveEffect*>(m_effect.get());
    // Only the current row is rendered, into its own sample buffer in the record, and Generate may
    // raise curve.ratio there.
    const int row = e.m_currentRow;
    if (row < 0 || row >= int(e.m_curves.size()) || row >= int(e.m_samples.size()))
        return false;
    SCurveRecord& curve = e.m_curves[row];
    quint32* samples = e.m_samples[row].data();
    m_wave.SetSamples(samples);
    m_wave.Generate(curve.shape, curve.amplitude, curve.phase, curve.offset, curve.ratio);
    constexpr int kSteps = CurveWave::kSamples;
    // There are always 200 steps, one per sample, whatever m_stepCount the record holds.
    SetStepCount(kSteps);
    for (int i = 0; i < kSteps; ++i) {
        m_curve[i] = quint8(samples[i] >> 8);
        if (curve.fine)
            m_curveFine[i] = quint8(samples[i]);
    }
    // Any source, negative included, wraps into 0 .. 199.
    auto fill = [&](SCurveTarget& t, int s, int source) {
        source %= kSteps;
        if (source < 0)
            source += kSteps;
        t.coarse[s] = m_curve[source];
        if (curve.fine)
            t.fine[s] = m_curveFine[source];
    };
    // Each target in order lags the one before by shift steps.
    auto spread = [&](int shift) {
        for (int t = 0; t < int(m_curveTargets.size()); ++t)
            for (int s = 0; s < kSteps; ++s)
                fill(*m_curveTargets[t], s, s - int(qint64(t) * shift % kSteps));
    };
    const int p = curve.phaseSpread;
    if (!e.m_matrixLayout) {
        // In the line layout, phaseSpread is a percent of the 200 steps, so 10 percent puts each
        // target 20 steps behind the one before it.
        spread(kSteps * p / 100);
        return true;
    }
    const int R = m_rows;
    const int C = m_columns;
    // In a matrix the spread is counted in cells: 8 × 8 at 50 percent gives 4, and 4 × 4 at 20
    // percent gives 0, which means no offset at all.
    const int shift = qMax(R, C) * p / 100;
    const int d = curve.direction;
    // Direction 0, or any direction out of range, spreads along target order, so 4 cells become 8
    // steps.
    if (d < 1 || d > 8) {
        spread(kSteps * shift / 100);
        return true;
    }
    for (int r = 0; r < R; ++r)
        for (int c = 0; c < C; ++c) {
            const int cell = r * C + c;
            if (cell >= int(m_curveTargets.size()))
                continue;
            int lag = 0;
            // Each direction gives a cell's lag in cells along a column, row or diagonal, and the
            // lag may be negative. The cell reads lag × shift steps ahead, so with direction 1 and
            // shift 4, column 3 runs 12 steps ahead of column 0.
            switch (d) {
            case 1: lag = c; break;
            case 2: lag = r + c; break;
            case 3: lag = r; break;
            case 4: lag = r - c; break;
            case 5: lag = C - 1 - c; break;
            case 6: lag = (C - 1 - c) + (R - 1 - r); break;
            case 7: lag = R - 1 - r; break;
            case 8: lag = c - r; break;
            }
            for (int s = 0; s < kSteps; ++s)
                fill(*m_curveTargets[cell], s, s + lag * shift);
        }
    return true;
}

void EffectGenerator::ApplyIntensity()
{
    if (!m_effect || !m_effect->IsColorEffect())
        return;
    const auto& e = *static_cast<const CColorEffect*>(m_effect.get());
    const size_t n = size_t(qMax(0, m_stepCount));
    // At 100 percent intensity and no saturation, the raw steps are copied unchanged.
    if (e.m_intensity == 100 && e.m_saturation == 0) {
        for (auto& t : m_colorTargets) {
            std::copy_n(t->m_rawRed.data(), n, t->m_red.data());
            std::copy_n(t->m_rawGreen.data(), n, t->m_green.data());
            std::copy_n(t->m_rawBlue.data(), n, t->m_blue.data());
            if (m_white)
                std::copy_n(t->m_rawWhite.data(), n, t->m_white.data());
        }
        return;
    }
    // Colour channels scale by intensity × (saturation + 100) / 100 and white by intensity alone,
    // clamped to 0 .. 255. Intensity 80 with saturation 50 turns red 200 into 240, red 250 into
    // 255 and white 200 into 160.
    const float a = float(e.m_intensity) / 100;
    const float b = float(e.m_saturation + 100) / 100 * a;
    auto scale = [n](const ByteTable& raw, ByteTable& out, float k) {
        const quint8* in = raw.data();
        quint8* o = out.data();
        for (size_t i = 0; i < n; ++i) {
            const int v = int(float(in[i]) * k);
            o[i] = quint8(v > 255 ? 255 : (v < 0 ? 0 : v));
        }
    };
    for (auto& t : m_colorTargets) {
        scale(t->m_rawRed, t->m_red, b);
        scale(t->m_rawGreen, t->m_green, b);
        scale(t->m_rawBlue, t->m_blue, b);
        if (m_white)
            scale(t->m_rawWhite, t->m_white, a);
    }
}

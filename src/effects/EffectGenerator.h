// Renders the bound effect record into per-target byte tables, one entry per
// step: colour targets (raw and output red, green, blue, white), pan/tilt
// targets and curve (channel) targets. The effects window owns one; the
// editors bind their record, change it and regenerate after every control
// change, and read the tables for their previews and the written steps.
#pragma once

#include "CurveWave.h"
#include "EffectTarget.h"
#include "MatrixPattern.h"
#include "MatrixSequence.h"
#include "PanTiltPath.h"

#include <memory>
#include <vector>

class CEffect;
class CFixture;
class CGradientEffect;

class EffectGenerator
{
public:
    // Modes of SetEffect: which targets the record renders to.
    enum { kModeCurve = 0, kModeColor = 1, kModePanTilt = 2 };

    EffectGenerator();
    ~EffectGenerator();
    EffectGenerator(const EffectGenerator&) = delete;
    EffectGenerator& operator=(const EffectGenerator&) = delete;

    // Takes ownership of record. A null record or one made for another target
    // count is refused: false, the record deleted, the old binding kept.
    bool SetEffect(CEffect* record, int mode);
    // Recomputes every table. False when nothing is bound, while busy, or when
    // the record renders nothing: the old tables are then cleared (step
    // count 0) rather than left to pass for the new effect.
    bool Regenerate();
    // Output colour tables from the raw ones, with intensity and saturation.
    void ApplyIntensity();
    void ResizeTables();
    void Clear();

    // Set by the effects window before an editor binds its record.
    void SetTargetCount(int count) { m_targetCount = count; }
    void SetMatrixSize(int rows, int columns) { m_rows = rows; m_columns = columns; }
    void SetTargets(std::vector<CFixture*> fixtures, std::vector<int> subIndices);

    int GetStepCount() const { return m_stepCount; }
    int GetTargetCount() const { return m_targetCount; }
    int GetRows() const { return m_rows; }
    int GetColumns() const { return m_columns; }
    int GetMode() const { return m_mode; }
    bool HasWhite() const { return m_white; }
    CEffect* GetEffect() const { return m_effect.get(); }
    const std::vector<std::unique_ptr<SCurveTarget>>& GetCurveTargets() const { return m_curveTargets; }
    const std::vector<std::unique_ptr<CEffectTarget>>& GetColorTargets() const { return m_colorTargets; }
    const std::vector<std::unique_ptr<SPanTiltTarget>>& GetPanTiltTargets() const { return m_panTiltTargets; }
    const std::vector<CFixture*>& GetTargetFixtures() const { return m_targetFixtures; }
    const std::vector<int>& GetTargetSubIndices() const { return m_targetSubIndices; }
    const ByteTable& GetCurveTable() const { return m_curve; }
    const ByteTable& GetCurveFineTable() const { return m_curveFine; }
    const ByteTable& GetPanTable() const { return m_pan; }
    const ByteTable& GetTiltTable() const { return m_tilt; }
    CPanTiltPath& GetPath() { return m_path; }
    CMatrixPattern& GetPattern() { return m_pattern; }

private:
    // Stores n and resizes the tables when it differs (n at least 1).
    void SetStepCount(int n);
    // The render produced nothing: step count 0 and every table emptied.
    bool Empty();
    bool RenderGradient();
    bool RenderTrichro();
    bool RenderMatrixAnim();
    bool RenderPatternFrames(int frames);
    // Frames of count 4-byte colour records, one after the other, into the
    // raw tables: frame f, record i to target i, step f.
    bool PutFrames(const quint8* data, int frames, int count);
    bool RenderMovie(const QString& file);
    bool RenderPictures(const std::vector<QImage>& pictures);
    bool RenderPanTilt();
    bool RenderCurve();
    void PutColor(int target, int step, const SColor& c);
    void PutPicture(int step, const QImage& picture);
    CFixture* TargetFixture(int i) const;
    int TargetSubIndex(int i) const;

    ByteTable m_curve, m_curveFine;
    ByteTable m_pan, m_panFine, m_tilt, m_tiltFine;
    int m_stepCount = 0;
    int m_targetCount = 0;
    int m_rows = 0;
    int m_columns = 0;
    int m_mode = 0;
    bool m_white = false;
    std::unique_ptr<CEffect> m_effect;
    bool m_busy = false;
    CMatrixSequence m_sequence;
    CurveWave m_wave;
    CPanTiltPath m_path;
    CMatrixPattern m_pattern;
    std::vector<std::unique_ptr<SCurveTarget>> m_curveTargets;
    std::vector<std::unique_ptr<CEffectTarget>> m_colorTargets;
    std::vector<std::unique_ptr<SPanTiltTarget>> m_panTiltTargets;
    std::vector<CFixture*> m_targetFixtures;
    std::vector<int> m_targetSubIndices;
};

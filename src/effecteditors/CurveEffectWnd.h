// The curve effect editor: single channels of the selected fixtures move
// along a periodic curve. One row per channel, each with its own curve
// (shape, amplitude, phase, offset, ratio) and phase spread over the
// fixtures, or over a matrix in one of eight directions; checked rows are
// previewed on the tick and written as steps.
#pragma once

#include "EffectWnd.h"
#include "FullDirectionCtrl.h"
#include "Universe.h"

#include <QTime>
#include <vector>

class CChannel;
class CCurveEffect;
class CDrawCurveCtrl;
class CMatrix;
struct SCurveRecord;
class COVTimeEdit;
class CSliderCtrl;
class QCheckBox;
class QComboBox;
class QTableWidget;

class CCurveEffectWnd : public CEffectWnd
{
    Q_OBJECT

public:
    CCurveEffectWnd(EffectGenerator* generator, CMatrix* matrix = nullptr, QWidget* parent = nullptr);
    ~CCurveEffectWnd() override;

    void UpdateFromEffect(int elapsedMs) override;

    CCurveEffect* Effect() const { return m_effect; }
    int RowCount() const { return m_rowCount; }
    QTableWidget* Table() const { return m_table; }
    QCheckBox* RowCheck(int row) const;
    QComboBox* ShapeCombo() const { return m_shape; }
    COVTimeEdit* TimeEdit() const { return m_time; }
    CDrawCurveCtrl* CurveCtrl() const { return m_curve; }
    CFullDirectionCtrl* DirectionCtrl() const { return m_direction; }
    CSliderCtrl* PhiFader() const { return m_phi; }
    CSliderCtrl* PrecisionFader() const { return m_precision; }
    int PreviewCurrent() const { return m_current; }
    int PreviewNext() const { return m_next; }

public slots:
    void OnCurveChanged(int shape);
    void OnTimeChanged(const QTime& t);
    void OnSelChanged();
    void OnCheckCurve(int state);
    void OnDirectionChanged(eFullDirection d);
    void OnPhiChanged(int v);
    void OnPrecChanged(int p);
    void OnAmpliChanged(int v);
    void OnPhaseChanged(int v);
    void OnRatioChanged(int v);
    void OnOffsetChanged(int v);

private:
    void BuildRows();
    void AddRow(CChannel* channel);
    void Update(bool redraw, bool reset);
    void UpdateAll(bool reset);
    void ResetPreview();
    // A slot's change of one field of the current row's curve.
    void SetCurveField(int SCurveRecord::*field, int v);
    // Copies between the computed levels and the saved ones for the channels
    // a row drives on its fixtures.
    void SaveOrRestore(int row, bool save);

    CCurveEffect* m_effect = nullptr;          // the generator's
    QComboBox* m_shape = nullptr;
    COVTimeEdit* m_time = nullptr;
    QTableWidget* m_table = nullptr;
    CDrawCurveCtrl* m_curve = nullptr;
    CFullDirectionCtrl* m_direction = nullptr; // matrix layout only
    CSliderCtrl* m_phi = nullptr;
    CSliderCtrl* m_precision = nullptr;
    CSliderCtrl* m_amplitude = nullptr;
    CSliderCtrl* m_phase = nullptr;
    CSliderCtrl* m_ratio = nullptr;
    CSliderCtrl* m_offset = nullptr;
    int m_current = 0;
    int m_next = 1;
    float m_position = 0;
    float m_elapsed = 0;
    int m_rowCount = 0;
    bool m_busy = false;
    UniverseBuffers m_saved;                   // levels before the rows were checked
    std::vector<CChannel*> m_rowChannels;      // the first profile's, not owned
};

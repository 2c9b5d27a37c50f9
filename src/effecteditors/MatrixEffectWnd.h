// The matrix animation editor: one of eight animated patterns on the selected
// matrix, with its colours, counts, speed and options. Every change renders
// the frames again and restarts the preview; intensity only re-applies.
#pragma once

#include "EffectWnd.h"

class CColorChooser;
class CColorPresetCtrl;
class CMatrix;
class CMatrixAnimEffect;
class CMatrixPreviewWnd;
class CSliderCtrl;
class QCheckBox;
class QComboBox;
class QPushButton;

class CMatrixEffectWnd : public CEffectWnd
{
    Q_OBJECT

public:
    // colorCtrl: the effects window's colour editor, or null.
    CMatrixEffectWnd(EffectGenerator* generator, CMatrix* matrix, CColorPresetCtrl* colorCtrl,
                     bool intensityOnly, QWidget* parent = nullptr);

    void UpdateFromEffect(int elapsedMs) override;
    // The record bound to the generator (owned by it).
    CMatrixAnimEffect* Effect() const { return m_effect; }
    CMatrixPreviewWnd* Preview() const { return m_preview; }

public slots:
    void OnComboChanged(int kind);
    void OnCheckFade(int state);
    void OnCheckComeBack(int state);
    void OnCheckVertical(int state);
    void OnNumValueChanged(int value);
    void OnSizeValueChanged(int value);
    void OnSpeedValueChanged(int value);
    void OnIntensityChanged(int value);
    void OnSwitchDirection();
    void OnColorChanged(uchar r, uchar g, uchar b, uchar w);
    void OnSelColorChanged(int cell);

private:
    void ShowDirection();
    void Regenerate(bool reset = false);

    CMatrix* m_matrix;                          // the document's, not owned
    CMatrixAnimEffect* m_effect = nullptr;      // owned by the generator
    CMatrixPreviewWnd* m_preview = nullptr;     // child
    CColorPresetCtrl* m_colorCtrl;              // the effects window's, or null
    CColorChooser* m_chooser = nullptr;
    QComboBox* m_combo = nullptr;
    QPushButton* m_direction = nullptr;
    CSliderCtrl* m_num = nullptr;
    CSliderCtrl* m_size = nullptr;
    CSliderCtrl* m_speed = nullptr;
    CSliderCtrl* m_intensity = nullptr;
    QCheckBox* m_fade = nullptr;
    QCheckBox* m_loop = nullptr;
    QCheckBox* m_vertical = nullptr;
    bool m_comboGuard = false;      // the combo writes a fixed number
    bool m_colorGuard = false;      // the editor moves the colour editor
};

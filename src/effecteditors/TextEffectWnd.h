// The text editor: a text in a chosen font on the selected matrix, still or
// scrolling in one of four directions, with its colours, offsets, speed and
// intensity. Every change renders the frames again and restarts the preview.
#pragma once

#include "DirectionCtrl.h"
#include "EffectWnd.h"

class CColorChooser;
class CColorPresetCtrl;
class CMatrix;
class CMatrixPreviewWnd;
class CMatrixTextEffect;
class CSliderCtrl;
class QLineEdit;
class QPushButton;
class QSpinBox;

class CTextEffectWnd : public CEffectWnd
{
    Q_OBJECT

public:
    // colorCtrl: the effects window's colour editor, or null.
    CTextEffectWnd(EffectGenerator* generator, CMatrix* matrix, CColorPresetCtrl* colorCtrl,
                   bool intensityOnly, QWidget* parent = nullptr);

    void UpdateFromEffect(int elapsedMs) override;
    CMatrixTextEffect* Effect() const { return m_effect; }
    CMatrixPreviewWnd* Preview() const { return m_preview; }

public slots:
    void OnTextEdited(const QString& text);
    void OnFont();
    void OnHorzOffsetChanged(int value);
    void OnVertOffsetChanged(int value);
    void OnSpeedValueChanged(int value);
    void OnIntensityChanged(int value);
    void OnDirectionChanged(eDirection direction);
    void OnColorChanged(uchar r, uchar g, uchar b, uchar w);
    void OnSelColorChanged(int cell);

private:
    void Regenerate(bool reset = false);

    CMatrixTextEffect* m_effect = nullptr;      // owned by the generator
    CMatrixPreviewWnd* m_preview = nullptr;     // child
    CColorPresetCtrl* m_colorCtrl;              // the effects window's, or null
    QLineEdit* m_text = nullptr;
    QPushButton* m_font = nullptr;
    CColorChooser* m_chooser = nullptr;
    QSpinBox* m_horizontal = nullptr;
    QSpinBox* m_vertical = nullptr;
    CSliderCtrl* m_speed = nullptr;
    CSliderCtrl* m_intensity = nullptr;
    CDirectionCtrl* m_direction = nullptr;
    bool m_guard = false;           // the editor itself moves the offset boxes
    bool m_colorGuard = false;      // the editor moves the colour editor
};

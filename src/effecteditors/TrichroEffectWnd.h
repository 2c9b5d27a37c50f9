// Editor of the three-colour ("Sequencer") effect in the effects window: a
// palette of up to ten colours run over the targets as a rainbow, wave, half
// wave, random or wagons pattern, with a live preview that plays on the
// fixtures. Every change stops the preview, regenerates and restarts it.
#pragma once

#include "EffectWnd.h"

class CColorChooser;
class CColorPresetCtrl;
class CMatrix;
class CSliderCtrl;
class CTrichroEffect;
class CTrichroPreviewWnd;
class QCheckBox;
class QComboBox;
class QPushButton;

class CTrichroEffectWnd : public CEffectWnd
{
    Q_OBJECT

public:
    static constexpr int kStepTimeMs = 120;     // a new effect's step time
    static constexpr int kMaxColors = 10;

    // colorCtrl: the presets panel's colour editor, or null; matrix: the
    // selected matrix, or null for a line of targets.
    CTrichroEffectWnd(EffectGenerator* generator, CColorPresetCtrl* colorCtrl, CMatrix* matrix,
                      bool intensityOnly, QWidget* parent = nullptr);
    CTrichroEffectWnd(EffectGenerator* generator, CColorPresetCtrl* colorCtrl, bool intensityOnly,
                      QWidget* parent = nullptr);

    void UpdateFromEffect(int elapsedMs) override;

    // The bound record (the generator owns it).
    CTrichroEffect* GetEffect() const { return m_effect; }
    CTrichroPreviewWnd* GetPreview() const { return m_preview; }
    QComboBox* ModeCombo() const { return m_combo; }
    QPushButton* DirectionButton() const { return m_direction; }
    CSliderCtrl* NumberFader() const { return m_number; }
    CSliderCtrl* SizeFader() const { return m_size; }
    CSliderCtrl* SpeedFader() const { return m_speed; }
    CSliderCtrl* IntensityFader() const { return m_intensity; }
    QCheckBox* FadeBox() const { return m_fade; }
    QCheckBox* LoopBox() const { return m_loop; }
    QCheckBox* ContinueBox() const { return m_continue; }
    CColorChooser* PaletteRow() const { return m_colors; }

public slots:
    void OnComboChanged(int mode);
    void OnCheckFade(int state);
    void OnCheckComeBack(int state);
    void OnCheckContinue(int state);
    void OnNumValueChanged(int n);
    void OnSizeValueChanged(int s);
    void OnSpeedValueChanged(int v);
    void OnIntensityChanged(int v);
    void OnSwitchDirection();
    void OnColorChanged(uchar r, uchar g, uchar b, uchar w);
    void OnSelColorChanged(int i);

private:
    // Stop, regenerate, start; from steps 0 and 1 when fromStart.
    void Restart(bool fromStart);
    void SetDirectionIcon();
    void SetNumber(int n);

    CTrichroEffect* m_effect = nullptr;             // owned by the generator
    CTrichroPreviewWnd* m_preview = nullptr;        // child
    CColorPresetCtrl* m_colorCtrl = nullptr;        // the presets panel's, may be null
    bool m_colorGuard = false;      // the colour editor is being moved by this window
    bool m_numberGuard = false;     // the number is being forced by a mode
    QPushButton* m_direction = nullptr;
    QComboBox* m_combo = nullptr;
    CSliderCtrl* m_number = nullptr;
    CSliderCtrl* m_size = nullptr;
    CSliderCtrl* m_speed = nullptr;
    CSliderCtrl* m_intensity = nullptr;
    QCheckBox* m_fade = nullptr;
    QCheckBox* m_loop = nullptr;
    QCheckBox* m_continue = nullptr;
    CColorChooser* m_colors = nullptr;
};

// The gradient effect's editor in the effects window: duration, static or
// dynamic mode, intensity and the gradient control's colour stops, the
// selected stop's colour taken from the presets panel's colour editor. Every
// change regenerates; the preview tick writes the result straight into the
// computed levels.
#pragma once

#include "EffectWnd.h"

#include <QPointer>
#include <QTime>

class CColorPresetCtrl;
class CFixture;
class CGradientCtrl;
class CGradientEffect;
class COVTimeEdit;
class CSliderCtrl;
class QPushButton;
class QRadioButton;

class CGradientEffectWnd : public CEffectWnd
{
    Q_OBJECT

public:
    static constexpr int kDefaultDurationMs = 10000;

    // colorCtrl: the presets panel's colour editor, may be null.
    CGradientEffectWnd(EffectGenerator* generator, CColorPresetCtrl* colorCtrl, bool intensityOnly,
                       QWidget* parent = nullptr);
    ~CGradientEffectWnd() override;

    void UpdateFromEffect(int elapsedMs) override;

    CGradientEffect* Effect() const { return m_effect; }
    CGradientCtrl* GradientCtrl() const { return m_gradient; }
    COVTimeEdit* TimeEdit() const { return m_time; }
    QRadioButton* StaticButton() const { return m_static; }
    QRadioButton* DynamicButton() const { return m_dynamic; }
    QPushButton* DeleteButton() const { return m_delete; }
    CSliderCtrl* IntensityFader() const { return m_intensity; }

public slots:
    void OnSelPegChanged(int i);
    void OnSelPegMoved(int i);
    void OnColorChanged(uchar r, uchar g, uchar b, uchar w);
    void OnTimeChanged(QTime t);
    void OnIntensityChanged(int v);
    void OnClickedStatic();
    void OnClickedDynamic();
    void OnDelete();

private:
    void Apply(bool resetPreview = false);
    void ResetPreview();
    void WritePreview(const CFixture* fixture, quint8 r, quint8 g, quint8 b, quint8 w) const;

    CGradientEffect* m_effect = nullptr;        // owned by the generator once bound
    QPointer<CColorPresetCtrl> m_colorCtrl;     // the presets panel's
    COVTimeEdit* m_time = nullptr;
    CGradientCtrl* m_gradient = nullptr;
    QPushButton* m_delete = nullptr;
    CSliderCtrl* m_intensity = nullptr;
    QRadioButton* m_static = nullptr;
    QRadioButton* m_dynamic = nullptr;
    int m_previous = 0;
    int m_next = 1;
    int m_stepTime = 40;                        // ms
    int m_elapsed = 0;                          // ms
    bool m_busy = false;
    bool m_colorGuard = false;
};

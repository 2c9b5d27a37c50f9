// The GIF editor: animated pictures from five folders beside the program, as
// tabs of playing thumbnails; the chosen one is played frame by frame on the
// selected matrix, with speed, intensity and saturation.
#pragma once

#include "EffectWnd.h"

#include <vector>

class CColorPresetCtrl;
class CGifEffectsTab;
class CMatrix;
class CMatrixGifEffect;
class CMatrixPreviewWnd;
class CSliderCtrl;
class QTabWidget;

class CGifEffectWnd : public CEffectWnd
{
    Q_OBJECT

public:
    // colorCtrl is not used: the pictures bring their own colours.
    CGifEffectWnd(EffectGenerator* generator, CMatrix* matrix, CColorPresetCtrl* colorCtrl,
                  bool intensityOnly, QWidget* parent = nullptr);

    void UpdateFromEffect(int elapsedMs) override;
    CMatrixGifEffect* Effect() const { return m_effect; }
    CMatrixPreviewWnd* Preview() const { return m_preview; }
    QTabWidget* Tabs() const { return m_tabs; }
    CGifEffectsTab* Tab(int i) const { return m_tabList[size_t(i)]; }

public slots:
    void OnSelChanged(const QString& path);
    void OnSpeedValueChanged(int value);
    void OnIntensityChanged(int value);
    void OnSaturationChanged(int value);

private:
    CMatrixGifEffect* m_effect = nullptr;       // owned by the generator
    CMatrixPreviewWnd* m_preview = nullptr;     // child
    QTabWidget* m_tabs = nullptr;
    std::vector<CGifEffectsTab*> m_tabList;     // children of the tab widget
    CSliderCtrl* m_speed = nullptr;
    CSliderCtrl* m_intensity = nullptr;
    CSliderCtrl* m_saturation = nullptr;
};

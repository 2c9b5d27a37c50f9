// The RGB colour chooser of the colour dimmer dialog and of the channel preset
// editor's colour tab: a hue/saturation wheel with a value bar, red, green and
// blue faders, a bar of 16 fixed colours and a bar of the user's 16 saved
// colours, which live in the settings record and so outlast the program.
#pragma once

#include <QColor>
#include <QWidget>

class CColorCircle;
class CColorPresetBar;
class CSliderCtrl;

class CColorPicker : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kBarCells = 16;

    // dragEnabled: the swatch and the cells drag colours into preset lists.
    explicit CColorPicker(bool dragEnabled, QWidget* parent = nullptr);
    ~CColorPicker() override;

    // Forwards to the wheel.
    void SetColor(const QColor& color, bool silent);
    QColor Color() const;

    CColorCircle* Wheel() const { return m_wheel; }
    CSliderCtrl* RedFader() const { return m_red; }
    CSliderCtrl* GreenFader() const { return m_green; }
    CSliderCtrl* BlueFader() const { return m_blue; }
    CColorPresetBar* FixedBar() const { return m_fixedBar; }
    CColorPresetBar* SavedBar() const { return m_savedBar; }

signals:
    // Every colour change by the user, and non-silent SetColor; a change may
    // be reported more than once.
    void colorChanged(uchar red, uchar green, uchar blue);

public slots:
    void OnRValueChanged(int v);
    void OnGValueChanged(int v);
    void OnBValueChanged(int v);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    CColorCircle* m_wheel = nullptr;         // children
    CSliderCtrl* m_red = nullptr;
    CSliderCtrl* m_green = nullptr;
    CSliderCtrl* m_blue = nullptr;
    CColorPresetBar* m_fixedBar = nullptr;
    CColorPresetBar* m_savedBar = nullptr;
};

// The RGBW colour editor of the presets panel (which the effect editors also
// drive) and of the live board: the RGB picker's design widened to a white
// channel, to cyan/magenta/yellow fixtures and to programs, where each colour
// channel has an on/off toggle. The white level comes from its fader or, when
// the settings ask for automatic white, from the colour. The full editor has
// faders, toggles and colour bars; the compact one (live board) a big wheel
// and at most a white fader.
#pragma once

#include <QWidget>

class CColorBar;
class CColorCircleCtrl;
class CPresetModeCtrl;
class CSliderCtrl;
class QCheckBox;

class CColorPresetCtrl : public QWidget
{
    Q_OBJECT

public:
    // Colour channels of modeChanged.
    enum Channel
    {
        kChannelRed = 0,
        kChannelGreen = 1,
        kChannelBlue = 2,
        kChannelWhite = 3,
    };

    static constexpr int kBarCells = 8;

    // full: faders, toggles and bars (else the compact live-board form);
    // cmy: the faders show cyan, magenta and yellow; highlighted: the master
    // colour's editor, on a darker background.
    CColorPresetCtrl(bool full, bool cmy, bool hasWhite, bool highlighted, QWidget* parent = nullptr);
    ~CColorPresetCtrl() override;

    // Owners push colours through the wheel (byte form, usually silent).
    CColorCircleCtrl* Wheel() const { return m_wheel; }
    // Forwards to the wheel's byte form.
    void SetColor(quint8 red, quint8 green, quint8 blue, quint8 white, bool silent);
    // Red, green, blue and white bytes of the current colour (RGB in CMY mode too).
    void GetColor(quint8& red, quint8& green, quint8& blue, quint8& white) const;

    // The state of each toggle (CPresetModeCtrl::State); white only with white.
    void SetModes(int red, int green, int blue, int white);
    // Keyboard focus from the red fader to green, green to blue, else to red.
    void FocusNext();
    // Only with white: shows or hides the white fader; shown, the white
    // level follows the settings' automatic-white flag.
    void SetWhiteVisible(bool visible);
    void UpdateTexts();
    void HideFaders();

    // Null in the compact form, and white without white.
    CSliderCtrl* Fader(int channel) const;
    CPresetModeCtrl* Toggle(int channel) const;
    QCheckBox* AutoWhiteBox() const { return m_autoWhite; }
    CColorBar* FixedBar() const { return m_fixedBar; }
    CColorBar* SavedBar() const { return m_savedBar; }

    // Called by the wheel with each colour change that is not silent: lights
    // every toggle while a program is edited, then reports the colour.
    void ReportColor(quint8 red, quint8 green, quint8 blue, quint8 white);

signals:
    void colorChanged(uchar red, uchar green, uchar blue, uchar white);
    // channel: Channel; on: the toggle's new state.
    void modeChanged(int channel, bool on);

public slots:
    void OnRValueChanged(int v);
    void OnGValueChanged(int v);
    void OnBValueChanged(int v);
    void OnWValueChanged(int v);
    void OnCheckWChanAuto(int state);
    void OnRModeChanged(bool on);
    void OnGModeChanged(bool on);
    void OnBModeChanged(bool on);
    void OnWModeChanged(bool on);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void BuildFull();
    void BuildCompact();
    // A colour fader moved to v: the wheel takes the component it stands for.
    void TakeComponent(int channel, int v);
    // A toggle switched: off puts the component to its "off" level silently.
    void SwitchComponent(int channel, bool on);

    CColorCircleCtrl* m_wheel = nullptr;      // children, or null where the form has none
    CSliderCtrl* m_faders[4] = {};
    CPresetModeCtrl* m_toggles[4] = {};
    QCheckBox* m_autoWhite = nullptr;
    CColorBar* m_fixedBar = nullptr;
    CColorBar* m_savedBar = nullptr;
    bool m_cmy;
    bool m_hasWhite;
    bool m_highlighted;
};

// The fader of one DMX channel in the channels tab: a preset square, a spin
// box and a slider kept in step, the channel's name and number, and the
// program activation toggle. A move writes the level into the document (the
// computed levels and the selected steps); the channels window binds each
// fader to its fixture, profile channel, 16-bit partner and colour companions.
#pragma once

#include <QColor>
#include <QWidget>

class CChannel;
class CDmxSliderCtrl;
class CFixture;
class COVSlider;
class CProfile;
class CSliderModeCtrl;
class QLabel;
class QSpinBox;

// The 33 x 33 square above a fader: the live colour of the channel's colour
// group, or the picture of the preset its level falls in. A right click lists
// the channel's presets; picking one sets the fader to its default value.
class CDmxPresetCtrl : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kSize = 33;

    CDmxPresetCtrl(int universe, QWidget* parent = nullptr);
    ~CDmxPresetCtrl() override;

    void SetValue(quint8 value);
    quint8 Value() const { return m_value; }
    void UpdatePreset() { update(); }

    int m_universe = 0;
    int m_redIndex = 0;             // channels of the colour group in the universe
    int m_greenIndex = 0;
    int m_blueIndex = 0;
    int m_whiteIndex = -1;          // -1: the group has no white
    bool m_subtractive = false;     // cyan/magenta/yellow group
    CChannel* m_channel = nullptr;  // not owned; null on an unpatched channel
    CProfile* m_profile = nullptr;  // not owned

    // The colour the square shows for a colour or colour-dimmer channel;
    // invalid for other channels.
    QColor LiveColor() const;

signals:
    void presetChanged(int value);

public slots:
    void OnContextMenu();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    quint8 m_value = 0;
};

class CDmxSliderCtrl : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kWidth = 44;
    static const QColor kUnboundLight;   // (240, 240, 255)
    static const QColor kUnboundDark;    // (200, 200, 215)

    CDmxSliderCtrl(int universe, short channel, QWidget* parent = nullptr);
    ~CDmxSliderCtrl() override;

    int GetValue() const;
    // Shows v without writing it anywhere (the silent flag is raised around it).
    void SetValueSilently(int v);
    // Repaints only when it changes; emits nothing.
    void SetMode(bool on);
    bool Mode() const;
    void ShowModeCtrl(bool show);
    void SetColors(const QColor& light, const QColor& dark);
    void SetName(const QString& name);
    QString Name() const;
    // The fader forgets fixture, channel, partner and companions.
    void Unbind();

    short Channel() const { return m_channel; }
    CDmxPresetCtrl* PresetCtrl() const { return m_preset; }
    QSpinBox* SpinBox() const { return m_spinBox; }
    COVSlider* Slider() const { return m_slider; }
    CSliderModeCtrl* ModeCtrl() const { return m_modeCtrl; }
    const QColor& Light() const { return m_light; }
    const QColor& Dark() const { return m_dark; }

    int m_universe = 0;
    CFixture* m_fixture = nullptr;           // not owned; null on an unpatched channel
    CChannel* m_profileChannel = nullptr;    // not owned
    CDmxSliderCtrl* m_partner = nullptr;     // the other half of a 16-bit pair
    CDmxSliderCtrl* m_companions[3] = {};    // the rest of the colour group

public slots:
    void OnPresetValueChanged(int v);
    void OnSpinBoxValueChanged(int v);
    void OnSliderValueChanged(int v);
    void OnActivModeChanged(bool on);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void ApplyValue(int v);
    void LightToggles();

    short m_channel = 0;
    bool m_silent = false;
    QColor m_light = kUnboundLight;
    QColor m_dark = kUnboundDark;
    QSpinBox* m_spinBox = nullptr;           // children
    COVSlider* m_slider = nullptr;
    CSliderModeCtrl* m_modeCtrl = nullptr;
    QLabel* m_nameLabel = nullptr;
    QLabel* m_numberLabel = nullptr;
    CDmxPresetCtrl* m_preset = nullptr;
};

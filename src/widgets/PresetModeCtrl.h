// The on/off strip beside a preset, colour or pan/tilt group: whether the
// program being edited outputs those channels, or "on / off" when the
// selected fixtures differ. A click switches it only while a program is being
// edited; the owner sets the state from code without a signal.
#pragma once

#include <QWidget>

class CPresetModeCtrl : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kHeight = 15;

    // The same values as the activation modes of the presets state.
    enum State {
        kOn = 0,
        kOff = 1,
        kMixed = 2,   // some of the channels on, some off
    };

    explicit CPresetModeCtrl(QWidget* parent = nullptr);
    ~CPresetModeCtrl() override;

    int GetState() const { return m_state; }
    // Repaints when the state changes; emits nothing.
    void SetState(int state);

signals:
    void modeChanged(bool on);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    int m_state = kOff;
};

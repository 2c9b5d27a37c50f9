// The on/off strip above a channel fader: whether the program being edited
// outputs that channel. A click flips it only while a program is being
// edited; the owner sets the mode from code without a signal.
#pragma once

#include "ControlLook.h"

#include <QColor>
#include <QWidget>

class CSliderModeCtrl : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kHeight = 15;

    explicit CSliderModeCtrl(QWidget* parent = nullptr);
    ~CSliderModeCtrl() override;

    bool Mode() const { return m_mode; }
    // Repaints when the mode changes; emits nothing.
    void SetMode(bool on);
    // The channels window colours the strip per fixture (bottom, top).
    void SetColors(const QColor& bottom, const QColor& top);

signals:
    void modeChanged(bool on);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_mode = false;
    QColor m_bottomColor = kControlBottomColor;
    QColor m_topColor = kControlTopColor;
};

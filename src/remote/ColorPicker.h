// The remote's colour page: the colour wheel on the right and, on the left,
// either the red, green, blue and white (or brightness) sliders or the
// playback buttons with the dimmer and speed sliders. The main widget sends
// what the page reports and hands received states back through SetState.
#pragma once

#include "RemoteState.h"

#include <QWidget>

class QHBoxLayout;

namespace nimbra {

class CColorCircle;
class CCommandWnd;
class CSliderCtrl;

class CColorPicker : public QWidget
{
    Q_OBJECT

public:
    explicit CColorPicker(QWidget* parent = nullptr);

    // Shows what the main program plays, emitting nothing. Values out of
    // range are held to it.
    void SetState(const RemoteColorState& color, const RemoteCommandState& commands);

    bool RgbwMode() const { return m_rgbwMode; }
    bool CommandsView() const { return m_commandsView; }
    int WhiteLevel() const { return m_white; }
    CSliderCtrl* Red() const { return m_red; }
    CSliderCtrl* Green() const { return m_green; }
    CSliderCtrl* Blue() const { return m_blue; }
    CSliderCtrl* Fourth() const { return m_fourth; }
    CColorCircle* Wheel() const { return m_wheel; }
    CCommandWnd* Commands() const { return m_commands; }
    CSliderCtrl* Dimmer() const { return m_dimmer; }
    CSliderCtrl* Speed() const { return m_speed; }

signals:
    // Live colour on, with this colour.
    void colorChanged(uchar r, uchar g, uchar b, uchar w);

public slots:
    void OnRValueChanged(int value);
    void OnGValueChanged(int value);
    void OnBValueChanged(int value);
    void OnWValueChanged(int value);

private:
    void OnWheelColorApplied();
    void OnViewChanged(bool slidersView);

    bool m_rgbwMode = false;
    bool m_commandsView = false;
    uchar m_white = 0;
    CSliderCtrl* m_red;
    CSliderCtrl* m_green;
    CSliderCtrl* m_blue;
    CSliderCtrl* m_fourth;
    QHBoxLayout* m_leftColumn;
    CColorCircle* m_wheel;
    CCommandWnd* m_commands;
    CSliderCtrl* m_dimmer;
    CSliderCtrl* m_speed;
};

} // namespace nimbra

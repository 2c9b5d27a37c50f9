// The pop-up of the remote's channel grid: one level slider for the channel
// pressed, "OK" to hold it at that level and "Off" to release it.
#pragma once

#include <QWidget>

namespace nimbra {

class CSliderCtrl;

class CChannelSlider : public QWidget
{
    Q_OBJECT

public:
    explicit CChannelSlider(QWidget* parent = nullptr);

    CSliderCtrl* Slider() const { return m_slider; }

    // 1-based channel being edited.
    int channel = 1;

signals:
    void ok(int level);
    void off();

public slots:
    void OnSliderOk();
    void OnSliderOff();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    CSliderCtrl* m_slider;
};

} // namespace nimbra

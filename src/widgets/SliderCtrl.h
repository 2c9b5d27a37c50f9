// The labelled level fader of the colour editors, the live-board dimmer and
// speed panels, the pan/tilt panel and the effect editors: a spin box over a
// slider, kept in step, and an optional caption below. Either part reports
// the new level through valueChanged, so one user change reports it twice.
#pragma once

#include "ControlLook.h"

#include <QColor>
#include <QWidget>

#include <memory>

class COVSlider;
class CWideSliderStyle;
class QLabel;
class QSpinBox;

class CSliderCtrl : public QWidget
{
    Q_OBJECT

public:
    // Where the width starts; it grows as much as the spin box needs beyond
    // its 40 px to show the widest level whole in this platform's font.
    static constexpr int kWidth = 48;

    // wide: a 40 px slider drawn with the wide style (live board), else 20 px.
    CSliderCtrl(const QString& caption, bool wide, QWidget* parent = nullptr);
    explicit CSliderCtrl(const QString& caption, QWidget* parent = nullptr);
    ~CSliderCtrl() override;

    // Changes the spin box when it shows another value; the slider follows
    // and valueChanged reports it as for a change by the user.
    void SetValue(int v);
    int Value() const;

    // The range of both parts, 0 to 255 after construction; the control
    // widens when the widest value needs it.
    void SetRange(int minimum, int maximum);

    // Owners give the focus to the slider; the range goes through SetRange.
    QSpinBox* SpinBox() const { return m_spinBox; }
    COVSlider* Slider() const { return m_slider; }

    // Background gradient, bottom-right and top-left; repaints.
    void SetColors(const QColor& bottom, const QColor& top);

signals:
    void valueChanged(int value);

public slots:
    void OnSpinBoxValueChanged(int v);
    void OnSliderValueChanged(int v);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void FitWidth();

    QString m_caption;
    QColor m_bottomColor = kControlBottomColor;
    QColor m_topColor = kControlTopColor;
    QSpinBox* m_spinBox = nullptr;                 // child
    COVSlider* m_slider = nullptr;                 // child
    QLabel* m_label = nullptr;                     // child, with a caption only
    std::unique_ptr<CWideSliderStyle> m_wideStyle;   // wide controls only
};

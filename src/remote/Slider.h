// The remote's vertical level track, drawn from pictures and sized for touch:
// a press or drag anywhere on it sets the level 0 to 255. Wrapped by
// CSliderCtrl, which adds the read-out and the "Max" and "50%" buttons.
#pragma once

#include <QImage>
#include <QWidget>

namespace nimbra {

// Colour variants of the remote's sliders (constructor argument "type").
enum SliderType
{
    kSliderGrey = 0,       // dimmer, speed, brightness, white
    kSliderRed = 1,
    kSliderGreen = 2,
    kSliderBlue = 3,
};

class CSlider : public QWidget
{
    Q_OBJECT

public:
    explicit CSlider(int type, QWidget* parent = nullptr);

    int Value() const { return m_value; }
    // Shows a level without emitting anything (received values); held to 0-255.
    void SetValue(int value);

    // The level a press at y gives on a track of the given height.
    static int ValueAt(int y, int height);

signals:
    // Every press and drag step, also when the level did not change.
    void valueChanged(int value);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void Follow(const QPointF& pos);

    bool m_dragging = false;
    int m_value = 0;
    QImage m_fillBottom;
    QImage m_fillCenter;
};

} // namespace nimbra

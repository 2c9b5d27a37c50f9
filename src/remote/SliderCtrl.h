// A remote level slider with its read-out above, a "Max" button that jumps
// to full level and, for dimmer and speed, a "50%" button below. Used seven
// times by the colour page and once by the channel pop-up.
#pragma once

#include <QImage>
#include <QPen>
#include <QRect>
#include <QWidget>

namespace nimbra {

class CSlider;

class CSliderCtrl : public QWidget
{
    Q_OBJECT

public:
    CSliderCtrl(int type, bool withHalfButton, QWidget* parent = nullptr);

    CSlider* Slider() const { return m_slider; }
    int Value() const;
    // Shows a level without emitting anything; both widgets repaint.
    void SetValue(int value);
    // Read-out in percent (true, the default) or as the level itself.
    void SetPercent(bool percent);
    // A picture beside the read-out (dimmer, speed).
    void SetIcon(const QImage& icon);
    // The read-out as it is drawn.
    QString Text() const;

signals:
    void valueChanged(int value);

public slots:
    void OnSliderValueChanged(int value);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QRect HalfRect() const;

    bool m_percent = true;
    bool m_withIcon = false;
    bool m_withHalfButton;
    QRect m_maxRect{QPoint(7, 25), QPoint(45, 44)};
    QPen m_textPen;
    QImage m_maxPicture;
    QImage m_icon;
    CSlider* m_slider;
};

} // namespace nimbra

// The level slider of every fader: it jumps to the pointer instead of paging,
// "+" and "-" move it by 5, and the arrow keys can hand over to partner
// sliders so that one key moves another axis (the pan/tilt panel links its
// pan and tilt sliders this way). OV is the product's own prefix.
#pragma once

#include <QPointer>
#include <QSlider>

class COVSlider : public QSlider
{
    Q_OBJECT

public:
    COVSlider(Qt::Orientation orientation, QWidget* parent = nullptr);
    explicit COVSlider(QWidget* parent = nullptr);
    ~COVSlider() override;

    // Left and Right go to the left/right partner, Up and Down to the up/down
    // partner; null gives the usual handling. Not owned.
    void SetLeftRightPartner(QSlider* partner) { m_leftRightPartner = partner; }
    void SetUpDownPartner(QSlider* partner) { m_upDownPartner = partner; }
    QSlider* LeftRightPartner() const { return m_leftRightPartner; }
    QSlider* UpDownPartner() const { return m_upDownPartner; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    // The value under the pointer, the point taken as the handle's leading edge.
    int ValueAt(const QPoint& pos) const;

    // Cleared by Qt when a partner goes first, so a key never reaches a dead slider.
    QPointer<QSlider> m_leftRightPartner;
    QPointer<QSlider> m_upDownPartner;
};

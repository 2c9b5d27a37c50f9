// The narrow bar of the colour dimmer dialog: the gradient between a colour
// dimmer channel's low colour (DMX 0, bottom swatch) and high colour (DMX 255,
// top swatch). The user selects a swatch; the dialog's picker sets its colour.
#pragma once

#include <QColor>
#include <QRect>
#include <QWidget>

class CGradientColorCtrl : public QWidget
{
    Q_OBJECT

public:
    CGradientColorCtrl(const QColor& color0, const QColor& color1, QWidget* parent = nullptr);
    ~CGradientColorCtrl() override;

    // 0 the low end, 1 the high end.
    int Selected() const { return m_selected; }
    QColor Color(int index) const { return index == 0 ? m_color0 : m_color1; }
    QRect SwatchRect(int index) const { return index == 0 ? m_swatch0 : m_swatch1; }
    QRect GradientRect() const { return m_gradient; }
    // Replaces the selected swatch's colour; repaints.
    void SetSelectedColor(const QColor& color);

signals:
    // The user selected the other swatch; its colour.
    void selChanged(const QColor& color);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void LayOut();

    int m_selected = 1;
    QRect m_gradient;
    QRect m_swatch0;
    QRect m_swatch1;
    QColor m_color0;
    QColor m_color1;
};

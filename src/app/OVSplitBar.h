// The narrow bar between the effects window and the presets area of the main
// window: a click hides or shows the effects window and flips the arrow.
#pragma once

#include <QRect>
#include <QWidget>

class COVSplitBar : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kWidth = 11;

    explicit COVSplitBar(QWidget* parent);
    ~COVSplitBar() override;

    // false: the left-pointing arrow shows; true: the right-pointing one.
    bool State() const { return m_state; }
    QRect ArrowRect() const { return m_arrowRect; }

signals:
    void ovSplitPressed();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QRect m_arrowRect;
    bool m_state = false;
};

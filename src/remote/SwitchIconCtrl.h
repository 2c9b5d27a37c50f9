// A row of the remote's settings page: a picture naming what it switches
// (a page of the side menu, or a list style) and an on/off switch at its
// right; only the switch reacts to presses.
#pragma once

#include <QImage>
#include <QRect>
#include <QWidget>

namespace nimbra {

class CSwitchIconCtrl : public QWidget
{
    Q_OBJECT

public:
    explicit CSwitchIconCtrl(const QString& iconPath, QWidget* parent = nullptr);

    QRect SwitchRect() const { return m_switchRect; }

    // Set by the owner without a signal; the owner repaints.
    bool on = true;

signals:
    void stateChanged(bool on);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QRect m_switchRect{QPoint(250, 0), QPoint(319, 25)};
    QImage m_icon;
};

} // namespace nimbra

// An on/off switch of the remote's settings page (the page lock): a press
// anywhere on it turns it over.
#pragma once

#include <QWidget>

namespace nimbra {

class CSwitchCtrl : public QWidget
{
    Q_OBJECT

public:
    explicit CSwitchCtrl(QWidget* parent = nullptr);

    // Set by the owner without a signal; the owner repaints.
    bool on = false;

signals:
    void stateChanged(bool on);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
};

} // namespace nimbra

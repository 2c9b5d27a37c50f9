// The scroll area of the channel faders and the presets panel: the mouse
// wheel never scrolls it, so that wheel turns reach the faders and the
// panels around it.
#pragma once

#include <QScrollArea>

class COVScrollArea : public QScrollArea
{
    Q_OBJECT

public:
    explicit COVScrollArea(QWidget* parent = nullptr);
    ~COVScrollArea() override;

    bool eventFilter(QObject* watched, QEvent* event) override;

protected:
    void wheelEvent(QWheelEvent* event) override;
};

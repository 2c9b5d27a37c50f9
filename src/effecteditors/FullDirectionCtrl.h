// The nine-way direction picker of the curve editor: the centre, the four
// sides and the four corners.
#pragma once

#include "DirectionCtrl.h"

class CFullDirectionCtrl : public CDirectionPad
{
    Q_OBJECT

public:
    explicit CFullDirectionCtrl(int direction, QWidget* parent = nullptr);

signals:
    void dirChanged(eFullDirection direction);

protected:
    void EmitChanged(int direction) override { emit dirChanged(eFullDirection(direction)); }
};

/*
 * Builds the nine-way pad by handing CDirectionPad the starting direction, hit areas each paired
 * with an eFullDirection value, and pictures named for the nine directions. The EmitChanged
 * override turns the pad's int into eFullDirection for dirChanged.
 */
#include "FullDirectionCtrl.h"

// The sides come before the corners, so a corner only takes what no side covers.
CFullDirectionCtrl::CFullDirectionCtrl(int direction, QWidget* parent)
    : CDirectionPad(direction,
                    {{Area(40, 40, 59, 59), eFullCenter},
                     {Area(12, 40, 39, 59), eFullLeft},
                     {Area(60, 40, 87, 59), eFullRight},
                     {Area(40, 12, 59, 39), eFullUp},
                     {Area(40, 60, 59, 87), eFullDown},
                     {Area(12, 12, 49, 49), eFullLeftUp},
                     {Area(12, 60, 49, 97), eFullLeftDown},
                     {Area(60, 12, 97, 49), eFullRightUp},
                     {Area(60, 60, 97, 97), eFullRightDown}},
                    &DirectionPictures({"FullCenter", "FullLeft", "FullLeftUp", "FullUp", "FullRightUp",
                                        "FullRight", "FullRightDown", "FullDown", "FullLeftDown"}),
                    parent)
{
    // Registers the enum under its name so dirChanged can carry it over queued connections.
    qRegisterMetaType<eFullDirection>("eFullDirection");
}

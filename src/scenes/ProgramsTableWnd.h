// The table of the programs window: one row per program, rows moved and
// copied by dragging (Ctrl held at the drop copies), scenes dragged in from
// the scenes table becoming programs.
#pragma once

#include "ItemTableWnd.h"

class CProgramsWnd;

class CProgramsTableWnd : public CItemTableWnd
{
    Q_OBJECT

public:
    explicit CProgramsTableWnd(CProgramsWnd* owner);
    ~CProgramsTableWnd() override;

protected:
    bool DropOwn(int destination, bool copy) override;
    bool DropOther(int destination, bool copy) override;

private:

    CProgramsWnd* m_owner;   // the parent
};

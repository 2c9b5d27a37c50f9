// The table of the scenes window: one row per scene of the document, rows
// moved and copied by dragging (Ctrl held at the drop copies), programs
// dragged in from the programs table becoming scenes.
#pragma once

#include "ItemTableWnd.h"

class CScene;
class CScenesWnd;

class CScenesTableWnd : public CItemTableWnd
{
    Q_OBJECT

public:
    explicit CScenesTableWnd(CScenesWnd* owner);
    ~CScenesTableWnd() override;

    // After scene's trigger changed: the same trigger is taken from every
    // other scene and their Key cells are rewritten.
    void UpdateDuplicateTriggers(CScene* scene);
protected:
    bool DropOwn(int destination, bool copy) override;
    bool DropOther(int destination, bool copy) override;

private:

    CScenesWnd* m_owner;   // the parent
};

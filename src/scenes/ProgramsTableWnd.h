// The table of the programs window: one row per program, rows moved and
// copied by dragging (Ctrl held at the drop copies), scenes dragged in from
// the scenes table becoming programs.
#pragma once

#include <QTableWidget>

class CProgramsWnd;

class CProgramsTableWnd : public QTableWidget
{
    Q_OBJECT

public:
    explicit CProgramsTableWnd(CProgramsWnd* owner);
    ~CProgramsTableWnd() override;

    // The list index a drop at pos inserts at (as in the scenes table).
    int DropIndex(const QPoint& pos) const;

protected:
    void startDrag(Qt::DropActions supportedActions) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    bool DropProgram(int destination, bool copy);
    bool DropScene(int destination, bool copy);

    CProgramsWnd* m_owner;   // the parent
};

// The table of the scenes window: one row per scene of the document, rows
// moved and copied by dragging (Ctrl held at the drop copies), programs
// dragged in from the programs table becoming scenes.
#pragma once

#include <QTableWidget>

class CScene;
class CScenesWnd;

class CScenesTableWnd : public QTableWidget
{
    Q_OBJECT

public:
    explicit CScenesTableWnd(CScenesWnd* owner);
    ~CScenesTableWnd() override;

    // After scene's trigger changed: the same trigger is taken from every
    // other scene and their Key cells are rewritten.
    void UpdateDuplicateTriggers(CScene* scene);
    // The list index a drop at pos inserts at: after the row under it, the
    // end below the last row, the start over the upper half of the first row.
    int DropIndex(const QPoint& pos) const;

protected:
    void startDrag(Qt::DropActions supportedActions) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    bool DropScene(int destination, bool copy);
    bool DropProgram(int destination, bool copy);

    CScenesWnd* m_owner;   // the parent
};

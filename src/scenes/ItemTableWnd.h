// What the scenes and programs tables share: their look, and rows dragged
// between and within them through the edit shell's drag kind and source
// (Ctrl held at the drop copies). Each table says how a drop of its own rows
// and of the other table's rows is taken.
#pragma once

#include <QTableWidget>

class CProject;
class CScene;

class CItemTableWnd : public QTableWidget
{
    Q_OBJECT

public:
    // program: the rows are programs, else scenes. The horizontal header
    // asks the owner for the column menu.
    CItemTableWnd(QWidget* owner, CProject& project, bool program, int columns);
    ~CItemTableWnd() override;

    // The list index a drop at pos inserts at: after the row under it, the
    // end below the last row, the start over the upper half of the first row.
    int DropIndex(const QPoint& pos) const;

protected:
    // A row of this table (own) or of the other one dropped at destination;
    // true when taken.
    virtual bool DropOwn(int destination, bool copy) = 0;
    virtual bool DropOther(int destination, bool copy) = 0;

    void startDrag(Qt::DropActions supportedActions) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

    CProject& m_project;

private:
    const QList<CScene*>& Items() const;

    bool m_program;
};

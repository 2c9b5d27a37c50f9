// The horizontal header of the scenes and programs tables: a right click asks
// the owning window for its column menu.
#pragma once

#include <QHeaderView>

class CScenesHeaderView : public QHeaderView
{
    Q_OBJECT

public:
    explicit CScenesHeaderView(QWidget* parent);
    ~CScenesHeaderView() override;

signals:
    // Logical index of the section under the pointer, global position.
    void menuHeader(int section, const QPoint& position);

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;
};

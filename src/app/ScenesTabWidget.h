// The tab widget of the scenes and programs lists. While something is dragged
// over it, hovering the other list's tab switches to that list, so a drag can
// end in either; the lists inside take the drop.
#pragma once

#include <QTabWidget>

class CScenesTabWidget : public QTabWidget
{
    Q_OBJECT

public:
    explicit CScenesTabWidget(QWidget* parent);
    ~CScenesTabWidget() override;

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
};

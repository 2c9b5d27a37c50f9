// The vertical tool bar at the right of the scenes, programs and steps
// tables: icons only, 32 x 32. Its buttons hold their icons more tightly
// than the style's own, so that the scenes' eight actions and the steps'
// six, one window over the other, show whole in a main window 1000 px high,
// none behind the tool bar's arrow.
#pragma once

#include <QToolBar>

class CSideToolBar : public QToolBar
{
    Q_OBJECT

public:
    explicit CSideToolBar(QWidget* parent);
    ~CSideToolBar() override;

protected:
    void actionEvent(QActionEvent* event) override;
};

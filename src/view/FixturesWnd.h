// The 2D plan window: the patched fixtures laid out on a plan, the upper right
// of the main window. The 2D view's own work grows it; the main window ticks
// and refreshes it.
#pragma once

#include <QWidget>

class CFixturesWnd : public QWidget
{
    Q_OBJECT

public:
    explicit CFixturesWnd(QWidget* parent);
    ~CFixturesWnd() override;

    void Refresh();
    // Called by the main tick with the elapsed milliseconds.
    void OnTick(int elapsedMs);
    void OnPlayStarted();
    void OnPlayStopped();

signals:
    // The plan's "Add fixtures" command; the main window opens the dialog.
    void addFixturesRequested();

protected:
    void paintEvent(QPaintEvent* event) override;
};

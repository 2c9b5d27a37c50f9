// The fixtures window: the 2D plan of the show's patched fixtures and
// matrices in a scroll area, upper right of the main window. The main window
// refreshes it when the show changes and ticks it, so the plan follows the
// levels while a show plays.
#pragma once

#include <QWidget>

class CFixturesView;
class QAction;
class QScrollArea;

class CFixturesWnd : public QWidget
{
    Q_OBJECT

public:
    explicit CFixturesWnd(QWidget* parent);
    ~CFixturesWnd() override;

    // The plan follows the show: items for new fixtures and matrices, none
    // for those gone; then a repaint.
    void Refresh();
    // Called by the main tick with the elapsed milliseconds: while a show
    // plays or an effect is edited, the plan repaints what changed, every
    // 2D refresh period.
    void OnTick(int elapsedMs);
    void OnPlayStarted();
    void OnPlayStopped();

    CFixturesView* GetView() const { return m_view; }

    // Flip the draw-picture or draw-full-colours flag of the selection.
    void DrawPicture();
    void DrawFullColors();

signals:
    // The plan's "Add fixtures" command; the main window opens the dialog.
    void addFixturesRequested();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool ItemsMatchShow() const;
    void SyncItems();
    void DetachItems();
    void RebuildItems();
    void ApplyViewParams();
    void ToggleDrawFlag(bool picture);

    QScrollArea* m_scroll = nullptr;
    CFixturesView* m_view = nullptr;      // owned by the scroll area
    QAction* m_drawPictureAct = nullptr;
    QAction* m_drawFullAct = nullptr;
    int m_sinceRefreshMs = 0;
};

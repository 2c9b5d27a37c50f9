// One panel of big buttons on the live board: live scenes (kind 0) or live
// programs (kind 1), each at the grid cell of its stored position. A click
// starts or stops it through the show's playback, a flash entry (auto
// release) plays while held, Shift+drag moves a button to another cell. The
// panel follows the engine's start and stop reports and tells the board
// through sceneChanged (id = list index + 1).
#pragma once

#include <QList>
#include <QPixmap>
#include <QRect>
#include <QWidget>

#include <memory>

class CLiveHost;
class CProject;
class CScene;
class QMediaPlayer;

class CLiveButtonsWnd : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kMargin = 4;    // between a cell and its button face

    CLiveButtonsWnd(CLiveHost& host, quint8 kind, QWidget* parent = nullptr);
    ~CLiveButtonsWnd() override;

    // Reads the settings, activates the panel and lays it out.
    void Init();
    // What the panel says about its background when it was refused or scaled down.
    const QString& BackgroundNote() const { return m_backgroundNote; }
    void LayoutButtons();
    void RenderButtons();
    // The grid cell under p; null when the cell does not fit in the panel.
    QRect CellAt(const QPoint& p) const;

    // index -1: the first shown button.
    void StartButton(int index);
    void StopButton(int index);
    // Starts a silent shown button when startAllowed, stops a playing one
    // when stopAllowed; anything else does nothing.
    void SetButtonState(int index, bool startAllowed, bool stopAllowed);
    void OnPlayStarted(CScene* previous, CScene* started);
    void OnPlayStopped(CScene* scene);
    // The board closed: background only until the next Init.
    void SetInactive();
    void StopSound();

    quint8 Kind() const { return m_kind; }
    bool IsActive() const { return m_active; }
    const QList<int>& ShownIndexes() const { return m_shown; }
    const QList<int>& PlayingIndexes() const { return m_playing; }
    const QList<QRect>& Cells() const { return m_cells; }
    QSize ButtonSize() const { return {m_width, m_height}; }
    bool IsSoundPlaying() const { return m_soundPlaying; }
    const QPixmap& Rendered() const { return m_rendered; }

signals:
    void sceneChanged(int id, bool on);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    const QList<CScene*>& Items() const;
    CScene* Item(int index) const;
    QString MimeType() const;
    QRect CellRect(int column, int row) const;
    void ClearPlaying();
    void MarkPlaying(int index);
    // The shown index of the cell at p, -1 none.
    int ShownAt(const QPoint& p) const;
    void StartDrag(int shownIndex, const QPoint& pos);
    void DrawButton(QPainter& painter, int shown);
    void DrawInfos(QPainter& painter, const CScene& item, const QRect& r);
    void EndDrag();

    CLiveHost& m_host;
    CProject& m_project;
    QPixmap m_background;
    QString m_backgroundNote;   // why the background was refused or scaled down, shown on the panel
    QPixmap m_rendered;
    QRect m_target;                   // drop target cell, null none
    quint8 m_kind;
    bool m_infos = true;
    bool m_dragging = false;
    bool m_backgroundOn = false;
    bool m_soundPlaying = false;
    int m_sizeMode = 0;
    int m_fitMode = 0;
    int m_width = 168;
    int m_height = 88;
    int m_pressed = -1;
    int m_dragged = -1;
    QList<int> m_shown;
    QList<int> m_playing;
    QList<QRect> m_cells;
    QMediaPlayer* m_player = nullptr;   // made at the first sound
    bool m_active = false;
};

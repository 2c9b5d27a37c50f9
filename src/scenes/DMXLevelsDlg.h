// The "DMX Levels" tool window: the 512 output levels of one universe as a
// grid of 32 x 16 cells, each a bar filling from the bottom, with a universe
// selector beside it. The main window opens it from its tool bar and calls
// UpdateLevels on every tick while it is shown.
#pragma once

#include "Universe.h"

#include <QDialog>
#include <QPixmap>
#include <QWidget>

class CSelUnivScrollArea;

class CDMXLevelsWnd : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kColumns = 32;
    static constexpr int kRows = 16;
    static constexpr int kNumbersWidth = 16;    // smallest cell that shows numbers
    static constexpr int kNumbersHeight = 20;
    static constexpr int kLabelHeight = 10;     // channel number strip of a cell

    explicit CDMXLevelsWnd(QWidget* parent = nullptr);
    ~CDMXLevelsWnd() override;

    int Universe() const { return m_universe; }
    void SetUniverse(int universe) { m_universe = universe; }
    bool ShowsNumbers() const { return m_numbers; }
    int CellWidth() const { return m_cellWidth; }
    int CellHeight() const { return m_cellHeight; }
    quint8 Level(int channel) const { return m_levels[size_t(channel)]; }

    // Copies the document's output levels of the shown universe and repaints
    // the cells that changed. Allocates nothing.
    void UpdateLevels();
    // The part of the widget that shows a channel's cell.
    QRect CellRect(int channel) const;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void BuildGrid();

    int m_universe = 0;
    bool m_numbers = true;
    int m_cellWidth = -1;
    int m_cellHeight = -1;
    int m_gridWidth = -1;
    int m_gridHeight = -1;
    int m_xOffset = -1;
    int m_yOffset = -1;
    QPixmap m_grid;          // the empty grid, rebuilt on resize
    QRect m_pendingRect;     // repaint asked for and not yet done
    UniverseBuffer m_levels{};
};

class CDMXLevelsDlg : public QDialog
{
    Q_OBJECT

public:
    static constexpr int kMinimumWidth = 450;
    static constexpr int kMinimumHeight = 300;

    explicit CDMXLevelsDlg(QWidget* parent = nullptr);
    ~CDMXLevelsDlg() override;

    CDMXLevelsWnd* Grid() const { return m_grid; }
    CSelUnivScrollArea* UniverseSelector() const { return m_selector; }
    void UpdateLevels() { m_grid->UpdateLevels(); }

signals:
    // The window was closed by the user (its close box or Escape).
    void closed();

public slots:
    void OnUniverseChanged(int universe);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    CDMXLevelsWnd* m_grid = nullptr;             // children
    CSelUnivScrollArea* m_selector = nullptr;
};

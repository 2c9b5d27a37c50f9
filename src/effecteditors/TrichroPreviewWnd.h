// Live preview of a colour effect on a line of targets: plays the generator's
// step tables in a loop, cross-fading between steps, paints them as cells and
// writes the same colours into the computed levels of the targeted fixtures,
// so the real fixtures show the effect. The colour editors own one and the
// main window's tick drives it through their UpdateFromEffect.
#pragma once

#include <QImage>
#include <QRect>
#include <QWidget>
#include <vector>

class EffectGenerator;

class CTrichroPreviewWnd : public QWidget
{
    Q_OBJECT

public:
    CTrichroPreviewWnd(EffectGenerator* generator, bool intensityOnly, QWidget* parent = nullptr);
    ~CTrichroPreviewWnd() override;

    // Runs from steps 0 and 1 when reset is asked or when the current or next
    // step no longer exists (the tables got shorter); else carries on.
    void Start(bool reset);
    void Stop();
    // One tick of the preview clock: advance, paint, write the fixtures.
    virtual void Tick(int elapsedMs);

    bool IsRunning() const { return m_running; }
    int GetCurrent() const { return m_current; }
    int GetNext() const { return m_next; }
    int GetCellSize() const { return m_cellSize; }
    QRect GetDrawRect() const { return m_drawRect; }
    // The cells as last painted, drawRect's size.
    const QImage& GetPicture() const { return m_picture; }

    int m_interval = 40;            // ms per step; the editors set the effect's step time

protected:
    static constexpr int kMinCell = 4;      // px; also the cell of the minimum size

    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

    // Cells across and down.
    virtual int GridColumns() const;
    virtual int GridRows() const { return 1; }
    EffectGenerator* GetGenerator() const { return m_generator; }
    // cellSize, drawRect and the picture from the widget's size.
    void Layout(int columns, int rows);

private:
    // Where one target's colour goes in the universe buffers (-1: nowhere).
    struct SLiveCell
    {
        int universe = -1;
        int red = -1, green = -1, blue = -1, white = -1, dimmer = -1;
        bool subtractive = false;
    };

    void BuildLiveCells();
    void PaintCells(double t);
    void FillCell(int column, int row, QRgb rgb);

    EffectGenerator* m_generator;   // the effects window's, not owned
    int m_current = 0;
    int m_next = 1;
    int m_accumulated = 0;
    int m_cellSize = kMinCell;
    bool m_running = false;
    bool m_intensityOnly = false;
    QRect m_drawRect{0, 0, 0, 0};
    QImage m_picture;
    std::vector<SLiveCell> m_liveCells;    // one per target, rebuilt on Start
};

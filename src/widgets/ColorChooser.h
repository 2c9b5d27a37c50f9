// The row of colour cells of the three-colour, matrix and text effect
// editors: the user picks the cell being edited, or several with Ctrl. The
// owner fills the cells' colours and reads the selection.
#pragma once

#include <QColor>
#include <QList>
#include <QRect>
#include <QWidget>

class CColorChooser : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kHeight = 33;

    // One cell's colour; white is kept for the owner, not drawn.
    struct CellColor
    {
        quint8 red = 255;
        quint8 green = 255;
        quint8 blue = 255;
        quint8 white = 0;
    };

    // maximum: the cells the row has room for; count: those shown (at most maximum).
    CColorChooser(int maximum, int count, QWidget* parent = nullptr);
    ~CColorChooser() override;

    // Shows n cells (at most the maximum). A selection left empty by it falls
    // back to cell 0, reported by selChanged(0).
    void SetNumColors(int n);
    int NumColors() const { return m_count; }
    int MaxColors() const { return m_maxCount; }

    // Selected cell indexes in click order; a Ctrl-click may repeat one.
    const QList<int>& Selection() const { return m_selection; }
    // Cells beyond the maximum are ignored. Repaints.
    void SetColor(int cell, const CellColor& color);
    CellColor Color(int cell) const;
    QRect CellRect(int cell) const;

signals:
    void selChanged(int cell);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void LayOutCells();

    int m_maxCount = 0;
    int m_count = 0;
    QList<QRect> m_cells;            // one per cell up to the maximum
    QList<CellColor> m_colors;       // one per cell up to the maximum
    QList<int> m_selection{0};
};

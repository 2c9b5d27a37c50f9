// What the colour bars of the RGB picker (CColorPresetBar) and of the RGBW
// editor (CColorBar) share: 21-pixel cells spread with equal gaps, their
// colours, and the "Save" menu of a saved-colour bar, which stores into the
// user's saved colours of the settings record.
#pragma once

#include <QColor>
#include <QList>
#include <QRect>
#include <QWidget>

constexpr int kColorCellSize = 21;
constexpr int kColorCellPitch = 26;   // cell and gap at the bars' fixed sizes

// The user's saved colour of that index (0 to 15) from the settings record;
// white without a record or outside the saved colours.
QColor SavedColor(int index);

class CColorCellBar : public QWidget
{
    Q_OBJECT

public:
    ~CColorCellBar() override;

    // Ignored outside the cells.
    void SetCellColor(int index, const QColor& color);
    QColor CellColor(int index) const;
    QRect CellRect(int index) const;
    int Count() const { return m_count; }
    bool IsUserBar() const { return m_userBar; }

public slots:
    // The "Save" action of a saved-colour bar.
    virtual void OnSaveColor() = 0;

protected:
    // count cells, white, in rows of columns; fixed size columns x 26 + 5 wide
    // and the given height.
    CColorCellBar(int count, int columns, int height, bool userBar, QWidget* parent);

    // The first cell holding the point, -1 when none.
    int CellAt(const QPoint& point) const;
    // The cell, and for the first 16 the settings' saved colour, take the colour.
    void SaveCell(int index, const QColor& color);
    // The right-click menu: one "Save" action carrying the cell index, which
    // runs OnSaveColor; shown through the controls' seams.
    void RunSaveMenu(int cell, const QString& iconPath, const QPoint& globalPos);

    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void LayOut();

    int m_count;
    int m_columns;
    bool m_userBar;
    QList<QRect> m_cells;
    QList<QColor> m_colors;
};

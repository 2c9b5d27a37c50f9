/*
 * Adapts the line preview to a matrix: the grid size comes from the generator's rows and columns,
 * zero without a generator, and the cell layout is rebuilt on construction and on every resize.
 */
#include "MatrixPreviewWnd.h"

#include "EffectGenerator.h"

CMatrixPreviewWnd::CMatrixPreviewWnd(EffectGenerator* generator, bool intensityOnly,
                                     QWidget* parent)
    : CTrichroPreviewWnd(generator, intensityOnly, parent)
{
    // The line preview's fixed height does not hold for a grid.
    setMinimumSize(GridColumns() * kMinCell, GridRows() * kMinCell);
    // Lifts any maximum size, so the grid grows with its scroll area.
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    Layout(GridColumns(), GridRows());
}

int CMatrixPreviewWnd::GridColumns() const
{
    return GetGenerator() ? GetGenerator()->GetColumns() : 0;
}

int CMatrixPreviewWnd::GridRows() const
{
    return GetGenerator() ? GetGenerator()->GetRows() : 0;
}

void CMatrixPreviewWnd::resizeEvent(QResizeEvent*)
{
    Layout(GridColumns(), GridRows());
}

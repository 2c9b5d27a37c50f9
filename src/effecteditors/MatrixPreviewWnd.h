// Live preview of a matrix effect: the line preview's clock and live output,
// drawn as the matrix's grid of rows x columns cells (targets row-major).
#pragma once

#include "TrichroPreviewWnd.h"

class CMatrixPreviewWnd : public CTrichroPreviewWnd
{
    Q_OBJECT

public:
    CMatrixPreviewWnd(EffectGenerator* generator, bool intensityOnly, QWidget* parent = nullptr);

protected:
    void resizeEvent(QResizeEvent* event) override;
    int GridColumns() const override;
    int GridRows() const override;
};

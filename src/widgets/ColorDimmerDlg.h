// Edits the colour range of a colour dimmer channel: the colour its fixture
// shows at DMX 0 and at DMX 255. The profile channel editor opens it through
// Edit, and takes the two colours back only when the user chose OK.
#pragma once

#include <QColor>
#include <QDialog>

class CColorPicker;
class CGradientColorCtrl;

class CColorDimmerDlg : public QDialog
{
    Q_OBJECT

public:
    CColorDimmerDlg(const QColor& low, const QColor& high, QWidget* parent = nullptr);
    ~CColorDimmerDlg() override;

    // Runs the dialog through the controls' seams on low and high; true and
    // both colours replaced when accepted, false and both untouched otherwise.
    static bool Edit(QColor& low, QColor& high, QWidget* parent);

    CColorPicker* Picker() const { return m_picker; }
    // Colour 0 is the new low colour, colour 1 the new high one.
    CGradientColorCtrl* Gradient() const { return m_gradient; }

public slots:
    void OnColorChanged(uchar red, uchar green, uchar blue);
    void OnSelChanged(const QColor& color);

private:
    CColorPicker* m_picker = nullptr;          // children
    CGradientColorCtrl* m_gradient = nullptr;
};

// The pan/tilt panel of the presets panel: a 256 x 256 grid holding a 16-bit
// position, coarse and fine faders, program activation toggles, a row of
// saved positions, a precision slider and a centre button.
#pragma once

#include <QList>
#include <QPoint>
#include <QRect>
#include <QWidget>

class CPanTiltWnd;
class CPresetModeCtrl;
class CSliderCtrl;
class COVSlider;
class QPushButton;

// Grid maths shared by dragging and the saved positions.
namespace PanTiltMath {
constexpr int kMax = 65535;
constexpr int kGrid = 256;
// A pixel offset (already scaled by the precision) to a pan value.
int PanOfPixel(double x);
// The same for tilt, which grows upwards.
int TiltOfPixel(double y);
inline int HighByte(int v) { return (v >> 8) & 255; }
inline int LowByte(int v) { return v & 255; }
}

class CPanTiltGrid : public QWidget
{
    Q_OBJECT

public:
    explicit CPanTiltGrid(CPanTiltWnd* panel);
    ~CPanTiltGrid() override;

    int Pan() const { return m_pan; }
    int Tilt() const { return m_tilt; }
    void SetPosition(int pan, int tilt);
    // The cursor pixel of the position.
    QPoint CursorPixel() const;

    float PrecisionScale() const { return m_precisionScale; }
    void SetPrecisionScale(float scale) { m_precisionScale = scale; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void Follow(const QPoint& pointer);
    // Moves the pointer to the opposite edge while the value can still grow.
    bool Wrap(QPoint& pointer);

    CPanTiltWnd* m_panel;                     // parent
    int m_pan = 0;
    int m_tilt = 0;
    float m_precisionScale = 1.0f;
    bool m_dragging = false;
    bool m_grabOffset = false;
    bool m_skipNextMove = false;
    QPoint m_pressPoint;
    QPoint m_dragOrigin;
    QPoint m_offset;
    QRect m_pressRect;
};

// The row of saved positions below the grid.
class CPosPreset : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kCount = 5;
    static constexpr int kSquare = 20;

    explicit CPosPreset(CPanTiltWnd* panel);
    ~CPosPreset() override;

    QRect Square(int i) const;
    QPoint Position(int i) const { return m_positions.value(i); }

public slots:
    void OnSavePos();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    CPanTiltWnd* m_panel;                     // parent
    QList<QPoint> m_positions;                // x pan, y tilt
    int m_menuIndex = -1;
};

class CPanTiltWnd : public QWidget
{
    Q_OBJECT

public:
    // generator: the effect editor's (not built here); null in the presets panel.
    CPanTiltWnd(bool fine, bool master, void* generator, QWidget* parent = nullptr);
    ~CPanTiltWnd() override;

    void SetPos(int pan, int tilt, int panFine, int tiltFine, bool silent);
    void ShowPos(int pan, int tilt, int panFine, int tiltFine);
    void SetModes(int panMode, int tiltMode);
    void ShowModeCtrls();
    void HideModeCtrls();
    void FocusPan();
    void FocusTilt();
    int GetPrecision() const;
    void SetPrecision(int p);

    bool IsFine() const { return m_fine; }
    bool IsMaster() const { return m_master; }
    CPanTiltGrid* Grid() const { return m_grid; }
    CSliderCtrl* PanFader() const { return m_pan; }
    CSliderCtrl* TiltFader() const { return m_tilt; }
    CSliderCtrl* FinePanFader() const { return m_finePan; }
    CSliderCtrl* FineTiltFader() const { return m_fineTilt; }
    CPresetModeCtrl* PanToggle() const { return m_panMode; }
    CPresetModeCtrl* TiltToggle() const { return m_tiltMode; }
    CPosPreset* Positions() const { return m_positions; }
    COVSlider* PrecisionSlider() const { return m_precision; }
    QPushButton* CenterButton() const { return m_center; }

signals:
    void posChanged(uchar pan, uchar tilt, uchar panFine, uchar tiltFine);
    void modeChanged(int axis, bool on);

public slots:
    void OnCenter();
    void OnPrecValueChanged(int p);
    void OnPanValueChanged(int v);
    void OnMPanValueChanged(int v);
    void OnTiltValueChanged(int v);
    void OnMTiltValueChanged(int v);
    void OnPanModeChanged(bool on);
    void OnTiltModeChanged(bool on);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void SetFaderHeights(int coarse, int fine);
    int PanByte() const;
    int TiltByte() const;

    bool m_fine;
    bool m_master;
    bool m_silent = false;
    int m_panFineValue = 0;
    int m_tiltFineValue = 0;
    CPanTiltGrid* m_grid = nullptr;           // children
    CSliderCtrl* m_pan = nullptr;
    CSliderCtrl* m_tilt = nullptr;
    CSliderCtrl* m_finePan = nullptr;         // fine flag only
    CSliderCtrl* m_fineTilt = nullptr;
    CPresetModeCtrl* m_panMode = nullptr;
    CPresetModeCtrl* m_tiltMode = nullptr;
    CPosPreset* m_positions = nullptr;
    COVSlider* m_precision = nullptr;
    QPushButton* m_center = nullptr;
};

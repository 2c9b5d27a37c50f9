// The pan/tilt panel of the presets panel: a 256 x 256 grid holding a 16-bit
// position, coarse and fine faders, program activation toggles, a row of
// saved positions, a precision slider and a centre button. The pan/tilt
// effect editor uses the same panel to edit the control points of a path on
// the grid and to preview the generated effect on the fixtures.
#pragma once

#include <QList>
#include <QPixmap>
#include <QPoint>
#include <QRect>
#include <QVector>
#include <QWidget>

class CPanTiltEffect;
class CPanTiltPath;
class CPanTiltWnd;
class EffectGenerator;
class QMouseEvent;
class QPainter;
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
    // Edit modes of a bound path.
    enum {
        kModeDefault = 0,   // pick and drag a control point
        kModeStart = 1,     // pick the point every target starts at
        kModeMove = 2,      // scale or shift all points by their box
        kModeAdd = 3,       // insert a point
        kModeRemove = 4,    // remove a point
    };
    // Handles of the move box.
    enum {
        kHandleNone = 0,
        kHandleTop = 1,
        kHandleBottom = 2,
        kHandleLeft = 3,
        kHandleRight = 4,
        kHandleTopLeft = 5,
        kHandleTopRight = 6,
        kHandleBottomLeft = 7,
        kHandleBottomRight = 8,
        kHandleInside = 9,
    };

    explicit CPanTiltGrid(CPanTiltWnd* panel);
    ~CPanTiltGrid() override;

    // Binds the path being edited and its effect (both null unbind).
    void SetPath(CPanTiltPath* path, CPanTiltEffect* effect);
    CPanTiltEffect* Effect() const { return m_effect; }
    int Mode() const { return m_mode; }
    void SetMode(int mode);
    void SetDefaultMode() { SetMode(kModeDefault); }
    void SetStartMode() { SetMode(kModeStart); }
    void SetMoveMode() { SetMode(kModeMove); }
    void SetAddMode() { SetMode(kModeAdd); }
    void SetRemoveMode() { SetMode(kModeRemove); }
    int CurrentPoint() const { return m_current; }
    int StartPoint() const { return m_start; }
    // Pixel places of the control points and of the path samples.
    const QVector<QPoint>& ControlPixels() const { return m_controlPoints; }
    const QVector<QPoint>& PathPixels() const { return m_pathPoints; }
    QRect MoveBox() const { return m_box; }
    QRect HandleRect(int handle) const;
    // Recomputes the path from the points, then the drawing.
    void UpdatePath();
    // Rebuilds the point lists (and the move box) from the effect.
    void RebuildPoints();
    // Writes the position into the current control point.
    void StorePoint(int pan, int tilt);
    // Preview drawing: the snapshot taken at start plus a moving square.
    void BeginPreview();
    void EndPreview();
    void SetPreviewPixel(const QPoint& p);
    QPoint PreviewPixel() const { return m_previewPixel; }
    bool IsPreviewing() const { return m_previewing; }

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
    void PaintNormal(QPainter& p) const;
    // The normal drawing, shown under the preview square.
    void TakeSnapshot();
    int PointAt(const QPoint& pixel) const;
    void PressWithPath(QMouseEvent* event);
    void PickPoint(int index);
    void AddPoint(const QPoint& pixel);
    void RemovePoint(int index);
    int HandleAt(const QPoint& pixel) const;
    void UpdateMoveCursor(const QPoint& pixel);
    void DragBox(const QPoint& pointer);
    void ScaleTilt(int newEdge, int oldEdge, bool top);
    void ScalePan(int newEdge, int oldEdge, bool left);

    CPanTiltWnd* m_panel;                     // parent
    int m_pan = 0;
    int m_tilt = 0;
    float m_precisionScale = 1.0f;
    CPanTiltPath* m_path = nullptr;           // the generator's, not owned
    CPanTiltEffect* m_effect = nullptr;       // the generator's, not owned
    int m_mode = kModeDefault;
    int m_current = 0;
    int m_start = 0;
    int m_handle = kHandleNone;
    bool m_boxDragging = false;
    QPoint m_lastPointer;
    QRect m_box;
    QVector<QPoint> m_controlPoints;
    QVector<QPoint> m_pathPoints;
    QPixmap m_snapshot;
    bool m_previewing = false;
    QPoint m_previewPixel;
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
    // generator: the effect editor's, its path edited on the grid; null in
    // the presets panel.
    CPanTiltWnd(bool fine, bool master, EffectGenerator* generator, QWidget* parent = nullptr);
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

    // The effect editor's side: preview of the generated tables and the
    // path kept in step with the effect's parameters.
    void StartPreview(bool restart);
    void StopPreview();
    void OnPreviewTick(int elapsedMs);
    void UpdatePath(bool restart);
    void ResetPath();
    void SetPreviewStepTime(int ms) { m_stepTime = ms > 0 ? ms : 40; }
    bool IsPreviewRunning() const { return m_previewRunning; }
    int PreviewCurrent() const { return m_previewCurrent; }
    int PreviewNext() const { return m_previewNext; }
    EffectGenerator* Generator() const { return m_generator; }
    // A control point picked on the grid: shown, and sent to the selected
    // fixtures unless the preview runs.
    void ShowPoint(int pan, int tilt);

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
    // Points added, removed, moved or scaled on the grid: the tables are stale.
    void pathEdited();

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
    void ResetPreviewIndexes();

    EffectGenerator* m_generator = nullptr;   // the effects window's, not owned
    bool m_previewRunning = false;
    int m_previewCurrent = 0;
    int m_previewNext = 1;
    int m_stepTime = 40;                      // ms per generated step
    int m_elapsed = 0;                        // ms into the current step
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

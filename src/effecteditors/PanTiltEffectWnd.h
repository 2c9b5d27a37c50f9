// The pan/tilt effect editor: the moving heads run along a closed path drawn
// through control points on the pan/tilt panel's grid. Tool bar for the
// preview, the direction and the grid's edit modes; step time, path type,
// phase between fixtures and samples per segment at the left.
#pragma once

#include "EffectWnd.h"

#include <QTime>

class CPanTiltEffect;
class CPanTiltWnd;
class COVSlider;
class COVTimeEdit;
class CSliderCtrl;
class QAction;
class QActionGroup;
class QPushButton;
class QToolBar;

class CPanTiltEffectWnd : public CEffectWnd
{
    Q_OBJECT

public:
    CPanTiltEffectWnd(EffectGenerator* generator, QWidget* parent = nullptr);
    ~CPanTiltEffectWnd() override;

    void UpdateFromEffect(int elapsedMs) override;
    bool NeedsRegeneration() const override { return m_pending; }

    CPanTiltEffect* Effect() const { return m_effect; }
    CPanTiltWnd* Panel() const { return m_panel; }
    bool IsRunning() const { return m_running; }
    QAction* PlayAction() const { return m_playAct; }
    QAction* DirectionAction() const { return m_directionAct; }
    // 0 default, 1 start, 2 move, 3 add, 4 remove.
    QAction* ModeAction(int mode) const { return m_modeActs[mode]; }
    COVTimeEdit* StepEdit() const { return m_stepEdit; }
    COVTimeEdit* TotalEdit() const { return m_totalEdit; }
    // 0 random, 1 lines, 2 curves, as the effect's shape.
    QPushButton* ShapeButton(int shape) const { return m_shapeButtons[shape]; }
    CSliderCtrl* PhiFader() const { return m_phi; }
    CSliderCtrl* PrecisionFader() const { return m_precision; }

public slots:
    void Play();
    void SwitchDirection();
    void DefaultMode();
    void StartMode();
    void MoveMode();
    void AddMode();
    void RemoveMode();
    void OnPanTiltPrecValueChanged(int v);
    void OnClickedLines(bool);
    void OnClickedCurves(bool);
    void OnClickedRandom(bool);
    void OnPhiSliderMoved(int v);
    void OnPrecValueChanged(int v);
    void OnTimeChanged(const QTime& t);
    void OnPanTiltChanged(uchar pan, uchar tilt, uchar panFine, uchar tiltFine);

private:
    void Apply();
    void ShowTotal();
    void ChoosePoints(int shape);
    // Sets the grid's edit mode; its action becomes the only checked one.
    void ChooseMode(int mode);

    CPanTiltEffect* m_effect = nullptr;        // the generator's
    QAction* m_playAct = nullptr;
    QAction* m_directionAct = nullptr;
    QAction* m_modeActs[5] = {};
    QToolBar* m_toolBar = nullptr;
    COVSlider* m_gridPrecision = nullptr;
    COVTimeEdit* m_stepEdit = nullptr;
    COVTimeEdit* m_totalEdit = nullptr;
    QPushButton* m_shapeButtons[3] = {};
    CSliderCtrl* m_phi = nullptr;
    CSliderCtrl* m_precision = nullptr;
    CPanTiltWnd* m_panel = nullptr;
    bool m_running = false;
    bool m_pending = true;                     // regenerate at the next Play
    bool m_busy = false;                       // the editor itself moves a control
};

// The live board's dimmer and speed panels, one design: a caption, a wide
// 0-100 fader and a button back to the neutral 50. The dimmer sets the
// show's live level, the speed panel its live speed.
#pragma once

#include <QWidget>

class CProject;
class CSliderCtrl;
class CTitleWnd;
class QPushButton;
class QVBoxLayout;

class CLiveFaderWnd : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kNeutral = 50;
    static constexpr int kStep = 10;

    void StepUp();
    void StepDown();
    // Clamped to 0..100.
    void SetValue(int value);
    int Value() const;
    void UpdateTexts();

    CSliderCtrl* Fader() const { return m_fader; }
    QPushButton* DefaultButton() const { return m_default; }

public slots:
    void OnDefault();

protected:
    CLiveFaderWnd(int titleText, int& level, QWidget* parent);
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    // The fader moved (the user, or a value set on it).
    void OnFaderChanged(int value);
    virtual void Report(int value) = 0;

private:
    void Apply(int value);
    void Step(int delta);
    // A typed level was entered (Return, or the box lost the focus).
    void OnValueEntered();

    int m_titleText;
    bool m_returnEntered = false;   // Return entered a typed level; the keys go back at its release
    int& m_level;        // the show's live level or speed
    CTitleWnd* m_title = nullptr;
    CSliderCtrl* m_fader = nullptr;
    QPushButton* m_default = nullptr;
    QVBoxLayout* m_column = nullptr;
};

class CDimmerWnd : public CLiveFaderWnd
{
    Q_OBJECT

public:
    explicit CDimmerWnd(CProject& project, QWidget* parent = nullptr);

signals:
    void dimmerChanged(int value);

public slots:
    void OnDimmerChanged(int value) { OnFaderChanged(value); }

protected:
    void Report(int value) override { emit dimmerChanged(value); }
};

class CSpeedWnd : public CLiveFaderWnd
{
    Q_OBJECT

public:
    explicit CSpeedWnd(CProject& project, QWidget* parent = nullptr);

signals:
    void speedChanged(int value);

public slots:
    void OnSpeedChanged(int value) { OnFaderChanged(value); }

protected:
    void Report(int value) override { emit speedChanged(value); }
};

// The live board's command bar: black-out, full white, next and pause. Each
// command sets the show's live state and reports the change; the board, the
// triggers and the remote clients use the same commands.
#pragma once

#include <QWidget>

class CProject;
class QPushButton;

class CLiveToolBarWnd : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kHeight = 80;
    static constexpr int kButtonSize = 60;
    static constexpr int kIconSize = 48;

    explicit CLiveToolBarWnd(CProject& project, QWidget* parent = nullptr);

    // Black-out and full white exclude each other: switching one on clears
    // the other silently.
    void SetBlackOut(bool on);
    void SetBeamOn(bool on);
    void SetPause(bool on);
    // Plays the live scene after the main playing one; nothing when none plays.
    void Next();

    QPushButton* Button(int i) const { return m_buttons[i]; }   // 0 black-out .. 3 pause

signals:
    void boChanged(bool on);
    void whiteChanged(bool on);
    void nextChanged(bool on);
    void pauseChanged(bool on);

public slots:
    void OnBlackOut();
    void OnBeamOn();
    void OnPause();
    void OnNext();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void SetIcon(int button, bool on);
    // Black-out or full white on or off; switched on, it clears the other
    // without a report.
    void SetExclusive(int button, bool on);

    CProject& m_project;
    QPushButton* m_buttons[4] = {};
};

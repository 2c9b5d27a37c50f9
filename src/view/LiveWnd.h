// The live board: a window without parent over the whole desktop, from which
// an operator runs the show with scene and program buttons, live colour, the
// command bar, live dimmer and speed, the keyboard, MIDI, DMX input, the
// interfaces' inputs and the remote clients. The main window creates it once
// and shows it again at every opening; while it shows the main window hides.
#pragma once

#include <QDialog>
#include <QPointer>

#include "SpServer.h"

class CColorWnd;
class CDimmerWnd;
class CLiveButtonsWnd;
class CLiveHost;
class CLiveToolBarWnd;
class CScene;
class CSpeedWnd;
class CTrigger;
class QPushButton;
class QScrollArea;

// The one-line text of a trigger on the live buttons: "[" + its parts + "]",
// or "[...]" without any part.
QString LiveTriggerText(const CTrigger& trigger);
// A live trigger or any stand-alone number.
bool LiveHasAnyTrigger(const CScene& item);
// Only entries that are live and can play get buttons and answer triggers.
bool IsLivePlayable(const CScene* item);

class CLiveWnd : public QDialog
{
    Q_OBJECT

public:
    // What MatchTriggers was handed.
    enum TriggerEvent
    {
        kKeyPress = 0,
        kKeyRelease = 1,
        kDmxInput = 2,
        kMidi = 3,
    };

    explicit CLiveWnd(CLiveHost& host);
    ~CLiveWnd() override;

    void ShowBoard(bool refresh);
    void Start();
    // checkLock: a locked board asks for its password unless Ctrl is held.
    void CloseBoard(bool checkLock, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    void UpdateTexts();
    // Null when the server does not run.
    void SetRemoteServer(CSpServer* server) { m_server = server; }

    void OnRemoteCommand(int type);
    void OnPlayStarted(CScene* previous, CScene* started, bool program);
    void OnPlayStopped(CScene* scene, bool program);

    // Triggers.
    void OnMidiTrigger(int kind, int channel, int number, int value);
    void OnDmxTrigger(int universe);
    void OnLiveTrigger(int button, int remote, int contact);
    void MatchTriggers(int event, int key, int universe, int midiKind, int channel, int number, int value);
    void ApplyMidiTrigger(CScene* item, int index, int kind, int value);
    // The interfaces' remembered codes are the process's; tests start afresh.
    static void ResetInterfaceCodes();

    CLiveButtonsWnd* ScenesPanel() const { return m_scenes; }
    CLiveButtonsWnd* ProgramsPanel() const { return m_programs; }
    CColorWnd* ColorPanel() const { return m_color; }
    CLiveToolBarWnd* ToolBar() const { return m_toolBar; }
    CDimmerWnd* DimmerPanel() const { return m_dimmer; }
    CSpeedWnd* SpeedPanel() const { return m_speed; }
    QScrollArea* ScenesArea() const { return m_scenesArea; }
    QScrollArea* ProgramsArea() const { return m_programsArea; }
    // The colour, command, dimmer and speed panels: scrolled when the board
    // is lower than they are, each at a size it can be used at.
    QScrollArea* SideArea() const { return m_sideArea; }
    QPushButton* MinimizeButton() const { return m_minimize; }
    QPushButton* MaximizeButton() const { return m_maximize; }
    QPushButton* ExitButton() const { return m_exit; }
    QPushButton* CloseButton() const { return m_close; }
    bool IsMaximised() const { return m_maximised; }

public slots:
    void OnColorChanged(uchar r, uchar g, uchar b, uchar w, bool whiteShown, bool on);
    void OnBoChanged(bool on);
    void OnWhiteChanged(bool on);
    void OnNextChanged(bool on);
    void OnPauseChanged(bool on);
    void OnDimmerChanged(int value);
    void OnSpeedChanged(int value);
    void OnSceneChanged(int id, bool on);
    void OnProgramChanged(int id, bool on);
    void OnMinimize();
    void OnMaximize();
    void OnQuit();
    void OnClose();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void reject() override;

private:
    bool Reporting() const;
    void SendPlayback();
    bool AskPassword();
    CLiveButtonsWnd* Panel(bool program) const;
    void MatchCommands(int event, int key, int universe, int midiKind, int channel, int number, int value);

    CLiveHost& m_host;
    CLiveButtonsWnd* m_scenes = nullptr;
    CLiveButtonsWnd* m_programs = nullptr;
    CColorWnd* m_color = nullptr;
    CLiveToolBarWnd* m_toolBar = nullptr;
    CDimmerWnd* m_dimmer = nullptr;
    CSpeedWnd* m_speed = nullptr;
    QScrollArea* m_scenesArea = nullptr;
    QScrollArea* m_programsArea = nullptr;
    QScrollArea* m_sideArea = nullptr;
    QPushButton* m_minimize = nullptr;
    QPushButton* m_maximize = nullptr;
    QPushButton* m_exit = nullptr;
    QPushButton* m_close = nullptr;
    QPointer<CSpServer> m_server;   // gone when the server stops
    bool m_remoteUpdate = false;
    bool m_scenesShown = true;
    bool m_programsShown = false;
    bool m_maximised = true;
};

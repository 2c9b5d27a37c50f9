// What the show document needs to ask of, or tell, the main window, its
// editors, the 2D view and the live board. The main window implements it and
// hands it to the project; tests hand in a recording double. The project holds
// it without owning it, and a project without a host simply tells nobody.
#pragma once

#include <QColor>
#include <QRect>
#include <QString>

class CScene;

// The 2D plan's settings as the project file keeps them.
struct CViewParams
{
    quint8 m_moveLocked = 0;              // items cannot be dragged
    quint8 m_drawGrid = 0;                // the grid is drawn
    quint8 m_magnetGrid = 0;              // items snap to the grid
    quint8 m_drawImageBack = 0;           // the background image is drawn
    float m_scale = 1.0f;                 // zoom of the plan
    QRect m_sceneRect;                    // (0, 0, -1, -1): empty until a view or a file sets it
    QColor m_backColor = QColor(Qt::white);
    QString m_imageBack;                  // background image path
    int m_imageMode = 0;                  // how the background image is laid out
};

class CProjectHost
{
public:
    virtual ~CProjectHost() = default;

    // Copies the fixtures window's 2D view state into params; false (params
    // untouched) when the fixtures window has no view.
    virtual bool ReadViewParams(CViewParams& params) const = 0;

    // Opening, saving and creating shows (ProjectFile.cpp). Every one has a
    // harmless default so a host without a window needs none of them.
    // A status text on the start-up splash (created on first use).
    virtual void ShowSplashMessage(const QString& text) { Q_UNUSED(text) }
    virtual void CloseSplash() {}
    // Holds the splash message for ms; the wait is the host's so tests need none.
    virtual void WaitSplash(int ms) { Q_UNUSED(ms) }
    // A Yes/No question box; no window answers No.
    virtual bool AskYesNo(const QString& title, const QString& text)
    {
        Q_UNUSED(title)
        Q_UNUSED(text)
        return false;
    }
    // Stores the universe count in the settings, used from the next start.
    virtual void SetSettingsUniverseCount(int count) { Q_UNUSED(count) }
    // Overwrites the document's interface port records from the connected
    // interfaces, in device order, appending records for further interfaces.
    virtual void StoreDeviceConfig() {}
    // True while the main window keeps the document's 2D view parameters on Save.
    virtual bool KeepsViewParams() const { return false; }
    // Every view redraws from the document (after New and Open).
    virtual void RefreshAllViews() {}

    // Playback. The engine calls these from its tick and from the operations
    // that start, switch and stop scenes; none may call back into playback.
    virtual void ShowPlayTime(int ms) = 0;                        // the play clock
    virtual void OnPlayStarted(bool program, int ms) = 0;         // an editor's play started
    virtual void OnPlayStopped() = 0;                             // everything stopped
    virtual void SelectCurrentScene() = 0;                        // scenes table follows the current item
    virtual void SelectCurrentProgram() = 0;                      // programs table follows the current item
    virtual void SelectCurrentStep(bool programs) = 0;            // scene or program steps window
    // The live board's scene panel (program false) or program panel: `to`
    // took over from `from`, or `scene` stopped.
    virtual void OnLivePlayStarted(bool program, CScene* from, CScene* to) = 0;
    virtual void OnLivePlayStopped(bool program, CScene* scene) = 0;
    virtual void RefreshFixtureLevels() = 0;                      // computed levels changed
    // Settings and window state the engine reads.
    virtual bool IsPlayStepsOn() const = 0;                       // follow the playing step in the editors
    virtual bool IsProgramsSide() const = 0;                      // the programs tab is current

    // Selection level editing and document maintenance. Harmless defaults,
    // so a host without windows needs none of them.
    virtual void SetModified() {}                                 // the project-modified flag
    virtual void RefreshColors() {}                               // the 2D view repaints drawn colours
    virtual void EnableFixturesEdit(bool on) { Q_UNUSED(on) }     // the fixtures window's editing actions
    virtual void RefreshEffectsAndPresets() {}                    // the selection's capabilities changed

    // An action refused whole for lack of memory, the show as it was: the
    // box that tells why, naming the action (its menu or button text). No
    // window tells nobody.
    virtual void TellNoMemory(const QString& action) { Q_UNUSED(action) }
};

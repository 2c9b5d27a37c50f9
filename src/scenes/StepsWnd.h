// The steps window of a scene or of a program, below its list in the main
// window: the current item's steps with their fade, hold and running total,
// and a tool bar to add, time, remove, cut, copy and paste them. Selecting
// steps makes them the item's selected steps and shows the current one on the
// outputs, so the level editors write into them.
#pragma once

#include "ListPanel.h"
#include "TimeBoxDelegate.h"

#include <QTime>
#include <functional>

class CProject;
class CScene;
class CStepsTableWnd;
class QAction;
class QToolBar;

class CStepsWnd : public CListPanel
{
    Q_OBJECT

public:
    enum Column { kColFade = 0, kColHold = 1, kColTotal = 2, kColumnCount = 3 };

    // program: the steps of programs, else of scenes. project is not owned;
    // null takes g_project.
    CStepsWnd(bool program, QWidget* parent, CProject* project = nullptr);
    ~CStepsWnd() override;

    bool IsProgram() const { return m_program; }
    CStepsTableWnd* Table() const { return m_table; }
    QToolBar* ToolBar() const { return m_toolBar; }
    // Called after the steps' times changed: the list window above rewrites
    // the item's duration.
    void SetDurationTarget(std::function<void()> update) { m_updateDuration = std::move(update); }

    // Rebuilds the rows from the current item; selects row when valid.
    void Fill(int row);
    void Refill() { Fill(0); }
    // Keyboard shortcuts offered by the main window; true when used.
    Q_INVOKABLE bool HandleKey(int key, bool ctrl);
    void SelectCurrentStep();
    void SetPlaying();
    void SetStopped();
    void UpdateDuration();
    void UpdateActions();
    void RemoveSelectedSteps(bool deleteSteps);
    void Retranslate() override;
    void Refresh() override;
    void Lock(bool locked) override;

public slots:
    void NewStep();
    void DelSteps();
    void TimeSteps();
    void CutSteps();
    void CopySteps();
    void PasteSteps();
    void OnTimeFadeChanged(QTime time);
    void OnTimeWaitChanged(QTime time);
    void OnSelChanged();
    void OnCelChanged(int row, int column);

protected:
    // Keys go on to the main window, which calls HandleKey.
    void keyPressEvent(QKeyEvent* event) override;

private:
    void SetStepRows(int first);
    void SetTime(QTime time, bool fade);
    void SelectRow(int row);
    // The row the user sees highlighted and current, or -1.
    int HighlightedRow() const;
    void RefreshProgramLevels();
    void SetModified();
    // An action refused for lack of memory, the item as it was: a table
    // that had begun to change (shown) shows it again, row selected, and the
    // user is told under the action's title.
    void Refused(int title, bool shown, int row);

    CProject& m_project;
    QToolBar* m_toolBar = nullptr;        // child
    CStepsTableWnd* m_table = nullptr;    // child
    QAction* m_addAct = nullptr;
    QAction* m_removeAct = nullptr;
    QAction* m_timeAct = nullptr;
    QAction* m_cutAct = nullptr;
    QAction* m_copyAct = nullptr;
    QAction* m_pasteAct = nullptr;
    CTimeBoxDelegate m_fadeDelegate;
    CTimeBoxDelegate m_holdDelegate;
    bool m_filling = false;
    bool m_program;
    std::function<void()> m_updateDuration;
};

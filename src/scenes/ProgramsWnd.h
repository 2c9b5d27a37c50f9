// The programs window: the show's programs in a table, one row per program in
// list order, with a tool bar to add, remove, play, cut, copy and paste them.
// The twin of the scenes window, on the programs side of the main window's
// tab: the cells edit a program's name, cross-fade, loops, trigger and
// live-board flag; selecting a row makes the program the current item and
// refills the program steps window.
#pragma once

#include "ComboBoxDelegate.h"
#include "ListPanel.h"
#include "TimeBoxDelegate.h"

#include <QTime>
#include <array>

class CProgramsTableWnd;
class CProject;
class CScene;
class CScenesWnd;
class CStepsWnd;
class QAction;
class QToolBar;

class CProgramsWnd : public CListPanel
{
    Q_OBJECT

public:
    enum Column {
        kColName = 0,
        kColFade = 1,
        kColLoops = 2,
        kColDuration = 3,
        kColKey = 4,
        kColLive = 5,
        kColumnCount = 6,
    };

    // project is not owned; null takes g_project.
    explicit CProgramsWnd(QWidget* parent, CProject* project = nullptr);
    ~CProgramsWnd() override;

    CProject& Project() const { return m_project; }
    CProgramsTableWnd* Table() const { return m_table; }
    QToolBar* ToolBar() const { return m_toolBar; }
    // The program steps window below (refilled on every selection change) and
    // the scenes window that scene rows are dragged from. Not owned.
    void SetStepsWnd(CStepsWnd* steps);
    void SetScenesWnd(CScenesWnd* scenes) { m_scenesWnd = scenes; }
    CScenesWnd* ScenesWnd() const { return m_scenesWnd; }

    void Fill(int row);
    void InsertProgramRow(int row, CScene* program);
    // False when the document refused (row out of range).
    bool RemoveProgramRow(int row, bool deleteProgram);
    void UpdateDuration();
    void UpdateActions();
    void SelectCurrentProgram();
    void SetPlaying();
    void SetStopped();
    void Retranslate() override;
    void Refresh() override;
    void Lock(bool locked) override;
    void SetModified();

public slots:
    void OnMenuTable(int section, const QPoint& position);
    void OnHideShowColumn();
    void NewProgram();
    void DelProgram();
    void PlayProgram();
    void CutProgram();
    void CopyProgram();
    void PasteProgram();
    void OnTimeFadeChanged(QTime time);
    void OnComboLoopChanged(int n);
    void OnSelChanged();
    void OnCelChanged(int row, int column);
    void OnCelDoubleClicked(int row, int column);
    void OnCheckLive(int state);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void SetRow(CScene* program, int row);
    void SetReadOnlyItem(int row, int column, const QString& text);
    void RenumberLiveBoxes();
    void RefreshProgramLevels();

    CProject& m_project;
    QToolBar* m_toolBar = nullptr;                     // child
    CProgramsTableWnd* m_table = nullptr;              // child
    std::array<QAction*, kColumnCount> m_columnActs{}; // children
    QAction* m_addAct = nullptr;
    QAction* m_removeAct = nullptr;
    QAction* m_playAct = nullptr;
    QAction* m_cutAct = nullptr;
    QAction* m_copyAct = nullptr;
    QAction* m_pasteAct = nullptr;
    CTimeBoxDelegate m_fadeDelegate;
    CComboLoopDelegate m_loopDelegate;
    bool m_filling = false;
    CStepsWnd* m_stepsWnd = nullptr;
    CScenesWnd* m_scenesWnd = nullptr;
};

// The programs window: the show's programs in a table, one row per program in
// list order, with a tool bar to add, remove, play, cut, copy and paste them.
// The twin of the scenes window, on the programs side of the main window's
// tab: the cells edit a program's name, cross-fade, loops, trigger and
// live-board flag; selecting a row makes the program the current item,
// refills the program steps window and shows which channels it activates.
#pragma once

#include "ItemsWnd.h"

class CProgramsTableWnd;
class CScene;
class CScenesWnd;

class CProgramsWnd : public CItemsWnd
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

    CProgramsTableWnd* Table() const { return m_table; }
    // The scenes window that scene rows are dragged from. Not owned.
    void SetScenesWnd(CScenesWnd* scenes) { m_scenesWnd = scenes; }
    CScenesWnd* ScenesWnd() const { return m_scenesWnd; }

    void InsertProgramRow(int row, CScene* program) { InsertItemRow(row, program); }
    // False when the document refused (row out of range).
    bool RemoveProgramRow(int row, bool deleteProgram);
    void SelectCurrentProgram() { SelectCurrentItem(); }

public slots:
    void NewProgram() { NewItem(); }
    void DelProgram() { RemoveCurrent(); }
    void PlayProgram() { PlayCurrent(); }
    void CutProgram() { CutCurrent(); }
    void CopyProgram() { CopyCurrent(); }
    void PasteProgram() { PasteItem(); }
    void OnCelDoubleClicked(int row, int column);

protected:
    bool RemoveRow(int row, bool deleteItem) override { return RemoveProgramRow(row, deleteItem); }

private:
    CProgramsTableWnd* m_table = nullptr;   // child
    CScenesWnd* m_scenesWnd = nullptr;
};

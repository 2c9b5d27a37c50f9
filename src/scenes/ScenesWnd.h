// The scenes window: the show's scenes in a table, one row per scene in list
// order, with a tool bar to add, remove, play, cut, copy and paste them. The
// cells edit a scene's name, cross-fade, loops, jump, trigger and live-board
// flag; selecting a row makes that scene the document's current item. One of
// the main window's central windows, on the "Scenes" tab.
#pragma once

#include "ComboBoxDelegate.h"
#include "ItemsWnd.h"

class CProgramsWnd;
class CProject;
class CRecordDmxDlg;
class CScene;
class CScenesTableWnd;

class CScenesWnd : public CItemsWnd
{
    Q_OBJECT

public:
    enum Column {
        kColName = 0,
        kColFade = 1,
        kColLoops = 2,
        kColJump = 3,
        kColDuration = 4,
        kColKey = 5,
        kColLive = 6,
        kColumnCount = 7,
    };

    // project is not owned; null takes g_project.
    explicit CScenesWnd(QWidget* parent, CProject* project = nullptr);
    ~CScenesWnd() override;

    CScenesTableWnd* Table() const { return m_table; }
    // The programs window that program rows are dragged from. Not owned.
    void SetProgramsWnd(CProgramsWnd* programs) { m_programsWnd = programs; }
    CProgramsWnd* ProgramsWnd() const { return m_programsWnd; }

    // A row for the scene the caller already put into the list at row.
    void InsertSceneRow(int row, CScene* scene) { InsertItemRow(row, scene); }
    // Takes the scene at row out of the list (deleting it when asked) and
    // its row out of the table; false when the document refused.
    bool RemoveSceneRow(int row, bool deleteScene);
    // Besides the shared tools: Record and Merge scenes.
    void UpdateActions() override;
    void SelectCurrentScene() { SelectCurrentItem(); }
    void OnPlayStopped();

public slots:
    void NewScene() { NewItem(); }
    void DelScene() { RemoveCurrent(); }
    void PlayScene() { PlayCurrent(); }
    void RecScene();
    void CutScene() { CutCurrent(); }
    void CopyScene() { CopyCurrent(); }
    void PasteScene() { PasteItem(); }
    void MergeScenes();
    void OnComboJumpChanged(int index);
    void OnCelDoubleClicked(int row, int column);

protected:
    bool RemoveRow(int row, bool deleteItem) override { return RemoveSceneRow(row, deleteItem); }

private:
    CRecordDmxDlg* m_recordDlg = nullptr;              // open while its exec runs
    CScenesTableWnd* m_table = nullptr;                // child
    QAction* m_recordAct = nullptr;
    QAction* m_mergeAct = nullptr;
    CComboJumpDelegate m_jumpDelegate;
    CProgramsWnd* m_programsWnd = nullptr;
};

// One new scene (kind 0, default fields) playing these scenes at once, in
// this order; scenes without steps are passed over. Null when none has steps.
std::unique_ptr<CScene> MergeSceneList(const QList<CScene*>& scenes, const QString& name);

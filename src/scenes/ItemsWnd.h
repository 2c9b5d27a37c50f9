// What the scenes and programs windows share: a table of the show's scenes
// or programs beside a vertical tool bar, the column menu that hides columns
// (kept in the settings), the cells of a row, the tools both windows have
// (add, remove, play, cut, copy, paste), removing a row, the selection
// change, and the item operations that differ only in the list they work on.
// Each window makes its own table, lays out its columns, and adds the tools
// and cell edits that are its alone.
#pragma once

#include "ComboBoxDelegate.h"
#include "ListPanel.h"
#include "TimeBoxDelegate.h"

#include <QAction>
#include <QTime>
#include <QVector>

#include <memory>

class CItemTableWnd;
class CProject;
class CScene;
class CStepsWnd;
class QTableWidget;
class QToolBar;

class CItemsWnd : public CListPanel
{
    Q_OBJECT

public:
    // What a column shows and edits.
    enum class Cell {
        Name,       // the name, typed in the cell
        Fade,       // cross-fade time, in a time box
        Loops,      // loop count, in a combo
        Jump,       // where a scene goes at its end, in a combo (scenes only)
        Duration,   // read-only
        Key,        // the live trigger, read-only; a double-click edits it
        Live,       // the live-board check box
    };
    struct Column {
        Cell cell;
        int width;   // default width
    };

    ~CItemsWnd() override;

    CProject& Project() const { return m_project; }
    QToolBar* ToolBar() const { return m_toolBar; }
    // The steps window below, refilled on every selection change; it reports
    // step time changes back here. Not owned.
    void SetStepsWnd(CStepsWnd* steps);

    // Rebuilds every row from the list and selects row when valid.
    void Fill(int row);
    // Rewrites the current row's duration, then UpdateActions.
    void UpdateDuration();
    virtual void UpdateActions();
    // The current row's scene or program becomes the document's current
    // item: the steps below are refilled, a program's channels shown in the
    // effects and presets windows, and the tools follow.
    void OnSelChanged();
    // While the show plays only Play (showing Stop) is left to the user.
    void SetPlaying();
    void SetStopped();
    // Column labels and tool texts in the language now chosen, then Fill.
    void Retranslate() override;
    // The main window's refresh after the document changed: Fill.
    void Refresh() override;
    // The main window's editing lock while the show plays.
    void Lock(bool locked) override;
    // While an effect editor is open its scene or program stays current and
    // in the list: no other row can be chosen, and Remove and Cut are off.
    void LockForEffect(bool locked);
    void SetModified();

public slots:
    void OnMenuTable(int section, const QPoint& position);
    void OnHideShowColumn();
    void OnTimeFadeChanged(QTime time);
    // Endless items never reach their end: a scene's jump goes with them.
    void OnComboLoopChanged(int n);
    void OnCheckLive(int state);
    // Only the name is typed into a cell; the other cells store their value
    // from their editors' signals.
    void OnCelChanged(int row, int column);

protected:
    // program: the window lists programs, else scenes. project is not owned;
    // null takes g_project. columns: count columns in table order.
    CItemsWnd(QWidget* parent, CProject* project, bool program, const Column* columns, int count);

    // The derived window's table, laid out beside the tool bar, with the
    // saved column visibility, the default widths and the fade and loop
    // editors; its header opens the column menu, and a selection or a typed
    // name is taken here.
    void PlaceTable(CItemTableWnd* table);
    int ColumnOf(Cell cell) const;
    // Add, Remove, Play, Cut, Copy and Paste, given the window's slots, on
    // the bar in that order but Play second. Only Add starts enabled.
    template <class Window>
    void AddItemTools(void (Window::*add)(), void (Window::*remove)(), void (Window::*play)(),
                      void (Window::*cut)(), void (Window::*copy)(), void (Window::*paste)())
    {
        auto* window = static_cast<Window*>(this);
        MakeItemTools();
        connect(m_addAct, &QAction::triggered, window, add);
        connect(m_removeAct, &QAction::triggered, window, remove);
        connect(m_playAct, &QAction::triggered, window, play);
        connect(m_cutAct, &QAction::triggered, window, cut);
        connect(m_copyAct, &QAction::triggered, window, copy);
        connect(m_pasteAct, &QAction::triggered, window, paste);
    }
    // A further tool of the window's own, disabled until UpdateActions; the
    // caller puts it on the bar.
    template <class Window> QAction* AddTool(const char* icon, int text, void (Window::*slot)())
    {
        QAction* action = MakeTool(icon, text);
        connect(action, &QAction::triggered, static_cast<Window*>(this), slot);
        return action;
    }
    const QList<CScene*>& Items() const;
    // A row for the item the caller already put into the list at row, made
    // current.
    void InsertItemRow(int row, CScene* item);
    // Keys go on to the main window's handler.
    void keyPressEvent(QKeyEvent* event) override;
    // The name of a new item at row: "Scene" or "Program" and row + 1.
    QString NewItemName(int row) const;
    // A new item at the end of the list, made current.
    void NewItem();
    // Play the current item, or stop what plays.
    void PlayCurrent();
    // The current item deleted and its row taken out, unless an effect
    // editor holds it.
    void RemoveCurrent();
    void CopyCurrent();
    // The current item goes to the clipboard and its row out of the table.
    void CutCurrent();
    // A copy of the clipboard's scene or program, of this window's kind, at
    // the end of the list under a name no other item of the list bears.
    void PasteItem();
    // An item made aside goes to the end of the list, made current, with its
    // row: when memory runs out on the way, the list, the current item and
    // the table are as they were, the item is gone and std::bad_alloc goes
    // on to the caller.
    void AddNewItem(std::unique_ptr<CScene> made);
    // The user is told that an action (its title text) was refused for lack
    // of memory, the show as it was.
    void Refused(int title);
    // Runs the key dialog on the current item for the Key cell at (row,
    // column); true when accepted, the cell then showing the new trigger.
    bool EditKey(int row, int column);
    void SelectCurrentItem();
    // Takes the item at row out of its list (deleting it when asked) and its
    // row out of the table; false when the document refused.
    virtual bool RemoveRow(int row, bool deleteItem) = 0;
    // After the document took the item at row out of its list (deleted):
    // the row leaves the table, the Live boxes are numbered again and the
    // row above becomes current.
    void RemoveItemRow(int row, bool deleted);

    CProject& m_project;
    QToolBar* m_toolBar;            // child
    QTableWidget* m_view = nullptr; // child, the derived window's table
    QAction* m_addAct = nullptr;
    QAction* m_removeAct = nullptr;
    QAction* m_playAct = nullptr;
    QAction* m_cutAct = nullptr;
    QAction* m_copyAct = nullptr;
    QAction* m_pasteAct = nullptr;
    bool m_filling = false;
    bool m_effectLocked = false;    // an effect editor is open
    CStepsWnd* m_stepsWnd = nullptr;

private:
    QAction* MakeTool(const char* icon, int text);
    void MakeItemTools();
    QString ColumnLabel(Cell cell) const;
    void SetRow(CScene* item, int row);
    void SetReadOnlyItem(int row, int column, const QString& text);
    void SetLiveBox(int row, const CScene* item);
    void RenumberLiveBoxes();
    bool* ColumnFlag(int column) const;
    // Each column at its default width, or wider where its header, the
    // values this language gives its cells or the texts they show need
    // more. Between resets the cells widen their columns as they change.
    void ResetColumnWidths();
    // What the header and this language's own cell texts need; names and
    // triggers are the user's.
    int ColumnNeed(int column) const;
    // The window's least width, or what the visible columns need beside the
    // tool bar, so the table never scrolls sideways at its start widths. The
    // user's names and triggers are left out: however long, they never make
    // the window wider than a screen; the table scrolls to them instead.
    void FitMinimumWidth();

    struct Tool {
        QAction* action;
        int text;   // its text and tool tip
    };
    QVector<Tool> m_tools;          // every tool, in the order made
    QVector<QAction*> m_columnActs; // children
    const QVector<Column> m_columns;
    const bool m_program;
    const int m_durationColumn;
    const int m_liveColumn;
    // Destroyed after the derived window deleted its table.
    CTimeBoxDelegate m_fadeDelegate;
    CComboLoopDelegate m_loopDelegate;
};

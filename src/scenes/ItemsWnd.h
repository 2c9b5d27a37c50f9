// What the scenes and programs windows share: a table of the show's scenes
// or programs beside a vertical tool bar, the column menu that hides columns
// (kept in the settings), the Live check boxes, the duration cell, removing
// a row, the selection change, and the item operations that differ only in
// the list they work on. Each window makes its own table, tools and rows.
#pragma once

#include "ListPanel.h"
#include "ScenePictures.h"

#include <QAction>
#include <QTime>
#include <QVector>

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
    virtual void UpdateActions() = 0;
    // The current row's scene or program becomes the document's current
    // item: the steps below are refilled, a program's channels shown in the
    // effects and presets windows, and the tools follow.
    void OnSelChanged();
    virtual void SetPlaying() = 0;
    virtual void SetStopped() = 0;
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
    void OnCheckLive(int state);
    // Only the name is typed into a cell; the other cells store their value
    // from their editors' signals.
    void OnCelChanged(int row, int column);

protected:
    // program: the window lists programs, else scenes. project is not owned;
    // null takes g_project. widths: the default width of each column.
    CItemsWnd(QWidget* parent, CProject* project, bool program, int columns, int durationColumn, int liveColumn,
              const int* widths);

    // The derived window's table, laid out beside the tool bar, with the
    // saved column visibility and the default widths; its header opens the
    // column menu, and a selection or a typed name is taken here.
    void PlaceTable(CItemTableWnd* table);
    template <class Window> QAction* AddTool(const char* icon, void (Window::*slot)())
    {
        auto* action = new QAction(SceneIcon(QLatin1String(icon)), QString(), this);
        connect(action, &QAction::triggered, static_cast<Window*>(this), slot);
        return action;
    }
    // Header labels and the column menu's texts.
    void SetColumnLabels(const QStringList& labels);
    const QList<CScene*>& Items() const;
    virtual void SetRow(CScene* item, int row) = 0;
    // A row for the item the caller already put into the list at row, made
    // current.
    void InsertItemRow(int row, CScene* item);
    // Keys go on to the main window's handler.
    void keyPressEvent(QKeyEvent* event) override;
    void SetReadOnlyItem(int row, int column, const QString& text);
    void SetLiveBox(int row, const CScene* item);
    void RenumberLiveBoxes();
    void SelectCurrentItem();
    // Play the current item, or stop what plays.
    void PlayCurrent();
    // The current item deleted and its row taken out, unless an effect
    // editor holds it.
    void RemoveCurrent();
    void CopyCurrent();
    // The current item goes to the clipboard and its row out of the table.
    void CutCurrent();
    // Runs the key dialog on the current item for the Key cell at (row,
    // column); true when accepted, the cell then showing the new trigger.
    bool EditKey(int row, int column);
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
    QAction* m_playAct = nullptr;
    bool m_filling = false;
    bool m_effectLocked = false;    // an effect editor is open
    CStepsWnd* m_stepsWnd = nullptr;

private:
    bool* ColumnFlag(int column) const;
    // Each column at its default width, or wider where its header or the
    // values this language gives its cells need more.
    void ResetColumnWidths();
    int ColumnNeed(int column) const;
    // The window's least width, or what the visible columns need beside the
    // tool bar, so the table never scrolls sideways at its start widths.
    void FitMinimumWidth();

    QVector<QAction*> m_columnActs; // children
    const bool m_program;
    const int m_durationColumn;
    const int m_liveColumn;
    const int* m_widths;
};

// The fixtures window: the 2D plan of the show's patched fixtures and
// matrices in a scroll area, with its command bar above and the group
// shortcut buttons F1 to F12 beside it. The main window refreshes it when the
// show changes and ticks it, so the plan follows the levels while a show plays.
#pragma once

#include <QList>
#include <QDialog>
#include <QPointer>
#include <QWidget>

#include <functional>

class CFixture;
class CFixturesView;
struct CViewParams;
class CPlanItem;
class QAction;

class QScrollArea;
class QToolBar;

// The add-fixtures dialog lives in a library above this window: the main
// window makes it on addFixturesRequested and hands it over with the calls
// the window needs of it and of the other editors.
struct CPatchDialogLink
{
    // Writes the dialog's lists into the show; the fixtures created (the
    // members of new matrices too), in patch order.
    std::function<QList<CFixture*>()> apply;
    std::function<void()> drop;                     // Cancel: the patch stays
    std::function<void(bool)> setEditing;           // the main window's patch-editing flag
    // Presets, channels, stand-alone channel counts and the scenes or
    // programs selection follow the new patch.
    std::function<void()> afterApply;
};

class CFixturesWnd : public QWidget
{
    Q_OBJECT

public:
    explicit CFixturesWnd(QWidget* parent);
    ~CFixturesWnd() override;

    // The plan follows the show: items for new fixtures and matrices, none
    // for those gone; then a repaint.
    void Refresh();
    // A show was opened or created: the plan takes the show's view settings
    // and items, the group buttons and the commands follow, nothing selected.
    void LoadFromProject();
    // What the plan shows, for the show to save: its settings here, the
    // items' places in their fixtures and matrices (the show reads those).
    void ReadViewParams(CViewParams& params);
    // Periodic repaint while a show plays: the settings' 2D refresh value.
    void UpdateRefreshPeriod();
    // Called by the main tick with the elapsed milliseconds: while a show
    // plays or an effect is edited, the plan repaints what changed, every
    // 2D refresh period.
    void OnTick(int elapsedMs);
    void OnPlayStarted();
    void OnPlayStopped();
    // Lays the fixtures just patched out on the plan, rows of about the
    // square root of their count from the first free place, puts each new
    // matrix at the next free place, and grows the scene to hold them.
    void PlaceNewFixtures(const QList<CFixture*>& created);
    // Takes the open add-fixtures dialog (owned from now on) and shows it.
    void OpenPatchDialog(QDialog* dialog, CPatchDialogLink link);
    QDialog* GetPatchDialog() const { return m_patchDialog; }
    void UpdateTexts();
    void SetEditEnabled(bool on);
    void EnableSelectionActions(bool on);
    void RefreshColors();
    void UpdateGroupButtons();
    // True when the key recalled a group; the main window's key routing asks.
    bool RecallGroup(int keyCode);
    Q_INVOKABLE bool HandleKey(int key, bool ctrl);

    CFixturesView* GetView() const { return m_view; }
    QToolBar* GetToolBar() const { return m_topBar; }
    QToolBar* GetGroupBar() const { return m_sideBar; }

    // Asks the new ids of the fixtures (same order); empty when cancelled.
    // The main window installs the id dialog, which lives in a library above
    // this one; tests install their own answers. Empty: Assign IDs does nothing.
    using AskIdsCall = std::function<QList<int>(const QList<CFixture*>&, QWidget*)>;
    static AskIdsCall& AskIds();
    // The name a fixture gets with a new id: only a trailing ".digits" is
    // replaced (or ".id" appended when there is none).
    static QString NameForId(const QString& name, int id);

signals:
    // The Add command; the main window opens the add-fixtures dialog.
    void addFixturesRequested();

public slots:
    void AddFixtures();
    void OnPatchOk();
    void OnPatchCancel();
    void DelFixtures();
    void DefaultLevels();
    void AssignIDs();
    void OnSelChanged();
    void ZoomIn();
    void ZoomOut();
    void DrawPicture();
    void DrawColors();
    void DrawFullColors();
    void Options();
    void Lock();
    void SetPosLine();
    void SetPosCircle();
    void SetPosMatrix();
    void AddGroup();
    void SelectActiv();
    void SelectAll();
    void Select12();
    void InvertSelection();
    void OnFx();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void CreateActions();
    void CreateToolBars();
    QAction* NewAction(const char* name, const QString& icon, int textId, void (CFixturesWnd::*slot)(),
                       bool checkable = false);
    void SetChecked(QAction* action, bool on);
    void ClearSelection();
    void UpdateLockActions();
    void UpdateZoomActions();
    void StepZoom(int direction);
    void SetModified();
    bool ItemsMatchShow() const;
    // Items for the show's fixtures and matrices. The tick and the paint
    // walk the patch only when the show's edit count, its counts or the
    // plan's items moved since the last walk; walk: always.
    void SyncItems(bool walk = false);
    void DetachItems();
    void RebuildItems();
    void ApplyViewParams();
    void ToggleDrawFlag(bool picture);
    void ClosePatchDialog();

    QToolBar* m_topBar = nullptr;
    QToolBar* m_sideBar = nullptr;
    QScrollArea* m_scroll = nullptr;
    QList<int> m_shortcutKeys;
    QAction* m_addAct = nullptr;
    QAction* m_removeAct = nullptr;
    QAction* m_defaultLevelsAct = nullptr;
    QAction* m_assignIdsAct = nullptr;
    QAction* m_zoomInAct = nullptr;
    QAction* m_zoomOutAct = nullptr;
    QAction* m_drawPictureAct = nullptr;
    QAction* m_drawColorsAct = nullptr;
    QAction* m_drawFullAct = nullptr;
    QAction* m_optionsAct = nullptr;
    QAction* m_lockAct = nullptr;
    QAction* m_posLineAct = nullptr;
    QAction* m_posCircleAct = nullptr;
    QAction* m_posMatrixAct = nullptr;
    QAction* m_groupAct = nullptr;
    QAction* m_selectActivAct = nullptr;
    QAction* m_selectAllAct = nullptr;
    QAction* m_select12Act = nullptr;
    QAction* m_invertAct = nullptr;
    QList<QAction*> m_fxActions;
    QList<QPair<QAction*, int>> m_textIds;
    CFixturesView* m_view = nullptr;      // owned by the scroll area
    QPointer<QDialog> m_patchDialog;      // owned while open
    CPatchDialogLink m_patchLink;
    int m_sinceRefreshMs = 0;
    int m_refreshPeriodMs = 0;
    struct PatchSeen
    {
        const void* project = nullptr;
        quint64 edits = 0;
        quint64 items = 0;
        int fixtures = -1;
        int matrices = -1;
        bool operator==(const PatchSeen& o) const
        {
            return project == o.project && edits == o.edits && items == o.items && fixtures == o.fixtures
                && matrices == o.matrices;
        }
    };
    PatchSeen SeenNow() const;
    PatchSeen m_patchSeen;
    bool m_inSelChanged = false;
};

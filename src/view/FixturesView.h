// The 2D plan: one symbol per patched fixture and one block per matrix on a
// rectangular scene over a colour, an optional picture and an optional grid.
// Clicks and rubber bands select fixtures, beams and matrix cells; drags move
// the selection; placement commands arrange it on a line, a circle or rows.
// The fixtures window owns it, fills its items and sets its options.
#pragma once

#include <QColor>
#include <QImage>
#include <QList>
#include <QPixmap>
#include <QRect>
#include <QWidget>

#include "FixturePainter.h"

#include <functional>
#include <vector>

class CFixture;
class CFixtureItem;
class CMatrixItem;
class QAction;

class CFixturesView : public QWidget
{
    Q_OBJECT

public:
    CFixturesView(float zoom, QWidget* parent);
    ~CFixturesView() override;

    void AddFixtureItem(CFixtureItem* item);
    void AddMatrixItem(CMatrixItem* item);
    // Take the item out without deleting it; unknown items are ignored.
    void RemoveFixtureItem(CFixtureItem* item);
    void RemoveMatrixItem(CMatrixItem* item);
    void DeleteItems();
    void Reset();
    int FixtureItemCount() const { return m_fixtureItems.size(); }
    int MatrixItemCount() const { return m_matrixItems.size(); }
    const QList<CFixtureItem*>& FixtureItems() const { return m_fixtureItems; }
    const QList<CMatrixItem*>& MatrixItems() const { return m_matrixItems; }
    int GetGridStep() const { return m_gridStep; }

    void SetSceneSize(int width, int height);
    void ApplyZoom();
    void LoadBackgroundPicture();
    // The background changed: it is drawn again, for the visible part only.
    void BuildBackground();
    QRect GetItemsExtent() const;
    QPoint GetNewItemsOrigin(int width, int height) const;
    // Size of the background picture held now (the visible part of the plan).
    QSize GetBackgroundSize() const { return m_background.size(); }
    // What the plan says about its picture when it was refused or scaled down.
    const QString& PictureNote() const { return m_pictureNote; }

    void SelectAll();
    void UnselectAll(bool repaint);
    void UnselectAllExcept(int fixtureIndex, int matrixIndex);
    void InvertSelection();
    void SelectAlternate();
    void SelectActive();
    void SelectGroup(const QList<CFixture*>& fixtures, const QList<QList<bool>>& beams);
    void UnselectGroup(const QList<CFixture*>& fixtures, const QList<QList<bool>>& beams);
    QPoint GetSelectionCentre() const;
    QPoint GetSelectionTopLeft() const;

    void StorePositions();
    void MoveItem(CFixtureItem* item, int dx, int dy);
    void SetPosLine();
    void SetPosCircle();
    void SetPosMatrix();

    // Repaints the items whose fixtures' levels changed since the last call
    // (the plan's live refresh); allocates nothing while the patch stays put.
    void RefreshLevels();
    // Grows whenever an item is added or taken out.
    quint64 GetItemsRevision() const { return m_itemsRevision; }
    // Items were moved or resized from outside the view: the paint finds
    // them at their new places.
    void ItemsMoved() { ++m_geometryRevision; }

    void ShowContextMenu(const QPoint& point);

    // Options, set by the fixtures window, which then calls SetSceneSize,
    // ApplyZoom, LoadBackgroundPicture or BuildBackground.
    int m_gridStep = 10;              // scene units between grid lines and snap points
    bool m_toolTips = true;
    QRect m_sceneRect{0, 0, 600, 400};
    bool m_editingDisabled = false;   // playback or an effect editor: live colours
    bool m_locked = false;            // no drag, no placement, clicks add to the selection
    bool m_gridShown = false;
    bool m_magnetic = false;          // snap moved items (only with the grid shown)
    bool m_pictureShown = false;
    float m_zoom = 1.0f;
    QColor m_backColor{Qt::white};
    QString m_picturePath;
    int m_pictureMode = 0;            // 0 stretched, 1 fitted keeping its aspect, 2 centred unscaled
    QPixmap m_picture;
    QString m_pictureNote;            // why the picture was refused or scaled down, shown on the plan
    // The context menu's entries, null for a separator.
    QList<QAction*> m_menuActions;
    // The intensity of the colour effect being edited, -1 without one.
    std::function<int()> m_effectLevel;

signals:
    void selChanged();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QPoint ToScene(const QPoint& widgetPoint) const;
    QRect ToWidget(const QRect& sceneRect) const;
    void ClampIntoScene(QRect& rect) const;
    void PlaceAt(CFixtureItem* item, const QPoint& topLeft);
    QList<CFixtureItem*> SelectedFixtureItems() const;
    void ItemsChanged();
    void ApplyGroup(const QList<CFixture*>& fixtures, const QList<QList<bool>>& beams, bool select);
    void RenderBackground(const QRect& area);
    // The background and the items over the exposed widget rectangle.
    void PaintPlan(QPainter& painter, const QRect& exposed);
    void Modified();

    QRect m_band;                     // widget pixels
    QPoint m_pressPoint;
    bool m_bandActive = false;
    bool m_dragActive = false;
    QPixmap m_background;             // the background of m_backgroundArea
    QImage m_canvas;                  // while playing, what a paint draws before it goes on screen
    QRect m_backgroundArea;           // widget pixels
    QList<CFixtureItem*> m_fixtureItems;   // owned
    QList<CMatrixItem*> m_matrixItems;     // owned
    // The computed levels the plan was last refreshed with: each fixture
    // item's channels, then each matrix item's members', one slice per
    // fixture; slices next to each other in a universe form one run.
    struct ShownSlice
    {
        int universe, begin, length;
        int item;        // fixture items first, then matrix items
    };
    struct ShownRun
    {
        int universe, begin, length;
        int shownAt;     // in m_shownLevels
        int firstSlice;
    };
    // What the layout was made for: a change of any lays it out again.
    struct ShownKey
    {
        quint64 items = ~quint64(0);
        quint64 edits = 0;
        const void* project = nullptr;
        size_t universes = 0;
        bool operator==(const ShownKey& o) const
        {
            return items == o.items && edits == o.edits && project == o.project && universes == o.universes;
        }
    };
    ShownKey ShownKeyNow() const;
    void LayOutShownLevels();
    // The intensity the edited colour effect brightens the symbols by, -1
    // for none; effectColours: the effect editor's colours are drawn.
    int EffectLevel(bool& effectColours) const;
    // Which items lie in each cell of a grid over the plan, so a paint
    // visits only the items of the part it exposes, whatever the plan holds.
    struct PaintIndex
    {
        quint64 items = ~quint64(0);
        quint64 geometry = 0;
        quint64 edits = 0;
        QPoint origin;                // scene point of cell (0, 0)
        int cell = 1;                 // side of a cell, scene units
        int columns = 0;
        int rows = 0;
        std::vector<int> starts;      // per cell (row by row), its first entry; one more at the end
        std::vector<int> entries;     // item numbers, fixture items first
        std::vector<int> large;       // items over too many cells, visited by every paint
        std::vector<QRect> rects;     // each item's rectangle as indexed
        QRect bounds;                 // the spans of them all
        std::vector<quint32> seen;    // per item, the last query that took it
        quint32 query = 0;
    };
    int PlanItemCount() const { return m_fixtureItems.size() + m_matrixItems.size(); }
    CFixtureItem* PlanItemAt(int index) const;
    bool PaintIndexCurrent() const;
    void BuildPaintIndex();
    // The items whose widget rectangles (2 pixels around) meet the exposed
    // widget rectangle, in painting order, into m_paintList.
    void ItemsToPaint(const QRect& exposed);
    PaintIndex m_index;
    std::vector<int> m_paintList;
    quint64 m_geometryRevision = 0;
    std::vector<quint8> m_shownLevels;
    std::vector<ShownSlice> m_shownSlices;
    std::vector<ShownRun> m_shownRuns;
    ShownKey m_shownKey;
    int m_shownEffectLevel = -1;
    quint64 m_itemsRevision = 0;
    // The pixels of the plan, one per fixture item, painted straight from
    // their levels while the show plays; fixture null where the item paints
    // itself. Laid out again when the patch, the items, their places or the
    // zoom change.
    struct FlatPixel
    {
        QRect rect;                       // widget pixels
        PlainChannels channels;
        const CFixture* fixture = nullptr;   // its beam flags show the selection
    };
    struct FlatKey
    {
        ShownKey shown;
        quint64 geometry = 0;
        float zoom = 0.0f;
        bool operator==(const FlatKey& o) const
        {
            return shown == o.shown && geometry == o.geometry && zoom == o.zoom;
        }
    };
    FlatKey FlatKeyNow() const;
    void LayOutFlatPixels();
    std::vector<FlatPixel> m_flat;
    FlatKey m_flatKey;
};

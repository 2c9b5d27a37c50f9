// Painters of the stand-alone page's two scene tables (Sa = stand-alone: the
// scenes written into an interface's memory, and the others): the name cells
// take the scene's palette colour, the properties cell a line of small marks
// summing up the scene's fade, loops, jump and stand-alone triggers. They only
// paint; the stand-alone page installs them.
#pragma once

#include <QColor>
#include <QStyledItemDelegate>

class CScene;
class QPainter;

// Paints one properties cell of scene (may be null: only the background).
void DrawSaSceneProperties(const CScene* scene, QPainter* painter, const QStyleOptionViewItem& option,
                           const QColor& rowColor);

// Name cells of the scenes in interface memory (row n = the n-th memory scene).
class CSaMemSceneColorDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

// Name cells of the scenes not in interface memory.
class CSaNoMemSceneColorDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

class CSaMemScenePropertiesDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

class CSaNoMemScenePropertiesDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

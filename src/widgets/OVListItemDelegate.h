// The item delegate of the fixture-library and preset lists: the selected
// item gets an orange frame, 2 px wide inside the icon cell for the picture
// lists, 1 px round the item for the text lists.
#pragma once

#include <QItemDelegate>

class COVListItemDelegate : public QItemDelegate
{
    Q_OBJECT

public:
    COVListItemDelegate(bool wideFrame, QObject* parent = nullptr);
    ~COVListItemDelegate() override;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    bool m_wideFrame = false;
};

// The time editor of the scenes, programs and steps tables: a minutes,
// seconds and milliseconds editor over the cell whose every change goes to the
// owning window at once (timeChanged); the cell text follows when the view
// commits it.
#pragma once

#include <QItemDelegate>
#include <QTime>

// A time in ms as a time of day at hour 0 (minutes past 59 wrap).
QTime MsToTime(int ms);
// A time in ms as the cells show it ("mm'm' ss's' zzz"); minutes go past 59.
QString CellTimeText(int ms);
// The ms of an edited time: its hour is not shown, so it is left out.
int TimeToMs(const QTime& time);

class CTimeBoxDelegate : public QItemDelegate
{
    Q_OBJECT

public:
    CTimeBoxDelegate();
    ~CTimeBoxDelegate() override;

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const override;

signals:
    void timeChanged(QTime time);

public slots:
    void OnTimeChanged(QTime time);
};

#include "TimeBoxDelegate.h"

#include "OVTimeEdit.h"

namespace {
// The cell form of a time, as the scenes and steps write it.
const QString kCellTimeFormat = QStringLiteral("mm'm' ss's' zzz");
}

QTime MsToTime(int ms)
{
    ms = qMax(0, ms);
    return QTime(0, (ms / 60000) % 60, (ms / 1000) % 60, ms % 1000);
}

QString CellTimeText(int ms)
{
    // The cell form, except that minutes go on past 59 rather than wrap: a
    // running total can pass the hour, which the form has no field for.
    ms = qMax(0, ms);
    return QStringLiteral("%1m %2s %3")
        .arg(ms / 60000, 2, 10, QLatin1Char('0'))
        .arg((ms / 1000) % 60, 2, 10, QLatin1Char('0'))
        .arg(ms % 1000, 3, 10, QLatin1Char('0'));
}

int TimeToMs(const QTime& time)
{
    return (time.minute() * 60 + time.second()) * 1000 + time.msec();
}

CTimeBoxDelegate::CTimeBoxDelegate() = default;

CTimeBoxDelegate::~CTimeBoxDelegate() = default;

QWidget* CTimeBoxDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                        const QModelIndex& index) const
{
    Q_UNUSED(option)
    Q_UNUSED(index)
    return new COVTimeEdit(parent, true);
}

void CTimeBoxDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    auto* edit = qobject_cast<COVTimeEdit*>(editor);
    if (!edit)
        return;
    const QString text = index.model()->data(index, Qt::EditRole).toString();
    edit->SetTime(QTime::fromString(text, kCellTimeFormat));
    connect(edit, &COVTimeEdit::timeChanged, this, &CTimeBoxDelegate::OnTimeChanged, Qt::UniqueConnection);
}

void CTimeBoxDelegate::OnTimeChanged(QTime time)
{
    emit timeChanged(time);
}

void CTimeBoxDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const
{
    if (auto* edit = qobject_cast<COVTimeEdit*>(editor))
        model->setData(index, edit->GetTime().toString(kCellTimeFormat), Qt::EditRole);
}

void CTimeBoxDelegate::updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                                            const QModelIndex& index) const
{
    Q_UNUSED(index)
    editor->setGeometry(option.rect);
}

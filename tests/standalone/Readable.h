// What a user of the stand-alone page and its dialogs can reach, beyond
// the texts WholeTexts measures: controls that lie over one another, and
// calendar days that cannot be clicked. Shared by the page's and the
// dialogs' tests.
#pragma once

#include <QCalendarWidget>
#include <QGroupBox>
#include <QTableView>
#include <QTest>
#include <QToolButton>

namespace readable {

inline QString Name(const QWidget* widget, const QString& text)
{
    return QStringLiteral("%1 \"%2\"").arg(QString::fromLatin1(widget->metaObject()->className()), text);
}

// Pairs of controls of one group that lie over each other.
inline QStringList Overlaps(QWidget* root)
{
    QStringList overlaps;
    for (QGroupBox* group : root->findChildren<QGroupBox*>()) {
        QList<QWidget*> shown;
        for (QWidget* child : group->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
            if (child->isVisible())
                shown << child;
        for (int i = 0; i < shown.size(); ++i) {
            if (!group->contentsRect().contains(shown[i]->geometry()))
                overlaps << Name(shown[i], QStringLiteral("outside ") + group->title());
            for (int j = i + 1; j < shown.size(); ++j)
                if (shown[i]->geometry().intersects(shown[j]->geometry()))
                    overlaps << Name(shown[i], QString()) + QStringLiteral(" over ") + Name(shown[j], QString());
        }
    }
    return overlaps;
}

// A picture of the widget when a folder is named (ORVANE_SCREENSHOT_DIR).
inline bool ShotIfAsked(QWidget* widget, const QString& name)
{
    const QString folder = qEnvironmentVariable("ORVANE_SCREENSHOT_DIR");
    return folder.isEmpty() || widget->grab().save(folder + QLatin1Char('/') + name);
}

inline QTableView* DaysView(QCalendarWidget* calendar)
{
    return calendar->findChild<QTableView*>(QStringLiteral("qt_calendar_calendarview"));
}

// Turns the calendar's page with its arrow buttons, as a user does.
inline void TurnTo(QCalendarWidget* calendar, int year, int month)
{
    auto* previous = calendar->findChild<QToolButton*>(QStringLiteral("qt_calendar_prevmonth"));
    auto* next = calendar->findChild<QToolButton*>(QStringLiteral("qt_calendar_nextmonth"));
    for (int turns = 0; turns < 400; ++turns) {
        const int shown = calendar->yearShown() * 12 + calendar->monthShown();
        const int wanted = year * 12 + month;
        if (shown == wanted)
            return;
        QToolButton* arrow = shown > wanted ? previous : next;
        QTest::mouseClick(arrow, Qt::LeftButton, Qt::NoModifier, arrow->rect().center());
    }
}

// The days of the months given that a user cannot pick on the calendar: a
// day whose cell is not wholly in sight, or whose click selects another day.
// Every other day is picked on the way, month by month.
inline QStringList DaysOutOfReach(QCalendarWidget* calendar, int year, const QList<int>& months)
{
    QStringList missed;
    QTableView* view = DaysView(calendar);
    for (int month : months) {
        TurnTo(calendar, year, month);
        QList<QDate> found;
        const QAbstractItemModel* model = view->model();
        for (int row = 0; row < model->rowCount(); ++row) {
            for (int column = 0; column < model->columnCount(); ++column) {
                const QModelIndex index = model->index(row, column);
                bool number = false;
                const int day = index.data().toInt(&number);
                // The weekday names have no number; the first week row may
                // end the month before, the last two begin the next.
                if (!number || (row <= 1 && day > 20) || (row >= 5 && day < 15))
                    continue;
                const QDate date(year, month, day);
                const QRect cell = view->visualRect(index);
                if (!view->viewport()->rect().contains(cell)) {
                    missed << date.toString(Qt::ISODate) + QStringLiteral(" out of sight");
                    found << date;
                    continue;
                }
                QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
                if (calendar->selectedDate() != date)
                    missed << date.toString(Qt::ISODate) + QStringLiteral(" not picked");
                found << date;
            }
        }
        for (int day = 1; day <= QDate(year, month, 1).daysInMonth(); ++day)
            if (!found.contains(QDate(year, month, day)))
                missed << QDate(year, month, day).toString(Qt::ISODate) + QStringLiteral(" not shown");
    }
    return missed;
}

} // namespace readable

// What a user of the stand-alone page and its dialogs can read and reach,
// measured with the fonts of the machine the test runs on: texts that do not
// fit their control, controls that lie over one another, and calendar days
// that cannot be clicked. Shared by the page's and the dialogs' tests.
#pragma once

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QTableView>
#include <QTest>
#include <QToolButton>

#include <string>

namespace readable {

inline QString Name(const QWidget* widget, const QString& text)
{
    return QStringLiteral("%1 \"%2\"").arg(QString::fromLatin1(widget->metaObject()->className()), text);
}

// A list of findings as one line of the test's report; empty when none.
inline std::string Report(const QStringList& findings)
{
    return findings.join(QStringLiteral("; ")).toStdString();
}

// Widgets drawn inside a calendar or a list belong to them: those are
// measured by their own rules (DaysOutOfReach) or not at all.
inline bool InsideAView(const QWidget* widget, const QWidget* root)
{
    for (const QWidget* w = widget->parentWidget(); w && w != root; w = w->parentWidget())
        if (qobject_cast<const QCalendarWidget*>(w) || qobject_cast<const QAbstractItemView*>(w))
            return true;
    return false;
}

// The texts under root, shown on screen, that their control cuts: labels,
// check boxes, buttons, every item of a choice and the largest value of a
// number box, each against the room its control gives the text.
inline QStringList CutTexts(QWidget* root)
{
    QStringList cut;
    for (QWidget* widget : root->findChildren<QWidget*>()) {
        if (!widget->isVisible() || InsideAView(widget, root))
            continue;
        const QFontMetrics metrics = widget->fontMetrics();
        if (auto* label = qobject_cast<QLabel*>(widget)) {
            if (!label->text().isEmpty() && !label->wordWrap()
                && metrics.horizontalAdvance(label->text()) > label->contentsRect().width())
                cut << Name(label, label->text());
        } else if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
            if (button->text().isEmpty() || qobject_cast<QToolButton*>(button))
                continue;
            QStyleOptionButton option;
            option.initFrom(button);
            option.text = button->text();
            const QStyle::SubElement contents = qobject_cast<QCheckBox*>(button)      ? QStyle::SE_CheckBoxContents
                                                : qobject_cast<QRadioButton*>(button) ? QStyle::SE_RadioButtonContents
                                                                                      : QStyle::SE_PushButtonContents;
            const QRect room = button->style()->subElementRect(contents, &option, button);
            if (metrics.horizontalAdvance(button->text()) > room.width())
                cut << Name(button, button->text());
        } else if (auto* combo = qobject_cast<QComboBox*>(widget)) {
            QStyleOptionComboBox option;
            option.initFrom(combo);
            option.editable = combo->isEditable();
            const QRect room =
                combo->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, combo);
            for (int i = 0; i < combo->count(); ++i)
                if (metrics.horizontalAdvance(combo->itemText(i)) > room.width())
                    cut << Name(combo, combo->itemText(i));
        } else if (auto* spin = qobject_cast<QSpinBox*>(widget)) {
            // The edit keeps two pixels of margin on either side of its text.
            const QString widest = spin->prefix() + QString::number(spin->maximum()) + spin->suffix();
            const QLineEdit* edit = spin->findChild<QLineEdit*>();
            if (edit && metrics.horizontalAdvance(widest) + 4 > edit->contentsRect().width())
                cut << Name(spin, widest);
        }
    }
    return cut;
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

// The weekday names and day numbers that their cell cuts; a cell keeps the
// focus frame's margin and a pixel on either side of its text.
inline QStringList CutCalendarTexts(QCalendarWidget* calendar)
{
    QStringList cut;
    QTableView* view = DaysView(calendar);
    // The cell elides at a fraction of a pixel too many.
    const QFontMetricsF metrics(view->font());
    const int margins = 2 * (view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1);
    const QAbstractItemModel* model = view->model();
    for (int row = 0; row < model->rowCount(); ++row)
        for (int column = 0; column < model->columnCount(); ++column) {
            const QModelIndex index = model->index(row, column);
            const QString text = index.data().toString();
            if (metrics.horizontalAdvance(text) + margins > view->visualRect(index).width())
                cut << Name(calendar, text);
        }
    return cut;
}

} // namespace readable

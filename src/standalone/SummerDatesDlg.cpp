/*
 * Edits, in a working copy, the date on which summer time starts and the date on which it ends for
 * each year the dialog offers, and builds the date calendars that the page also uses. The
 * constructor copies the device manager's start and end dates into m_summer and m_winter, builds a
 * year box and two calendars, and shows the year chosen from today. ShowYear loads the current
 * year's pair into both calendars while m_busy is raised, so the selection signals it fires are
 * not stored back. A date the user picks is stored in the slot for the current year. Apply loads
 * the valid default dates from the settings, Save writes every year's dates to them, and nothing
 * here writes to the device manager.
 */
#include "SummerDatesDlg.h"

#include "AppSettings.h"
#include "DeviceManager.h"
#include "FittedText.h"
#include "TextList.h"

#include <QCalendarWidget>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QEvent>
#include <QFontMetricsF>
#include <QStyle>
#include <QTableView>
#include <QTextCharFormat>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

constexpr int kTextTitle = 209;
constexpr int kTextYear = 296;
constexpr int kTextSummer = 297;
constexpr int kTextWinter = 298;
constexpr int kTextApply = 299;
constexpr int kTextSave = 300;
// Appended to the year, summer and winter label texts.
const QString kSuffix = QStringLiteral(" :");
// The calendar's least width; FitCalendar only ever grows it.
constexpr int kCalendarWidth = 240;
// Passed to SetFixedHeightForFonts as the height the calendar starts from.
constexpr int kCalendarHeight = 156;

} // namespace

namespace {

constexpr qreal kDayNameScale = 0.85;   // the weekday names a little smaller than the days

// The weekday names a little smaller than the days, as calendars print them,
// and seven columns, each as wide as the widest name or day needs between
// the margins the cells keep.
void FitCalendar(QCalendarWidget* c)
{
    // The header format styles the weekday-name row; scaling its font by 0.85 turns a 10-point
    // font into 8.5 points.
    QTextCharFormat names = c->headerTextFormat();
    QFont font = c->font();
    font.setPointSizeF(font.pointSizeF() * kDayNameScale);
    names.setFont(font);
    c->setHeaderTextFormat(names);

    // With no day grid to measure, the width stays 240 before the size-hint check below.
    int width = kCalendarWidth;
    // The days are drawn by a QTableView inside QCalendarWidget; measuring its model covers the
    // header row and every day cell.
    if (const auto* days = c->findChild<QTableView*>()) {
        // Each cell keeps the style's focus-frame margin plus one pixel on both sides.
        const int margin = days->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, days) + 1;
        const QAbstractItemModel* model = days->model();
        qreal widest = 0;
        for (int row = 0; row < model->rowCount(); ++row)
            for (int column = 0; column < model->columnCount(); ++column) {
                const QModelIndex cell = model->index(row, column);
                // A cell with its own font (the weekday names use the smaller header font) is
                // measured in that font; any other cell in the view's font.
                const QVariant cellFont = cell.data(Qt::FontRole);
                const QFontMetricsF metrics(cellFont.isValid() ? cellFont.value<QFont>() : days->font());
                widest = std::max(widest, metrics.horizontalAdvance(cell.data(Qt::DisplayRole).toString()));
            }
        // Worked example: widest text 20.3 px rounds up to 21; with a margin of 3 each column
        // needs 27, so 7 columns need 189 plus twice the frame. That is below 240, so the width
        // stays 240.
        width = std::max(width, model->columnCount() * (int(std::ceil(widest)) + 2 * margin) + 2 * days->frameWidth());
    }
    // Qt's own measure adds the room of its layout around the days.
    c->setFixedWidth(std::max(width, c->sizeHint().width()));
}

// Fits the calendar again when its font or language changes (the user
// picks another language).
class CCalendarFit : public QObject
{
public:
    // Parented to the calendar, so the filter is deleted with it and needs no other owner.
    explicit CCalendarFit(QCalendarWidget* calendar) : QObject(calendar), m_calendar(calendar)
    {
        calendar->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Font and locale changes alter the names and digits being measured. Returning false lets
        // the calendar handle the event as well.
        if (watched == m_calendar && (event->type() == QEvent::FontChange || event->type() == QEvent::LocaleChange))
            FitCalendar(m_calendar);
        return false;
    }

private:
    QCalendarWidget* m_calendar;
};

} // namespace

// The calendar is fitted once now, and again whenever its font or locale changes.
QCalendarWidget* NewDateCalendar(QWidget* parent)
{
    auto* c = new QCalendarWidget(parent);
    // Without the week-number column the grid has exactly the seven day columns that FitCalendar
    // sizes.
    c->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    // A month can span six week rows (31 March 2025): every one of them,
    // and every weekday name, must show with the platform's fonts.
    FitCalendar(c);
    // The filter is installed after the first fit, so only later changes trigger a refit.
    new CCalendarFit(c);
    SetFixedHeightForFonts(c, kCalendarHeight);
    return c;
}

QDate SameDayIn(const QDate& selected, int year, int month)
{
    // n is the length of the target month. For example, day 31 turned to a 28-day month becomes
    // day 28, and an invalid selection becomes day 1.
    const int n = QDate(year, month, 1).daysInMonth();
    return QDate(year, month, std::min(selected.isValid() ? selected.day() : 1, n));
}

CSummerDatesDlg::CSummerDatesDlg(CDeviceManager* devices, QWidget* parent, const QDate& today) : QDialog(parent)
{
    // Raised for the whole setup, so selection signals fired while building do not overwrite the
    // copied dates.
    m_busy = true;
    setWindowFlags(windowFlags() | Qt::Tool);
    setWindowTitle(GetText(kTextTitle));
    setAutoFillBackground(true);
    // These copies are what the dialog edits and what SummerDates and WinterDates return.
    for (int i = 0; i < kYearCount; ++i) {
        m_summer[std::size_t(i)] = devices->m_dstStart[std::size_t(i)];
        m_winter[std::size_t(i)] = devices->m_dstEnd[std::size_t(i)];
    }

    auto* yearLabel = new QLabel(GetText(kTextYear) + kSuffix, this);
    yearLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_yearBox = new QComboBox(this);
    for (int i = 0; i < kYearCount; ++i)
        m_yearBox->addItem(QString::number(kFirstYear + i));
    // The row of buttons beside it must not squeeze the year out of sight.
    m_yearBox->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    m_apply = new QPushButton(GetText(kTextApply), this);
    m_save = new QPushButton(GetText(kTextSave), this);
    auto* top = new QHBoxLayout;
    top->setContentsMargins(0, 0, 0, 0);
    top->setSpacing(8);
    top->addWidget(yearLabel);
    top->addWidget(m_yearBox);
    top->addStretch();
    top->addWidget(m_apply);
    top->addWidget(m_save);

    auto* group = new QGroupBox(this);
    group->setFlat(true);
    auto* grid = new QGridLayout(group);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(8);
    m_summerCal = NewDateCalendar(group);
    m_winterCal = NewDateCalendar(group);
    grid->addWidget(new QLabel(GetText(kTextSummer) + kSuffix, group), 0, 0);
    grid->addWidget(m_summerCal, 1, 0);
    grid->addWidget(new QLabel(GetText(kTextWinter) + kSuffix, group), 0, 1);
    grid->addWidget(m_winterCal, 1, 1);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addLayout(top);
    layout->addWidget(group);
    layout->addWidget(buttons);

    // Selected before the signals are connected, so these changes reach no slot.
    m_summerCal->setSelectedDate(m_summer[0]);
    m_winterCal->setSelectedDate(m_winter[0]);
    connect(m_yearBox, QOverload<int>::of(&QComboBox::currentIndexChanged), this, &CSummerDatesDlg::OnYearChanged);
    connect(m_summerCal, &QCalendarWidget::selectionChanged, this, &CSummerDatesDlg::OnDateSummerChanged);
    connect(m_summerCal, &QCalendarWidget::currentPageChanged, this, &CSummerDatesDlg::OnPageSummerChanged);
    connect(m_winterCal, &QCalendarWidget::selectionChanged, this, &CSummerDatesDlg::OnDateWinterChanged);
    connect(m_winterCal, &QCalendarWidget::currentPageChanged, this, &CSummerDatesDlg::OnPageWinterChanged);
    connect(m_apply, &QPushButton::pressed, this, &CSummerDatesDlg::OnApplyDates);
    connect(m_save, &QPushButton::pressed, this, &CSummerDatesDlg::OnSaveDates);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    // From 2026 on the last year the interfaces keep is shown.
    m_yearIndex = std::clamp(today.year() - kFirstYear, 0, kYearCount - 1);
    m_yearBox->setCurrentIndex(m_yearIndex);
    ShowYear();
    m_busy = false;
}

CSummerDatesDlg::~CSummerDatesDlg() = default;

void CSummerDatesDlg::ShowYear()
{
    // The previous flag is restored rather than cleared, so a call made during construction leaves
    // m_busy raised.
    const bool busy = m_busy;
    m_busy = true;
    const int year = kFirstYear + m_yearIndex;
    // Each calendar is limited to the shown year, so neither a pick nor a page turn can leave it.
    for (QCalendarWidget* c : {m_summerCal, m_winterCal})
        c->setDateRange(QDate(year, 1, 1), QDate(year, 12, 31));
    m_summerCal->setSelectedDate(m_summer[std::size_t(m_yearIndex)]);
    m_winterCal->setSelectedDate(m_winter[std::size_t(m_yearIndex)]);
    m_busy = busy;
}

void CSummerDatesDlg::OnYearChanged(int index)
{
    // The combo box reports -1 when it has no current item; that index would fall outside the date
    // arrays.
    if (index < 0 || index >= kYearCount)
        return;
    m_yearIndex = index;
    ShowYear();
    m_busy = false;
}

void CSummerDatesDlg::OnDateSummerChanged()
{
    // Only user picks are stored; selections made by ShowYear arrive while m_busy is set.
    if (!m_busy)
        m_summer[std::size_t(m_yearIndex)] = m_summerCal->selectedDate();
}

void CSummerDatesDlg::OnDateWinterChanged()
{
    if (!m_busy)
        m_winter[std::size_t(m_yearIndex)] = m_winterCal->selectedDate();
}

void CSummerDatesDlg::OnPageSummerChanged(int year, int month)
{
    // Turning the page moves the selection as well, which fires selectionChanged, so
    // OnDateSummerChanged stores the new date for the current year.
    m_summerCal->setSelectedDate(SameDayIn(m_summerCal->selectedDate(), year, month));
}

void CSummerDatesDlg::OnPageWinterChanged(int year, int month)
{
    m_winterCal->setSelectedDate(SameDayIn(m_winterCal->selectedDate(), year, month));
}

// "Apply default dates" loads the defaults into the dates being edited;
// "Save as defaut dates" makes the dates being edited the defaults.
void CSummerDatesDlg::OnApplyDates()
{
    if (!g_settings)
        return;
    for (int i = 0; i < kYearCount; ++i) {
        // Only valid defaults replace a date; a year with no default keeps the date being edited.
        if (g_settings->m_summerStart[std::size_t(i)].isValid())
            m_summer[std::size_t(i)] = g_settings->m_summerStart[std::size_t(i)];
        if (g_settings->m_summerEnd[std::size_t(i)].isValid())
            m_winter[std::size_t(i)] = g_settings->m_summerEnd[std::size_t(i)];
    }
    m_busy = true;
    ShowYear();
    m_busy = false;
}

void CSummerDatesDlg::OnSaveDates()
{
    if (!g_settings)
        return;
    for (int i = 0; i < kYearCount; ++i) {
        // Every year is copied, including a date that was never set.
        g_settings->m_summerStart[std::size_t(i)] = m_summer[std::size_t(i)];
        g_settings->m_summerEnd[std::size_t(i)] = m_winter[std::size_t(i)];
    }
}

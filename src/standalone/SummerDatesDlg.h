// The dates on which family-2 interfaces go to summer time and back, one
// pair for each year they can keep (2010 to 2025). Edits a working copy; the
// page copies it to the device manager when the dialog is accepted. The
// settings' default dates can be loaded into it or replaced by it.
#pragma once

#include <QDate>
#include <QDialog>

#include <array>

class CDeviceManager;
class QCalendarWidget;
class QComboBox;
class QPushButton;

class CSummerDatesDlg : public QDialog
{
    Q_OBJECT

public:
    static constexpr int kYearCount = 16;
    static constexpr int kFirstYear = 2010;
    using Dates = std::array<QDate, kYearCount>;

    // today: the computer's date, which picks the year shown first.
    CSummerDatesDlg(CDeviceManager* devices, QWidget* parent = nullptr, const QDate& today = QDate::currentDate());
    ~CSummerDatesDlg() override;

    const Dates& SummerDates() const { return m_summer; }
    const Dates& WinterDates() const { return m_winter; }
    int YearIndex() const { return m_yearIndex; }
    QComboBox* YearBox() const { return m_yearBox; }
    QCalendarWidget* SummerCalendar() const { return m_summerCal; }
    QCalendarWidget* WinterCalendar() const { return m_winterCal; }
    QPushButton* ApplyButton() const { return m_apply; }
    QPushButton* SaveButton() const { return m_save; }

public slots:
    void OnYearChanged(int index);
    void OnDateSummerChanged();
    void OnPageSummerChanged(int year, int month);
    void OnDateWinterChanged();
    void OnPageWinterChanged(int year, int month);
    void OnApplyDates();
    void OnSaveDates();

private:
    void ShowYear();

    int m_yearIndex = 0;
    bool m_busy = true;
    QCalendarWidget* m_summerCal;
    QCalendarWidget* m_winterCal;
    Dates m_summer;
    Dates m_winter;
    QComboBox* m_yearBox;
    QPushButton* m_apply;
    QPushButton* m_save;
};

// The same day in the month the calendar turned to, or that month's last day.
QDate SameDayIn(const QDate& selected, int year, int month);
// The page's and the dialog's date calendars: 240 x 156, or what the
// platform's fonts need to show six week rows; no week numbers.
QCalendarWidget* NewDateCalendar(QWidget* parent);

#include "SummerTime.h"

QDate LastSundayOf(int year, int month)
{
    const QDate first(year, month, 1);
    const QDate last(year, month, first.daysInMonth());
    // dayOfWeek: Monday 1 .. Sunday 7, so % 7 is the distance back to Sunday.
    return last.addDays(-(last.dayOfWeek() % 7));
}

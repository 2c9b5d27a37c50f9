// The European summer-time rule shared by the settings' default summer dates
// and the interface clock: summer time runs from the last Sunday of March to
// the last Sunday of October.
#pragma once

#include <QDate>

// Last Sunday of a month: where summer time starts (March) and ends (October).
QDate LastSundayOf(int year, int month);

// Visible texts by number in the current language. Every window and the
// document's own texts ("Loops", "Always loop") go through GetText so that a
// language change reaches all of them.
#pragma once

#include <QString>

// The text of that number; empty for a number the lists do not hold.
QString GetText(int number);

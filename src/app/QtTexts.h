// Qt's own texts (the standard buttons of boxes and dialogs, the file
// dialogs) in the program's language: the main window loads Qt's translation
// for the language of the UI text lists at start, and again when the user
// picks another, so no dialog speaks another language than its neighbours.
#pragma once

#include <QLocale>

// The locale of a UI text language (0 English to 11 Japanese); English for
// any other number, as the text lists read it.
QLocale LanguageLocale(int language);

// Makes Qt's texts, and the day and month names of dates, follow language,
// in place of the language set before. False when the machine has no Qt translation for it: Qt's texts
// then stay English. English needs none and always succeeds.
bool LoadQtTexts(int language);

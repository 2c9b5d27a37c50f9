// Qt's own texts (the standard buttons of boxes and dialogs, the file
// dialogs) in the language the user reads, for both programs: Orvane loads
// the translation of its UI text language, Nimbra Remote that of the system.
#pragma once

#include <QLocale>

// Makes Qt's texts follow locale, in place of the translation installed
// before. False when the machine has no Qt translation for it: Qt's texts
// then stay English. English (and the C locale) needs none and always
// succeeds.
bool InstallQtTranslation(const QLocale& locale);

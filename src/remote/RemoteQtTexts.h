// Qt's own texts in the remote: its few texts are English, but the rename and
// colour dialogs and the warning box speak the language of the user's system,
// as every other program there does.
#pragma once

#include <QLocale>

namespace nimbra {

// Makes Qt's texts follow locale, in place of the translation loaded before.
// False when the machine has no Qt translation for it (Qt's texts stay English).
bool LoadQtTexts(const QLocale& locale);

} // namespace nimbra

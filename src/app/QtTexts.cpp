#include "QtTexts.h"

#include "QtTranslation.h"

#include <QApplication>
#include <QWidget>

QLocale LanguageLocale(int language)
{
    switch (language) {
    case 1: return QLocale(QLocale::French, QLocale::France);
    case 2: return QLocale(QLocale::German, QLocale::Germany);
    case 3: return QLocale(QLocale::Dutch, QLocale::Netherlands);
    case 4: return QLocale(QLocale::Spanish, QLocale::Spain);
    case 5: return QLocale(QLocale::Italian, QLocale::Italy);
    case 6: return QLocale(QLocale::Portuguese, QLocale::Brazil);
    case 7: return QLocale(QLocale::Czech, QLocale::CzechRepublic);
    case 8: return QLocale(QLocale::Chinese, QLocale::SimplifiedChineseScript, QLocale::China);
    case 9: return QLocale(QLocale::Chinese, QLocale::TraditionalChineseScript, QLocale::Taiwan);
    case 10: return QLocale(QLocale::Korean, QLocale::SouthKorea);
    case 11: return QLocale(QLocale::Japanese, QLocale::Japan);
    default: return QLocale(QLocale::English, QLocale::UnitedStates);
    }
}

bool LoadQtTexts(int language)
{
    // Day and month names (the stand-alone calendars, the time line's date)
    // follow the UI's language too, not the desktop's.
    QLocale::setDefault(LanguageLocale(language));
    for (QWidget* window : QApplication::topLevelWidgets())
        window->unsetLocale();   // takes the new default, down to every child that set none
    return InstallQtTranslation(LanguageLocale(language));
}

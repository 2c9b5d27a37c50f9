#include "QtTexts.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include <memory>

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
    // The one translation installed: a new language replaces it.
    static std::unique_ptr<QTranslator> installed;
    if (installed) {
        QCoreApplication::removeTranslator(installed.get());
        installed.reset();
    }
    const QLocale locale = LanguageLocale(language);
    if (locale.language() == QLocale::English)
        return true;   // Qt's texts are written in English
    auto translator = std::make_unique<QTranslator>();
    // "qt_<locale>" gathers the translations of every Qt module.
    if (!translator->load(locale, QStringLiteral("qt"), QStringLiteral("_"),
                          QLibraryInfo::location(QLibraryInfo::TranslationsPath)))
        return false;
    QCoreApplication::installTranslator(translator.get());
    installed = std::move(translator);
    return true;
}

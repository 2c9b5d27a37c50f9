/*
 * Builds the general options page from the host's settings and the open project, and writes the
 * page back to the settings in ApplySettings. The constructor fills six group boxes: a version
 * banner, a language combo, a universe-count combo, three theme radios, three option check boxes
 * and four refresh-period radios. It then calls Retranslate, which sets only texts and so can run
 * again without touching any value. In ApplySettings the language, universe count and theme cause
 * side effects only when their value changes, while the refresh period is pushed to the host on
 * every call.
 */
#include "GeneralPage.h"

#include "AppSettings.h"
#include "FittedText.h"
#include "OptionsHost.h"
#include "Project.h"
#include "TextList.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// Text ids passed to GetText for group titles and control labels.
constexpr int kTextVersion = 242;
constexpr int kTextLanguage = 22;
constexpr int kTextUniverse = 68;
constexpr int kTextTheme = 30;
constexpr int kTextOptions = 145;
constexpr int kTextRefresh = 269;
// Label ids in the same order as kThemeDefault, kThemeMedium, kThemeDark and m_themes.
constexpr int kThemeTexts[3] = {57, 155, 156};
constexpr int kTextAlwaysOnTop = 172;
constexpr int kTextLastProject = 162;
constexpr int kTextPlaySteps = 366;
constexpr int kTextWarning = 70;
constexpr int kTextRestart = 337;
// Combo row i is language i: the constructor selects row GetLanguage() and ApplySettings passes
// currentIndex to SetLanguage, so both rely on this one-to-one order.
constexpr int kLanguageCount = 12;

} // namespace

// Theme colours are matched against the stored colour by rgb() only. A stored colour equal to none
// of them leaves every theme radio unchecked.
const QColor CGeneralPage::kThemeDefault(240, 240, 255);
const QColor CGeneralPage::kThemeMedium(200, 200, 215);
const QColor CGeneralPage::kThemeDark(160, 160, 175);

CGeneralPage::CGeneralPage(COptionsHost& host, QWidget* parent) : QWidget(parent), m_host(host)
{
    const AppSettings& settings = m_host.Settings();
    auto* page = new QVBoxLayout(this);

    m_versionBox = new QGroupBox(this);
    m_versionBox->setFixedHeight(140);
    auto* versionRow = new QHBoxLayout(m_versionBox);
    SetGroupMargins(versionRow);
    auto* logo = new QLabel(m_versionBox);
    logo->setPixmap(QPixmap(QStringLiteral(":/Orvane/Images/OEM/LogoVeskander.png")));
    auto* product = new QLabel(QStringLiteral("<b>%1</b><br>").arg(QStringLiteral("Quillon 512"))
                                   + tr("Version %1.%2.%3").arg(1).arg(4).arg(0),
                               m_versionBox);
    product->setAlignment(Qt::AlignCenter);
    versionRow->addStretch();
    versionRow->addWidget(logo);
    versionRow->addSpacing(20);
    versionRow->addWidget(product);
    versionRow->addStretch();

    m_languageBox = new QGroupBox(this);
    auto* languageRow = new QHBoxLayout(m_languageBox);
    SetGroupMargins(languageRow);
    m_language = new QComboBox(m_languageBox);
    for (int i = 0; i < kLanguageCount; ++i)
        m_language->addItem(GetLanguageName(i));
    // If no row is current, ApplySettings reads -1 and leaves the language unchanged.
    m_language->setCurrentIndex(GetLanguage());
    // 160 pixels, or what the longest name needs with this platform's fonts.
    SetFixedWidthForFonts(m_language, 160);
    languageRow->addWidget(m_language);

    m_universeBox = new QGroupBox(this);
    auto* universeRow = new QHBoxLayout(m_universeBox);
    SetGroupMargins(universeRow);
    m_universes = new QComboBox(m_universeBox);
    // The first row stands for the number of universes the project already uses, so the user
    // cannot choose fewer. For example, 6 used universes gives rows for 6 to 32 (27 rows), and row
    // 0 means 6.
    m_minUniverses = m_host.Project().GetUsedUniverseCount();
    for (int n = m_minUniverses; n <= kMaxUniverses; ++n)
        m_universes->addItem(QStringLiteral("%1 %2").arg(n).arg(GetText(kTextUniverse)));
    // The row is the stored count minus the minimum: 8 stored universes with a minimum of 6
    // selects row 2.
    m_universes->setCurrentIndex(settings.m_universeCount - m_minUniverses);
    SetFixedWidthForFonts(m_universes, 160);
    universeRow->addWidget(m_universes);

    m_themeBox = new QGroupBox(this);
    auto* themeRow = new QHBoxLayout(m_themeBox);
    SetGroupMargins(themeRow);
    auto* themes = new QButtonGroup(this);
    const QColor colours[3] = {kThemeDefault, kThemeMedium, kThemeDark};
    for (int i = 0; i < 3; ++i) {
        m_themes[i] = new QRadioButton(m_themeBox);
        themes->addButton(m_themes[i]);
        themeRow->addWidget(m_themes[i]);
        // Only the radio whose colour equals the stored one is checked. A custom colour leaves all
        // three unchecked, and ApplySettings keeps it.
        if (settings.m_themeColor.rgb() == colours[i].rgb())
            m_themes[i]->setChecked(true);
    }

    m_optionsBox = new QGroupBox(this);
    auto* optionsColumn = new QVBoxLayout(m_optionsBox);
    SetGroupMargins(optionsColumn);
    m_alwaysOnTop = new QCheckBox(m_optionsBox);
    m_lastProject = new QCheckBox(m_optionsBox);
    m_playSteps = new QCheckBox(m_optionsBox);
    m_alwaysOnTop->setChecked(settings.m_stayOnTop);
    m_lastProject->setChecked(settings.m_reopenLastShow);
    m_playSteps->setChecked(settings.m_playSteps);
    optionsColumn->addWidget(m_alwaysOnTop);
    optionsColumn->addWidget(m_lastProject);
    optionsColumn->addWidget(m_playSteps);

    m_refreshBox = new QGroupBox(this);
    auto* refreshRow = new QHBoxLayout(m_refreshBox);
    SetGroupMargins(refreshRow);
    auto* periods = new QButtonGroup(this);
    for (int i = 0; i < 4; ++i) {
        // Radio i shows (i + 1) * 40 ms, which gives 40, 80, 120 and 160.
        m_periods[i] = new QRadioButton(tr("%1 ms").arg((i + 1) * 40), m_refreshBox);
        periods->addButton(m_periods[i]);
        refreshRow->addWidget(m_periods[i]);
    }
    // The stored period is a 1-based radio index: 3 checks m_periods[2], shown as 120 ms. A value
    // outside 1 to 4 checks no radio, and ApplySettings then keeps it.
    if (settings.m_view2DRefresh >= 1 && settings.m_view2DRefresh <= 4)
        m_periods[settings.m_view2DRefresh - 1]->setChecked(true);

    // Boxes appear top to bottom in this order.
    for (QGroupBox* box : {m_versionBox, m_languageBox, m_universeBox, m_themeBox, m_optionsBox, m_refreshBox})
        page->addWidget(box);
    page->addStretch();
    // Runs last because it sets texts on every box and button built above.
    Retranslate();
}

void CGeneralPage::ApplySettings()
{
    AppSettings& settings = m_host.Settings();

    const int language = m_language->currentIndex();
    // SetLanguage comes before RetranslateWindow so that the window reads the new language's
    // texts.
    if (language >= 0 && language != GetLanguage()) {
        SetLanguage(language);
        m_host.RetranslateWindow();
    }

    // With no current item the count shown is none: the stored one stays.
    if (m_universes->currentIndex() >= 0) {
        // The row plus the minimum gives the count back: row 2 with a minimum of 6 stores 8.
        const int count = m_universes->currentIndex() + m_minUniverses;
        if (count != settings.m_universeCount) {
            settings.m_universeCount = count;
            // Only a changed count shows the host's information box with the warning and restart
            // texts.
            m_host.Information(this, GetText(kTextWarning), GetText(kTextRestart));
        }
    }

    // A colour of the user's own (hand-edited file) stays until a theme is chosen.
    const QColor colours[3] = {kThemeDefault, kThemeMedium, kThemeDark};
    // The first checked radio decides the theme. The host re-applies the theme only when that
    // colour differs from the stored one.
    for (int i = 0; i < 3; ++i) {
        if (!m_themes[i]->isChecked())
            continue;
        if (colours[i].rgb() != settings.m_themeColor.rgb()) {
            settings.m_themeColor = colours[i];
            m_host.ApplyTheme();
        }
        break;
    }

    // Both flags are copied on every call, whether or not they changed.
    settings.m_reopenLastShow = m_lastProject->isChecked();
    settings.m_playSteps = m_playSteps->isChecked();
    // If no radio is checked, the stored period stays as it is.
    for (int i = 0; i < 4; ++i) {
        if (m_periods[i]->isChecked()) {
            settings.m_view2DRefresh = i + 1;
            break;
        }
    }
    // Called even when the period did not change.
    m_host.UpdateRefreshPeriod();
}

void CGeneralPage::Retranslate()
{
    // Only titles and labels are set here. Combo items keep the texts they were given at
    // construction.
    m_versionBox->setTitle(GetText(kTextVersion));
    m_languageBox->setTitle(GetText(kTextLanguage));
    m_universeBox->setTitle(GetText(kTextUniverse));
    m_themeBox->setTitle(GetText(kTextTheme));
    m_optionsBox->setTitle(GetText(kTextOptions));
    m_refreshBox->setTitle(GetText(kTextRefresh));
    for (int i = 0; i < 3; ++i)
        m_themes[i]->setText(GetText(kThemeTexts[i]));
    m_alwaysOnTop->setText(GetText(kTextAlwaysOnTop));
    m_lastProject->setText(GetText(kTextLastProject));
    m_playSteps->setText(GetText(kTextPlaySteps));
}

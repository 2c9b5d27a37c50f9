// The first options page: product and version, UI language, universe count,
// window theme, three general options and the 2D view's refresh period.
// Loaded from the settings when built, written back by ApplySettings.
#pragma once

#include <QColor>
#include <QWidget>

class COptionsHost;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QRadioButton;

class CGeneralPage : public QWidget
{
    Q_OBJECT

public:
    static const QColor kThemeDefault;
    static const QColor kThemeMedium;
    static const QColor kThemeDark;
    static constexpr int kMaxUniverses = 32;

    CGeneralPage(COptionsHost& host, QWidget* parent = nullptr);

    void ApplySettings();
    void Retranslate();
    // Read by the main window after OK; the page's apply leaves it alone.
    QCheckBox* AlwaysOnTop() const { return m_alwaysOnTop; }

private:
    COptionsHost& m_host;
    int m_minUniverses = 4;

    QGroupBox* m_versionBox = nullptr;
    QGroupBox* m_languageBox = nullptr;
    QGroupBox* m_universeBox = nullptr;
    QGroupBox* m_themeBox = nullptr;
    QGroupBox* m_optionsBox = nullptr;
    QGroupBox* m_refreshBox = nullptr;
    QComboBox* m_language = nullptr;
    QComboBox* m_universes = nullptr;
    QRadioButton* m_themes[3] = {};      // default, medium, dark
    QCheckBox* m_alwaysOnTop = nullptr;
    QCheckBox* m_lastProject = nullptr;
    QCheckBox* m_playSteps = nullptr;
    QRadioButton* m_periods[4] = {};     // 40, 80, 120, 160 ms
};

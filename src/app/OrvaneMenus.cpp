// What the menus and the tool bar do: every action reaches its command here,
// disabled during start-up until the window it opens exists; and the Help
// menu's manuals.
#include "Orvane.h"

#include "MidiManager.h"
#include "TextList.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>

namespace {

// Ten manuals: the same count bounds the handler table in ConnectCommands and the index check in
// OnManual.
constexpr int kManualCount = 10;
constexpr int kTextFirstManual = 173;   // manual 1; 174 to 182 the others

// The manuals' language folders by UI language index.
constexpr const char* kManualFolders[] = {"En/", "Fr/", "De/", "Du/", "Es/", "It/",
                                          "Br/", "Cz/", "Cn/", "Cn/", "Kr/", "Jp/"};

// Any index outside the table, such as -1 or 12, falls back to the English folder. Indices 8 and 9
// share one folder, so both Chinese languages read the same manuals.
QString ManualFolder(int language)
{
    if (language < 0 || language >= int(std::size(kManualFolders)))
        return QStringLiteral("En/");
    return QString::fromLatin1(kManualFolders[language]);
}

// The manual's file name in the current text language.
QString ManualName(int index, int language)
{
    // The title comes from the text list in whatever text language is current, so OnManual must
    // switch the language to get another language's file name. For example, index 0 reads text
    // 173.
    QString name = GetText(kTextFirstManual + index);
    if (language == 8 || language == 9)   // simplified, traditional Chinese
        name += QStringLiteral(" cn");
    else if (language == 10)              // Korean
        name += QStringLiteral(" kr");
    else if (language == 11)              // Japanese
        name += QStringLiteral(" jp");
    return name + QStringLiteral(".pdf");
}

} // namespace

void Orvane::ConnectCommands()
{
    connect(m_printAct, &QAction::triggered, this, &Orvane::Print);
    connect(m_printPreviewAct, &QAction::triggered, this, &Orvane::PrintPreview);
    connect(m_savePatchAct, &QAction::triggered, this, &Orvane::SavePatch);
    connect(m_updateAct, &QAction::triggered, this, &Orvane::UpdateSoftware);
    connect(m_liveAct, &QAction::triggered, this, &Orvane::Live);
    connect(m_standAloneAct, &QAction::triggered, this, &Orvane::StandAlone);
    connect(m_remoteAct, &QAction::triggered, this, &Orvane::OnSmartPhoneServer);
    connect(m_showIpAct, &QAction::triggered, this, &Orvane::ShowIP);
    connect(m_nimbraAct, &QAction::triggered, this, &Orvane::StartNimbra);
    connect(m_dmxLevelsAct, &QAction::triggered, this, &Orvane::OnDmxLevels);
    // The handlers are listed in the same order as m_manualActs, so the i-th manual action reaches
    // the i-th handler.
    void (Orvane::*const manuals[kManualCount])() = {&Orvane::OnManual1, &Orvane::OnManual2, &Orvane::OnManual3,
                                                    &Orvane::OnManual4, &Orvane::OnManual5, &Orvane::OnManual6,
                                                    &Orvane::OnManual7, &Orvane::OnManual8, &Orvane::OnManual9,
                                                    &Orvane::OnManual10};
    for (int i = 0; i < kManualCount; ++i)
        connect(m_manualActs[i], &QAction::triggered, this, manuals[i]);

    connect(m_optionsAct, &QAction::triggered, this, &Orvane::OnOptions);
    ConnectRecording();
    // The indicators only show a state.
    for (QAction* indicator : m_networkActs)
        indicator->setEnabled(false);

    // MIDI messages from the manager reach the window's note, control and program handlers.
    connect(&m_midi, &CMidiManager::noteOn, this, &Orvane::OnNoteOn);
    connect(&m_midi, &CMidiManager::noteOff, this, &Orvane::OnNoteOff);
    connect(&m_midi, &CMidiManager::controlChange, this, &Orvane::OnControlChange);
    connect(&m_midi, &CMidiManager::programChange, this, &Orvane::OnProgramChange);
}

void Orvane::OnManual(int index)
{
    // An index outside 0 to 9 does nothing.
    if (index < 0 || index >= kManualCount)
        return;
    const int language = GetLanguage();
    const QDir manuals(QDir(m_environment.m_programDir).filePath(QStringLiteral("Manuals")));
    QString path = manuals.filePath(ManualFolder(language) + ManualName(index, language));
    // If the current language's manual is missing, the default language (0) is set only while its
    // file name is read, then the user's language is restored. For example, language 2 with no
    // file makes the path Manuals/En/<title in language 0>.pdf.
    if (!QFileInfo::exists(path) && language != 0) {
        SetLanguage(0);
        path = manuals.filePath(ManualFolder(0) + ManualName(index, 0));
        SetLanguage(language);
    }
    // If neither file exists, the user is told there is no manual.
    if (QFileInfo::exists(path))
        Dialogs().OpenFile(path);
    else
        Dialogs().Information(this, tr("Info"), tr("There is no manual..."));
}

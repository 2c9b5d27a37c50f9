// The main window's modal questions, file dialogs and waits, and where it
// finds its folders. The program uses the real dialogs and the program's own
// folder; tests hand in answers and a temporary folder so that an offscreen
// run never blocks and never touches the build's settings file.
#pragma once

#include <QString>

#include <memory>

class QWidget;

class CShellDialogs
{
public:
    // Answer of the save question.
    enum SaveAnswer
    {
        kSaveAnswerSave,      // save, then drop the show
        kSaveAnswerDiscard,   // drop the show unsaved
        kSaveAnswerCancel,    // keep the show and abandon the command
    };

    virtual ~CShellDialogs() = default;

    virtual SaveAnswer AskSave(QWidget* parent, const QString& title, const QString& text);
    // An empty text when the user chooses no file.
    virtual QString GetOpenFileName(QWidget* parent, const QString& caption, const QString& dir,
                                    const QString& filter);
    virtual QString GetSaveFileName(QWidget* parent, const QString& caption, const QString& dir,
                                    const QString& filter);
    virtual bool AskYesNo(QWidget* parent, const QString& title, const QString& text);
    virtual void Warning(QWidget* parent, const QString& title, const QString& text);
    // A blocking pause of the GUI thread (splash holds, interface pauses).
    virtual void Wait(int ms);
};

// What the main window is built with.
struct OrvaneEnvironment
{
    QString m_programDir;                       // working directory; empty = the program's folder
    QString m_settingsFolder;                   // where "OVP.ini" lives; empty = m_programDir
    std::shared_ptr<CShellDialogs> m_dialogs;   // null = the real dialogs
    bool m_startMidi = true;                    // open the MIDI inputs at start
    bool m_showSplash = true;                   // tests run without the splash window
};

// The main window's modal questions, file dialogs and waits, and where it
// finds its folders. The program uses the real dialogs and the program's own
// folder; tests hand in answers and a temporary folder so that an offscreen
// run never blocks and never touches the build's settings file.
#pragma once

#include <QHostAddress>
#include <QList>
#include <QString>

#include <functional>
#include <memory>
#include <utility>

class CLinkClock;
class QDialog;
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
    // A blocking pause of the GUI thread (interface pauses).
    virtual void Wait(int ms);
    // A pause while the splash shows a report: the event loop runs on, so
    // the splash repaints and timers, sockets and posted events are served;
    // keys and clicks reach the program when it ends.
    virtual void Hold(int ms);
    // Runs a modal dialog of the window (the network-interface choice among
    // them); tests answer in its place. The dialog's exec() result.
    virtual int Exec(QDialog* dialog);

    // What leaves the program: a separate process started without arguments
    // and not waited for (the network remote, the downloaded setup program),
    // a file opened with the desktop's handler (the manuals), an information
    // box. False when the start or the opening failed.
    virtual bool StartProcess(const QString& program);
    virtual bool OpenFile(const QString& path);
    virtual void Information(QWidget* parent, const QString& title, const QString& text);
};

// A save dialog's answer with the filter's extension added where it lacks it
// (FileTypes.h). Empty when the user chose no file, or when the extension
// made it the name of another file that exists and the user would not have
// that one replaced.
QString AskSaveFileName(CShellDialogs& dialogs, QWidget* parent, const QString& caption, const QString& dir,
                        const QString& filter);
// Whether a save may go to path, a name the user did not choose as it
// stands (an extension added or swapped): true when no file is there, or
// when the user agrees that it be replaced.
bool MayReplaceFile(CShellDialogs& dialogs, QWidget* parent, const QString& caption, const QString& path);

// What the main window is built with.
struct OrvaneEnvironment
{
    QString m_programDir;                       // working directory; empty = the program's folder
    QString m_settingsFolder;                   // where "OVP.ini" lives; empty = m_programDir
    std::shared_ptr<CShellDialogs> m_dialogs;   // null = the real dialogs
    bool m_startMidi = true;                    // open the MIDI inputs at start
    bool m_showSplash = true;                   // tests run without the splash window

    // Network and link seams: tests aim every search and poll at loopback and
    // keep the interface link's waits off the wall clock.
    QHostAddress m_wifiSearchDestination;       // null = the bound network's broadcast address
    int m_wifiLocalPort = -1;                   // -1 = 8012; 0 = any free port
    int m_wifiInterfacePort = -1;               // -1 = 8011
    QHostAddress m_artPollDestination;          // null = 2.255.255.255
    int m_artNetPort = -1;                      // -1 = 6454 (bound and sent to)
    QString m_localAddress;                     // used when the settings choose none;
                                                // empty = the machine's first private address
    CLinkClock* m_linkClock = nullptr;          // not owned; null = the system clock
    // The computer's (interface name, address) pairs that the network-interface
    // choice offers; null = the system's.
    std::function<QList<std::pair<QString, QString>>()> m_networkAddresses;

    // Remote-control server ports (-1 = 8093 and 8094; server port 0 = any
    // free port) and the update server (empty = the maker's).
    int m_remoteServerPort = -1;
    int m_remoteClientPort = -1;
    QString m_updateServer;                     // "https://host:port"
};

// What the options dialog and its pages need of the main window, which lives
// above this library: the settings, the show, the device, MIDI and Art-Net
// managers, the output pause around interface exchanges, the network
// re-binding and the modal runs. The main window hands in its own; tests
// hand in a double. Ni = network interface, Sp = the remote-control server.
#pragma once

#include <QString>

class AppSettings;
class CArtNetManager;
class CDeviceManager;
class CMidiManager;
class CProject;
class CTrigger;
class QDialog;
class QObject;
class QPalette;
class QWidget;

class COptionsHost
{
public:
    COptionsHost();   // makes the options pictures available
    virtual ~COptionsHost();

    virtual AppSettings& Settings() = 0;
    virtual CProject& Project() = 0;
    virtual CDeviceManager& Devices() = 0;
    virtual CMidiManager& Midi() = 0;
    // Null until Art-Net was first started.
    virtual CArtNetManager* ArtNet() = 0;
    virtual const QPalette& Palette() = 0;
    // Emits artNodeDetected() once per node found.
    virtual QObject* NodeSignals() = 0;

    // Output pause around an exchange with an interface; pauses nest.
    virtual void BeginInterfaceExchange() = 0;
    virtual void EndInterfaceExchange() = 0;
    // After a port change: the show keeps the interfaces' ports.
    virtual void StoreDeviceConfig() = 0;
    virtual void UpdateDmxInputFlag() = 0;
    virtual void SetModified() = 0;

    // The computer's address as the window reports it; empty when none.
    virtual QString LocalAddress() = 0;
    // The chosen interface's address; empty when cancelled or there is none.
    virtual QString ChooseNetworkInterface(bool forArtNet) = 0;
    // Art-Net bound again on the interface now in force (when it exists).
    virtual void RebindArtNet() = 0;
    // The running server restarted on the interface now in force.
    virtual void RebindRemoteServer() = 0;
    virtual bool IsRemoteServerRunning() = 0;
    virtual bool IsRemoteServerBound() = 0;
    virtual void ToggleRemoteServer() = 0;

    // Creates Art-Net when needed, binds it unless bound, polls.
    virtual void StartArtNet() = 0;
    virtual int ArtNetRouting() = 0;
    // The user's routing: the window and the show's stored routing.
    virtual void SetArtNetRouting(int routing) = 0;
    virtual int ArtNetUniverseCount() = 0;

    // After the General page changed the language, the theme or the period.
    virtual void RetranslateWindow() = 0;
    virtual void ApplyTheme() = 0;
    virtual void UpdateRefreshPeriod() = 0;

    // Runs the trigger dialog on the record (MIDI learn routed to it while
    // open); true when accepted, the record then edited.
    virtual bool EditTrigger(CTrigger& trigger, QWidget* parent) = 0;

    // Modal runs, so that tests never block.
    virtual int Exec(QDialog* dialog) = 0;
    virtual void Information(QWidget* parent, const QString& title, const QString& text) = 0;
    virtual void Warning(QWidget* parent, const QString& title, const QString& text) = 0;
    virtual QString GetOpenFileName(QWidget* parent, const QString& caption, const QString& filter) = 0;
};

// One output pause for a scope.
class COptionsPause
{
public:
    explicit COptionsPause(COptionsHost& host) : m_host(host) { m_host.BeginInterfaceExchange(); }
    ~COptionsPause() { m_host.EndInterfaceExchange(); }
    COptionsPause(const COptionsPause&) = delete;
    COptionsPause& operator=(const COptionsPause&) = delete;

private:
    COptionsHost& m_host;
};

class QBoxLayout;
class QGridLayout;
class QLayout;
// Group contents margins of every options page: left 6, top 2, right 6, bottom 6.
void SetGroupMargins(QLayout* layout);
// A text given by number followed by " :".
QString LabelText(int textId);

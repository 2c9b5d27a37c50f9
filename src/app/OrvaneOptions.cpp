// The main window's side of the options dialog: the window as the pages see
// it, the modal run and what OK changes in the window itself.
#include "Orvane.h"

#include "ArtNetManager.h"
#include "EditShell.h"
#include "FixturesWnd.h"
#include "GeneralPage.h"
#include "OptionsDlg.h"
#include "OptionsHost.h"
#include "ProgramsWnd.h"
#include "QtTexts.h"
#include "Scene.h"
#include "ScenesWnd.h"
#include "TextList.h"
#include "TriggerDlg.h"
#include "WindowRoom.h"

#include <QCheckBox>

// Gives the options dialog's pages the window's settings, project, managers and dialogs. It holds
// only a reference to the window and lives on OnOptions' stack for the modal run, so it must not
// outlive the window.
class COrvaneOptionsHost : public COptionsHost
{
public:
    explicit COrvaneOptionsHost(Orvane& window) : m_window(window) {}

    AppSettings& Settings() override { return m_window.m_settings; }
    CProject& Project() override { return m_window.m_project; }
    CDeviceManager& Devices() override { return m_window.m_devices; }
    CMidiManager& Midi() override { return m_window.m_midi; }
    // This is null until CreateArtNet has made the manager, so pages must check it.
    CArtNetManager* ArtNet() override { return m_window.m_artNet.get(); }
    const QPalette& Palette() override { return m_window.m_palette; }
    // Returns the window itself, so pages can connect to its signals, such as artNodeDetected.
    QObject* NodeSignals() override { return &m_window; }

    void BeginInterfaceExchange() override { m_window.BeginInterfaceExchange(); }
    void EndInterfaceExchange() override { m_window.EndInterfaceExchange(); }
    void StoreDeviceConfig() override { m_window.StoreDeviceConfig(); }
    void UpdateDmxInputFlag() override { m_window.UpdateDmxInputFlag(); }
    void SetModified() override { m_window.m_modified = true; }

    // The test environment's address when one is set, otherwise the machine's private addresses.
    QString LocalAddress() override { return m_window.AutomaticAddress(); }
    QString ChooseNetworkInterface(bool forArtNet) override { return m_window.ChooseNetworkInterface(forArtNet); }
    // Binds again whether or not it is bound, and polls on the new network.
    void RebindArtNet() override { m_window.StartArtNet(true); }
    // Stopping first frees the old binding before the server binds again on the current settings.
    void RebindRemoteServer() override
    {
        m_window.StopRemoteServer();
        m_window.StartRemoteServer();
    }
    // The window's running flag can differ from whether the server object exists and is actually
    // listening, which IsRemoteServerBound reports.
    bool IsRemoteServerRunning() override { return m_window.m_remoteRunning; }
    bool IsRemoteServerBound() override { return m_window.m_spServer && m_window.m_spServer->IsRunning(); }
    void ToggleRemoteServer() override { m_window.OnSmartPhoneServer(); }

    // If Art-Net is already open this only polls again; otherwise it binds first.
    void StartArtNet() override { m_window.StartArtNet(false); }
    int ArtNetRouting() override { return m_window.m_artNetRouting; }
    void SetArtNetRouting(int routing) override { m_window.SetArtNetRouting(routing); }
    int ArtNetUniverseCount() override { return m_window.m_project.m_universeCount; }

    // Qt's own texts are loaded for the new language before the window's texts are set.
    void RetranslateWindow() override
    {
        LoadQtTexts(GetLanguage());
        m_window.SetTexts();
    }
    void ApplyTheme() override { m_window.ApplyPalette(); }
    void UpdateRefreshPeriod() override
    {
        if (m_window.m_fixturesWnd)
            m_window.m_fixturesWnd->UpdateRefreshPeriod();
    }

    bool EditTrigger(CTrigger& trigger, QWidget* parent) override
    {
        // The live command's trigger is edited on a copy: Cancel leaves it as it was.
        CEditShell& shell = EditShell();
        // The shell holds a single trigger dialog pointer, so a second edit is refused while a key
        // or trigger dialog is open.
        if (shell.m_keyDlg || shell.m_triggerDlg)
            return false;
        CTrigger edited = trigger;
        CTriggerDlg dialog(&edited, parent);
        shell.m_triggerDlg = &dialog;   // MIDI learn reaches it through the window's routing
        const int result = m_window.Dialogs().Exec(&dialog);
        // Cleared as soon as Exec returns, so the shell never points at the dialog after it leaves
        // the stack.
        shell.m_triggerDlg = nullptr;
        if (result != QDialog::Accepted)
            return false;
        trigger = edited;
        return true;
    }

    int Exec(QDialog* dialog) override { return m_window.Dialogs().Exec(dialog); }
    void Information(QWidget* parent, const QString& title, const QString& text) override
    {
        m_window.Dialogs().Information(parent, title, text);
    }
    void Warning(QWidget* parent, const QString& title, const QString& text) override
    {
        m_window.Dialogs().Warning(parent, title, text);
    }
    QString GetOpenFileName(QWidget* parent, const QString& caption, const QString& filter) override
    {
        return m_window.Dialogs().GetOpenFileName(parent, caption, QString(), filter);
    }

private:
    Orvane& m_window;
};

void Orvane::OnOptions()
{
    if (!RoomFor(WindowRoom::Options(), m_optionsAct))
        return;
    // Both the host and the dialog live only for this call.
    COrvaneOptionsHost host(*this);
    COptionsDlg dialog(host, this);
    if (Dialogs().Exec(&dialog) == QDialog::Accepted) {
        // Only OK applies the pages, so Cancel leaves the settings unchanged.
        dialog.ApplyAll();
        const bool onTop = dialog.GeneralPage()->AlwaysOnTop()->checkState() == Qt::Checked;
        // In Qt, changing a window flag hides the window, so show() brings it back. The window is
        // touched only when the setting actually changed.
        if (onTop != m_settings.m_stayOnTop) {
            m_settings.m_stayOnTop = onTop;
            setWindowFlag(Qt::WindowStaysOnTopHint, onTop);
            show();
        }
    }
    // Whether OK or Cancel was pressed, the selection change is run again for whichever list is
    // shown, programs or scenes, unless the stand-alone window is open.
    if (!m_standAloneOpen) {
        if (m_programsSide)
            m_programsWnd->OnSelChanged();
        else
            m_scenesWnd->OnSelChanged();
    }
}

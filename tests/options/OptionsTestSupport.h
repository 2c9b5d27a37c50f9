// A host double for the options pages: its own settings, show and managers,
// a MIDI library of fake ports, and a record of what the pages asked of the
// window (re-bindings, messages, trigger edits) in the order they came.
#pragma once

#include "AppSettings.h"
#include "ArtNetManager.h"
#include "DeviceManager.h"
#include "MidiBackend.h"
#include "MidiManager.h"
#include "OptionsHost.h"
#include "Project.h"

#include <QDialog>
#include <QPalette>
#include <QStringList>
#include <QTemporaryDir>
#include <QWidget>

#include <functional>
#include <memory>
#include <set>

namespace options_test {

// The widget of a kind whose text is given; null when none.
template <class W>
W* Find(QWidget* root, const QString& text)
{
    // Matches the exact text. When several widgets match, the first one in recursive findChildren
    // order wins, which is why a test may name "the first of two".
    for (W* widget : root->findChildren<W*>()) {
        if (widget->text() == text)
            return widget;
    }
    return nullptr;
}

// Ports by name; the listed ones refuse to open.
struct FakePorts
{
    // A port's number is its index in this list.
    QStringList names;
    // Port numbers whose OpenPort fails with an error.
    std::set<unsigned int> refusing;
};

class CFakeMidiInput final : public CMidiInput
{
public:
    // The ports are shared with the host, so a test may fill in names and refusals after the host
    // is built but before a page queries them.
    explicit CFakeMidiInput(std::shared_ptr<FakePorts> ports) : m_ports(std::move(ports)) {}
    bool GetPortCount(unsigned int& count, QString&) override
    {
        count = unsigned(m_ports->names.size());
        return true;
    }
    bool GetPortName(unsigned int port, QString& name, QString&) override
    {
        // value() gives an empty name for a port past the end instead of failing.
        name = m_ports->names.value(int(port));
        return true;
    }
    void IgnoreTypes(bool, bool, bool) override {}
    bool OpenPort(unsigned int port, const QString&, QString& error) override
    {
        // A refusing port reports an error and stays closed. Each input keeps its own open flag,
        // so every created input starts closed.
        if (m_ports->refusing.count(port)) {
            error = QStringLiteral("refused");
            return false;
        }
        m_open = true;
        return true;
    }
    bool IsPortOpen() const override { return m_open; }
    void SetCallback(MidiCallback, void*) override {}
    void CancelCallback() override {}
    bool ClosePort(QString&) override
    {
        m_open = false;
        return true;
    }

private:
    std::shared_ptr<FakePorts> m_ports;
    bool m_open = false;
};

class CFakeMidiBackend final : public CMidiBackend
{
public:
    explicit CFakeMidiBackend(std::shared_ptr<FakePorts> ports) : m_ports(std::move(ports)) {}
    std::unique_ptr<CMidiInput> CreateInput(const QString&, unsigned int, QString&) override
    {
        // Every input created shares the same port list, so refusals apply to all of them.
        return std::make_unique<CFakeMidiInput>(m_ports);
    }

private:
    std::shared_ptr<FakePorts> m_ports;
};

class CFakeOptionsHost : public QObject, public COptionsHost
{
    Q_OBJECT

public:
    // The initialiser uses m_dir and m_ports, which are built first because they are declared
    // earlier, so the settings live in a fresh temporary directory.
    CFakeOptionsHost() : m_settings(m_dir.path()), m_midi(std::make_unique<CFakeMidiBackend>(m_ports))
    {
        // Four universes, so the General page's defaults show four.
        m_project.InitUniverses(4);
        // A no-op error box, so MIDI errors never open a window during tests.
        m_midi.SetErrorBox([](const QString&, const QString&) {});
    }

    AppSettings& Settings() override { return m_settings; }
    CProject& Project() override { return m_project; }
    CDeviceManager& Devices() override { return m_devices; }
    CMidiManager& Midi() override { return m_midi; }
    CArtNetManager* ArtNet() override { return m_artNet.get(); }
    const QPalette& Palette() override { return m_palette; }
    // The host itself emits artNodeDetected to the pages.
    QObject* NodeSignals() override { return this; }

    void BeginInterfaceExchange() override { calls << QStringLiteral("pause"); }
    void EndInterfaceExchange() override { calls << QStringLiteral("resume"); }
    void StoreDeviceConfig() override { calls << QStringLiteral("store ports"); }
    void UpdateDmxInputFlag() override {}
    void SetModified() override { modified = true; }

    QString LocalAddress() override { return QStringLiteral("127.0.0.1"); }
    // Records which chooser asked and returns chosenInterface, which is empty unless a test sets
    // it.
    QString ChooseNetworkInterface(bool forArtNet) override
    {
        calls << (forArtNet ? QStringLiteral("choose Art-Net") : QStringLiteral("choose"));
        return chosenInterface;
    }
    void RebindArtNet() override { calls << QStringLiteral("rebind Art-Net"); }
    void RebindRemoteServer() override { calls << QStringLiteral("restart server"); }
    bool IsRemoteServerRunning() override { return serverRunning; }
    // Bound and running are the same flag in this double.
    bool IsRemoteServerBound() override { return serverRunning; }
    void ToggleRemoteServer() override { serverRunning = !serverRunning; }

    void StartArtNet() override
    {
        // Creates the manager only once, but records every call.
        if (!m_artNet)
            m_artNet = std::make_unique<CArtNetManager>();
        calls << QStringLiteral("start Art-Net");
    }
    int ArtNetRouting() override { return routing; }
    void SetArtNetRouting(int value) override { routing = value; }
    int ArtNetUniverseCount() override { return m_project.m_universeCount; }

    void RetranslateWindow() override { calls << QStringLiteral("retranslate"); }
    void ApplyTheme() override { calls << QStringLiteral("theme"); }
    void UpdateRefreshPeriod() override {}

    // Without an editor set, every edit counts as refused.
    bool EditTrigger(CTrigger& trigger, QWidget*) override { return editTrigger && editTrigger(trigger); }

    // Without an exec hook, every dialog counts as rejected.
    int Exec(QDialog* dialog) override { return exec ? exec(dialog) : QDialog::Rejected; }
    void Information(QWidget*, const QString& title, const QString& text) override
    {
        // Runs before the message is appended, so the hook sees the settings at that moment.
        if (onMessage)
            onMessage();
        messages << title + QStringLiteral(": ") + text;
    }
    void Warning(QWidget* parent, const QString& title, const QString& text) override
    {
        // Warnings are recorded exactly like information, so messages alone cannot tell them
        // apart.
        Information(parent, title, text);
    }
    QString GetOpenFileName(QWidget*, const QString&, const QString&) override { return openFile; }

    // Unlike StartArtNet, this records nothing in calls.
    void CreateArtNet() { m_artNet = std::make_unique<CArtNetManager>(); }

signals:
    void artNodeDetected();

public:
    std::shared_ptr<FakePorts> m_ports = std::make_shared<FakePorts>();
    // Each request the pages made of the window, in the order it came.
    QStringList calls;
    QStringList messages;                   // "title: text"
    std::function<void()> onMessage;        // runs as each message shows
    std::function<bool(CTrigger&)> editTrigger;
    std::function<int(QDialog*)> exec;
    QString chosenInterface;
    QString openFile;
    bool serverRunning = false;
    bool modified = false;
    int routing = 0;

private:
    // Declared before m_settings so that its path exists when the settings are built; the
    // directory is removed together with the host.
    QTemporaryDir m_dir;
    AppSettings m_settings;
    CProject m_project;
    CDeviceManager m_devices;
    CMidiManager m_midi;
    std::unique_ptr<CArtNetManager> m_artNet;
    QPalette m_palette;
};

} // namespace options_test

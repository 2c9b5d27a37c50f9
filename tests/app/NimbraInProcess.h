// Nimbra Remote started from Orvane's menu inside the test process: the
// process seam makes the remote's window here, aimed at the remote-control
// server on 127.0.0.1 with ports of its own, so both programs talk over real
// loopback sockets. Used by the remote journey and the README's pictures.
#pragma once

#include "LoopbackPort.h"
#include "Nimbra.h"
#include "OutputTestSupport.h"
#include "RemoteSeams.h"
#include "SpServer.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include <memory>

namespace output_test {


// Answers the main window's process start by making the remote's window.
class NimbraStartingDialogs : public QuietDialogs
{
public:
    explicit NimbraStartingDialogs(const QString& settingsFolder) : m_settingsFolder(settingsFolder) {}
    ~NimbraStartingDialogs() override { Close(); }

    // The window whose server the remote looks for; the remote's own port.
    void Aim(Orvane* window, quint16 clientPort)
    {
        m_window = window;
        m_clientPort = clientPort;
    }

    bool StartProcess(const QString& program) override
    {
        QuietDialogs::StartProcess(program);
        nimbra::ResetSeams();
        nimbra::RemoteSeams& seams = nimbra::Seams();
        seams.settingsFolder = m_settingsFolder;
        seams.firstDestination = QStringLiteral("127.0.0.1");
        seams.localAddresses = [] { return QList<QHostAddress>{QHostAddress(QStringLiteral("127.0.0.1"))}; };
        seams.serverRemotePort = m_window && m_window->RemoteServer() ? m_window->RemoteServer()->BoundPort() : 0;
        seams.serverLocalPort = m_clientPort;
        seams.fallbackLocalPort = FreeLoopbackPort();
        seams.fallbackRemotePort = FreeLoopbackPort();
        seams.warn = [this](QWidget*, const QString& title, const QString& text) {
            remoteWarnings << title + QStringLiteral(": ") + text;
        };
        remote = std::make_unique<nimbra::Nimbra>();
        remote->show();
        return true;
    }

    void Close()
    {
        remote.reset();
        nimbra::ResetSeams();
    }

    std::unique_ptr<nimbra::Nimbra> remote;
    QStringList remoteWarnings;

private:
    QString m_settingsFolder;
    QPointer<Orvane> m_window;
    quint16 m_clientPort = 0;
};

// A menu entry as the user finds it: by its text, or the entry `after`
// places below it (the remote's entry is an icon without text).
inline QAction* MenuEntry(QMainWindow* window, const QString& text, int after = 0)
{
    for (QAction* menu : window->menuBar()->actions()) {
        if (!menu->menu())
            continue;
        const QList<QAction*> entries = menu->menu()->actions();
        for (int i = 0; i + after < entries.size(); ++i)
            if (entries[i]->text() == text)
                return entries[i + after];
    }
    return nullptr;
}

// A main window whose process start makes Nimbra Remote here, its remote
// server on a port of the system's choice.
class NimbraWindowTest : public WindowTest
{
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        ASSERT_TRUE(m_remoteFolder.isValid());
        m_starter = std::make_shared<NimbraStartingDialogs>(m_remoteFolder.path());
        m_dialogs = m_starter;
        m_environment.m_dialogs = m_starter;
        m_environment.m_remoteServerPort = 0;
        m_environment.m_remoteClientPort = m_clientPort;
    }

    void TearDown() override
    {
        m_starter->Close();
        WindowTest::TearDown();
    }

    // Start, with the remote aimed at this window's server.
    Orvane* StartAimed(const QString& path = QString())
    {
        Orvane* window = Start(path);
        m_starter->Aim(window, m_clientPort);
        return window;
    }

    QTemporaryDir m_remoteFolder;
    std::shared_ptr<NimbraStartingDialogs> m_starter;
    quint16 m_clientPort = FreeLoopbackPort();
};

} // namespace output_test

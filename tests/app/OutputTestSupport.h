// What the tick tests share: a main window started offscreen with every
// network destination on loopback and the interface link on a fake clock,
// its timer stopped so the tests run the ticks; an Art-Net node played on a
// loopback UDP socket; and a show file of dimmers written by the document.
#pragma once

#include "AppSettings.h"
#include "ArtNetManager.h"
#include "ChannelTypes.h"
#include "FakeLinkClock.h"
#include "Orvane.h"
#include "PlaybackHarness.h"
#include "Scene.h"
#include "ShellSeams.h"
#include "TestWaits.h"

#include <QCoreApplication>
#include <QAction>
#include <QDir>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QTest>
#include <QTemporaryDir>
#include <QTimer>
#include <QUdpSocket>
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>
#include <vector>

namespace output_test {

// Answers no question and never blocks; notes the pauses asked for.
class QuietDialogs : public CShellDialogs
{
public:
    SaveAnswer AskSave(QWidget*, const QString&, const QString&) override { return kSaveAnswerDiscard; }
    QString GetOpenFileName(QWidget*, const QString&, const QString&, const QString&) override { return {}; }
    QString GetSaveFileName(QWidget*, const QString&, const QString&, const QString&) override { return {}; }
    bool AskYesNo(QWidget*, const QString&, const QString&) override { return false; }
    void Warning(QWidget*, const QString&, const QString& text) override { warnings << text; }
    void Wait(int ms) override
    {
        waits << ms;
        if (onWait)
            onWait();
    }
    void Hold(int ms) override { Wait(ms); }
    int Exec(QDialog*) override { return 0; }
    bool StartProcess(const QString& program) override
    {
        started << program;
        return true;
    }
    bool OpenFile(const QString& path) override
    {
        opened << path;
        return true;
    }
    void Information(QWidget*, const QString& title, const QString& text) override
    {
        informations << title + QStringLiteral(": ") + text;
    }

    QStringList started;        // programs started
    QStringList opened;         // files opened with the desktop's handler
    QStringList informations;   // "title: text"
    QStringList warnings;
    QList<int> waits;
    std::function<void()> onWait;   // what else runs during a pause
};

// A dialogs double whose file dialogs are the program's own, run through
// the double's Exec.
template <class Base>
class WithRealFileDialogs : public Base
{
public:
    using Base::Base;
    QString GetOpenFileName(QWidget* parent, const QString& caption, const QString& dir,
                            const QString& filter) override
    {
        return CShellDialogs::GetOpenFileName(parent, caption, dir, filter);
    }
    QString GetSaveFileName(QWidget* parent, const QString& caption, const QString& dir,
                            const QString& filter) override
    {
        return CShellDialogs::GetSaveFileName(parent, caption, dir, filter);
    }
};

// One received ArtDmx packet.
struct ArtDmx
{
    int universe = 0;     // Net * 256 + SubUni
    std::array<quint8, 512> levels{};
};

// An Art-Net node on a loopback address: answers every ArtPoll with a reply
// listing its output ports, and keeps the ArtDmx packets it receives.
class ArtNode
{
public:
    // swOut: the universe switch of each output port (1 to 4 ports), on Sub-Net 0.
    // shared: the port stays open to a program bound on every address, as
    // one on another machine would be.
    ArtNode(const QString& address, quint16 port, std::vector<quint8> swOut, bool shared = false)
        : m_swOut(std::move(swOut))
    {
        m_bound = shared ? m_socket.bind(QHostAddress(address), port,
                                         QUdpSocket::ShareAddress | QUdpSocket::ReuseAddressHint)
                         : m_socket.bind(QHostAddress(address), port);
        QObject::connect(&m_socket, &QUdpSocket::readyRead, [this] { Drain(); });
    }

    bool IsBound() const { return m_bound; }
    quint16 Port() const { return m_socket.localPort(); }

    // The poll reply this node sends, with the fields the manager reads.
    QByteArray Reply() const
    {
        QByteArray bytes(239, '\0');
        bytes.replace(0, 8, QByteArray("Art-Net\0", 8));
        bytes[8] = 0x00;   // OpPollReply, low byte first
        bytes[9] = 0x21;
        bytes[19] = 0;     // Sub-Net switch
        bytes.replace(44, name.size(), name);
        bytes[173] = char(m_swOut.size());   // NumPorts low
        for (std::size_t i = 0; i < m_swOut.size() && i < 4; ++i)
            bytes[int(190 + i)] = char(m_swOut[i]);   // SwOut
        return bytes;
    }

    // Takes every datagram waiting: polls are answered, ArtDmx packets kept.
    void Drain()
    {
        while (m_socket.hasPendingDatagrams()) {
            QByteArray bytes(int(m_socket.pendingDatagramSize()), '\0');
            QHostAddress sender;
            quint16 senderPort = 0;
            if (m_socket.readDatagram(bytes.data(), bytes.size(), &sender, &senderPort) < 0)
                break;
            if (bytes.size() < 10 || !bytes.startsWith(QByteArray("Art-Net\0", 8)))
                continue;
            const int opCode = quint8(bytes[8]) | (quint8(bytes[9]) << 8);
            if (opCode == 0x2000) {   // OpPoll
                ++polls;
                m_socket.writeDatagram(Reply(), sender, senderPort);
            } else if (opCode == 0x5000 && bytes.size() == CArtNetManager::kDmxSize) {   // OpDmx
                ArtDmx packet;
                packet.universe = quint8(bytes[14]) | (quint8(bytes[15]) << 8);
                std::copy(bytes.begin() + 18, bytes.end(), packet.levels.begin());
                received.push_back(packet);
            }
        }
    }

    // Tells a controller on 127.0.0.1 about itself unasked, as nodes do
    // every few seconds.
    void Announce(quint16 port) { m_socket.writeDatagram(Reply(), QHostAddress(QStringLiteral("127.0.0.1")), port); }

    QByteArray name = "Test node";   // long name, up to 63 bytes
    int polls = 0;
    std::vector<ArtDmx> received;

private:
    QUdpSocket m_socket;
    std::vector<quint8> m_swOut;
    bool m_bound = false;
};

// A show of four one-channel dimmers at channels 0 to 3 of universe 0 and
// two at channels 0 and 1 of universe 1, with one scene "Fade": step 0 holds
// dimmer 0 at 0 for 40 ms, step 1 fades it to 255 in 1000 ms and holds.
// Written by the document to path with its stored output routing and
// interface port settings; more, when given, adds to the show first.
using MoreOfTheShow = std::function<void(PlaybackHarness& play, const QList<CFixture*>& dimmers)>;
inline bool WriteDimmerShow(const QString& path, int routing, const QList<CDmxConfig>& ports = {},
                            const MoreOfTheShow& more = nullptr)
{
    TestShow show;
    PlaybackHarness play(show);
    TestChannel channel(ChannelType::Dimmer);
    channel.dimmerStart = 0;
    CProfile* dimmer = show.AddProfile({channel}, 0, QStringLiteral("Test/Dimmer.dvp"));
    QList<CFixture*> dimmers;
    for (int i = 0; i < 4; ++i)
        dimmers << show.Patch(dimmer, 0, i, i + 1);
    show.Patch(dimmer, 1, 0, 5);
    show.Patch(dimmer, 1, 1, 6);
    CScene* scene = play.AddScene(QStringLiteral("Fade"));
    play.Set(play.AddStep(scene, 0, 40), dimmers[0], 0, 0);
    play.Set(play.AddStep(scene, 1000, 1000), dimmers[0], 0, 255);
    if (more)
        more(play, dimmers);
    show.project.m_dmxMode = routing;
    show.project.m_dmxConfig = ports;
    return show.project.Save(path);
}

// Dimmer 0's level over a 40 ms-tick run of scene "Fade" from its start: two
// ticks of step 0, then step 1 one 40 ms quantum ahead until it arrives.
inline QList<int> FadeLevels(int ticks)
{
    QList<int> levels = {0, 0};
    for (int inStep = 40; inStep < 960; inStep += 40)
        levels << 255 * (40 + inStep) / 1000;
    while (levels.size() < ticks)
        levels << 255;
    return levels.mid(0, ticks);
}

// A window started offscreen in a temporary program folder, its network
// destinations on loopback and its link on the fake clock. Tests run the
// ticks themselves: the timer is stopped once start-up is over.
class WindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_oldDir = QDir::currentPath();
        m_dialogs = std::make_shared<QuietDialogs>();
        m_environment.m_programDir = m_dir.path();
        m_environment.m_dialogs = m_dialogs;
        m_environment.m_startMidi = false;
        m_environment.m_showSplash = false;
        // Nothing listens on these unless a test puts a simulator or a node there.
        m_environment.m_wifiSearchDestination = QHostAddress(QStringLiteral("127.0.0.9"));
        m_environment.m_wifiLocalPort = 0;
        m_environment.m_artPollDestination = QHostAddress(QStringLiteral("127.0.0.9"));
        m_environment.m_localAddress = QStringLiteral("127.0.0.1");
        m_environment.m_linkClock = &m_clock;
    }

    void TearDown() override
    {
        delete m_window.data();
        QDir::setCurrent(m_oldDir);
    }

    Orvane* Start(const QString& path = QString())
    {
        m_window = new Orvane(path, m_environment);
        m_window->TickTimer()->stop();
        return m_window;
    }

    QString Path(const QString& name) const { return QDir(m_dir.path()).filePath(name); }

    // The window's action with this text, as the user finds it in a menu.
    QAction* Action(const QString& text) const
    {
        for (QAction* action : m_window->findChildren<QAction*>())
            if (action->text() == text)
                return action;
        return nullptr;
    }

    // Art-Net bound to 127.0.0.1 (the settings choose it), polling the node
    // on 127.0.0.2; edit changes the settings further.
    void AimArtNetAt(const ArtNode& node, const std::function<void(AppSettings&)>& edit = nullptr)
    {
        m_environment.m_artPollDestination = QHostAddress(QStringLiteral("127.0.0.2"));
        m_environment.m_artNetPort = node.Port();
        AppSettings settings(m_dir.path());
        settings.m_ownArtNetInterface = true;
        settings.m_artNetInterface = QStringLiteral("127.0.0.1");
        if (edit)
            edit(settings);
        ASSERT_TRUE(settings.Write());
    }

    void Ticks(int count, int ms)
    {
        for (int i = 0; i < count; ++i)
            m_window->RunTick(ms);
    }

    // A click on the menu's title in the menu bar, then on the entry.
    void Choose(const QString& title, const QString& entry)
    {
        const auto named = [](QWidget* owner, const QString& text) -> QAction* {
            for (QAction* action : owner->actions())
                if (action->text() == text)
                    return action;
            return nullptr;
        };
        QMenuBar* bar = m_window->menuBar();
        QAction* menuAction = named(bar, title);
        ASSERT_NE(menuAction, nullptr) << title.toStdString();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(menuAction).center());
        QMenu* menu = menuAction->menu();
        ASSERT_TRUE(QTest::qWaitFor([&] { return menu->isVisible(); }, kEventWaitMs)) << title.toStdString();
        QAction* item = named(menu, entry);
        ASSERT_NE(item, nullptr) << entry.toStdString();
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item).center());
        EXPECT_FALSE(menu->isVisible()) << entry.toStdString();
    }

    QTemporaryDir m_dir;
    QString m_oldDir;
    CFakeLinkClock m_clock;
    std::shared_ptr<QuietDialogs> m_dialogs;
    OrvaneEnvironment m_environment;
    QPointer<Orvane> m_window;
};

} // namespace output_test

// Ten network remotes on the main window's remote-control server at once,
// each moving a channel fader (40 commands a second) and sending its
// keep-alives while the live board plays: every echo and every forward
// comes back, the channels reach the Art-Net node, an eleventh remote is
// refused, and a remote gone silent gives its place to it.
#include "OutputTestSupport.h"

#include "MediaClock.h"
#include "PlayingScene.h"
#include "SpServer.h"

#include <QTest>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <thread>

using namespace output_test;

namespace {

constexpr int kRemotes = 11;             // ten the server takes, and one more
constexpr int kFirstChannel = 10;        // remote i moves channel 10 + i of universe 0
constexpr int kCommandMs = 25;           // 40 commands a second
constexpr int kKeepAliveMs = 2000;       // as the network remote sends them
constexpr int kLoadMs = 5000;
constexpr int kBusyMs = 250;             // 100 commands arrive meanwhile

// The server's clock for the registration time-out, moved by the test.
class StepClock : public CMediaClock
{
public:
    qint64 NowMs() const override { return m_now.load(); }
    void Advance(qint64 ms) { m_now += ms; }

private:
    std::atomic<qint64> m_now{1000};
};

// What one remote sent and got back.
struct RemoteTally
{
    bool sending = false;
    int commands = 0;                  // channel commands sent
    int lastLevel = -1;                // the level of the last one
    int keepAlives = 0;
    int echoes = 0;                    // its own keep-alives echoed
    std::array<int, kRemotes> forwardsFrom{};   // the others' commands passed on to it
    bool fullState = false;
    bool refused = false;
};

// The remotes on 127.0.0.3 and up, all on one port as remotes on separate
// machines are, run by a thread of their own: what the server sends is
// taken at once, whatever the window is doing.
class RemoteCrowd
{
public:
    ~RemoteCrowd()
    {
        m_stop = true;
        if (m_thread.joinable())
            m_thread.join();
        for (const int fd : m_fds)
            if (fd >= 0)
                ::close(fd);
    }

    // Binds every remote on one port free on all their addresses.
    bool Bind()
    {
        for (int attempt = 0; attempt < 20; ++attempt) {
            m_port = 0;
            bool all = true;
            for (int i = 0; i < kRemotes && all; ++i) {
                if (m_fds[i] >= 0)
                    ::close(m_fds[i]);
                m_fds[i] = ::socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK, 0);
                sockaddr_in own = Address(i, m_port);
                all = ::bind(m_fds[i], reinterpret_cast<const sockaddr*>(&own), sizeof own) == 0;
                socklen_t length = sizeof own;
                if (all && i == 0 && ::getsockname(m_fds[i], reinterpret_cast<sockaddr*>(&own), &length) == 0)
                    m_port = ntohs(own.sin_port);
            }
            if (all)
                return true;
        }
        return false;
    }
    quint16 Port() const { return m_port; }
    static QString AddressText(int remote) { return QStringLiteral("127.0.0.%1").arg(remote + 3); }

    void Start(quint16 serverPort)
    {
        m_server = Address(-2, serverPort);   // 127.0.0.1
        m_thread = std::thread([this] { Run(); });
    }

    void Send(int remote, const char* text)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        SendLocked(remote, text);
    }
    void SendKeepAlive(int remote)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        SendKeepAliveLocked(remote);
    }
    void SetSending(int remote, bool sending)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_tally[remote].sending = sending;
    }
    RemoteTally Tally(int remote)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_tally[remote];
    }

private:
    static sockaddr_in Address(int remote, quint16 port)
    {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(port);
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK + quint32(remote + 2));
        return address;
    }

    void SendLocked(int remote, const char* text)
    {
        ::sendto(m_fds[remote], text, std::strlen(text), 0, reinterpret_cast<const sockaddr*>(&m_server),
                 sizeof m_server);
    }
    void SendKeepAliveLocked(int remote)
    {
        char text[64];
        std::snprintf(text, sizeof text, "{\"typ\":1,\"k\":%d}", ++m_tally[remote].keepAlives);
        SendLocked(remote, text);
    }

    void Run()
    {
        using Clock = std::chrono::steady_clock;
        const auto start = Clock::now();
        std::array<long, kRemotes> nextCommand{};
        std::array<long, kRemotes> nextKeepAlive{};
        std::array<pollfd, kRemotes> polls{};
        for (int i = 0; i < kRemotes; ++i)
            polls[i] = pollfd{m_fds[i], POLLIN, 0};
        while (!m_stop) {
            const long now = long(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count());
            {
                std::lock_guard<std::mutex> lock(m_mutex);
                for (int i = 0; i < kRemotes; ++i) {
                    RemoteTally& tally = m_tally[i];
                    if (!tally.sending) {
                        nextCommand[i] = now + i;   // staggered, as remotes of separate users are
                        nextKeepAlive[i] = now + kKeepAliveMs;
                        continue;
                    }
                    if (now >= nextCommand[i]) {
                        nextCommand[i] += kCommandMs;
                        tally.lastLevel = ++tally.commands % 256;
                        char text[96];
                        std::snprintf(text, sizeof text,
                                      "{\"typ\":12,\"content\":{\"chan\":%d,\"univ\":0,\"level\":%d,\"s\":true}}",
                                      kFirstChannel + i, tally.lastLevel);
                        SendLocked(i, text);
                    }
                    if (now >= nextKeepAlive[i]) {
                        nextKeepAlive[i] += kKeepAliveMs;
                        SendKeepAliveLocked(i);
                    }
                }
            }
            if (::poll(polls.data(), polls.size(), 2) <= 0)
                continue;
            for (int i = 0; i < kRemotes; ++i)
                if (polls[i].revents & POLLIN)
                    Receive(i);
        }
    }

    void Receive(int remote)
    {
        char bytes[2048];
        for (;;) {
            const ssize_t size = ::recv(m_fds[remote], bytes, sizeof bytes - 1, 0);
            if (size < 0)
                return;
            bytes[size] = '\0';
            std::lock_guard<std::mutex> lock(m_mutex);
            RemoteTally& tally = m_tally[remote];
            int chan = 0;
            int level = 0;
            int k = 0;
            if (std::sscanf(bytes, "{\"typ\":12,\"content\":{\"chan\":%d,\"univ\":0,\"level\":%d", &chan, &level) == 2
                && chan >= kFirstChannel && chan < kFirstChannel + kRemotes)
                ++tally.forwardsFrom[chan - kFirstChannel];
            else if (std::sscanf(bytes, "{\"typ\":1,\"k\":%d}", &k) == 1)
                ++tally.echoes;
            else if (std::strstr(bytes, "\"typ\" : 7"))
                tally.fullState = true;
            else if (std::strstr(bytes, "\"typ\" : 2"))
                tally.refused = true;
        }
    }

    std::array<int, kRemotes> m_fds = [] { std::array<int, kRemotes> fds; fds.fill(-1); return fds; }();
    quint16 m_port = 0;
    sockaddr_in m_server{};
    std::mutex m_mutex;
    std::array<RemoteTally, kRemotes> m_tally{};
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

class RemoteLoadTest : public WindowTest
{
protected:
    // Waits while the window runs until what the predicate says holds.
    template <class Predicate>
    bool WaitFor(Predicate done)
    {
        return QTest::qWaitFor(done, kEventWaitMs);
    }

    // Every remote of those below ten has had every keep-alive echoed.
    bool AllEchoed(int silent = -1)
    {
        for (int i = 0; i < 10; ++i) {
            const RemoteTally tally = m_crowd.Tally(i);
            if (i != silent && tally.echoes != tally.keepAlives)
                return false;
        }
        return true;
    }

    RemoteCrowd m_crowd;
    StepClock m_serverClock;
    ArtNode m_node{QStringLiteral("127.0.0.2"), 0, {0}};
};

} // namespace

TEST_F(RemoteLoadTest, TenRemotesAtFortyCommandsASecondGetEveryEchoAndForward)
{
    ASSERT_TRUE(m_crowd.Bind());
    ASSERT_TRUE(m_node.IsBound());
    AimArtNetAt(m_node, [](AppSettings& settings) { settings.m_remoteStartMode = 1; });
    m_environment.m_remoteServerPort = 0;
    m_environment.m_remoteClientPort = m_crowd.Port();
    ASSERT_TRUE(WriteDimmerShow(Path("show.dv2"), Orvane::kRoutingArtNet));
    Orvane* window = Start(Path("show.dv2"));
    ASSERT_TRUE(window->IsRemoteServerRunning());
    CSpServer* server = window->RemoteServer();
    server->SetClock(&m_serverClock);
    window->TickTimer()->start();   // the window's own 25 ms tick from here on
    ASSERT_TRUE(WaitFor([&] { return window->IsArtNetEnabled(); })) << "the node never answered";
    Action("Live Board")->trigger();
    ASSERT_TRUE(window->IsLiveOpen());
    m_crowd.Start(server->BoundPort());

    for (int i = 0; i < 10; ++i)
        m_crowd.Send(i, "{\"typ\":6}");
    ASSERT_TRUE(WaitFor([&] {
        for (int i = 0; i < 10; ++i)
            if (!m_crowd.Tally(i).fullState)
                return false;
        return true;
    })) << "ten remotes get the full state";
    m_crowd.Send(0, "{\"typ\":8,\"content\":{\"id\":1,\"s\":true}}");
    ASSERT_TRUE(WaitFor([&] { return window->Project().m_playingEntry != nullptr; })) << "the board plays Fade";

    for (int i = 0; i < 10; ++i)
        m_crowd.SetSending(i, true);
    // Twice the window is busy for a moment (a slow repaint, a show being
    // saved): the commands of that time wait in the socket, more than a batch.
    for (const int at : {kLoadMs / 4, kLoadMs / 2})
        QTimer::singleShot(at, window, [] { std::this_thread::sleep_for(std::chrono::milliseconds(kBusyMs)); });
    QTest::qWait(kLoadMs / 5);
    m_crowd.Send(10, "{\"typ\":6}");
    QTest::qWait(kLoadMs - kLoadMs / 5);
    for (int i = 0; i < 10; ++i)
        m_crowd.SetSending(i, false);
    EXPECT_NE(window->Project().m_playingEntry, nullptr) << "the board played throughout";

    // Every keep-alive echoed, every command passed on to the nine others.
    const bool allBack = WaitFor([&] {
        for (int i = 0; i < 10; ++i) {
            const RemoteTally tally = m_crowd.Tally(i);
            for (int from = 0; from < 10; ++from)
                if (from != i && tally.forwardsFrom[from] != m_crowd.Tally(from).commands)
                    return false;
        }
        return AllEchoed();
    });
    int echoes = 0;
    int keepAlives = 0;
    int forwards = 0;
    int commands = 0;
    for (int i = 0; i < 10; ++i) {
        const RemoteTally tally = m_crowd.Tally(i);
        EXPECT_GE(tally.commands, kLoadMs / kCommandMs - 10) << "remote " << i << " kept its pace";
        EXPECT_GE(tally.keepAlives, kLoadMs / kKeepAliveMs) << "remote " << i;
        EXPECT_EQ(tally.forwardsFrom[i], 0) << "nothing of its own comes back";
        echoes += tally.echoes;
        keepAlives += tally.keepAlives;
        for (int from = 0; from < 10; ++from) {
            if (from != i) {
                forwards += tally.forwardsFrom[from];
                commands += m_crowd.Tally(from).commands;
            }
        }
    }
    EXPECT_EQ(echoes, keepAlives) << "keep-alives echoed";
    EXPECT_EQ(forwards, commands) << "commands passed on to the nine others";
    ASSERT_TRUE(allBack);
    // The last level each remote sent is at the node.
    EXPECT_TRUE(WaitFor([&] {
        for (auto packet = m_node.received.rbegin(); packet != m_node.received.rend(); ++packet) {
            if (packet->universe != 0)
                continue;
            for (int i = 0; i < 10; ++i)
                if (packet->levels[kFirstChannel + i] != m_crowd.Tally(i).lastLevel)
                    return false;
            return true;
        }
        return false;
    }));

    const RemoteTally eleventh = m_crowd.Tally(10);
    EXPECT_TRUE(eleventh.refused);
    EXPECT_FALSE(eleventh.fullState);
    EXPECT_EQ(server->Clients().size(), 10);

    // Remote 2 goes silent; the others keep sending keep-alives. Ten seconds
    // on, its place goes to the one refused before.
    for (const qint64 step : {6000, 5000}) {
        m_serverClock.Advance(step);
        for (int i = 0; i < 10; ++i)
            if (i != 2)
                m_crowd.SendKeepAlive(i);
        ASSERT_TRUE(WaitFor([&] { return AllEchoed(2); }));
    }
    m_crowd.Send(10, "{\"typ\":6}");
    ASSERT_TRUE(WaitFor([&] { return m_crowd.Tally(10).fullState; })) << "the newcomer takes the silent one's place";
    const QStringList clients = server->Clients();
    EXPECT_EQ(clients.size(), 10);
    EXPECT_FALSE(clients.contains(RemoteCrowd::AddressText(2)));
    EXPECT_TRUE(clients.contains(RemoteCrowd::AddressText(10)));
}

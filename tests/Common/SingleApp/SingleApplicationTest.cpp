/*
 * Tests the guard that decides whether a start is the first instance: key cleaning, server naming,
 * ownership within one process, and the exchange a later start has with a first instance. A later
 * start is forced by holding the shared-memory segment named after the server, while a fake first
 * instance on a QThread, or a probe process, plays the other side. The guard sends its text only
 * after a greeting that carries its key, and counts the send as done only when the answer is its
 * key too.
 */
#include "SingleApplication.h"

#include "LocalFrame.h"
#include "ProbeProcess.h"

#include <QLocalServer>
#include <QLocalSocket>
#include <QSharedMemory>
#include <QThread>

#include <gtest/gtest.h>

#include <future>
#include <memory>
#include <optional>

namespace {

TEST(SingleApplication, KeepsOnlyLettersAndDigitsOfTheKey)
{
    struct Case { QString key; QString clean; };
    // Non-ASCII letters such as the è are dropped as well; a key left with nothing, like the null
    // key, falls back to the same default.
    const Case cases[] = {
        {QStringLiteral("Orvane"), QStringLiteral("Orvane")},
        {QStringLiteral("Or-vane 2.0"), QStringLiteral("Orvane20")},
        {QStringLiteral("-. /!"), QStringLiteral("SADEFAULTKEY")},
        {QString(), QStringLiteral("SADEFAULTKEY")},
        {QString::fromUtf8("Sc\xc3\xa8ne"), QStringLiteral("Scne")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SingleApplication::CleanKey(c.key), c.clean) << c.key.toStdString();
}

TEST(SingleApplication, NamesTheServerFromTheKeyAndTheFixedText)
{
    // The cleaned key sits between a fixed prefix and a fixed suffix; the guard below must also
    // have cleaned its dashed key and derive serverName the same way.
    EXPECT_EQ(SingleApplication::ServerNameFor(QStringLiteral("Orvane")),
              QStringLiteral("_sa_Orvane_64766c6f67696e"));
    QObject scope;
    SingleApplication guard(QStringLiteral("Or-") + UniqueKey("Name"), &scope);
    EXPECT_FALSE(guard.key().contains(QLatin1Char('-')));
    EXPECT_EQ(guard.serverName(), SingleApplication::ServerNameFor(guard.key()));
}

TEST(SingleApplication, FirstGuardOwnsTheNameAndSendsNothing)
{
    QObject scope;
    const QString key = UniqueKey("First");
    SingleApplication guard(key, &scope);
    EXPECT_FALSE(guard.isRunning());
    // With no other instance there is no one to send to, so sending fails.
    EXPECT_FALSE(guard.sendMessage(QStringLiteral("show.dv2")));

    // A second guard of the same key in the same process shares the server.
    SingleApplication again(key, &scope);
    // The owning process's own guard must not be mistaken for a running instance.
    EXPECT_FALSE(again.isRunning());
}

TEST(SingleApplication, NameIsFreeAgainWhenTheOwnerGoes)
{
    const QString key = UniqueKey("Again");
    {
        QObject scope;
        SingleApplication guard(key, &scope);
        ASSERT_FALSE(guard.isRunning());
    }
    // The earlier guard was destroyed with its block, so this one must find the name free again.
    QObject scope;
    SingleApplication guard(key, &scope);
    EXPECT_FALSE(guard.isRunning());
}

// A first instance played by hand on a thread of its own with blocking calls:
// greets with a text of the test's choice (or not at all), takes one frame and
// answers it.
struct FakeFirst
{
    std::optional<QString> greeting;
    QString answer;
};

struct FakeFirstResult
{
    bool connected = false;
    QByteArray received;   // the raw frame the guard sent
};

// Listens on the name and plays one connection: optional greeting, reading until one frame is no
// longer incomplete or the wait ends, an answer only if bytes arrived, then waiting for the guard
// to hang up.
FakeFirstResult ServeOnce(const QString& name, const FakeFirst& fake, std::promise<void>& listening)
{
    FakeFirstResult result;
    QLocalServer server;
    QLocalServer::removeServer(name);
    const bool ok = server.listen(name);
    // Signalled before ok is checked, so the test thread never waits forever on a failed listen.
    listening.set_value();
    if (!ok || !server.waitForNewConnection(kEventWaitMs))
        return result;
    QLocalSocket* socket = server.nextPendingConnection();
    result.connected = true;
    if (fake.greeting)
        WriteLocalFrame(*socket, *fake.greeting, kEventWaitMs);
    while (TakeLocalFrame(result.received).status == LocalFrameResult::kIncomplete
           && socket->waitForReadyRead(kEventWaitMs))
        result.received += socket->readAll();
    if (!result.received.isEmpty())
        WriteLocalFrame(*socket, fake.answer, kEventWaitMs);
    if (socket->state() == QLocalSocket::ConnectedState)
        socket->waitForDisconnected(kEventWaitMs);
    return result;
}

TEST(SingleApplication, SendsOnlyToAFirstInstanceThatGreetsAndAnswersWithTheKey)
{
    struct Case { const char* what; FakeFirst fake; bool sent; bool frameSent; };
    const QString path = QStringLiteral("/shows/a.dv2");
    const QString other = QStringLiteral("Other");
    // A null greeting or answer is replaced by the key below; the third case still receives the
    // frame, but the send fails because the answer is not the key.
    for (const Case& c : {
             Case{"greets and answers with the key", {QString(), QString()}, true, true},
             Case{"greets with another key", {other, QString()}, false, false},
             Case{"answers with the message", {QString(), path}, false, true},
             Case{"never greets", {std::nullopt, QString()}, false, false},
         }) {
        const QString key = UniqueKey("Fake");
        const QString name = SingleApplication::ServerNameFor(key);
        FakeFirst fake = c.fake;
        if (fake.greeting && fake.greeting->isNull())
            fake.greeting = key;
        if (fake.answer.isNull())
            fake.answer = key;

        // The segment held elsewhere makes the guard a later start.
        QSharedMemory held(name);
        ASSERT_TRUE(held.create(1)) << c.what;
        std::promise<void> listening;
        FakeFirstResult result;
        std::unique_ptr<QThread> served(
            QThread::create([&] { result = ServeOnce(name, fake, listening); }));
        served->start();
        // The guard must not try to connect before the fake is listening.
        listening.get_future().wait();

        {
            // Going out of scope hangs up, so the fake ends.
            QObject scope;
            SingleApplication guard(key, &scope);
            EXPECT_TRUE(guard.isRunning()) << c.what;
            EXPECT_EQ(guard.sendMessage(path, 500), c.sent) << c.what;
        }

        // The thread writes result, so it is joined before result is read.
        served->wait();
        EXPECT_TRUE(result.connected) << c.what;
        if (c.frameSent)
            EXPECT_EQ(result.received, BuildLocalFrame(path)) << c.what;
        else
            EXPECT_TRUE(result.received.isEmpty()) << c.what;
    }
}

TEST(SingleApplication, LaterStartWithATextForwardsItAndTheFirstReceivesIt)
{
    const QString key = UniqueKey("Fwd");
    ProbeProcess first;
    ASSERT_TRUE(first.Start(key));
    ASSERT_EQ(first.NextLine(), "first");

    // A non-ASCII letter and a space check that the text crosses processes unchanged.
    const QString path = QString::fromUtf8("/home/user/Shows/Sc\xc3\xa8ne 1.dv2");
    const ProbeRun second = RunProbe(key, {path});
    EXPECT_EQ(second.exitCode, 0);
    EXPECT_EQ(second.output, "sent 1");
    EXPECT_EQ(first.NextLine(), QStringLiteral("message ") + path);
    EXPECT_EQ(first.Finish(), 0);
}

TEST(SingleApplication, LaterStartWithoutTextEndsAndTellsTheFirstNothing)
{
    const QString key = UniqueKey("Bare");
    ProbeProcess first;
    ASSERT_TRUE(first.Start(key));
    ASSERT_EQ(first.NextLine(), "first");

    const ProbeRun bare = RunProbe(key);
    EXPECT_EQ(bare.exitCode, 0);
    // A start with no text prints second and sends nothing, which the next forwarded text
    // confirms.
    EXPECT_EQ(bare.output, "second");
    // Nothing came between: the next thing the first hears is the next text.
    ASSERT_EQ(RunProbe(key, {QStringLiteral("b.dv2")}).output, "sent 1");
    EXPECT_EQ(first.NextLine(), "message b.dv2");
}

TEST(SingleApplication, StartAfterACrashedFirstInstanceTakesOver)
{
    const QString key = UniqueKey("Crash");
    const QString name = SingleApplication::ServerNameFor(key);
    {
        ProbeProcess crashed;
        ASSERT_TRUE(crashed.Start(key));
        ASSERT_EQ(crashed.NextLine(), "first");
        crashed.Kill();
    }
    // The dead instance's segment is still there.
    QSharedMemory left(name);
    // The killed probe left its segment behind, so creating it fails with AlreadyExists.
    ASSERT_FALSE(left.create(1));
    ASSERT_EQ(left.error(), QSharedMemory::AlreadyExists);

    ProbeProcess next;
    ASSERT_TRUE(next.Start(key));
    // The leftover segment alone does not make this start a later one: it takes over as first.
    EXPECT_EQ(next.NextLine(), "first");
    // And it is reachable under the name the dead one left behind.
    EXPECT_EQ(RunProbe(key, {QStringLiteral("c.dv2")}).output, "sent 1");
    EXPECT_EQ(next.NextLine(), "message c.dv2");
}

TEST(SingleApplication, LivingFirstInstanceIsNeverTakenOver)
{
    const QString key = UniqueKey("Alive");
    ProbeProcess first;
    ASSERT_TRUE(first.Start(key));
    ASSERT_EQ(first.NextLine(), "first");
    // In this process too: the guard must see a later start, not a stale name.
    QObject scope;
    // Against a living owner the guard must report running and deliver, not reclaim the name.
    SingleApplication guard(key, &scope);
    EXPECT_TRUE(guard.isRunning());
    EXPECT_TRUE(guard.sendMessage(QStringLiteral("d.dv2")));
    EXPECT_EQ(first.NextLine(), "message d.dv2");
}

}  // namespace

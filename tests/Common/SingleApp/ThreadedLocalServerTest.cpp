#include "LocalFrame.h"
#include "ProbeProcess.h"
#include "SingleApplication.h"

#include <QLocalSocket>
#include <QTest>

#include <gtest/gtest.h>

#include <linux/sockios.h>
#include <sys/ioctl.h>

namespace {

// A first instance in a probe process and a raw connection to its server that
// has passed the greeting.
class ThreadedLocalServerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_key = UniqueKey("Srv");
        ASSERT_TRUE(m_first.Start(m_key));
        ASSERT_EQ(m_first.NextLine(), "first");
        m_socket.connectToServer(SingleApplication::ServerNameFor(m_key));
        ASSERT_TRUE(m_socket.waitForConnected(kEventWaitMs));
        ASSERT_EQ(AwaitFrame(m_socket), m_key) << "the greeting";
    }

    void Send(const QByteArray& bytes)
    {
        m_socket.write(bytes);
        ASSERT_TRUE(m_socket.waitForBytesWritten(kEventWaitMs));
    }

    QString Answer() { return AwaitFrame(m_socket); }

    // Waits until the server has read everything sent so far: the bytes of a
    // local socket count against the sender until the peer takes them.
    bool ServerTookAll()
    {
        return QTest::qWaitFor(
            [&] {
                int unread = -1;
                return ioctl(int(m_socket.socketDescriptor()), SIOCOUTQ, &unread) == 0 && unread == 0;
            },
            kEventWaitMs);
    }

    QString m_key;
    ProbeProcess m_first;
    QLocalSocket m_socket;
};

TEST_F(ThreadedLocalServerTest, AnswersFramesSentBackToBackInOrder)
{
    Send(BuildLocalFrame(QStringLiteral("one.dv2")) + BuildLocalFrame(QStringLiteral("two.dv2")));
    // The answers hold the key, never the message.
    EXPECT_EQ(Answer(), m_key);
    EXPECT_EQ(Answer(), m_key);
    EXPECT_EQ(m_first.NextLine(), "message one.dv2");
    EXPECT_EQ(m_first.NextLine(), "message two.dv2");
}

TEST_F(ThreadedLocalServerTest, FrameArrivingInPiecesIsTakenWhole)
{
    const QByteArray frame = BuildLocalFrame(QStringLiteral("split.dv2"));
    Send(frame.left(6));
    ASSERT_TRUE(ServerTookAll()) << "the first piece reaches the server on its own";
    Send(frame.mid(6));
    EXPECT_EQ(Answer(), m_key);
    EXPECT_EQ(m_first.NextLine(), "message split.dv2");
}

TEST_F(ThreadedLocalServerTest, FrameHoldingNoTextIsSkippedAndTheNextOneServed)
{
    Send(QByteArray::fromHex("00000007" "00000003" "006100") + BuildLocalFrame(QStringLiteral("ok.dv2")));
    EXPECT_EQ(Answer(), m_key);
    EXPECT_EQ(m_first.NextLine(), "message ok.dv2");
}

TEST_F(ThreadedLocalServerTest, OverlongFrameDropsThePeerAndTheServerCarriesOn)
{
    Send(QByteArray::fromHex("00100000") + QByteArray(1024, 'x'));
    if (m_socket.state() != QLocalSocket::UnconnectedState) {
        EXPECT_TRUE(m_socket.waitForDisconnected(kEventWaitMs));
    }
    EXPECT_EQ(Answer(), "<none>");

    EXPECT_EQ(RunProbe(m_key, {QStringLiteral("after.dv2")}).output, "sent 1");
    EXPECT_EQ(m_first.NextLine(), "message after.dv2");
}

}  // namespace

#include "DownloadManager.h"
#include "TextProgressBarWnd.h"
#include "TestWaits.h"
#include "TinyHttpServer.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QLabel>
#include <QNetworkReply>
#include <QNetworkProxy>
#include <QProgressBar>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

#include <csignal>
#include <memory>
#include <sys/resource.h>

namespace {

// Byte i is i*7 + i/251, truncated to a char. For example, i=1 gives 7, and i=251 gives
// 1757+1=1758, which truncates to 222. The i/251 term shifts the sequence every 251 bytes, so it
// does not repeat every 256 bytes, and a misplaced block would not compare equal.
QByteArray Pattern(int size)
{
    QByteArray data(size, Qt::Uninitialized);
    for (int i = 0; i < size; ++i)
        data[i] = char(i * 7 + i / 251);
    return data;
}

// A device that claims data but fails to deliver it.
class CFailingDevice : public QIODevice
{
public:
    // The device is opened at construction, so readers try to read it rather than skipping a
    // closed device.
    CFailingDevice() { open(QIODevice::ReadOnly); }
    bool isSequential() const override { return true; }
    // It claims 100 more bytes than are buffered, so a reader calls readData. That call fails with
    // "device gone", the text SaveToDisk is expected to report.
    qint64 bytesAvailable() const override { return 100 + QIODevice::bytesAvailable(); }

protected:
    qint64 readData(char*, qint64) override
    {
        setErrorString("device gone");
        return -1;
    }
    qint64 writeData(const char*, qint64) override { return -1; }
};

// A finished reply as the network layer would hand it over.
class CCannedReply : public QNetworkReply
{
public:
    // A status of zero or less leaves no status attribute, which gives the "no HTTP status" case.
    // A negative length leaves no Content-Length header.
    CCannedReply(const char* url, int status, qint64 length, const QByteArray& body)
        : m_body(body)
    {
        setUrl(QUrl(url));
        if (status > 0)
            setAttribute(QNetworkRequest::HttpStatusCodeAttribute, status);
        if (length >= 0)
            setHeader(QNetworkRequest::ContentLengthHeader, length);
        open(QIODevice::ReadOnly);
        // The reply is marked finished, so ReplyFault sees it as a completed transfer.
        setFinished(true);
    }
    void abort() override {}
    bool isSequential() const override { return true; }
    qint64 bytesAvailable() const override { return m_body.size() - m_pos + QIODevice::bytesAvailable(); }

protected:
    qint64 readData(char* data, qint64 maxSize) override
    {
        // Reads hand out the remaining body from m_pos onward. Once it is used up they return 0.
        const qint64 n = qMin(maxSize, qint64(m_body.size()) - m_pos);
        memcpy(data, m_body.constData() + m_pos, size_t(n));
        m_pos += n;
        return n;
    }

private:
    QByteArray m_body;
    qint64 m_pos = 0;
};

class DownloadManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Loopback only, whatever proxy the environment names.
        QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);
        ASSERT_TRUE(m_dir.isValid());
        m_manager.SetSaveFolder(m_dir.path());
        m_manager.SetProgressParent(&m_parent);
        // Only the server's test certificate makes the handshake succeed. The untrusting manager
        // in the last test leaves it out, and its handshake fails.
        m_manager.SetExtraCaCertificates({CTinyHttpServer::TestCertificate()});
    }

    // Runs one download the way the main window starts it; true when
    // `finished` came exactly once.
    bool Fetch(const QUrl& url)
    {
        QSignalSpy spy(&m_manager, &CDownloadManager::finished);
        m_manager.SetUrl(url.toString());
        // A zero-delay single shot runs execute from the event loop, as the main window starts it.
        // The spy already exists by then, so the signal cannot be missed.
        QTimer::singleShot(0, &m_manager, &CDownloadManager::execute);
        if (!spy.wait(kEventWaitMs))
            return false;
        QTest::qWait(kQuietWaitMs);   // a second `finished` would show here
        // Both more and fewer than one `finished` count as failure.
        return spy.count() == 1;
    }

    QStringList Files() const
    {
        // Hidden and system entries are listed too, so a leftover partial or temporary file would
        // show up.
        return QDir(m_dir.path()).entryList(QDir::Files | QDir::Dirs | QDir::Hidden | QDir::System
                                            | QDir::NoDotAndDotDot, QDir::Name);
    }

    QByteArray Read(const QString& name) const
    {
        QFile file(QDir(m_dir.path()).filePath(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    void Write(const QString& name, const QByteArray& data) const
    {
        QFile file(QDir(m_dir.path()).filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(data);
    }

    // This returns null once the progress window is gone, or if none was ever made.
    CTextProgressBarWnd* ProgressWnd() const { return m_parent.findChild<CTextProgressBarWnd*>(); }

    // Members are destroyed in reverse order. The manager goes before the parent widget of its
    // progress window, and before the server and the folder.
    QTemporaryDir m_dir;
    CTinyHttpServer m_server;
    QWidget m_parent;
    CDownloadManager m_manager;
};

} // namespace

TEST(DownloadManagerSpeedTest, SpeedTextPicksTheUnitByBytesPerSecond)
{
    // Units are chosen by bytes per second: below 1024 it is bytes/sec, below 1048576 it is kB/s,
    // and otherwise MB/s. For example, 512 bytes in 250 ms is 2048 bytes/s, shown as 2.0 kB/s. 100
    // bytes in 0 ms comes out as 100000 bytes/s, as if 1 ms had passed, and 100000/1024 is 97.7
    // kB/s.
    struct Case { qint64 received; qint64 ms; const char* text; };
    const Case cases[] = {
        {500, 1000, "500.0 bytes/sec"},
        {0, 1000, "0.0 bytes/sec"},
        {1, 1000, "1.0 bytes/sec"},
        {1023, 1000, "1023.0 bytes/sec"},
        {1024, 1000, "1.0 kB/s"},
        {2048, 1000, "2.0 kB/s"},
        {512, 250, "2.0 kB/s"},
        {1048575, 1000, "1024.0 kB/s"},    // just below a MB/s, shown rounded
        {1048576, 1000, "1.0 MB/s"},
        {3145728, 1000, "3.0 MB/s"},
        {3145728, 2000, "1.5 MB/s"},
        {100, 0, "97.7 kB/s"},             // first report within the first ms
        {0, 0, "0.0 bytes/sec"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CDownloadManager::SpeedText(c.received, c.ms), c.text) << c.received << " in " << c.ms;
}

// Only a whole 200 answer is the file. The network layer itself reports most
// short bodies; this is the check behind it.
TEST(DownloadManagerReplyTest, OnlyAWholeOkAnswerIsTheFile)
{
    // An empty fault means the reply is the file. A missing Content-Length is accepted, a length
    // that differs either way is not, any status but 200 is refused (206 included), and only a
    // non-HTTP URL may lack a status.
    struct Case { const char* url; int status; qint64 length; QByteArray body; const char* fault; };
    const Case cases[] = {
        {"https://h/a.exe", 200, 4, "abcd", ""},
        {"https://h/a.exe", 200, -1, "abcd", ""},
        {"https://h/a.exe", 200, 0, "", ""},
        {"https://h/a.exe", 200, 10, "abcd", "received 4 bytes, Content-Length 10"},
        {"https://h/a.exe", 200, 2, "abcd", "received 4 bytes, Content-Length 2"},
        {"https://h/a.exe", 301, 4, "abcd", "HTTP status 301"},
        {"https://h/a.exe", 206, 4, "abcd", "HTTP status 206"},
        {"https://h/a.exe", 0, 4, "abcd", "no HTTP status"},
        {"file:///tmp/a.exe", 0, -1, "abcd", ""},
    };
    for (const Case& c : cases) {
        CCannedReply reply(c.url, c.status, c.length, c.body);
        EXPECT_EQ(CDownloadManager::ReplyFault(&reply), c.fault) << c.url << " " << c.status;
    }
}

TEST_F(DownloadManagerTest, SaveFileNameNeverNamesAnExistingFile)
{
    // The counter goes before the last suffix, so b.tar.gz becomes b.tar.1.gz. A name without a
    // suffix gets ".1" appended. An empty path gives "download", and the query string is ignored.
    struct Case { const char* url; QStringList existing; const char* name; };
    const Case cases[] = {
        {"https://h/Update/setup.exe", {}, "setup.exe"},
        {"https://h/Update/setup.exe", {"setup.exe"}, "setup.1.exe"},
        {"https://h/Update/setup.exe", {"setup.exe", "setup.1.exe"}, "setup.2.exe"},
        {"https://h/b.tar.gz", {}, "b.tar.gz"},
        {"https://h/b.tar.gz", {"b.tar.gz"}, "b.tar.1.gz"},
        {"https://h/dir/", {}, "download"},
        {"https://h/dir/", {"download"}, "download.1"},
        {"https://h", {}, "download"},
        {"https://h/README", {"README"}, "README.1"},
        {"https://h/f.bin?name=other.exe", {}, "f.bin"},
    };
    for (const Case& c : cases) {
        // Each case gets its own empty folder, so earlier cases' files cannot change its counter.
        QTemporaryDir dir;
        m_manager.SetSaveFolder(dir.path());
        for (const QString& name : c.existing) {
            QFile file(QDir(dir.path()).filePath(name));
            // Opening the file for writing creates it empty, which is enough for it to count as
            // existing.
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        }
        EXPECT_EQ(m_manager.SaveFileName(QUrl(c.url)), c.name) << c.url;
    }
}

TEST_F(DownloadManagerTest, SavesTheBodyAndNeverOverwritesAnEarlierDownload)
{
    const QByteArray first = Pattern(200000);
    Answer answer;
    answer.body = first;
    m_server.Route("/files/b.tar.gz", answer);

    const QUrl url = m_server.Url("/files/b.tar.gz");
    ASSERT_TRUE(Fetch(url));
    EXPECT_TRUE(m_manager.IsSaved());
    EXPECT_TRUE(m_manager.IsIdle());
    EXPECT_EQ(m_manager.FileName(), "b.tar.gz");
    // The message names the encoded URL and the saved name, and ends with a newline.
    EXPECT_EQ(m_manager.Message(),
              QString("Download of %1 succeded (saved to b.tar.gz)\n").arg(QString(url.toEncoded())));
    EXPECT_EQ(Read("b.tar.gz"), first);

    answer.body = "second";
    m_server.Route("/files/b.tar.gz", answer);
    m_manager.SetUrl(url.toString());
    ASSERT_TRUE(Fetch(url));
    EXPECT_TRUE(m_manager.IsSaved());
    // The first file is still in place, so the second download takes the next free name.
    EXPECT_EQ(m_manager.FileName(), "b.tar.1.gz");
    EXPECT_EQ(Read("b.tar.1.gz"), "second");
    EXPECT_EQ(Read("b.tar.gz"), first);
    // Only the two downloads are in the folder, with no temporary file left beside them.
    EXPECT_EQ(Files(), QStringList({"b.tar.1.gz", "b.tar.gz"}));

    // Exactly the caller's URL was asked for, and for the raw bytes.
    EXPECT_EQ(m_server.Paths(), QList<QByteArray>({"/files/b.tar.gz", "/files/b.tar.gz"}));
    // Asking for the identity encoding keeps the server from compressing the body, so the saved
    // bytes are exactly the file.
    EXPECT_TRUE(m_server.Requests().first().contains("Accept-Encoding: identity\r\n"));
}

TEST_F(DownloadManagerTest, BodyWithoutLengthIsSavedWhole)
{
    Answer answer;
    answer.body = Pattern(5000);
    // Without a Content-Length header, ReplyFault has no length to compare. The body is saved as
    // received and must match whole.
    answer.sendLength = false;
    m_server.Route("/setup.exe", answer);

    ASSERT_TRUE(Fetch(m_server.Url("/setup.exe")));
    EXPECT_TRUE(m_manager.IsSaved());
    EXPECT_EQ(Read("setup.exe"), answer.body);
}

TEST_F(DownloadManagerTest, FailedDownloadIsReportedAndLeavesNoFile)
{
    // The port is bound and then freed, so nothing listens on it and the last case meets a refused
    // connection.
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost, 0));
    const quint16 closedPort = closed.serverPort();
    closed.close();

    Answer serverError;
    serverError.status = "500 Internal Server Error";
    serverError.body = "oops";
    Answer redirect;
    redirect.status = "302 Found";
    redirect.body = "<html>moved</html>";
    redirect.extraHeaders = "Location: /real.exe\r\n";
    Answer empty;
    empty.status = "204 No Content";
    Answer truncated;
    truncated.body = Pattern(4000);
    // The server declares 10000 bytes but sends only 4000, so the transfer ends short.
    truncated.declaredLength = 10000;
    Answer real;
    real.body = "real";
    m_server.Route("/error.exe", serverError);
    m_server.Route("/moved.exe", redirect);
    m_server.Route("/empty.exe", empty);
    m_server.Route("/short.exe", truncated);
    m_server.Route("/real.exe", real);

    struct Case { QUrl url; const char* why; };
    const Case cases[] = {
        {m_server.Url("/missing.exe"), "404"},
        {m_server.Url("/error.exe"), "500"},
        {m_server.Url("/moved.exe"), "302: not followed, and the page is not the file"},
        {m_server.Url("/empty.exe"), "204"},
        {m_server.Url("/short.exe"), "connection closed before Content-Length bytes"},
        {QUrl(QStringLiteral("https://127.0.0.1:%1/setup.exe").arg(closedPort)), "connection refused"},
    };
    // Even a failure must emit `finished` exactly once and leave the manager idle.
    for (const Case& c : cases) {
        ASSERT_TRUE(Fetch(c.url)) << c.why;
        EXPECT_FALSE(m_manager.IsSaved()) << c.why;
        EXPECT_TRUE(m_manager.IsIdle()) << c.why;
        const QString start = QString("Download of %1 failed: ").arg(QString(c.url.toEncoded()));
        EXPECT_TRUE(m_manager.Message().startsWith(start)) << c.why << ": " << m_manager.Message().toStdString();
        EXPECT_TRUE(m_manager.Message().endsWith('\n')) << c.why;
        // No file is left after any failure, not even a partial one.
        EXPECT_EQ(Files(), QStringList()) << c.why;
    }
    // The 302 answer is not followed, so the route it names is never requested.
    EXPECT_FALSE(m_server.Paths().contains("/real.exe"));
}

TEST_F(DownloadManagerTest, UnwritableFolderIsReportedAndNothingSaved)
{
    Answer answer;
    answer.body = "data";
    m_server.Route("/setup.exe", answer);
    // The folder does not exist, so opening the file for writing fails before anything is saved.
    m_manager.SetSaveFolder(QDir(m_dir.path()).filePath("no/such/folder"));

    ASSERT_TRUE(Fetch(m_server.Url("/setup.exe")));
    EXPECT_FALSE(m_manager.IsSaved());
    EXPECT_TRUE(m_manager.Message().startsWith("Could not open setup.exe for writing: "))
        << m_manager.Message().toStdString();
    EXPECT_EQ(Files(), QStringList());
}

TEST_F(DownloadManagerTest, SaveToDiskCommitsOnlyAWholeWrite)
{
    // Existing data is kept when the new write fails.
    Write("keep.bin", "good data");
    CFailingDevice failing;
    EXPECT_FALSE(m_manager.SaveToDisk("keep.bin", &failing));
    EXPECT_EQ(m_manager.Message(), "Could not write keep.bin: device gone\n");
    EXPECT_EQ(Files(), QStringList({"keep.bin"}));
    EXPECT_EQ(Read("keep.bin"), "good data");

    // A disk that refuses the bytes: the file size limit makes writes fail.
    struct sigaction ignore = {};
    ignore.sa_handler = SIG_IGN;
    struct sigaction previous = {};
    sigaction(SIGXFSZ, &ignore, &previous);
    rlimit oldLimit = {};
    getrlimit(RLIMIT_FSIZE, &oldLimit);
    rlimit small = oldLimit;
    // With a 4096-byte file size limit, the 300000-byte body cannot be written whole.
    small.rlim_cur = 4096;
    setrlimit(RLIMIT_FSIZE, &small);

    QByteArray big = Pattern(300000);
    QBuffer buffer(&big);
    buffer.open(QIODevice::ReadOnly);
    const bool saved = m_manager.SaveToDisk("big.bin", &buffer);

    // The limit and the signal handler are restored before the checks, so they hold for every test
    // that follows.
    setrlimit(RLIMIT_FSIZE, &oldLimit);
    sigaction(SIGXFSZ, &previous, nullptr);
    EXPECT_FALSE(saved);
    EXPECT_TRUE(m_manager.Message().startsWith("Could not write big.bin: ")) << m_manager.Message().toStdString();
    // No big.bin remains: a failed write commits nothing.
    EXPECT_EQ(Files(), QStringList({"keep.bin"}));

    // The buffer was partly read by the failed attempt. It is rewound so the unlimited retry saves
    // the whole body.
    buffer.seek(0);
    EXPECT_TRUE(m_manager.SaveToDisk("big.bin", &buffer));
    EXPECT_EQ(Read("big.bin"), big);
}

TEST_F(DownloadManagerTest, ProgressWindowShowsSpeedAndShareWhileTheTransferRuns)
{
    Answer answer;
    answer.body = Pattern(100000);
    // The server stops after the first 25000 bytes until Send or Release lets more through.
    answer.holdAt = 25000;
    m_server.Route("/setup.exe", answer);
    QSignalSpy spy(&m_manager, &CDownloadManager::finished);

    // DoDownload is called directly, so the progress window exists and is shown as soon as it
    // returns.
    m_manager.DoDownload(m_server.Url("/setup.exe"));
    QPointer<CTextProgressBarWnd> wnd = ProgressWnd();
    ASSERT_TRUE(wnd);
    EXPECT_TRUE(wnd->isVisible());
    EXPECT_FALSE(m_manager.IsIdle());
    // The network layer holds back progress reports that follow each other
    // within a fraction of a second: let one go by, then send more.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !m_server.Paths().isEmpty(); }, kEventWaitMs));
    QTest::qWait(300);
    m_server.Send(25000);
    ASSERT_TRUE(QTest::qWaitFor([&] { return wnd->Received() > 0; }, kEventWaitMs));

    EXPECT_EQ(wnd->Total(), 100000);
    // At most the held 25000 bytes plus the 25000 sent can have arrived.
    EXPECT_LE(wnd->Received(), 50000);
    // The bar counts thousands of bytes, so 25000 bytes received shows as 25.
    EXPECT_EQ(wnd->findChild<QProgressBar*>()->value(), int(wnd->Received() / 1000));
    // The speed label is a number with one decimal followed by one of SpeedText's three units.
    const QRegularExpression speed(R"(^\d+\.\d (bytes/sec|kB/s|MB/s)$)");
    EXPECT_TRUE(speed.match(wnd->findChild<QLabel*>()->text()).hasMatch())
        << wnd->findChild<QLabel*>()->text().toStdString();

    m_server.Release();
    ASSERT_TRUE(spy.wait(kEventWaitMs));
    EXPECT_TRUE(m_manager.IsSaved());
    // The progress window is removed with a deferred delete. Running those deletions nulls the
    // QPointer.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(wnd);
    EXPECT_EQ(Read("setup.exe"), answer.body);
}

TEST_F(DownloadManagerTest, SecondStartWhileDownloadingChangesNothing)
{
    Answer held;
    held.body = Pattern(30000);
    // Holding after 1000 bytes keeps the first download running while the second start is tried.
    held.holdAt = 1000;
    m_server.Route("/first.exe", held);
    Answer other;
    other.body = "other";
    m_server.Route("/second.exe", other);
    QSignalSpy spy(&m_manager, &CDownloadManager::finished);

    m_manager.DoDownload(m_server.Url("/first.exe"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !m_server.Paths().isEmpty(); }, kEventWaitMs));
    CTextProgressBarWnd* wnd = ProgressWnd();
    // This start comes while the first download is still running. Neither a second request nor a
    // second window may follow.
    m_manager.DoDownload(m_server.Url("/second.exe"));
    QTest::qWait(kQuietWaitMs);   // a second window or request would show here
    EXPECT_EQ(m_parent.findChildren<CTextProgressBarWnd*>().size(), 1);
    EXPECT_EQ(ProgressWnd(), wnd);

    m_server.Release();
    ASSERT_TRUE(spy.wait(kEventWaitMs));
    QTest::qWait(kQuietWaitMs);   // a second `finished` would show here
    EXPECT_EQ(spy.count(), 1);
    EXPECT_EQ(m_server.Paths(), QList<QByteArray>({"/first.exe"}));
    EXPECT_EQ(m_manager.FileName(), "first.exe");
    EXPECT_EQ(Files(), QStringList({"first.exe"}));
}

TEST_F(DownloadManagerTest, DestroyedMidTransferSavesNothing)
{
    Answer held;
    held.body = Pattern(30000);
    held.holdAt = 1000;
    m_server.Route("/setup.exe", held);

    auto manager = std::make_unique<CDownloadManager>();
    manager->SetSaveFolder(m_dir.path());
    manager->SetProgressParent(&m_parent);
    manager->SetExtraCaCertificates({CTinyHttpServer::TestCertificate()});
    QSignalSpy spy(manager.get(), &CDownloadManager::finished);
    manager->DoDownload(m_server.Url("/setup.exe"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !m_server.Paths().isEmpty(); }, kEventWaitMs));
    // The manager is destroyed while the server is still holding the body back, then the rest is
    // released.
    manager.reset();
    m_server.Release();
    QTest::qWait(kQuietWaitMs);   // a `finished` or a file would show here

    EXPECT_EQ(spy.count(), 0);
    EXPECT_EQ(ProgressWnd(), nullptr);
    EXPECT_EQ(Files(), QStringList());
}

TEST_F(DownloadManagerTest, OnlyAnHttpsServerWithACheckedCertificateIsAsked)
{
    // The false argument makes this server plain HTTP. Its Paths must stay empty in every case.
    CTinyHttpServer plain(false);
    Answer setup;
    setup.body = Pattern(3000);
    plain.Route("/setup.exe", setup);
    m_server.Route("/setup.exe", setup);
    Answer toPlain;
    toPlain.status = "301 Moved Permanently";
    // The HTTPS server answers this route with a redirect to the plain server.
    toPlain.extraHeaders = "Location: " + plain.Url("/setup.exe").toEncoded() + "\r\n";
    m_server.Route("/moved.exe", toPlain);

    // A certificate nobody vouches for: the handshake fails, nothing is asked.
    {
        // This manager lacks the test certificate, so its handshake fails and the server records
        // no path at all.
        CDownloadManager untrusting;
        untrusting.SetSaveFolder(m_dir.path());
        QSignalSpy finished(&untrusting, &CDownloadManager::finished);
        untrusting.SetUrl(m_server.Url("/setup.exe").toString());
        QTimer::singleShot(0, &untrusting, &CDownloadManager::execute);
        ASSERT_TRUE(finished.wait(kEventWaitMs));
        EXPECT_FALSE(untrusting.IsSaved());
        EXPECT_TRUE(untrusting.Message().contains("failed: ")) << untrusting.Message().toStdString();
        EXPECT_TRUE(m_server.Paths().isEmpty());
        EXPECT_EQ(Files(), QStringList());
    }

    // asked: the paths the HTTPS server was asked for.
    struct Case { QUrl url; bool saved; QList<QByteArray> asked; const char* fault; const char* what; };
    const Case cases[] = {
        {plain.Url("/setup.exe"), false, {}, "refused: only HTTPS is used", "plain HTTP"},
        {m_server.Url("/moved.exe"), false, {"/moved.exe"}, "not followed", "a redirect to plain HTTP"},
        {m_server.Url("/setup.exe"), true, {"/setup.exe"}, "succeded", "HTTPS, certificate checked"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Paths accumulate across the cases, so only the ones added by this fetch are compared.
        const int askedBefore = m_server.Paths().size();
        ASSERT_TRUE(Fetch(c.url));
        EXPECT_EQ(m_manager.IsSaved(), c.saved);
        EXPECT_TRUE(m_manager.Message().contains(c.fault)) << m_manager.Message().toStdString();
        EXPECT_EQ(m_server.Paths().mid(askedBefore), c.asked);
        EXPECT_TRUE(plain.Paths().isEmpty()) << "the plain server is never asked";
        EXPECT_EQ(Files(), c.saved ? QStringList{"setup.exe"} : QStringList()) << "whole or nothing";
    }
    // The single saved file holds the body the HTTPS server sent.
    EXPECT_EQ(Read("setup.exe"), setup.body);
}

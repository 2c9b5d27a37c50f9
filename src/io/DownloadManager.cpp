/*
 * Downloads one file over HTTPS and saves it under a name no file in the save folder has yet.
 * execute starts DoDownload from m_file. The reply's progress feeds a progress window, and its
 * finished signal runs downloadFinished. downloadFinished checks the reply with ReplyFault, picks
 * a name with SaveFileName and writes the file with SaveToDisk. Every outcome ends in Finish,
 * which removes the progress window, marks the manager idle and emits finished once. m_message
 * holds the line that reports the outcome, and m_saved tells whether the file was put in place.
 */
#include "DownloadManager.h"

#include "TextList.h"
#include "TextProgressBarWnd.h"

#include <QDir>
#include <QFileInfo>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSaveFile>
#include <QSslConfiguration>
#include <QSslSocket>

#include <algorithm>

namespace {
constexpr double kKiB = 1024.0;
constexpr double kMiB = 1048576.0;
constexpr qint64 kCopyChunk = 64 * 1024;
constexpr int kHttpOk = 200;

constexpr int kTextOnlyHttps = 435;       // "Download of %1 refused: only HTTPS is used"
constexpr int kTextNoHttpStatus = 436;    // "no HTTP status"
constexpr int kTextHttpStatus = 437;      // "HTTP status %1 %2"
constexpr int kTextNotFollowed = 438;     // "%1 (redirect to %2, not followed)"
constexpr int kTextShortBody = 439;       // "received %1 bytes, Content-Length %2"
constexpr int kTextCouldNotWrite = 440;   // "Could not write %1: %2"
}

CDownloadManager::CDownloadManager(QObject* parent)
    : QObject(parent)
{
}

// Disconnecting comes before abort so that abort's finished signal cannot run downloadFinished on
// an object being destroyed.
CDownloadManager::~CDownloadManager()
{
    if (m_reply) {
        m_reply->disconnect(this);
        m_reply->abort();
    }
    delete m_progress.data();
}

void CDownloadManager::execute()
{
    // TolerantMode accepts a URL typed by hand that contains stray characters.
    DoDownload(QUrl(m_file, QUrl::TolerantMode));
}

void CDownloadManager::DoDownload(const QUrl& url)
{
    // A call while a download runs is ignored, and emits no finished signal.
    if (!m_idle)
        return;
    m_idle = false;
    // m_notify makes Finish emit finished once for each download started.
    m_notify = true;
    m_saved = false;

    // Whoever sits on the path of a plain connection could hand over any
    // program: only a server that proves its name is asked.
    if (url.scheme() != QLatin1String("https")) {
        m_message = GetText(kTextOnlyHttps).arg(QString::fromLatin1(url.toEncoded())) + QLatin1Char('\n');
        Finish();
        return;
    }

    if (!m_progress)
        m_progress = new CTextProgressBarWnd(m_progressParent);
    m_progress->show();

    QNetworkRequest request(url);
    // Redirects are not followed: only the answer itself can be the file, and
    // a redirect could lead to plain HTTP.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.setPeerVerifyMode(QSslSocket::VerifyPeer);
    // VerifyPeer requires a certificate chain that checks out and matches the host name, and
    // anything below TLS 1.2 is refused.
    tls.setProtocol(QSsl::TlsV1_2OrLater);
    // The extra certificates are added to the defaults and do not replace them.
    if (!m_extraCas.isEmpty())
        tls.setCaCertificates(tls.caCertificates() + m_extraCas);
    request.setSslConfiguration(tls);
    // The raw body, so that its length can be held against Content-Length.
    request.setRawHeader("Accept-Encoding", "identity");
    // The network manager is made on first use and kept for later downloads.
    if (!m_network)
        m_network = std::make_unique<QNetworkAccessManager>();
    m_reply = m_network->get(request);
    connect(m_reply, &QNetworkReply::downloadProgress, this, &CDownloadManager::downloadProgress);
    connect(m_reply, &QNetworkReply::finished, this, &CDownloadManager::downloadFinished);
    // The speed shown is measured from the moment the request is sent.
    m_timer.start();
}

// For example, 512000 bytes after 250 ms gives 2048000 bytes/s. That is at least kMiB (1048576),
// so it is divided by kMiB to 1.953 and shown as "2.0 MB/s".
QString CDownloadManager::SpeedText(qint64 received, qint64 elapsedMs)
{
    // The first report can come within the first millisecond.
    const double speed = received * 1000.0 / double(std::max<qint64>(elapsedMs, 1));
    if (speed < kKiB)
        return QStringLiteral("%1 %2").arg(speed, 3, 'f', 1).arg(QStringLiteral("bytes/sec"));
    if (speed < kMiB)
        return QStringLiteral("%1 %2").arg(speed / kKiB, 3, 'f', 1).arg(QStringLiteral("kB/s"));
    return QStringLiteral("%1 %2").arg(speed / kMiB, 3, 'f', 1).arg(QStringLiteral("MB/s"));
}

void CDownloadManager::downloadProgress(qint64 received, qint64 total)
{
    if (!m_progress)
        return;
    m_progress->SetProgress(received, total, SpeedText(received, m_timer.elapsed()));
}

// An empty result means the reply can be saved. For HTTP, any status other than 200 is a fault,
// including a redirect. Its target is resolved against the request URL and named but not fetched.
QString CDownloadManager::ReplyFault(QNetworkReply* reply)
{
    const QString scheme = reply->url().scheme();
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https")) {
        const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        if (!status.isValid())
            return GetText(kTextNoHttpStatus);
        if (status.toInt() != kHttpOk) {
            QString fault = GetText(kTextHttpStatus).arg(status.toString(),
                reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString()).trimmed();
            const QUrl target = reply->attribute(QNetworkRequest::RedirectionTargetAttribute).toUrl();
            if (target.isValid())
                fault = GetText(kTextNotFollowed)
                            .arg(fault, QString::fromLatin1(reply->url().resolved(target).toEncoded()));
            return fault;
        }
    }
    // The whole body is buffered in the reply by now.
    const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
    // Nothing has been read from the reply yet, so bytesAvailable is the full body length.
    if (length.isValid() && length.toLongLong() != reply->bytesAvailable())
        return GetText(kTextShortBody)
            .arg(QString::number(reply->bytesAvailable()), QString::number(length.toLongLong()));
    return QString();
}

void CDownloadManager::downloadFinished()
{
    QNetworkReply* reply = m_reply;
    if (!reply)
        return;
    // m_reply is cleared first, so the destructor and a second finished signal leave this reply
    // alone.
    m_reply = nullptr;
    if (m_progress)
        m_progress->Reset();

    const QString url = QString::fromLatin1(reply->url().toEncoded());
    // The network layer's own error text takes precedence, and only a reply without one is checked
    // by ReplyFault.
    QString fault = reply->error() != QNetworkReply::NoError ? reply->errorString() : ReplyFault(reply);
    if (!fault.isEmpty()) {
        m_message = QStringLiteral("Download of %1 failed: %2\n").arg(url, fault);
    } else {
        m_file = SaveFileName(reply->url());
        if (SaveToDisk(m_file, reply)) {
            m_message = QStringLiteral("Download of %1 succeded (saved to %2)\n").arg(url, m_file);
            m_saved = true;
        }
    }
    // deleteLater is used because this slot runs inside the reply's own signal.
    reply->deleteLater();

    Finish();
}

void CDownloadManager::Finish()
{
    // Deferred: this may run inside the window's own progress update.
    if (m_progress) {
        if (m_progress->isVisible())
            m_progress->close();
        m_progress->deleteLater();
        m_progress = nullptr;
    }

    m_idle = true;
    if (m_notify) {
        m_notify = false;
        emit finished();
    }
}

QString CDownloadManager::SavePath(const QString& fileName) const
{
    return m_saveFolder.isEmpty() ? fileName : QDir(m_saveFolder).filePath(fileName);
}

// For example, the path "/pub/setup.tar.gz" gives the base "setup.tar" and the suffix "gz". If
// that name exists in the save folder, "setup.tar.1.gz", "setup.tar.2.gz" and so on are tried
// until one is free. A path with no name part gives "download".
QString CDownloadManager::SaveFileName(const QUrl& url) const
{
    const QFileInfo info(url.path());
    QString baseName = info.completeBaseName();
    const QString suffix = info.suffix();
    if (baseName.isEmpty())
        baseName = QStringLiteral("download");
    const QString extension = suffix.isEmpty() ? QString() : QLatin1Char('.') + suffix;

    QString name = baseName + extension;
    if (QFileInfo::exists(SavePath(name))) {
        baseName += QLatin1Char('.');
        for (int i = 1;; ++i) {
            name = baseName + QString::number(i) + extension;
            if (!QFileInfo::exists(SavePath(name)))
                break;
        }
    }
    return name;
}

bool CDownloadManager::SaveToDisk(const QString& fileName, QIODevice* data)
{
    // A partly written file must never be taken for the setup program: write
    // beside it and put it in place only once everything was written.
    QSaveFile file(SavePath(fileName));
    if (!file.open(QIODevice::WriteOnly)) {
        m_message = QStringLiteral("Could not open %1 for writing: %2\n").arg(fileName, file.errorString());
        return false;
    }
    QByteArray chunk(int(kCopyChunk), Qt::Uninitialized);
    QString reason;
    while (data->bytesAvailable() > 0) {
        const qint64 n = data->read(chunk.data(), chunk.size());
        // A read that returns nothing while bytes were reported available is treated as a read
        // error.
        if (n <= 0) {
            reason = data->errorString();
            break;
        }
        if (file.write(chunk.constData(), n) != n) {
            reason = file.errorString();
            break;
        }
    }
    // commit is attempted only when the copy loop ended without an error.
    if (reason.isEmpty() && file.commit())
        return true;
    if (reason.isEmpty())
        reason = file.errorString();
    // Only a file that is still open has a temporary left to discard.
    if (file.isOpen())
        file.cancelWriting();
    m_message = GetText(kTextCouldNotWrite).arg(fileName, reason) + QLatin1Char('\n');
    return false;
}

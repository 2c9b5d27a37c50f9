// Fetches one file over HTTPS for the software update: shows the transfer in a
// small progress window, saves the body in the save folder (the program's
// working directory) under a name taken from the URL, and tells its owner by
// `finished` whether the file was saved. Only an HTTPS answer whose server
// certificate checks out is saved; plain HTTP and redirects are refused. The
// main window owns one for the life of the program and shows the user where
// the saved setup program is; nothing here starts it.
#pragma once

#include <QElapsedTimer>
#include <QNetworkAccessManager>
#include <QObject>
#include <QPointer>
#include <QSslCertificate>
#include <QString>
#include <QUrl>

#include <memory>

class QIODevice;
class QNetworkReply;
class QWidget;
class CTextProgressBarWnd;

class CDownloadManager : public QObject
{
    Q_OBJECT

public:
    explicit CDownloadManager(QObject* parent = nullptr);
    ~CDownloadManager() override;

    // The owner's URL to fetch at the next `execute`.
    void SetUrl(const QString& url) { m_file = url; }
    // Parent of the progress window; may be null.
    void SetProgressParent(QWidget* parent) { m_progressParent = parent; }
    // Folder the file is saved in; empty means the working directory.
    void SetSaveFolder(const QString& folder) { m_saveFolder = folder; }
    QString SaveFolder() const { return m_saveFolder; }
    // Certificates trusted besides the system's (a test server's own).
    void SetExtraCaCertificates(const QList<QSslCertificate>& certificates) { m_extraCas = certificates; }

    bool IsIdle() const { return m_idle; }
    // True when the last download was written whole to disk.
    bool IsSaved() const { return m_saved; }
    // After a saved download: the file's name, relative to the save folder.
    QString FileName() const { return m_file; }
    // The outcome of the last download in words.
    QString Message() const { return m_message; }

    // Starts fetching the URL; ignored while a download runs.
    void DoDownload(const QUrl& url);
    // A name in the save folder that no existing file has, derived from the
    // URL's path.
    QString SaveFileName(const QUrl& url) const;
    // Writes everything the device still holds into the file of that name in
    // the save folder. The file appears only once all of it was written.
    bool SaveToDisk(const QString& fileName, QIODevice* data);

    // The progress window's speed text for bytes received after elapsed ms.
    static QString SpeedText(qint64 received, qint64 elapsedMs);
    // Why a finished reply that the network layer reports without error is
    // still not the file (not an HTTP 200, body shorter or longer than its
    // Content-Length), or empty when it is.
    static QString ReplyFault(QNetworkReply* reply);

signals:
    void finished();

public slots:
    void execute();
    void downloadProgress(qint64 received, qint64 total);
    void downloadFinished();

private:
    QString SavePath(const QString& fileName) const;
    // Closes the progress window, goes idle and tells the owner.
    void Finish();

    // Made by the first download: its start asks the system's network
    // services over a thread of their own, which a program short of memory
    // at start could not make and would then wait for without end.
    std::unique_ptr<QNetworkAccessManager> m_network;
    QNetworkReply* m_reply = nullptr;
    bool m_idle = true;
    bool m_notify = true;
    QString m_message;
    QString m_file;    // before a download the URL, after a saved one the file name
    QElapsedTimer m_timer;
    QPointer<QWidget> m_progressParent;
    QPointer<CTextProgressBarWnd> m_progress;
    bool m_saved = false;
    QString m_saveFolder;
    QList<QSslCertificate> m_extraCas;
};

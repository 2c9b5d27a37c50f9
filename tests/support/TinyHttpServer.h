// A minimal HTTP/1.1 server on 127.0.0.1 for the update download's tests: one
// GET per connection, answered from a table of paths (404 for the rest), then
// the connection is closed. Built for HTTPS it speaks TLS with its own
// certificate, which a client trusts by adding TestCertificate().
#pragma once

#include <QHash>
#include <QList>
#include <QPointer>
#include <QSslCertificate>
#include <QTcpServer>
#include <QUrl>

class QTcpSocket;

// One canned answer of the test server.
struct Answer
{
    QByteArray status = "200 OK";
    QByteArray body;
    QByteArray extraHeaders;       // complete lines, each ending in \r\n
    qint64 declaredLength = -1;    // Content-Length sent; -1 = the body's size
    bool sendLength = true;
    int holdAt = -1;               // body bytes sent before waiting for Release()
};

class CTinyHttpServer : public QTcpServer
{
public:
    explicit CTinyHttpServer(bool tls = true);

    // The certificate the HTTPS server shows: self-signed, for 127.0.0.1.
    static QSslCertificate TestCertificate();

    void Route(const QByteArray& path, const Answer& answer) { m_routes.insert(path, answer); }
    QUrl Url(const QString& path) const;
    const QList<QByteArray>& Paths() const { return m_paths; }
    const QList<QByteArray>& Requests() const { return m_requests; }

    // Sends the next bytes of a held answer, keeping the connection open.
    void Send(int bytes);
    // Sends the rest of a held answer and closes its connection.
    void Release();

protected:
    void incomingConnection(qintptr descriptor) override;

private:
    void OnReadyRead(QTcpSocket* socket);

    bool m_tls;
    QHash<QByteArray, Answer> m_routes;
    QList<QByteArray> m_paths;
    QList<QByteArray> m_requests;
    QPointer<QTcpSocket> m_held;
    QByteArray m_heldRest;
};

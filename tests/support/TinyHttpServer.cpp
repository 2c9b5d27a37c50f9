#include "TinyHttpServer.h"

#include <QSslKey>
#include <QSslSocket>

namespace {

// Valid from 2000 to 2100 for IP 127.0.0.1 and localhost; a P-256 key.
const char kCertificate[] = R"(-----BEGIN CERTIFICATE-----
MIIBlTCCATugAwIBAgIBATAKBggqhkjOPQQDAjArMRIwEAYDVQQDDAkxMjcuMC4w
LjExFTATBgNVBAoMDE9ydmFuZSB0ZXN0czAgFw0wMDAxMDEwMDAwMDBaGA8yMTAw
MDEwMTAwMDAwMFowKzESMBAGA1UEAwwJMTI3LjAuMC4xMRUwEwYDVQQKDAxPcnZh
bmUgdGVzdHMwWTATBgcqhkjOPQIBBggqhkjOPQMBBwNCAAQangkou2gDWU+9o+nw
LW+TK+ixcGg38Lvx3cBebWtnR9j724FBIgNd2xTlQNvOrPNFMnwxGp/O3SDJmQh8
vsflo04wTDAaBgNVHREEEzARhwR/AAABgglsb2NhbGhvc3QwDwYDVR0TAQH/BAUw
AwEB/zAdBgNVHQ4EFgQU37rOE2h6p8m/6xucFGvO7Jpx+uwwCgYIKoZIzj0EAwID
SAAwRQIgMBydZQph0Rcptp96yyS1ZAbnAm8sKcCVNu9MrsEZJ3sCIQDGgoAG8AQ7
o5kctN1ZVlu2r/mQjOBjtJLLvaP8Z49Nzg==
-----END CERTIFICATE-----
)";

const char kKey[] = R"(-----BEGIN PRIVATE KEY-----
MIGHAgEAMBMGByqGSM49AgEGCCqGSM49AwEHBG0wawIBAQQgmWkstCxHDke75eus
drAlAvIVV4zcJPT06ZvJHhqz89+hRANCAAQangkou2gDWU+9o+nwLW+TK+ixcGg3
8Lvx3cBebWtnR9j724FBIgNd2xTlQNvOrPNFMnwxGp/O3SDJmQh8vsfl
-----END PRIVATE KEY-----
)";

} // namespace

CTinyHttpServer::CTinyHttpServer(bool tls) : m_tls(tls)
{
    listen(QHostAddress::LocalHost, 0);
    connect(this, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket* socket = nextPendingConnection()) {
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] { OnReadyRead(socket); });
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        }
    });
}

QSslCertificate CTinyHttpServer::TestCertificate()
{
    return QSslCertificate(QByteArray(kCertificate), QSsl::Pem);
}

QUrl CTinyHttpServer::Url(const QString& path) const
{
    return QUrl(QStringLiteral("%1://127.0.0.1:%2%3")
                    .arg(m_tls ? QStringLiteral("https") : QStringLiteral("http"))
                    .arg(serverPort())
                    .arg(path));
}

void CTinyHttpServer::incomingConnection(qintptr descriptor)
{
    if (!m_tls) {
        QTcpServer::incomingConnection(descriptor);
        return;
    }
    auto* socket = new QSslSocket(this);
    if (!socket->setSocketDescriptor(descriptor)) {
        delete socket;
        return;
    }
    socket->setLocalCertificate(TestCertificate());
    socket->setPrivateKey(QSslKey(QByteArray(kKey), QSsl::Ec, QSsl::Pem));
    socket->setPeerVerifyMode(QSslSocket::VerifyNone);
    addPendingConnection(socket);
    socket->startServerEncryption();
}

void CTinyHttpServer::Send(int bytes)
{
    if (m_held)
        m_held->write(m_heldRest.left(bytes));
    m_heldRest.remove(0, bytes);
}

void CTinyHttpServer::Release()
{
    if (m_held) {
        m_held->write(m_heldRest);
        m_held->disconnectFromHost();
    }
    m_held = nullptr;
}

void CTinyHttpServer::OnReadyRead(QTcpSocket* socket)
{
    QByteArray request = socket->property("request").toByteArray() + socket->readAll();
    socket->setProperty("request", request);
    if (!request.contains("\r\n\r\n") || socket->property("answered").toBool())
        return;
    socket->setProperty("answered", true);

    const QByteArray path = request.split(' ').value(1);
    m_paths << path;
    m_requests << request;
    Answer answer;
    if (m_routes.contains(path)) {
        answer = m_routes.value(path);
    } else {
        answer.status = "404 Not Found";
        answer.body = "no such file";
    }
    const qint64 length = answer.declaredLength >= 0 ? answer.declaredLength : answer.body.size();
    QByteArray head = "HTTP/1.1 " + answer.status + "\r\nContent-Type: application/octet-stream\r\n";
    if (answer.sendLength)
        head += "Content-Length: " + QByteArray::number(length) + "\r\n";
    head += "Connection: close\r\n" + answer.extraHeaders + "\r\n";

    if (answer.holdAt >= 0) {
        socket->write(head + answer.body.left(answer.holdAt));
        m_held = socket;
        m_heldRest = answer.body.mid(answer.holdAt);
        return;
    }
    socket->write(head + answer.body);
    socket->disconnectFromHost();
}

#include "SingleApplication.h"

#include "LocalFrame.h"
#include "ThreadedLocalServer.h"

#include <QCoreApplication>
#include <QHash>
#include <QLocalSocket>
#include <QPointer>
#include <QReadWriteLock>
#include <QRegularExpression>
#include <QSharedMemory>
#include <QtGlobal>

namespace {

constexpr int kDefaultSendTimeoutMs = 500;
constexpr int kConnectWaitMs = 200;

// Guards of one key in one process share the server the first of them made.
// An entry may hold no server (listening failed); a server that went with its
// parent reads as none.
struct ServerRegistry
{
    QReadWriteLock lock;
    QHash<QString, QPointer<ThreadedLocalServer>> servers;
};
Q_GLOBAL_STATIC(ServerRegistry, g_serverRegistry)

// A start after a crash finds the segment of the dead instance still there.
// Attaching and detaching again removes a segment no process holds any more;
// one that a living first instance holds stays, and creating fails again.
bool TakeOverStaleSegment(QSharedMemory& memory)
{
    if (memory.attach())
        memory.detach();
    return memory.create(1, QSharedMemory::ReadWrite);
}

}  // namespace

class SingleApplicationPrivate
{
public:
    explicit SingleApplicationPrivate(SingleApplication* q) : q(q) {}

    void init(const QString& key, QObject* owner);
    bool connectToFirst();

    SingleApplication* q;
    QString key;
    QString serverName;
    QLocalSocket* socket = nullptr;   // parent: the guard
    bool isRunning = false;
};

void SingleApplicationPrivate::init(const QString& rawKey, QObject* owner)
{
    key = SingleApplication::CleanKey(rawKey);
    serverName = SingleApplication::ServerNameFor(key);

    QWriteLocker locker(&g_serverRegistry->lock);
    const QPointer<ThreadedLocalServer> existing = g_serverRegistry->servers.value(serverName);
    if (existing) {
        QObject::connect(existing.data(), &ThreadedLocalServer::messageReceived, q,
                         &SingleApplication::messageReceived, Qt::QueuedConnection);
        return;
    }

    auto* memory = new QSharedMemory(serverName, owner);
    if (!memory->create(1, QSharedMemory::ReadWrite)) {
        const bool taken = memory->error() == QSharedMemory::AlreadyExists;
        if (!taken || !TakeOverStaleSegment(*memory)) {
            isRunning = memory->error() == QSharedMemory::AlreadyExists;
            if (!isRunning)
                qWarning("QSharedMemory::create: %s (Used key is '%s')",
                         qPrintable(memory->errorString()), qPrintable(serverName));
            delete memory;
            return;
        }
    }

    // The segment is ours, so any socket file under the name is a dead
    // instance's and would make listening fail.
    QLocalServer::removeServer(serverName);
    auto* server = new ThreadedLocalServer(key, owner);
    if (!server->listen(serverName)) {
        qWarning("QLocalServer::listen: %s (Used key is '%s')",
                 qPrintable(server->errorString()), qPrintable(serverName));
        delete server;
        server = nullptr;
    }
    g_serverRegistry->servers.insert(serverName, server);
    if (server)
        QObject::connect(server, &ThreadedLocalServer::messageReceived, q,
                         &SingleApplication::messageReceived, Qt::QueuedConnection);
}

bool SingleApplicationPrivate::connectToFirst()
{
    if (socket && socket->state() == QLocalSocket::ConnectedState)
        return true;
    if (!socket)
        socket = new QLocalSocket(q);
    socket->connectToServer(serverName, QIODevice::ReadWrite);
    socket->waitForConnected(kConnectWaitMs);

    QString greeting;
    if (ReadLocalFrame(*socket, &greeting) && greeting == key)
        return true;

    socket->disconnectFromServer();
    if (socket->state() != QLocalSocket::UnconnectedState)
        socket->waitForDisconnected(kConnectWaitMs);
    socket->abort();
    return false;
}

SingleApplication::SingleApplication(const QString& key, QObject* parent)
    : QObject(parent), d(std::make_unique<SingleApplicationPrivate>(this))
{
    d->init(key, parent ? parent : QCoreApplication::instance());
}

SingleApplication::~SingleApplication() = default;

bool SingleApplication::isRunning() const
{
    return d->isRunning;
}

QString SingleApplication::key() const
{
    return d->key;
}

QString SingleApplication::serverName() const
{
    return d->serverName;
}

QString SingleApplication::CleanKey(const QString& key)
{
    static const QRegularExpression kOutside(QStringLiteral("[^A-Za-z0-9]"));
    QString clean = key;
    clean.remove(kOutside);
    return clean.isEmpty() ? QStringLiteral("SADEFAULTKEY") : clean;
}

QString SingleApplication::ServerNameFor(const QString& cleanKey)
{
    return QStringLiteral("_sa_") + cleanKey + QLatin1Char('_')
           + QString::fromLatin1(QByteArrayLiteral("dvlogin").toHex());
}

bool SingleApplication::sendMessage(const QString& message, int timeout)
{
    if (!d->isRunning || !d->connectToFirst())
        return false;
    if (!WriteLocalFrame(*d->socket, message, timeout))
        return false;
    QString answer;
    return ReadLocalFrame(*d->socket, &answer) && answer == d->key;
}

bool SingleApplication::sendMessage(const QString& message)
{
    return sendMessage(message, kDefaultSendTimeoutMs);
}

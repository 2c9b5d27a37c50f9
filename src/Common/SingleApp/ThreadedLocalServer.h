// The first instance's local socket server: every accepted connection gets a
// LocalThread of its own, and the texts those threads receive come out of
// messageReceived. SingleApplication creates one under the server name.
#pragma once

#include <QLocalServer>
#include <QString>

class ThreadedLocalServer : public QLocalServer
{
    Q_OBJECT

public:
    explicit ThreadedLocalServer(const QString& key, QObject* parent = nullptr);
    // Ends the connection threads still running before they are deleted.
    ~ThreadedLocalServer() override;

signals:
    // Emitted on a connection thread; connect queued to reach the GUI thread.
    void messageReceived(const QString& message);

protected:
    void incomingConnection(quintptr socketDescriptor) override;

private:
    QString m_key;   // handshake text
};

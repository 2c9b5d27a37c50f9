// The single-instance guard: the first start of the program owns a one-byte
// shared-memory segment and a local socket server named from a key; a later
// start finds the segment taken and forwards one text (a project path) to the
// first, which gets it from messageReceived. main creates one keyed by the
// product name; the guard knows nothing else of the program.
#pragma once

#include <QObject>
#include <QString>

#include <memory>

class SingleApplicationPrivate;

class SingleApplication : public QObject
{
    Q_OBJECT

public:
    // The segment and the server take the guard's parent (main gives the
    // application object), so they mark the instance until it goes.
    explicit SingleApplication(const QString& key, QObject* parent = nullptr);
    ~SingleApplication() override;

    // True when another process already holds the server name.
    bool isRunning() const;

    QString key() const;          // the key with everything but A-Z, a-z, 0-9 removed
    QString serverName() const;   // name of the segment and of the local server

    static QString CleanKey(const QString& key);
    static QString ServerNameFor(const QString& cleanKey);

public slots:
    // True only when the first instance took the message and answered with
    // our key; false in the first instance.
    bool sendMessage(const QString& message, int timeout);
    bool sendMessage(const QString& message);

signals:
    void messageReceived(const QString& message);

private:
    std::unique_ptr<SingleApplicationPrivate> d;
};

// One accepted connection of the single-instance server, served on a thread
// of its own: it greets the peer with the key, answers every whole frame with
// the key and hands the frame's text on. ThreadedLocalServer makes one per
// connection; it ends when the peer goes and then deletes itself.
#pragma once

#include "LocalFrame.h"

#include <QString>
#include <QThread>

class QLocalSocket;

class LocalThread : public QThread
{
    Q_OBJECT

public:
    LocalThread(quintptr socketDescriptor, const QString& key, QObject* parent = nullptr);

signals:
    void messageReceived(const QString& message);

public slots:
    // Runs on the connection thread (direct connection from its socket).
    void readyRead();

protected:
    void run() override;

private:
    quintptr m_socketDescriptor;
    QString m_key;                      // greeting and answer text
    QLocalSocket* m_socket = nullptr;   // lives on run()'s stack while the thread runs
    LocalFrameReader m_frames;          // what the peer sent, frame by frame
};

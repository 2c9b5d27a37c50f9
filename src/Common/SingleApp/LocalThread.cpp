/*
 * Serves one accepted connection on its own thread. run() adopts the descriptor into a socket on
 * its stack, greets the peer with the key, and runs an event loop until the peer disconnects.
 * readyRead feeds the bytes into m_frames; for each whole frame it answers with the key and emits
 * the text. m_socket is set only while run() is inside, so a later readyRead does nothing.
 */
#include "LocalThread.h"

#include "LocalFrame.h"

#include <QLocalSocket>

namespace {

constexpr int kWriteTimeoutMs = 500;

}  // namespace

LocalThread::LocalThread(quintptr socketDescriptor, const QString& key, QObject* parent)
    : QThread(parent), m_socketDescriptor(socketDescriptor), m_key(key)
{
}

void LocalThread::run()
{
    QLocalSocket socket;
    // Qt stops reading the pipe when its buffer is full, so a peer that
    // streams without end holds at most about two frames of our memory.
    socket.setReadBufferSize(kMaxLocalFrameBytes + 8);
    if (!socket.setSocketDescriptor(m_socketDescriptor, QLocalSocket::ConnectedState,
                                    QIODevice::ReadWrite))
        return;
    m_socket = &socket;
    // Direct, so readyRead and quit run on this connection thread, where the socket lives.
    connect(&socket, &QLocalSocket::readyRead, this, &LocalThread::readyRead,
            Qt::DirectConnection);
    connect(&socket, &QLocalSocket::disconnected, this, &QThread::quit, Qt::DirectConnection);

    if (WriteLocalFrame(socket, m_key, kWriteTimeoutMs)
        && socket.state() == QLocalSocket::ConnectedState) {
        // Bytes buffered before exec() bring no new readyRead, so they are read here.
        if (socket.bytesAvailable() > 0)
            readyRead();
        exec();
    }
    m_socket = nullptr;
}

void LocalThread::readyRead()
{
    if (!m_socket)
        return;
    while (m_socket->bytesAvailable() > 0) {
        m_frames.Append(m_socket->readAll());
        for (;;) {
            const LocalFrameResult frame = m_frames.Next();
            if (frame.status == LocalFrameResult::kIncomplete)
                break;
            if (frame.status == LocalFrameResult::kTooLong) {
                // abort drops the peer without flushing; quit ends exec, and run then clears
                // m_socket.
                m_socket->abort();
                quit();
                return;
            }
            // WriteLocalFrame's result is not checked: the text is emitted whether or not the key
            // went out.
            WriteLocalFrame(*m_socket, m_key, kWriteTimeoutMs);
            emit messageReceived(frame.text);
        }
    }
}

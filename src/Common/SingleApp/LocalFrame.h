// The one wire format between a second start and the first instance: a
// length-prefixed text written with a data stream of the default version.
// The guard's client side and the connection threads of the local server both
// build and take frames here, so the two ends cannot drift apart.
#pragma once

#include <QByteArray>
#include <QString>

class QLocalSocket;

// Longest frame body taken from a socket. A forwarded project path is a few
// hundred bytes; a length beyond this is a peer we do not talk to.
constexpr quint32 kMaxLocalFrameBytes = 64 * 1024;
// Each wait for more bytes of a frame on a blocking read.
constexpr int kLocalFrameWaitMs = 250;

// The frame carrying one text:
//   [0..3]  length of the rest, unsigned 32-bit big-endian
//   [4..7]  byte count of the UTF-16 text, 0xFFFFFFFF for a null text
//   [8..]   the UTF-16 code units, big-endian
QByteArray BuildLocalFrame(const QString& text);

struct LocalFrameResult
{
    enum Status
    {
        kIncomplete,   // more bytes needed; nothing consumed
        kComplete,     // a frame holding a text
        kMalformed,    // a whole frame whose body is no text; skip it
        kTooLong,      // a length beyond kMaxLocalFrameBytes; drop the peer
    };
    Status status = kIncomplete;
    int consumed = 0;   // bytes of the frame, for kComplete and kMalformed
    QString text;
};

// Takes the first frame from the front of the bytes received so far.
LocalFrameResult TakeLocalFrame(const QByteArray& bytes);
LocalFrameResult TakeLocalFrame(const char* data, int size);

// The frames of one connection, from its bytes as they arrive in pieces: the
// first instance's connection threads read what any local process sends
// through it. Frames that hold no text are skipped.
class LocalFrameReader
{
public:
    void Append(const QByteArray& bytes);
    // kComplete with the next text, kIncomplete until more bytes arrive, or
    // kTooLong, after which the reader holds nothing and the peer is dropped.
    LocalFrameResult Next();
    // Bytes of a frame still arriving.
    int Pending() const { return m_bytes.size() - m_start; }

private:
    QByteArray m_bytes;
    int m_start = 0;   // where the next frame begins; taken frames are dropped on Append
};

// Blocking read of one whole frame, waiting kLocalFrameWaitMs for each piece.
// False when the socket is not connected, a wait ends without data, or the
// frame is too long or no text.
bool ReadLocalFrame(QLocalSocket& socket, QString* text);

// Writes one frame and waits up to timeoutMs for the bytes to go out.
bool WriteLocalFrame(QLocalSocket& socket, const QString& text, int timeoutMs);

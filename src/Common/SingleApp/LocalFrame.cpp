/*
 * Frames text for a local socket as a 4-byte big-endian length followed by the string as
 * QDataStream writes it: a byte count (0xFFFFFFFF for a null string), then big-endian UTF-16
 * units. TakeLocalFrame parses one frame from raw bytes. LocalFrameReader feeds it a buffer that
 * grows by appends. ReadLocalFrame and WriteLocalFrame move one frame over a blocking
 * QLocalSocket.
 */
#include "LocalFrame.h"

#include <QDataStream>
#include <QDeadlineTimer>
#include <QLocalSocket>
#include <QtEndian>

namespace {

constexpr int kLengthBytes = 4;
constexpr quint32 kNullText = 0xFFFFFFFFu;

}  // namespace

QByteArray BuildLocalFrame(const QString& text)
{
    QByteArray frame;
    QDataStream out(&frame, QIODevice::WriteOnly);
    // A zero length is written first and overwritten once the size is known. For "ab" the text
    // part is 4 count bytes plus 4 bytes of units, so the frame is 12 bytes with length 8.
    out << quint32(0) << text;
    out.device()->seek(0);
    out << quint32(frame.size() - kLengthBytes);
    return frame;
}

LocalFrameResult TakeLocalFrame(const QByteArray& bytes)
{
    return TakeLocalFrame(bytes.constData(), bytes.size());
}

LocalFrameResult TakeLocalFrame(const char* bytes, int size)
{
    LocalFrameResult result;
    if (size < kLengthBytes)
        return result;
    const auto* data = reinterpret_cast<const uchar*>(bytes);
    const quint32 length = qFromBigEndian<quint32>(data);
    // The length is refused before the rest arrives, so a huge declared length is never buffered.
    if (length > kMaxLocalFrameBytes) {
        result.status = LocalFrameResult::kTooLong;
        return result;
    }
    if (quint32(size - kLengthBytes) < length)
        return result;

    // Consumed is set before any shape check, so callers skip a malformed frame whole and stay
    // aligned on the next length field.
    result.consumed = kLengthBytes + int(length);
    result.status = LocalFrameResult::kMalformed;
    if (length < 4)
        return result;
    const quint32 textBytes = qFromBigEndian<quint32>(data + kLengthBytes);
    if (textBytes == kNullText) {
        if (length != 4)
            return result;
    } else if (textBytes != length - 4 || textBytes % 2 != 0) {
        return result;
    } else {
        const uchar* units = data + 2 * kLengthBytes;
        result.text.resize(int(textBytes / 2));
        for (int i = 0; i < result.text.size(); ++i)
            result.text[i] = QChar(qFromBigEndian<quint16>(units + 2 * i));
    }
    result.status = LocalFrameResult::kComplete;
    return result;
}

void LocalFrameReader::Append(const QByteArray& bytes)
{
    // Dropping each frame as it is taken would move the rest once per frame:
    // a peer sending many tiny frames would cost time squared.
    if (m_start > 0) {
        m_bytes.remove(0, m_start);
        m_start = 0;
    }
    m_bytes.append(bytes);
}

LocalFrameResult LocalFrameReader::Next()
{
    for (;;) {
        LocalFrameResult frame = TakeLocalFrame(m_bytes.constData() + m_start, Pending());
        switch (frame.status) {
        case LocalFrameResult::kIncomplete:
            return frame;
        case LocalFrameResult::kTooLong:
            // After an overlong length the framing is lost, so the whole buffer is dropped.
            m_bytes.clear();
            m_start = 0;
            return frame;
        case LocalFrameResult::kMalformed:
            // A malformed frame is skipped, and the loop tries the one after it.
            m_start += frame.consumed;
            break;
        case LocalFrameResult::kComplete:
            m_start += frame.consumed;
            return frame;
        }
    }
}

bool ReadLocalFrame(QLocalSocket& socket, QString* text)
{
    // Bytes a finished peer left behind are still a frame; a dead socket with
    // nothing buffered is not.
    if (socket.state() != QLocalSocket::ConnectedState && socket.bytesAvailable() == 0)
        return false;
    while (socket.bytesAvailable() < kLengthBytes) {
        if (!socket.waitForReadyRead(kLocalFrameWaitMs))
            return false;
    }
    for (;;) {
        // The bytes are peeked, not read, so an incomplete frame stays in the socket across waits;
        // each wait may last up to kLocalFrameWaitMs.
        const LocalFrameResult frame = TakeLocalFrame(socket.peek(socket.bytesAvailable()));
        switch (frame.status) {
        case LocalFrameResult::kComplete:
            socket.read(frame.consumed);
            *text = frame.text;
            return true;
        case LocalFrameResult::kMalformed:
            socket.read(frame.consumed);
            return false;
        case LocalFrameResult::kTooLong:
            // Nothing is read here, so the bytes of the overlong frame stay in the socket.
            return false;
        case LocalFrameResult::kIncomplete:
            if (!socket.waitForReadyRead(kLocalFrameWaitMs))
                return false;
            break;
        }
    }
}

bool WriteLocalFrame(QLocalSocket& socket, const QString& text, int timeoutMs)
{
    if (socket.state() != QLocalSocket::ConnectedState)
        return false;
    const QByteArray frame = BuildLocalFrame(text);
    if (socket.write(frame) != frame.size())
        return false;
    // A single deadline is shared by every wait, so the flush as a whole is bounded by timeoutMs
    // rather than each wait.
    QDeadlineTimer deadline(timeoutMs);
    while (socket.bytesToWrite() > 0) {
        if (!socket.waitForBytesWritten(int(deadline.remainingTime())))
            return false;
    }
    return true;
}

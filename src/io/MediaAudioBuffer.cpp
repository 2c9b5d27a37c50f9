/*
 * Stores appended PCM in one growing byte array and hands it out through QIODevice reads from a
 * separate read position, so reading never removes bytes: Rewind replays everything appended, and
 * only Clear drops it.
 */
#include "MediaAudioBuffer.h"

#include <QMutexLocker>
#include <cstring>

CMediaAudioBuffer::CMediaAudioBuffer(QObject* parent)
    : QIODevice(parent)
{
    // Unbuffered: QIODevice's own read-ahead would keep bytes a Clear() had dropped.
    open(QIODevice::ReadWrite | QIODevice::Unbuffered);
}

void CMediaAudioBuffer::Append(const char* data, qint64 size)
{
    if (size <= 0)
        return;
    QMutexLocker locker(&m_lock);
    m_bytes.append(data, int(size));
}

void CMediaAudioBuffer::Clear()
{
    QMutexLocker locker(&m_lock);
    m_bytes.clear();
    m_readPos = 0;
}

void CMediaAudioBuffer::Rewind()
{
    QMutexLocker locker(&m_lock);
    m_readPos = 0;
}

qint64 CMediaAudioBuffer::Size() const
{
    QMutexLocker locker(&m_lock);
    return m_bytes.size();
}

QByteArray CMediaAudioBuffer::Bytes() const
{
    QMutexLocker locker(&m_lock);
    // The bytes are copied out while the lock is held, so the caller never sees a half-finished
    // append.
    return QByteArray(m_bytes.constData(), m_bytes.size());
}

qint64 CMediaAudioBuffer::bytesAvailable() const
{
    QMutexLocker locker(&m_lock);
    return m_bytes.size() - m_readPos + QIODevice::bytesAvailable();
}

qint64 CMediaAudioBuffer::readData(char* data, qint64 maxSize)
{
    QMutexLocker locker(&m_lock);
    const qint64 count = qMin(maxSize, m_bytes.size() - m_readPos);
    // Zero when the reader has caught up, e.g. 4096 bytes appended and the read position at 4096;
    // a sequential device then simply has nothing for now.
    if (count <= 0)
        return 0;
    std::memcpy(data, m_bytes.constData() + m_readPos, size_t(count));
    m_readPos += count;
    return count;
}

qint64 CMediaAudioBuffer::writeData(const char* data, qint64 size)
{
    Append(data, size);
    return size;
}

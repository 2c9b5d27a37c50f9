// The decoded sound of the media player: the sound thread appends PCM bytes
// while the audio output reads them on the GUI thread. One lock guards both
// sides, since an append may move the bytes that a read is copying from.
#pragma once

#include <QByteArray>
#include <QIODevice>
#include <QMutex>

class CMediaAudioBuffer : public QIODevice
{
    Q_OBJECT

public:
    explicit CMediaAudioBuffer(QObject* parent = nullptr);

    // Any thread.
    void Append(const char* data, qint64 size);
    void Clear();                   // drops every byte and rewinds the reader
    void Rewind();                  // the reader starts again at the first byte
    qint64 Size() const;
    QByteArray Bytes() const;       // a copy of everything appended

    bool isSequential() const override { return true; }
    qint64 bytesAvailable() const override;

protected:
    qint64 readData(char* data, qint64 maxSize) override;
    qint64 writeData(const char* data, qint64 size) override;

private:
    mutable QMutex m_lock;
    QByteArray m_bytes;
    qint64 m_readPos = 0;
};

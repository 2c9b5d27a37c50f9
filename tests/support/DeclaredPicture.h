// A PNG, GIF or JPEG file of a few hundred bytes that declares any size:
// what a hostile or damaged picture looks like to a reader that trusts the header.
#pragma once

#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QFile>
#include <QImage>
#include <QRect>
#include <QString>
#include <QtEndian>

namespace picturetest {

inline quint32 Crc32(const QByteArray& bytes)
{
    quint32 crc = 0xFFFFFFFFu;
    for (char c : bytes) {
        crc ^= quint8(c);
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

inline QByteArray Chunk(const char* type, const QByteArray& data)
{
    QByteArray body = QByteArray(type, 4) + data;
    QByteArray chunk(4, '\0');
    qToBigEndian(quint32(data.size()), chunk.data());
    chunk += body;
    QByteArray crc(4, '\0');
    qToBigEndian(Crc32(body), crc.data());
    return chunk + crc;
}

// Writes a PNG declaring width x height RGBA pixels, with no pixel data.
inline bool WriteDeclaredPng(const QString& path, quint32 width = 20000, quint32 height = 20000)
{
    QByteArray header(13, '\0');
    qToBigEndian(width, header.data());        // 0: width
    qToBigEndian(height, header.data() + 4);   // 4: height
    header[8] = 8;                             // bit depth
    header[9] = 6;                             // colour type: RGBA
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // A reader stops at the first IDAT to tell the size: one of an empty zlib stream.
    const QByteArray bytes = QByteArray("\x89PNG\r\n\x1a\n", 8) + Chunk("IHDR", header)
                             + Chunk("IDAT", QByteArray("\x78\x9c\x03\x00\x00\x00\x00\x01", 8))
                             + Chunk("IEND", QByteArray());
    return file.write(bytes) == bytes.size();
}

// Writes a GIF declaring one width x height frame, with no pixel data.
inline bool WriteDeclaredGif(const QString& path, quint16 width = 20000, quint16 height = 20000)
{
    QByteArray bytes("GIF89a");
    QByteArray size(4, '\0');
    qToLittleEndian(width, size.data());
    qToLittleEndian(height, size.data() + 2);
    bytes += size + QByteArray("\x00\x00\x00", 3);                       // no global colour table
    bytes += QByteArray("\x2c\x00\x00\x00\x00", 5) + size + QByteArray("\x00", 1);   // the frame
    bytes += QByteArray("\x02\x00\x3b", 3);                              // code size, no data, trailer
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Writes a JPEG of a few grey pixels whose frame header declares width x
// height; a decoder finds its data ends early and fills the rest.
inline bool WriteDeclaredJpeg(const QString& path, quint16 width, quint16 height)
{
    QImage small(16, 8, QImage::Format_RGB32);
    small.fill(Qt::gray);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::WriteOnly) || !small.save(&buffer, "JPEG"))
        return false;
    // Walk the segments after the start marker to the baseline frame header:
    // marker, length, precision, height, width.
    for (int at = 2; at + 9 <= bytes.size() && quint8(bytes[at]) == 0xFF;
         at += 2 + qFromBigEndian<quint16>(bytes.constData() + at + 2)) {
        if (quint8(bytes[at + 1]) != 0xC0)
            continue;
        qToBigEndian(height, bytes.data() + at + 5);
        qToBigEndian(width, bytes.data() + at + 7);
        QFile file(path);
        return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
    }
    return false;
}

// How many pixels of the area show the dark red of a note about a refused picture.
inline int NotePixels(const QImage& shot, const QRect& area)
{
    int count = 0;
    for (int y = area.top(); y <= area.bottom() && y < shot.height(); ++y)
        for (int x = area.left(); x <= area.right() && x < shot.width(); ++x) {
            const QColor c = shot.pixelColor(x, y);
            count += c.red() > 100 && c.green() < 60 && c.blue() < 60;
        }
    return count;
}

} // namespace picturetest

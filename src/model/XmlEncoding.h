// Value encodings shared by the project and profile file readers and writers:
// step levels, id lists, activation masks, and the three storage forms a file
// takes on disk. Everything here treats its input as untrusted file content.
#pragma once

#include "Universe.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <memory>

struct z_stream_s;

// Storage forms of a document on disk, chosen by the file suffix.
enum XmlFileKind {
    kXmlShifted = 1,      // "ovs", "ovp": every byte shifted up by 4
    kXmlHex = 2,          // "dv1", "dvp": two lower-case hex digits per byte
    kXmlCompressed = 3    // anything else ("dv2"): qCompress at level -1
};

// Adds delta to every byte, wrapping modulo 256 (storage form 1 uses +4 / -4).
QByteArray ShiftBytes(const QByteArray& bytes, int delta);

// Lower-case hex, nothing between the digits.
QByteArray EncodeHex(const QByteArray& bytes);

// Reverse of EncodeHex, in upper or lower case. Spaces, tabs and line ends are
// skipped and a final lone digit is ignored; any other character that is not
// a hex digit gives an empty array and *ok false.
QByteArray DecodeHex(const QByteArray& hex, bool* ok = nullptr);

// The text without the characters that would make the written document
// refuse to parse (U+FFFE, U+FFFF) or read back as something else (an
// unpaired surrogate), so that what is written always opens again.
QString XmlWritableText(const QString& text);
// The same for a UTF-8 document that failed to parse: drops those characters'
// bytes so that a file written before they were kept out opens.
QByteArray DropUnwritableXmlBytes(const QByteArray& text);

// Encodes or decodes a whole serialised document in the given storage kind.
// Decoding garbled input gives an empty array (which then fails to parse).
QByteArray EncodeStorage(int kind, const QByteArray& text);
QByteArray DecodeStorage(int kind, const QByteArray& bytes);

// Encodes a document in a storage kind as its text arrives in pieces, so a
// save never holds the whole text: the result is byte for byte EncodeStorage
// of the pieces joined (deflate's output does not depend on how its input is
// cut).
class CStorageWriter
{
public:
    explicit CStorageWriter(int kind);
    ~CStorageWriter();
    CStorageWriter(const CStorageWriter&) = delete;
    CStorageWriter& operator=(const CStorageWriter&) = delete;

    void Add(const char* text, int size);
    // The encoded document; empty when the compressor failed.
    QByteArray Finish();
    bool Failed() const { return m_failed; }

private:
    // Runs deflate over the input with that flush mode until it needs more.
    bool Deflate(const char* text, int size, int flush);

    int m_kind;
    std::unique_ptr<z_stream_s> m_stream;   // the compressed kind only
    QByteArray m_out;
    qint64 m_size = 0;                      // text bytes taken
    bool m_failed = false;
};

// qCompress / qUncompress of the whole array. Both throw std::bad_alloc when
// zlib finds no memory, where Qt's give nothing. UncompressBytes refuses,
// with an empty result, a damaged stream and data whose length header claims
// more than zlib could ever produce from the bytes present, so a tiny file
// cannot demand gigabytes.
QByteArray CompressBytes(const QByteArray& bytes, int level = -1);
QByteArray UncompressBytes(const QByteArray& bytes);

// Step levels as stored in SLvl: compressed, then lower-case hex. Inside the
// life of a CStepLevelEncoder on this thread, its stream does the compressing.
QString EncodeStepLevels(const QByteArray& levels);

// One zlib stream reused for every step of a save, where a fresh stream per
// step would take and free about 270 KB of zlib state each time. Its output
// is byte for byte that of CompressBytes at level -1. The project writer holds
// one for the whole save; encoders nest, the newest serving.
class CStepLevelEncoder
{
public:
    CStepLevelEncoder();
    ~CStepLevelEncoder();
    CStepLevelEncoder(const CStepLevelEncoder&) = delete;
    CStepLevelEncoder& operator=(const CStepLevelEncoder&) = delete;

    // 4-byte big-endian length, then the zlib stream; 4 zero bytes for nothing.
    QByteArray Compress(const QByteArray& bytes);

private:
    std::unique_ptr<z_stream_s> m_stream;   // null when zlib could not start one
    CStepLevelEncoder* m_previous;          // the encoder this one stands in for
};

// Ids joined by "|" ("3|7|12"); an empty list gives an empty text.
QString EncodeIdList(const QList<int>& ids);
// Splits at every "|", empty parts kept; a part that is no number reads as 0.
QList<int> DecodeIdList(const QString& text);

// Older step data: consecutive 3-digit decimal numbers, length / 3 bytes.
QByteArray DecodeDecimalBytes(const QString& text);

// A universe's activation mask as 512 characters "1"/"0", channel 1 first.
QString EncodeActivationBuffer(const quint8 buffer[kUniverseSize]);
// Sets entry i from character i for the characters present (at most 512);
// entries past the end of the text are left as they were.
void DecodeActivationBuffer(const QString& text, quint8 buffer[kUniverseSize]);

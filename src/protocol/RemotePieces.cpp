/*
 * Prepares a full state's text for sending as datagrams and recognises its pieces on receipt.
 * EscapeBracesInStrings rewrites the text in place, and CutRemoteChunks then copies that text byte
 * for byte into marked pieces, so the escaping has to happen before the cut. IsRemoteChunk checks
 * a received datagram's text for the trailing marker.
 */
#include "RemotePieces.h"

#include <algorithm>
#include <cstring>

namespace {

bool IsContinuationByte(char c)
{
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

} // namespace

void EscapeBracesInStrings(QByteArray& text)
{
    // The first pass only counts braces inside strings, so a text with none is left untouched and
    // the second pass can reserve its exact size.
    int count = 0;
    bool inString = false;
    bool escaped = false;
    for (const char c : qAsConst(text)) {
        // A backslash escapes the next byte only inside a string, so an escaped quote does not end
        // the string.
        if (escaped)
            escaped = false;
        else if (c == '\\')
            escaped = inString;
        else if (c == '"')
            inString = !inString;
        else if (inString && (c == '{' || c == '}'))
            ++count;
    }
    if (count == 0)
        return;

    QByteArray out;
    // Each brace grows from one byte to six, five extra per brace: the 6 bytes "a{b}" with their
    // quotes become 16.
    out.reserve(text.size() + count * 5);
    inString = false;
    escaped = false;
    // This pass must make the same string and escape decisions as the counting pass, or the
    // reserved size would not match.
    for (const char c : qAsConst(text)) {
        if (escaped) {
            escaped = false;
        } else if (c == '\\') {
            escaped = inString;
        } else if (c == '"') {
            inString = !inString;
        } else if (inString && (c == '{' || c == '}')) {
            out += c == '{' ? "\\u007B" : "\\u007D";
            continue;
        }
        out += c;
    }
    text.swap(out);
}

QList<QByteArray> CutRemoteChunks(const QByteArray& text)
{
    QList<QByteArray> pieces;
    int start = 0;
    while (start < text.size()) {
        int end = std::min(text.size(), start + kRemoteChunkSize);
        // Back off to the start of a UTF-8 sequence (at most 3 bytes; a text
        // that is not UTF-8 there is cut where it stands).
        if (end < text.size()) {
            // With a two-byte character at bytes 999 and 1000, byte 1000 is a continuation byte,
            // back stops at 999, and the piece ends before the character, which then starts the
            // next piece; three steps back at most cover a four-byte sequence.
            int back = end;
            while (back > start && end - back < 3 && IsContinuationByte(text[back]))
                --back;
            if (back > start && !IsContinuationByte(text[back]))
                end = back;
        }
        QByteArray piece;
        piece.reserve(end - start + kRemoteChunkMarkerSize);
        piece.append(text.constData() + start, end - start);
        piece.append(RemoteChunkMarker, kRemoteChunkMarkerSize);
        pieces.append(piece);
        start = end;
    }
    return pieces;
}

bool IsRemoteChunk(const char* text, int length)
{
    // The marker must end the text exactly, and a text shorter than the marker fails before memcmp
    // reads anything.
    return length >= kRemoteChunkMarkerSize &&
           std::memcmp(text + length - kRemoteChunkMarkerSize, RemoteChunkMarker, kRemoteChunkMarkerSize) == 0;
}

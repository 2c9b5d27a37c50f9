// The full state goes out in pieces: its text cut into datagrams of at most
// 1000 characters, each followed by the marker "!#(", and gathered again by
// the receiver until as many braces close as opened (CChunkAssembler). The
// braces of names are written escaped so that only the structure's count.
#pragma once

#include <QByteArray>
#include <QList>

constexpr char RemoteChunkMarker[] = "!#(";     // ends every piece of a full state
constexpr int kRemoteChunkMarkerSize = 3;
constexpr int kRemoteChunkSize = 1000;          // characters of text per piece
// A full state of 255 scenes and 255 programs with long names stays far
// below; a peer that never closes its braces cannot make a receiver grow
// without end.
constexpr int kRemoteMaxReassembly = 4 * 1024 * 1024;

// Writes "{" and "}" inside string values as \u007B and \u007D, which every
// JSON reader decodes back. A receiver that counts braces to see whether the
// pieces of a full state are complete then counts only the structure's.
void EscapeBracesInStrings(QByteArray& text);

// The datagrams of a full state: pieces of at most kRemoteChunkSize bytes of
// text, each followed by the marker. A piece never ends inside a UTF-8
// sequence, so every piece is valid text on its own. Empty text gives none.
QList<QByteArray> CutRemoteChunks(const QByteArray& text);

// A datagram's text (up to its first NUL, length bytes) ends with the marker.
bool IsRemoteChunk(const char* text, int length);

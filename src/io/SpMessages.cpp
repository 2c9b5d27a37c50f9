/*
 * Builds the remote protocol's outgoing JSON messages and prepares full-state text for sending.
 * Each writer starts a message with the "typ" member and may add a content node that the caller
 * filled, usually one made by RemoteContent. EscapeBracesInStrings rewrites braces inside string
 * values so that only structural braces remain. CutRemoteChunks splits text into marker-ended
 * pieces that never break a UTF-8 sequence.
 */
#include "SpMessages.h"

#include "JSONNode.h"

#include <algorithm>

namespace {

// True for UTF-8 continuation bytes (10xxxxxx); the cast keeps the mask independent of whether
// char is signed.
bool IsContinuationByte(char c)
{
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

}   // namespace

std::string WriteRemoteMessage(int typ)
{
    JSONNode root(JSONObject);
    root.append(JSONNode("typ", typ));
    return root.writeFormatted(kRemoteWriteReserve);
}

// The content node is appended as it stands, so its own name becomes the member's key;
// RemoteContent names it content.
std::string WriteRemoteMessage(int typ, const JSONNode& content)
{
    JSONNode root(JSONObject);
    root.append(JSONNode("typ", typ));
    root.append(content);
    return root.writeFormatted(kRemoteWriteReserve);
}

JSONNode RemoteContent()
{
    JSONNode content(JSONObject);
    content.setName("content");
    return content;
}

// Takes two passes. The first counts braces inside strings and leaves the text untouched when
// there are none. The second copies the text, widening each such brace from 1 to 6 characters,
// hence 5 extra bytes reserved per brace. A backslash escapes only inside a string, so the
// character after it is never taken as a quote or brace. Example: {"n":"a{b}"} counts 2, grows by
// 10 bytes and keeps its outer braces.
void EscapeBracesInStrings(std::string& text)
{
    size_t count = 0;
    bool inString = false;
    bool escaped = false;
    for (const char c : text) {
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

    std::string out;
    out.reserve(text.size() + count * 5);
    inString = false;
    escaped = false;
    for (const char c : text) {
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

// Pieces are taken from the front, at most kRemoteChunkSize bytes each, and the last cut needs no
// adjustment. Example: if byte 1000 is the second byte of a sequence starting at 999, the first
// piece is bytes 0 to 998 plus the marker, and the next piece starts at 999.
std::vector<std::string> CutRemoteChunks(const std::string& text)
{
    std::vector<std::string> pieces;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = std::min(text.size(), start + size_t(kRemoteChunkSize));
        // Back off to the start of a UTF-8 sequence (at most 3 bytes; a text
        // that is not UTF-8 there is cut where it stands).
        if (end < text.size()) {
            size_t back = end;
            // Steps back at most three bytes; if it reaches start or still sits on a continuation
            // byte, end is kept.
            while (back > start && end - back < 3 && IsContinuationByte(text[back]))
                --back;
            if (back > start && !IsContinuationByte(text[back]))
                end = back;
        }
        std::string piece;
        piece.reserve(end - start + kRemoteChunkMarkerSize);
        piece.append(text, start, end - start);
        piece += RemoteChunkMarker;
        pieces.push_back(std::move(piece));
        start = end;
    }
    return pieces;
}

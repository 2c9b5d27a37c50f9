#include "ChunkAssembler.h"

#include "RemotePieces.h"

#include <cctype>

CChunkAssembler::Result CChunkAssembler::Append(const char* data, int size)
{
    if (m_text.size() + qint64(size) > kRemoteMaxReassembly) {
        Clear();
        return kDropped;
    }
    // A message begins with "{": a first piece that does not is the rest of
    // an answer no longer awaited, and would spoil the next one.
    if (m_text.isEmpty()) {
        int first = 0;
        while (first < size && std::isspace(static_cast<unsigned char>(data[first])))
            ++first;
        if (first < size && data[first] != '{')
            return kDropped;
    }
    m_text.append(data, size);
    for (int i = 0; i < size; ++i) {
        const char c = data[i];
        if (m_inString) {
            if (m_escaped)
                m_escaped = false;
            else if (c == '\\')
                m_escaped = true;
            else if (c == '"')
                m_inString = false;
        } else if (c == '"') {
            m_inString = true;
        } else if (c == '{') {
            ++m_opened;
        } else if (c == '}') {
            ++m_closed;
        }
    }
    if (m_closed > m_opened) {
        // More closed than opened: no piece to come can mend it.
        Clear();
        return kDropped;
    }
    return m_opened == m_closed ? kComplete : kIncomplete;
}

void CChunkAssembler::Clear()
{
    m_text.clear();
    m_opened = 0;
    m_closed = 0;
    m_inString = false;
    m_escaped = false;
}

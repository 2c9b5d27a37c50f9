// Gathers the pieces of a full state (RemotePieces.h) into the whole message.
// A message is complete when as many braces close as opened, counting only
// those of the structure: a brace in a name does not count. Linear in the
// size of the message. Nimbra Remote keeps one for its link.
#pragma once

#include <QByteArray>

class CChunkAssembler
{
public:
    enum Result
    {
        kIncomplete,   // kept, waiting for more pieces
        kComplete,     // Text() holds the whole message
        kDropped,      // over the bound, no message's beginning or more closed than
                       // opened: the pieces are thrown away
    };

    // One piece without its marker.
    Result Append(const char* data, int size);
    const QByteArray& Text() const { return m_text; }
    bool IsEmpty() const { return m_text.isEmpty(); }
    void Clear();

private:
    QByteArray m_text;
    qint64 m_opened = 0;
    qint64 m_closed = 0;
    bool m_inString = false;
    bool m_escaped = false;
};

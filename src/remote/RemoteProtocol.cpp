/*
 * Builds the remote's outgoing JSON datagrams as a root object whose typ member comes first.
 * Reassembles a long incoming message by counting structural braces, with the count kept across
 * calls to Append until Clear. Also picks the first private IPv4 address out of a list.
 */
#include "RemoteProtocol.h"

#include "JSONNode.h"

#include <cctype>

namespace nimbra {

namespace {
constexpr size_t kWriteReserve = 2048;

QByteArray ToBytes(const std::string& text)
{
    return QByteArray(text.data(), int(text.size()));
}
} // namespace

QByteArray WriteRemoteMessage(int typ)
{
    JSONNode root(JSONObject);
    root.append(JSONNode("typ", typ));
    return ToBytes(root.writeFormatted(kWriteReserve));
}

QByteArray WriteRemoteMessage(int typ, const JSONNode& content)
{
    JSONNode root(JSONObject);
    root.append(JSONNode("typ", typ));
    root.append(content);
    return ToBytes(root.writeFormatted(kWriteReserve));
}

JSONNode RemoteContent()
{
    JSONNode content(JSONObject);
    content.setName("content");
    return content;
}

CChunkAssembler::Result CChunkAssembler::Append(const char* data, int size)
{
    // Checked before anything is kept; the sum is widened so that a huge size cannot wrap.
    if (m_text.size() + qint64(size) > kMaxReassembly) {
        Clear();
        return kDropped;
    }
    // A message begins with "{": a first piece that does not is the rest of
    // an answer no longer awaited, and would spoil the next one.
    if (m_text.isEmpty()) {
        int first = 0;
        while (first < size && std::isspace(static_cast<unsigned char>(data[first])))
            ++first;
        // A piece made only of whitespace passes this test and is kept.
        if (first < size && data[first] != '{')
            return kDropped;
    }
    m_text.append(data, size);
    // The string and escape state survive between calls, so a quoted name cut across two pieces,
    // or a backslash that ends one piece, is still read right. Worked: {"a":{ counts 2 opened;
    // then "b":"}"}} counts 2 closed, with the brace inside quotes ignored, so the second call
    // returns kComplete.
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

bool IsPrivateAddress(const QHostAddress& address)
{
    bool ok = false;
    const quint32 ip = address.toIPv4Address(&ok);
    // The protocol test keeps only addresses that are IPv4 themselves.
    if (!ok || address.protocol() != QAbstractSocket::IPv4Protocol)
        return false;
    const quint32 a = ip >> 24;
    const quint32 b = (ip >> 16) & 0xFF;
    // Masking the second byte with 0xF0 keeps 172.16 to 172.31: for 172.20 the byte is 0x14, which
    // masks to 16, while 172.32 masks to 32.
    return a == 10 || (a == 172 && (b & 0xF0) == 16) || (a == 192 && b == 168);
}

QString FirstPrivateAddress(const QList<QHostAddress>& addresses)
{
    // The order of the list decides which private address is returned.
    for (const QHostAddress& address : addresses) {
        if (IsPrivateAddress(address))
            return address.toString();
    }
    return QString();
}

} // namespace nimbra

/*
 * Builds and reads the protocol's JSON envelope. The writers put "typ" first and the content after
 * it. The datagram parser drops everything from the first NUL on. ReadRemoteMessage walks the
 * members in order and hands them to the caller's callbacks.
 */
#include "RemoteProtocol.h"

#include "JSONNode.h"

#include <cstring>
#include <string>

namespace {

QByteArray ToBytes(const std::string& text)
{
    return QByteArray(text.data(), int(text.size()));
}

} // namespace

QByteArray WriteRemoteMessage(int typ)
{
    JSONNode root(JSONObject);
    root.append(JSONNode("typ", typ));
    return ToBytes(root.writeFormatted(kRemoteWriteReserve));
}

QByteArray WriteRemoteMessage(int typ, const JSONNode& content)
{
    JSONNode root(JSONObject);
    root.append(JSONNode("typ", typ));
    // Appended after "typ", so a reader walking the members in order already has the type when the
    // content arrives.
    root.append(content);
    return ToBytes(root.writeFormatted(kRemoteWriteReserve));
}

JSONNode RemoteContent()
{
    JSONNode content(JSONObject);
    content.setName("content");
    return content;
}

int RemoteTextLength(const char* data, int size)
{
    if (size <= 0)
        return 0;
    const void* nul = std::memchr(data, 0, size_t(size));
    // With no NUL the whole size is text; with a NUL at byte 6 of 10 the length is 6.
    return nul ? int(static_cast<const char*>(nul) - data) : size;
}

JSONNode ParseRemoteDatagram(const char* data, int size)
{
    // Only the text before any NUL padding is parsed.
    return JSONNode::parse(std::string(data, size_t(RemoteTextLength(data, size))));
}

void ReadRemoteMessage(const JSONNode& message, const std::function<bool(int typ)>& onTyp,
                       const std::function<bool(int typ, const JSONNode& content)>& onContent)
{
    if (message.type() != JSONObject)
        return;
    // Stays 0 when "content" comes before any "typ".
    int typ = 0;
    const int count = message.childCount();
    for (int i = 0; i < count; ++i) {
        const JSONNode& member = *message.child(i);
        if (member.name() == "typ") {
            typ = member.toInt();
            if (!onTyp(typ))
                return;
        } else if (member.name() == "content" && member.type() == JSONObject && onContent(typ, member)) {
            return;
        }
    }
}

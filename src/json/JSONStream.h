// Incremental reader for JSON arriving in pieces (a byte stream rather than
// datagrams): it cuts each complete top-level array or object out of the text
// fed so far and hands it to a callback as a parsed node.
#pragma once

#include "JSONNode.h"

#include <cstdint>
#include <string>

using JSONStreamCallback = void (*)(JSONNode& node, void* identifier);
using JSONStreamErrorCallback = void (*)(void* identifier);

// Identifier value that makes the stream pass itself to the callbacks.
inline void* const kJSONStreamSelf = reinterpret_cast<void*>(~uintptr_t(0));

class JSONStream
{
public:
    JSONStream(JSONStreamCallback onValue, JSONStreamErrorCallback onError,
               void* identifier = kJSONStreamSelf);

    // Appends text and delivers every value it completes. After an error the
    // stream is invalid and ignores whatever is fed to it.
    JSONStream& operator<<(const std::string& text);
    bool isValid() const { return m_valid; }

private:
    void* identifier();
    void fail();

    std::string m_buffer;
    JSONStreamCallback m_onValue;
    JSONStreamErrorCallback m_onError;
    void* m_identifier;
    bool m_valid = true;
};

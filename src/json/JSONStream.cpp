#include "JSONStream.h"

#include "JSONValidity.h"

namespace {

constexpr int kMaxValuesPerFeed = 128;   // more in one piece of text is taken as garbage

// Matching close of the bracket at 'open' in unclean text (strings may hold
// escaped quotes); npos while the value is incomplete.
size_t MatchingClose(const std::string& s, size_t open)
{
    const char opener = s[open];
    const char closer = opener == '[' ? ']' : '}';
    int depth = 1;
    bool inString = false;
    for (size_t i = open + 1; i < s.size(); ++i) {
        const char c = s[i];
        if (inString) {
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == opener) {
            ++depth;
        } else if (c == closer && --depth == 0) {
            return i;
        }
    }
    return std::string::npos;
}

}   // namespace

JSONStream::JSONStream(JSONStreamCallback onValue, JSONStreamErrorCallback onError, void* identifier)
    : m_onValue(onValue), m_onError(onError), m_identifier(identifier)
{
}

void* JSONStream::identifier()
{
    return m_identifier == kJSONStreamSelf ? static_cast<void*>(this) : m_identifier;
}

void JSONStream::fail()
{
    m_valid = false;
    if (m_onError)
        m_onError(identifier());
}

JSONStream& JSONStream::operator<<(const std::string& text)
{
    if (!m_valid)
        return *this;
    m_buffer += text;
    int values = 0;
    for (;;) {
        const size_t open = m_buffer.find_first_of("{[");
        if (open == std::string::npos)
            return *this;
        const size_t close = MatchingClose(m_buffer, open);
        if (close == std::string::npos) {
            if (!isValidJSONPrefix(m_buffer.substr(open)))
                fail();
            return *this;
        }
        if (++values > kMaxValuesPerFeed) {
            fail();
            return *this;
        }
        JSONNode node = JSONNode::parse(m_buffer.substr(open, close - open + 1));
        // Consumed before the callback, which may feed the stream again.
        m_buffer.erase(0, close + 1);
        if (m_onValue)
            m_onValue(node, identifier());
        if (!m_valid)
            return *this;
    }
}

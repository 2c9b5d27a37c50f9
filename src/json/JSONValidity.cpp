/*
 * Checks received text against the grammar without building nodes. Both entry points clean the
 * text with JSONStrip, keeping escaped quotes so the walker still sees them. They reject text that
 * the cleaning pass cut short, then hand the rest to Walker, a recursive descent that only moves a
 * position through a string_view. Each step returns Walk, where End means the text ran out inside
 * a value. isValidJSON needs Done followed by nothing but comments, while isValidJSONPrefix also
 * accepts End; that difference is how JSONStream tells a value still arriving from a broken one.
 * Literals ignore case, and "\x" escapes, octal and hexadecimal numbers and #...# sections are
 * accepted.
 */
#include "JSONValidity.h"

#include "JSONNodeData.h"
#include "JSONText.h"

#include <string_view>

namespace {

enum class Walk {
    Done,   // a whole value was read
    End,    // the text ended inside it
    Fail,   // a byte that cannot be there
};

bool IsHex(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

char Lower(char c)
{
    return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

// Recursive descent over cleaned text; comments are "#...#" sections there.
class Walker
{
public:
    explicit Walker(std::string_view text) : m_s(text) {}

    // Only an array or object may follow the leading comments; a bare value at the root fails.
    Walk root()
    {
        skipComments();
        if (atEnd())
            return Walk::End;
        if (m_s[m_pos] != '[' && m_s[m_pos] != '{')
            return Walk::Fail;
        return value(0);
    }

    bool atEnd() const { return m_pos >= m_s.size(); }

    void skipComments()
    {
        // An unclosed # section runs to the end of the text, which leaves the caller at End.
        while (!atEnd() && m_s[m_pos] == '#') {
            const size_t close = m_s.find('#', m_pos + 1);
            m_pos = close == std::string_view::npos ? m_s.size() : close + 1;
        }
    }

private:
    Walk value(int depth)
    {
        skipComments();
        if (atEnd())
            return Walk::End;
        // Lower lets "True" and "NULL" through. Any other byte is tried as a number, which also
        // rejects stray bytes.
        switch (Lower(m_s[m_pos])) {
        case '"': return string();
        case '[':
        case '{':
            // depth counts the containers above this one, with the root at 0, so kJSONMaxDepth
            // limits how deep members may nest.
            if (depth > kJSONMaxDepth)
                return Walk::Fail;
            return container(depth);
        case 't': return literal("true");
        case 'f': return literal("false");
        case 'n': return literal("null");
        default: return number();
        }
    }

    Walk hexDigits(int count)
    {
        for (int k = 0; k < count; ++k, ++m_pos) {
            if (atEnd())
                return Walk::End;
            if (!IsHex(m_s[m_pos]))
                return Walk::Fail;
        }
        return Walk::Done;
    }

    Walk string()
    {
        ++m_pos;
        while (!atEnd()) {
            const char c = m_s[m_pos++];
            if (c == '"')
                return Walk::Done;
            if (c != '\\')
                continue;
            if (atEnd())
                return Walk::End;
            const char e = m_s[m_pos++];
            Walk digits = Walk::Done;
            switch (e) {
            // Unknown escapes fail here, whereas JSONUnescape copies them.
            case '"': case '/': case '\\': case 'b': case 'f': case 'n': case 'r': case 't':
                break;
            case 'u': digits = hexDigits(4); break;
            case 'x': digits = hexDigits(2); break;
            default: return Walk::Fail;
            }
            if (digits != Walk::Done)
                return digits;
        }
        return Walk::End;
    }

    Walk literal(std::string_view word)
    {
        for (const char letter : word) {
            if (atEnd())
                return Walk::End;
            if (Lower(m_s[m_pos++]) != letter)
                return Walk::Fail;
        }
        return Walk::Done;
    }

    Walk number()
    {
        const size_t start = m_pos;
        if (m_s.substr(start, 2) == "0x") {
            for (m_pos += 2; !atEnd() && IsHex(m_s[m_pos]);)
                ++m_pos;
            // A number can only end at a byte that follows it, so a number at the very end of the
            // text gives End rather than Done: more digits may still arrive.
            return atEnd() ? Walk::End : Walk::Done;
        }
        // Collects every byte a number may hold and leaves the judgement to JSONIsNumber: "1.2.3"
        // is collected whole and fails.
        while (!atEnd() && std::string_view("0123456789+-.eE").find(m_s[m_pos]) != std::string_view::npos)
            ++m_pos;
        if (atEnd())
            return Walk::End;
        return JSONIsNumber(m_s.substr(start, m_pos - start)) ? Walk::Done : Walk::Fail;
    }

    Walk container(int depth)
    {
        const bool object = m_s[m_pos] == '{';
        const char close = object ? '}' : ']';
        ++m_pos;
        skipComments();
        if (atEnd())
            return Walk::End;
        // An empty container closes at once. Otherwise each comma must be followed by a member, so
        // "[1,]" fails when the ']' is tried as a number.
        if (m_s[m_pos] == close) {
            ++m_pos;
            return Walk::Done;
        }
        for (;;) {
            if (object) {
                skipComments();
                if (atEnd())
                    return Walk::End;
                if (m_s[m_pos] != '"')
                    return Walk::Fail;
                const Walk name = string();
                if (name != Walk::Done)
                    return name;
                skipComments();
                if (atEnd())
                    return Walk::End;
                if (m_s[m_pos++] != ':')
                    return Walk::Fail;
            }
            const Walk member = value(depth + 1);
            if (member != Walk::Done)
                return member;
            skipComments();
            if (atEnd())
                return Walk::End;
            const char c = m_s[m_pos++];
            if (c == close)
                return Walk::Done;
            if (c != ',')
                return Walk::Fail;
        }
    }

    std::string_view m_s;
    size_t m_pos = 0;
};

}   // namespace

bool isValidJSON(const std::string& text)
{
    bool stoppedEarly = false;
    const std::string cleaned = JSONStrip(text, false, &stoppedEarly);
    if (stoppedEarly)
        return false;
    Walker walker(cleaned);
    if (walker.root() != Walk::Done)
        return false;
    // Only comments may follow the root, so two values in one text are invalid.
    walker.skipComments();
    return walker.atEnd();
}

bool isValidJSONPrefix(const std::string& text)
{
    bool stoppedEarly = false;
    const std::string cleaned = JSONStrip(text, false, &stoppedEarly);
    if (stoppedEarly)
        return false;
    Walker walker(cleaned);
    const Walk result = walker.root();
    walker.skipComments();
    // After a complete root only comments may remain, while End at any point counts as text still
    // arriving.
    return result == Walk::End || (result == Walk::Done && walker.atEnd());
}

/*
 * Reads the raw records the reader leaves behind. fetch() unescapes a string, converts a number,
 * or splits an array or object into raw child records. SplitArray and SplitObject find each
 * top-level comma and colon with FindTopLevel and MatchBracket, then hand each piece to AddChild.
 * AddChild strips leading comments, classifies the value with MakeChild, unescapes the name and
 * appends a handle from JSONNode::adopt. Any malformed part sends the record through becomeNull(),
 * which keeps its name and comment.
 */
#include "JSONNodeData.h"

#include "JSONNode.h"
#include "JSONText.h"

#include <cmath>
#include <string_view>

namespace {

constexpr long kNotFound = -1;

// Index of the matching close of the bracket at 'open', counting only that
// kind of bracket and skipping strings; kNotFound before 'end'.
long MatchBracket(std::string_view s, size_t open, size_t end)
{
    // Only brackets of the opening kind are counted, so in "[{]" the "]" closes the "[" even
    // though the "{" is still open; any other bracket kind is ignored here.
    const char opener = s[open];
    const char closer = opener == '[' ? ']' : '}';
    int depth = 1;
    for (size_t i = open + 1; i < end; ++i) {
        const char c = s[i];
        if (c == '"') {
            // A string is skipped by jumping to the next quote, so a bracket inside quotes never
            // changes the depth.
            const size_t close = s.find('"', i + 1);
            if (close == std::string_view::npos || close >= end)
                return kNotFound;
            i = close;
        } else if (c == opener) {
            ++depth;
        } else if (c == closer && --depth == 0) {
            return long(i);
        }
    }
    return kNotFound;
}

// Next 'wanted' byte at the top level of s[from, end): strings and bracketed
// values are skipped; a stray close bracket ends the search. Escaped quotes
// are 0x01 by now, so every quote delimits a string.
long FindTopLevel(std::string_view s, size_t from, size_t end, char wanted)
{
    for (size_t i = from; i < end; ++i) {
        const char c = s[i];
        // The wanted byte is tested before the quote and bracket cases, so it is found even at the
        // spot where a string or nested value would start.
        if (c == wanted)
            return long(i);
        switch (c) {
        case '"': {
            const size_t close = s.find('"', i + 1);
            if (close == std::string_view::npos || close >= end)
                return kNotFound;
            i = close;
            break;
        }
        case '[':
        case '{': {
            const long close = MatchBracket(s, i, end);
            if (close == kNotFound)
                return kNotFound;
            i = size_t(close);
            break;
        }
        // A close bracket at this level means the range left its container, so the search gives up
        // instead of reading past it.
        case ']':
        case '}':
            return kNotFound;
        default:
            break;
        }
    }
    return kNotFound;
}

// Takes "#...#" sections off the front of a piece; their texts joined by LF.
std::string TakeComments(std::string_view& piece)
{
    // For the piece "#a##b#5" the comment becomes "a\nb" and the piece becomes "5".
    std::string comment;
    while (!piece.empty() && piece.front() == '#') {
        size_t close = piece.find('#', 1);
        if (close == std::string_view::npos)
            close = piece.size();   // unterminated: the rest is comment
        if (!comment.empty())
            comment += '\n';
        comment.append(piece.substr(1, close - 1));
        // The min keeps remove_prefix inside the piece when the comment has no closing "#" and
        // runs to the end.
        piece.remove_prefix(std::min(close + 1, piece.size()));
    }
    return comment;
}

// A child record for one value piece; only literals and failures are final.
JSONNodeData* MakeChild(std::string_view value, uint8_t depth)
{
    auto* child = new JSONNodeData;
    child->m_depth = depth;
    // An empty piece, as in "[1,,2]" or "[1,]", becomes a null child with empty text, not "null".
    if (value.empty()) {
        child->m_text.clear();   // empty null
        return child;
    }
    const char last = value.back();
    switch (value.front()) {
    case '"':
        if (value.size() >= 2 && last == '"') {
            child->m_kind = JSONString;
            child->m_parsed = false;
            child->m_text = value;
            return child;
        }
        break;
    case 't':
    case 'T':
        // Only exact lowercase spellings count, so "True" falls through to the null case below.
        if (value == "true") {
            child->m_kind = JSONBool;
            child->m_bool = true;
            child->m_text = "true";
            return child;
        }
        break;
    case 'f':
    case 'F':
        if (value == "false") {
            child->m_kind = JSONBool;
            child->m_text = "false";
            return child;
        }
        break;
    case '[':
    case '{':
        // Containers deeper than kJSONMaxDepth are never kept raw, so recursion over a received
        // tree stays bounded.
        if (last == (value.front() == '[' ? ']' : '}') && depth <= kJSONMaxDepth) {
            child->m_kind = value.front() == '[' ? JSONArray : JSONObject;
            child->m_parsed = false;
            child->m_text = value;
            return child;
        }
        break;
    default:
        if (JSONIsNumber(value)) {
            child->m_kind = JSONNumber;
            child->m_parsed = false;
            child->m_text = value;
            return child;
        }
        break;
    }
    child->m_text = "null";   // "null" itself and every malformed value
    return child;
}

void AddChild(JSONChildList& list, std::string_view namePiece, std::string_view value,
              bool member, uint8_t depth)
{
    // The conditional yields a reference to one of the two pieces, so the comments are cut from
    // that piece itself: before the name for members, before the value for array elements.
    std::string comment = TakeComments(member ? namePiece : value);
    JSONNodeData* child = MakeChild(value, depth);
    child->m_comment = std::move(comment);
    if (member && !namePiece.empty()) {
        // The piece starts at the opening quote and stops before the closing one.
        bool backslash = false;
        // SplitObject already cut off the closing quote, and substr(1) drops the opening one. For
        // {"a":1} the piece is "\"a" and the name is "a".
        child->m_name = JSONUnescape(namePiece.substr(1), &backslash);
        child->m_nameEscaped = backslash;
    }
    list.append(JSONNode::adopt(child));
}

std::string_view Piece(std::string_view s, size_t from, size_t to)
{
    return to > from ? s.substr(from, to - from) : std::string_view();
}

bool SplitArray(std::string_view s, JSONChildList& list, uint8_t depth)
{
    // "[]" and anything shorter has no elements and counts as a valid empty array.
    if (s.size() < 3)
        return true;
    const size_t end = s.size() - 1;   // the closing "]"
    size_t start = 1;
    for (;;) {
        const long comma = FindTopLevel(s, start, end, ',');
        const size_t pieceEnd = comma == kNotFound ? end : size_t(comma);
        // A top-level colon inside an element rejects the whole array, which then turns null.
        if (FindTopLevel(s, start, pieceEnd, ':') != kNotFound)
            return false;   // a member list is no array
        AddChild(list, {}, Piece(s, start, pieceEnd), false, depth);
        if (comma == kNotFound)
            return true;
        start = size_t(comma) + 1;
    }
}

bool SplitObject(std::string_view s, JSONChildList& list, uint8_t depth)
{
    if (s.size() < 3)
        return true;
    const size_t end = s.size() - 1;   // the closing "}"
    size_t nameStart = 1;
    for (;;) {
        // A member without a colon makes the whole object malformed.
        const long colon = FindTopLevel(s, nameStart, end, ':');
        if (colon == kNotFound)
            return false;
        const size_t valueStart = size_t(colon) + 1;
        const long comma = FindTopLevel(s, valueStart, end, ',');
        // The name piece ends one byte before the colon, which drops the closing quote. This
        // relies on the text having no white space between the name and the colon.
        const size_t valueEnd = comma == kNotFound ? end : size_t(comma);
        // "{:1}" leaves no room for a name: it reads as an empty one.
        AddChild(list, Piece(s, nameStart, size_t(colon) - 1), Piece(s, valueStart, valueEnd), true, depth);
        if (comma == kNotFound)
            return true;
        nameStart = size_t(comma) + 1;
    }
}

}   // namespace

void JSONNodeData::becomeNull()
{
    m_kind = JSONNull;
    m_text = "null";
    m_textEscaped = false;
    m_number = 0.0;
    m_bool = false;
    m_parsed = true;
    m_children.reset();
}

void JSONNodeData::fetch()
{
    if (m_parsed)
        return;
    // The flag is set before any work, so the becomeNull paths below also leave the record parsed
    // and never read again.
    m_parsed = true;
    const size_t n = m_text.size();
    switch (m_kind) {
    case JSONString:
        if (n >= 2 && m_text.front() == '"' && m_text.back() == '"') {
            bool backslash = false;
            m_text = JSONUnescape(std::string_view(m_text).substr(1, n - 2), &backslash);
            m_textEscaped = backslash;
        } else {
            becomeNull();
        }
        break;
    case JSONNumber:
        m_number = JSONDecimalValue(m_text);
        if (!std::isfinite(m_number))
            becomeNull();   // out of range: no caller can use it
        break;
    case JSONArray:
    case JSONObject: {
        const char open = m_kind == JSONArray ? '[' : '{';
        const char close = m_kind == JSONArray ? ']' : '}';
        if (n < 2 || m_text.front() != open || m_text.back() != close) {
            becomeNull();
            break;
        }
        // The raw text moves out because a container's own text stays empty after the split. The
        // children copy their pieces into their own m_text, so raw can go out of scope afterwards.
        const std::string raw = std::move(m_text);
        m_text.clear();
        m_children = std::make_unique<JSONChildList>();
        // Depth is at most kJSONMaxDepth here, so adding one still fits in uint8_t.
        const uint8_t childDepth = uint8_t(m_depth + 1);
        const bool ok = m_kind == JSONArray ? SplitArray(raw, *m_children, childDepth)
                                            : SplitObject(raw, *m_children, childDepth);
        // A failed split drops the children already added when becomeNull resets the list.
        if (!ok)
            becomeNull();
        break;
    }
    default:
        break;
    }
}

JSONNodeData* JSONNodeData::deepCopy() const
{
    // The copy keeps the default reference count of 1. It also copies m_parsed, so a raw record
    // stays raw in the copy.
    auto* copy = new JSONNodeData;
    copy->m_kind = m_kind;
    copy->m_name = m_name;
    copy->m_nameEscaped = m_nameEscaped;
    copy->m_text = m_text;
    copy->m_textEscaped = m_textEscaped;
    copy->m_number = m_number;
    copy->m_bool = m_bool;
    copy->m_parsed = m_parsed;
    copy->m_comment = m_comment;
    copy->m_depth = m_depth;
    if (m_children)
        copy->m_children = m_children->deepCopy();
    return copy;
}

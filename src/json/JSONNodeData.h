// The shared record behind JSONNode handles: kind, name, text, value, the
// reference count and, for arrays and objects, the child list. The reader
// leaves a record raw (its text is the unread piece of the message) until the
// first reading operation runs fetch() on it.
#pragma once

#include "JSONChildList.h"

#include <cstdint>
#include <memory>
#include <string>

// Node kinds; the numbers are what JSONNode::type returns.
enum JSONType : unsigned char {
    JSONNull = 0,     // no value; text "null" from a literal or a failed read
    JSONString = 1,   // a byte string
    JSONNumber = 2,   // a double plus the text it was written as
    JSONBool = 3,     // true or false
    JSONArray = 4,    // ordered children without names
    JSONObject = 5,   // ordered named children, duplicates kept
};

// Arrays and objects nested deeper than this below a parsed root read as null,
// so every walk over a received tree has bounded recursion.
constexpr int kJSONMaxDepth = 127;

struct JSONNodeData
{
    JSONType m_kind = JSONNull;
    std::string m_name;
    bool m_nameEscaped = false;   // escape the name when writing
    std::string m_text;           // raw piece until fetched, then the value's text
    bool m_textEscaped = false;   // escape the text when writing
    double m_number = 0.0;        // value of numbers (and of strings after toInt/toFloat)
    bool m_bool = false;          // value of bools
    uint32_t m_refCount = 1;
    bool m_parsed = true;
    std::string m_comment;
    std::unique_ptr<JSONChildList> m_children;   // exactly for parsed arrays and objects
    uint8_t m_depth = 0;          // containers between this record and its parsed root

    // Reads a raw record: strings are unescaped, numbers converted, arrays and
    // objects split into raw children. Anything malformed turns the record
    // null. Does nothing on a parsed record.
    void fetch();

    // Fresh record (count 1) with every field and every child copied.
    JSONNodeData* deepCopy() const;

    // Kind null, text "null", no children; name and comment stay.
    void becomeNull();
};

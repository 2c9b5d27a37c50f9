// The JSON value that the remote-control server and the network remote build
// and read every message with. A JSONNode is a handle on a shared record:
// copies share it and the first change copies it (copy on write). Received
// text is read lazily: each array or object is split when first read, and
// malformed input only ever turns the affected node null.
#pragma once

#include "JSONNodeData.h"

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

class JSONNode;

// A position in a node's child list, moving forward (Step 1) or backward
// (Step -1). Positions stay meaningful across growth of the list; a position
// of another list, or beyond the ends, is refused by the editing operations.
template <int Step>
class JSONPosition
{
public:
    JSONPosition() = default;

    JSONNode& operator*() const { return *m_list->at(uint32_t(m_index)); }
    JSONNode* operator->() const { return m_list->at(uint32_t(m_index)); }
    JSONPosition& operator++() { m_index += Step; return *this; }
    JSONPosition& operator--() { m_index -= Step; return *this; }
    JSONPosition operator++(int) { JSONPosition old = *this; m_index += Step; return old; }
    JSONPosition operator--(int) { JSONPosition old = *this; m_index -= Step; return old; }
    JSONPosition operator+(int n) const { return JSONPosition(m_list, m_index + n * Step); }
    JSONPosition operator-(int n) const { return JSONPosition(m_list, m_index - n * Step); }
    bool operator==(const JSONPosition& other) const { return m_list == other.m_list && m_index == other.m_index; }
    bool operator!=(const JSONPosition& other) const { return !(*this == other); }

    // Index in the child array (-1 is one before the first).
    long index() const { return m_index; }

private:
    friend class JSONNode;
    JSONPosition(const JSONChildList* list, long index) : m_list(list), m_index(index) {}

    const JSONChildList* m_list = nullptr;
    long m_index = 0;
};

class JSONNode
{
public:
    using iterator = JSONPosition<1>;
    using reverse_iterator = JSONPosition<-1>;

    // An empty node of that kind; arrays and objects get an empty child list.
    explicit JSONNode(JSONType kind = JSONNull);
    // Named values: strings and bools, and numbers of every integer and
    // floating-point type.
    JSONNode(const std::string& name, const std::string& value);
    JSONNode(const std::string& name, const char* value);
    JSONNode(const std::string& name, bool value);
    template <typename T, std::enable_if_t<std::is_arithmetic_v<T> && !std::is_same_v<T, bool>, int> = 0>
    JSONNode(const std::string& name, T value);

    JSONNode(const JSONNode& other);
    JSONNode& operator=(const JSONNode& other);
    ~JSONNode();

    // Turn the node into a string, bool or number (name and comment stay).
    JSONNode& operator=(const std::string& value);
    JSONNode& operator=(const char* value);
    JSONNode& operator=(bool value);
    template <typename T, std::enable_if_t<std::is_arithmetic_v<T> && !std::is_same_v<T, bool>, int> = 0>
    JSONNode& operator=(T value);

    // Reading; each reads a raw node first.
    JSONType type() const;
    std::string name() const;
    int childCount() const;
    // The child at index, or none outside 0..childCount()-1 and on other kinds.
    // The non-const forms unshare the node first, so a change through the
    // returned handle never shows in another copy.
    const JSONNode* child(int index) const;
    JSONNode* child(int index);
    // First child of that name (byte for byte, or ASCII letters without case).
    const JSONNode* find(const std::string& name) const;
    JSONNode* find(const std::string& name);
    const JSONNode* findNoCase(const std::string& name) const;
    JSONNode* findNoCase(const std::string& name);
    std::string toString() const;
    int toInt() const;
    double toFloat() const;
    bool toBool() const;
    JSONNode toArray() const;
    JSONNode toObject() const;
    bool equals(const JSONNode& other) const;
    bool operator==(const JSONNode& other) const { return equals(other); }
    bool operator!=(const JSONNode& other) const { return !equals(other); }
    std::string comment() const;

    // Editing; each unshares the record first.
    void setName(const std::string& name);
    void setComment(const std::string& comment);
    // Adds an entry sharing the child's record; none on other kinds.
    JSONNode* append(const JSONNode& child);
    JSONNode* prepend(const JSONNode& child);
    // Take a child out and hand its handle to the caller; none when absent.
    std::unique_ptr<JSONNode> remove(const std::string& name);
    std::unique_ptr<JSONNode> removeNoCase(const std::string& name);
    std::unique_ptr<JSONNode> removeAt(int index);
    void clear();
    void convert(int kind);
    JSONNode duplicate() const;
    // Make handles share one record: of two, the one with more references.
    void merge(JSONNode& other);
    // Every listed handle takes this node's record.
    void merge(std::initializer_list<JSONNode*> nodes);

    // Positions over the child list (end positions on other kinds).
    iterator begin();
    iterator end();
    reverse_iterator rbegin();
    reverse_iterator rend();
    iterator findPosition(const std::string& name);
    iterator findPositionNoCase(const std::string& name);
    reverse_iterator rfindPosition(const std::string& name);
    reverse_iterator rfindPositionNoCase(const std::string& name);
    iterator erase(iterator position);
    iterator erase(iterator first, iterator last);
    reverse_iterator erase(reverse_iterator position);
    reverse_iterator erase(reverse_iterator first, reverse_iterator last);
    iterator insert(iterator position, const JSONNode& child);
    iterator insert(iterator position, iterator first, iterator last);
    iterator insert(iterator position, reverse_iterator first, reverse_iterator last);
    reverse_iterator insert(reverse_iterator position, const JSONNode& child);
    reverse_iterator insert(reverse_iterator position, iterator first, iterator last);
    reverse_iterator insert(reverse_iterator position, reverse_iterator first, reverse_iterator last);

    // Reading text: an array or object root holding the raw text, else an
    // empty null node. parseStripped takes text already cleaned.
    static JSONNode parse(const std::string& text);
    static JSONNode parseStripped(const std::string& text);
    // Reads this node and every array and object below it now.
    void preparse();

    // The node as an array element at level 0: line breaks, one TAB per
    // level, names followed by " : ". Empty for other kinds than array and
    // object. This is the layout the remote protocol sends.
    std::string writeFormatted(size_t reserve = 0) const;
    // The same without white space or comments; raw parts are copied unread.
    std::string write(size_t reserve = 0) const;

    // The shared record, for inspection (sharing, reference count, capacity).
    const JSONNodeData* data() const { return m_data; }
    // A heap handle taking over a fresh record; used by the reader.
    static JSONNode* adopt(JSONNodeData* data);

private:
    static void writeNode(JSONNodeData* node, std::string& out, int level, bool element, bool formatted);

    explicit JSONNode(JSONNodeData* data) : m_data(data) {}
    void release();
    void makeUnique();
    // Unshares without copying children, for changes that drop them.
    void makeUniqueShallow();
    void setNumber(double value, std::string text);
    JSONChildList* editableChildren();
    long findIndex(const std::string& name, bool noCase, bool backward) const;
    bool validRange(long first, long last, const JSONChildList* list) const;
    long insertHandles(long index, std::vector<JSONNode> handles);
    template <int Step>
    static bool collect(JSONPosition<Step> first, JSONPosition<Step> last, std::vector<JSONNode>& handles);
    template <int Step, int RangeStep>
    JSONPosition<Step> insertRange(JSONPosition<Step> position, JSONPosition<RangeStep> first,
                                   JSONPosition<RangeStep> last);

    JSONNodeData* m_data;
};

template <typename T, std::enable_if_t<std::is_arithmetic_v<T> && !std::is_same_v<T, bool>, int>>
JSONNode::JSONNode(const std::string& name, T value) : JSONNode(JSONNumber)
{
    m_data->m_name = name;
    m_data->m_nameEscaped = true;
    *this = value;
}

template <typename T, std::enable_if_t<std::is_arithmetic_v<T> && !std::is_same_v<T, bool>, int>>
JSONNode& JSONNode::operator=(T value)
{
    if constexpr (std::is_floating_point_v<T>)
        setNumber(double(value), std::string());
    else
        setNumber(double(value), std::to_string(value));
    return *this;
}

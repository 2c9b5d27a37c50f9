// The children of a JSON array or object: an array of separately allocated
// handles that the list owns. Kept on the C heap and grown by doubling from
// 8 so that building a message of many members reallocates rarely.
#pragma once

#include <cstdint>
#include <memory>

class JSONNode;

class JSONChildList
{
public:
    JSONChildList() = default;
    ~JSONChildList();
    JSONChildList(const JSONChildList&) = delete;
    JSONChildList& operator=(const JSONChildList&) = delete;

    uint32_t size() const { return m_size; }
    uint32_t capacity() const { return m_capacity; }
    JSONNode* at(uint32_t index) const { return index < m_size ? m_array[index] : nullptr; }

    // Takes ownership of the handles.
    void append(JSONNode* handle);
    void insert(uint32_t index, JSONNode* const* handles, uint32_t count);
    // Room for count more entries.
    void reserveMore(uint32_t count);

    // Removes one entry and hands its handle to the caller.
    JSONNode* take(uint32_t index);
    // Removes and deletes the entries first to last (exclusive).
    void erase(uint32_t first, uint32_t last);

    // A list of exactly this size holding an unshared deep copy of every child.
    std::unique_ptr<JSONChildList> deepCopy() const;

private:
    void resize(uint32_t capacity);
    void removed(uint32_t first, uint32_t count);

    JSONNode** m_array = nullptr;   // malloc'd, m_capacity entries
    uint32_t m_size = 0;
    uint32_t m_capacity = 0;
};

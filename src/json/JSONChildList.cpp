/*
 * Keeps the owned child handles of one JSON container in a realloc'd pointer array. Insert and
 * append grow the array and take and erase shrink it; the destructor deletes every live handle.
 * Growth goes through resize, which throws std::bad_alloc when realloc fails, leaving the old
 * array and counts untouched.
 */
#include "JSONChildList.h"

#include "JSONNode.h"

#include <cstdlib>
#include <cstring>
#include <new>

namespace {
constexpr uint32_t kFirstCapacity = 8;
constexpr uint32_t kMaxCapacity = 0x40000000;   // doubling past this would wrap
}

JSONChildList::~JSONChildList()
{
    for (uint32_t i = 0; i < m_size; ++i)
        delete m_array[i];
    std::free(m_array);
}

void JSONChildList::resize(uint32_t capacity)
{
    void* array = std::realloc(m_array, size_t(capacity) * sizeof(JSONNode*));
    if (!array)
        throw std::bad_alloc();
    m_array = static_cast<JSONNode**>(array);
    m_capacity = capacity;
}

void JSONChildList::reserveMore(uint32_t count)
{
    // Checking both halves keeps the sum from wrapping. With the total at most 2^30, the doubling
    // loop below stops by 2^31, which still fits in uint32_t.
    if (count > kMaxCapacity || m_size + count > kMaxCapacity)
        throw std::bad_alloc();
    const uint32_t needed = m_size + count;
    if (needed < m_capacity)
        return;
    uint32_t capacity = m_capacity;
    if (capacity == 0)
        capacity = count > kFirstCapacity ? count : kFirstCapacity;
    while (capacity < needed)
        capacity *= 2;
    resize(capacity);
}

void JSONChildList::append(JSONNode* handle)
{
    insert(m_size, &handle, 1);
}

void JSONChildList::insert(uint32_t index, JSONNode* const* handles, uint32_t count)
{
    if (count == 0)
        return;
    // An index past the end appends.
    if (index > m_size)
        index = m_size;
    if (count == 1) {
        if (m_size == m_capacity) {
            if (m_capacity >= kMaxCapacity)
                throw std::bad_alloc();
            resize(m_capacity == 0 ? kFirstCapacity : m_capacity * 2);
        }
    } else {
        reserveMore(count);
    }
    // Shifts the tail to open count slots at index, then copies the handles in. If the grow above
    // throws, nothing has moved and the caller still owns them.
    std::memmove(m_array + index + count, m_array + index, (m_size - index) * sizeof(JSONNode*));
    std::memcpy(m_array + index, handles, count * sizeof(JSONNode*));
    m_size += count;
}

JSONNode* JSONChildList::take(uint32_t index)
{
    if (index >= m_size)
        return nullptr;
    JSONNode* handle = m_array[index];
    // The handle is not deleted; the caller now owns it.
    removed(index, 1);
    return handle;
}

void JSONChildList::erase(uint32_t first, uint32_t last)
{
    if (last > m_size)
        last = m_size;
    if (first >= last)
        return;
    for (uint32_t i = first; i < last; ++i)
        delete m_array[i];
    removed(first, last - first);
}

void JSONChildList::removed(uint32_t first, uint32_t count)
{
    std::memmove(m_array + first, m_array + first + count, (m_size - first - count) * sizeof(JSONNode*));
    m_size -= count;
    // The array keeps its allocation but only the live entries count as room.
    m_capacity = m_size;
    // An emptied list frees its array, so the next insert starts again from 8 entries.
    if (m_size == 0) {
        std::free(m_array);
        m_array = nullptr;
    }
}

std::unique_ptr<JSONChildList> JSONChildList::deepCopy() const
{
    auto copy = std::make_unique<JSONChildList>();
    if (m_size == 0)
        return copy;
    copy->resize(m_size);
    for (uint32_t i = 0; i < m_size; ++i) {
        copy->m_array[i] = new JSONNode(m_array[i]->duplicate());
        // Counting each copy as it lands means a throw part way leaves the copy's destructor to
        // delete exactly the nodes already made.
        copy->m_size = i + 1;
    }
    return copy;
}

/*
 * Keeps the levels either inside m_bytes, when there are at most kInline of them, or in a heap
 * block whose address is written into those same bytes; m_size alone tells which. Store fills
 * levels that are still empty and Release frees and empties them. The assignments copy into a
 * temporary and Swap it in, so the temporary's destructor frees the old bytes.
 */
#include "StepLevels.h"

#include <algorithm>

CStepLevels::CStepLevels(int size, char value)
{
    resize(size);
    std::fill(begin(), end(), value);
}

CStepLevels& CStepLevels::operator=(const CStepLevels& other)
{
    if (this != &other) {
        // The copy gets its own block when it needs one; once swapped, it carries the old bytes
        // and their block away when it is destroyed.
        CStepLevels copy(other);
        Swap(copy);
    }
    return *this;
}

CStepLevels& CStepLevels::operator=(const QByteArray& bytes)
{
    // Copied aside first: the array may borrow these very bytes.
    CStepLevels copy(bytes);
    Swap(copy);
    return *this;
}

void CStepLevels::Swap(CStepLevels& other)
{
    NoteStepEdit();
    // Swapping the size along with the bytes keeps IsInline on each side reading the bytes as they
    // were written.
    char bytes[kInline];
    std::memcpy(bytes, m_bytes, sizeof bytes);
    std::memcpy(m_bytes, other.m_bytes, sizeof bytes);
    std::memcpy(other.m_bytes, bytes, sizeof bytes);
    std::swap(m_size, other.m_size);
}

void CStepLevels::Store(const char* bytes, int size)
{
    // Called only on empty levels, from the constructors or after Release. A negative size stores
    // nothing, and bytes past kMaxSize are dropped.
    const quint16 stored = quint16(qBound(0, size, kMaxSize));
    // The block first: should it fail, the levels stay empty and whole.
    if (stored > kInline) {
        char* block = new char[stored];
        std::memcpy(m_bytes, &block, sizeof block);
    }
    m_size = stored;
    if (m_size)
        std::memcpy(Bytes(), bytes, size_t(m_size));
}

void CStepLevels::Release()
{
    if (!IsInline())
        delete[] Heap();
    m_size = 0;
    std::memset(m_bytes, 0, sizeof m_bytes);
}

void CStepLevels::fill(char value, int size)
{
    NoteStepEdit();
    if (size >= 0)
        resize(size);
    std::fill(begin(), end(), value);
}

void CStepLevels::resize(int size)
{
    NoteStepEdit();
    size = qBound(0, size, kMaxSize);
    if (size == m_size)
        return;
    // The new block first: should it fail, the levels stay as they were.
    char* block = size > kInline ? new char[size_t(size)]() : nullptr;
    // Inline bytes are saved before m_bytes is cleared to hold a block address. For example, 4
    // levels grown to 12 keep their 4 bytes here, then land in a zeroed 12-byte block.
    char keep[kInline] = {};
    char* old = nullptr;
    const int oldSize = m_size;
    if (IsInline())
        std::memcpy(keep, m_bytes, sizeof keep);
    else
        old = Heap();
    const char* from = old ? old : keep;
    m_size = quint16(size);
    std::memset(m_bytes, 0, sizeof m_bytes);
    if (block)
        std::memcpy(m_bytes, &block, sizeof block);
    std::memcpy(Bytes(), from, size_t(qMin(oldSize, size)));
    delete[] old;
}

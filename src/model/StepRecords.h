// The records of one step, in order, owned by the step. Reads like the list
// it replaced. A step read from a file (or built record after record in
// fresh places) holds its records side by side in the step memory's blocks
// (StepMemory.h): while they stay so, the list is only the first record and
// the count, so a show of thousands of long steps needs no second block per
// step. The first change that breaks the order, and any writable reference
// handed out, makes it a list of pointers. Besides, it keeps an index by
// fixture, built on the first lookup and kept through appends, so a step of
// thousands of records (a pixel universe) answers "the record of this
// fixture" without walking them. Any other change, or a writable reference
// handed out, drops the index; the next lookup builds it again.
#pragma once

#include "StepLevels.h"

#include <QHash>
#include <QList>

#include <cstddef>
#include <initializer_list>
#include <iterator>

class CFixture;
class CStepFixture;

class CStepRecords
{
public:
    using List = QList<CStepFixture*>;
    using iterator = CStepFixture**;
    using value_type = CStepFixture*;
    // sizeof(CStepFixture), checked where the record is complete.
    static constexpr std::size_t kRecordBytes = 20;

    // Reads the records, side by side or listed, without changing them.
    class const_iterator
    {
    public:
        using iterator_category = std::random_access_iterator_tag;
        using value_type = CStepFixture*;
        using difference_type = std::ptrdiff_t;
        using pointer = CStepFixture* const*;
        using reference = CStepFixture*;

        const_iterator() = default;
        CStepFixture* operator*() const { return (*this)[0]; }
        CStepFixture* operator[](difference_type n) const
        {
            return m_list ? m_list[m_i + n] : Placed(m_run, m_i + n);
        }
        const_iterator& operator++()
        {
            ++m_i;
            return *this;
        }
        const_iterator operator++(int)
        {
            const_iterator before = *this;
            ++m_i;
            return before;
        }
        const_iterator& operator--()
        {
            --m_i;
            return *this;
        }
        const_iterator operator--(int)
        {
            const_iterator before = *this;
            --m_i;
            return before;
        }
        const_iterator& operator+=(difference_type n)
        {
            m_i += n;
            return *this;
        }
        const_iterator& operator-=(difference_type n)
        {
            m_i -= n;
            return *this;
        }
        friend const_iterator operator+(const_iterator it, difference_type n) { return it += n; }
        friend const_iterator operator+(difference_type n, const_iterator it) { return it += n; }
        friend const_iterator operator-(const_iterator it, difference_type n) { return it -= n; }
        friend difference_type operator-(const const_iterator& a, const const_iterator& b) { return a.m_i - b.m_i; }
        friend bool operator==(const const_iterator& a, const const_iterator& b) { return a.m_i == b.m_i; }
        friend bool operator!=(const const_iterator& a, const const_iterator& b) { return a.m_i != b.m_i; }
        friend bool operator<(const const_iterator& a, const const_iterator& b) { return a.m_i < b.m_i; }
        friend bool operator>(const const_iterator& a, const const_iterator& b) { return a.m_i > b.m_i; }
        friend bool operator<=(const const_iterator& a, const const_iterator& b) { return a.m_i <= b.m_i; }
        friend bool operator>=(const const_iterator& a, const const_iterator& b) { return a.m_i >= b.m_i; }

    private:
        friend class CStepRecords;
        const_iterator(CStepFixture* run, CStepFixture* const* list, difference_type i)
            : m_run(run), m_list(list), m_i(i)
        {
        }
        CStepFixture* m_run = nullptr;
        CStepFixture* const* m_list = nullptr;
        difference_type m_i = 0;
    };

    CStepRecords() = default;
    CStepRecords(std::initializer_list<CStepFixture*> records) { *this = records; }
    CStepRecords(const CStepRecords& other) { *this = other; }
    CStepRecords(CStepRecords&& other) noexcept { Swap(other); }
    CStepRecords& operator=(const CStepRecords& other);
    CStepRecords& operator=(CStepRecords&& other) noexcept
    {
        Swap(other);
        return *this;
    }
    CStepRecords& operator=(const List& records);
    CStepRecords& operator=(std::initializer_list<CStepFixture*> records);
    // The list's own room goes; the records are the step's to delete.
    ~CStepRecords();

    // Deletes every record and empties the list, in one visit of the blocks
    // (a step as it goes).
    void DeleteAll();

    // The record of the fixture, or null.
    CStepFixture* Find(const CFixture* fixture) const;

    int size() const { return m_size; }
    int count() const { return m_size; }
    int length() const { return m_size; }
    bool isEmpty() const { return m_size == 0; }
    bool empty() const { return m_size == 0; }
    CStepFixture* at(int i) const
    {
        Q_ASSERT(i >= 0 && i < m_size);
        return m_list ? m_list[i] : Placed(m_run, i);
    }
    CStepFixture* operator[](int i) const { return at(i); }
    CStepFixture* value(int i, CStepFixture* fallback = nullptr) const
    {
        return i >= 0 && i < m_size ? at(i) : fallback;
    }
    CStepFixture* first() const { return at(0); }
    CStepFixture* last() const { return at(m_size - 1); }
    CStepFixture* front() const { return first(); }
    CStepFixture* back() const { return last(); }
    int indexOf(const CStepFixture* record, int from = 0) const;
    bool contains(const CStepFixture* record) const { return indexOf(record) >= 0; }
    List mid(int pos, int length = -1) const;
    List toList() const { return mid(0); }
    bool operator==(const List& other) const { return toList() == other; }
    // True while the records lie side by side and no list is kept.
    bool IsRun() const { return !m_list; }

    const_iterator begin() const { return const_iterator(m_run, m_list, 0); }
    const_iterator end() const { return const_iterator(m_run, m_list, m_size); }
    const_iterator cbegin() const { return begin(); }
    const_iterator cend() const { return end(); }
    const_iterator constBegin() const { return begin(); }
    const_iterator constEnd() const { return end(); }

    // Writable access: the caller may replace records through it.
    CStepFixture*& operator[](int i)
    {
        Q_ASSERT(i >= 0 && i < m_size);
        MakeList();
        DropIndex();
        return m_list[i];
    }
    iterator begin()
    {
        MakeList();
        DropIndex();
        return m_list;
    }
    iterator end()
    {
        MakeList();
        DropIndex();
        return m_list + m_size;
    }

    void append(CStepFixture* record);
    // Appends a record just made, which the list then owns: deleted when
    // the list finds no room for it.
    void Adopt(CStepFixture* record);
    void push_back(CStepFixture* record) { append(record); }
    CStepRecords& operator<<(CStepFixture* record)
    {
        append(record);
        return *this;
    }
    void insert(int i, CStepFixture* record);
    void removeAt(int i);
    CStepFixture* takeAt(int i);
    CStepFixture* takeLast() { return takeAt(m_size - 1); }
    void removeLast() { removeAt(m_size - 1); }
    void removeFirst() { removeAt(0); }
    bool removeOne(const CStepFixture* record);
    void move(int from, int to);
    void swapItemsAt(int i, int j);
    // Empties the list and gives its room back.
    void clear();
    // Room for n records in a list; records side by side need none.
    void reserve(int n);

    // An append that cannot fail, in two halves: ReserveAppends makes room
    // for n more records (a list, unindexed), AppendReserved then takes them
    // one by one without a heap call, so a change that must be whole
    // allocates before it changes anything.
    void ReserveAppends(int n);
    void AppendReserved(CStepFixture* record) noexcept;
    // Deletes the records from position n on: the ones appended since the
    // list held n. Takes no memory.
    void DeleteFrom(int n) noexcept;

private:
    static CStepFixture* Placed(CStepFixture* run, std::ptrdiff_t i)
    {
        return reinterpret_cast<CStepFixture*>(reinterpret_cast<char*>(run) + i * std::ptrdiff_t(kRecordBytes));
    }

    void DropIndex() const
    {
        NoteStepEdit();
        m_index.clear();
        m_indexed = false;
    }
    void Swap(CStepRecords& other) noexcept;
    // The records side by side become a list of pointers.
    void MakeList();
    // The list gets room for at least n.
    void Grow(int n);
    void FreeList();

    CStepFixture* m_run = nullptr;           // without a list: the first of m_size records side by side
    CStepFixture** m_list = nullptr;         // m_capacity places, m_size used; null while a run
    int m_size = 0;
    int m_capacity = 0;
    mutable QHash<const CFixture*, int> m_index;   // fixture -> position of its first record
    mutable bool m_indexed = false;
};

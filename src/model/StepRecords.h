// The records of one step, in order, owned by the step. Reads like the list
// it replaced; besides, it keeps an index by fixture, built on the first
// lookup and kept through appends, so a step of thousands of records (a pixel
// universe) answers "the record of this fixture" without walking them. Any
// other change, or a writable reference handed out, drops the index; the next
// lookup builds it again.
#pragma once

#include "StepLevels.h"

#include <QHash>
#include <QList>

#include <initializer_list>

class CFixture;
class CStepFixture;

class CStepRecords
{
public:
    using List = QList<CStepFixture*>;
    using iterator = List::iterator;
    using const_iterator = List::const_iterator;
    using value_type = CStepFixture*;

    CStepRecords() = default;
    CStepRecords(std::initializer_list<CStepFixture*> records) : m_list(records) {}
    CStepRecords(const CStepRecords& other) : m_list(other.m_list) {}
    CStepRecords& operator=(const CStepRecords& other)
    {
        m_list = other.m_list;
        DropIndex();
        return *this;
    }
    CStepRecords& operator=(const List& records)
    {
        m_list = records;
        DropIndex();
        return *this;
    }
    CStepRecords& operator=(std::initializer_list<CStepFixture*> records)
    {
        m_list = records;
        DropIndex();
        return *this;
    }

    // The record of the fixture, or null.
    CStepFixture* Find(const CFixture* fixture) const;

    int size() const { return m_list.size(); }
    int count() const { return m_list.size(); }
    int length() const { return m_list.size(); }
    bool isEmpty() const { return m_list.isEmpty(); }
    bool empty() const { return m_list.isEmpty(); }
    CStepFixture* at(int i) const { return m_list.at(i); }
    CStepFixture* operator[](int i) const { return m_list.at(i); }
    CStepFixture* value(int i, CStepFixture* fallback = nullptr) const { return m_list.value(i, fallback); }
    CStepFixture* first() const { return m_list.first(); }
    CStepFixture* last() const { return m_list.last(); }
    CStepFixture* front() const { return m_list.first(); }
    CStepFixture* back() const { return m_list.last(); }
    int indexOf(const CStepFixture* record, int from = 0) const
    {
        return m_list.indexOf(const_cast<CStepFixture*>(record), from);
    }
    bool contains(const CStepFixture* record) const { return m_list.contains(const_cast<CStepFixture*>(record)); }
    List mid(int pos, int length = -1) const { return m_list.mid(pos, length); }
    const List& toList() const { return m_list; }
    operator const List&() const { return m_list; }
    bool operator==(const List& other) const { return m_list == other; }

    const_iterator begin() const { return m_list.constBegin(); }
    const_iterator end() const { return m_list.constEnd(); }
    const_iterator cbegin() const { return m_list.constBegin(); }
    const_iterator cend() const { return m_list.constEnd(); }
    const_iterator constBegin() const { return m_list.constBegin(); }
    const_iterator constEnd() const { return m_list.constEnd(); }

    // Writable access: the caller may replace records through it.
    CStepFixture*& operator[](int i)
    {
        DropIndex();
        return m_list[i];
    }
    iterator begin()
    {
        DropIndex();
        return m_list.begin();
    }
    iterator end()
    {
        DropIndex();
        return m_list.end();
    }
    operator List&()
    {
        DropIndex();
        return m_list;
    }

    void append(CStepFixture* record);
    void push_back(CStepFixture* record) { append(record); }
    CStepRecords& operator<<(CStepFixture* record)
    {
        append(record);
        return *this;
    }
    void insert(int i, CStepFixture* record);
    void removeAt(int i);
    CStepFixture* takeAt(int i);
    CStepFixture* takeLast() { return takeAt(m_list.size() - 1); }
    void removeLast() { removeAt(m_list.size() - 1); }
    void removeFirst() { removeAt(0); }
    bool removeOne(const CStepFixture* record);
    void move(int from, int to);
    void swapItemsAt(int i, int j);
    void clear();
    void reserve(int n)
    {
        m_list.reserve(n);
        m_room = qMax(m_room, n);
    }

private:
    void DropIndex() const
    {
        NoteStepEdit();
        m_index.clear();
        m_indexed = false;
    }

    List m_list;
    mutable QHash<const CFixture*, int> m_index;   // fixture -> position of its first record
    mutable bool m_indexed = false;
    // The size append last reserved: a hint only, the list itself keeps the block.
    int m_room = 0;
};

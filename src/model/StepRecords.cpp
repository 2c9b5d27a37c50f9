/*
 * Holds a step's records in one of two forms. In a run, m_run and m_size alone name records lying
 * kRecordBytes apart, addressed through Placed; otherwise a heap array of pointers in m_list holds
 * them. MakeList and Grow turn a run into an array, which stays one until the list is cleared or
 * reassigned. Lookups by fixture use a hash that is built lazily, extended by appends and dropped
 * through DropIndex by other changes. DeleteAll destroys the records in place and hands their
 * places back to StepMemory in one call.
 */
#include "StepRecords.h"

#include "StepFixture.h"
#include "StepMemory.h"

#include <cstring>
#include <utility>

static_assert(sizeof(CStepFixture) == CStepRecords::kRecordBytes, "records side by side lie a record apart");

namespace {

constexpr int kMinGrowth = 8;   // places added at least when a list grows

} // namespace

CStepRecords::~CStepRecords()
{
    FreeList();
}

CStepRecords& CStepRecords::operator=(const CStepRecords& other)
{
    if (this == &other)
        return *this;
    DropIndex();
    // A run is shared by naming its first record; a listed source is copied into this list's own
    // array.
    if (other.IsRun()) {
        FreeList();
        m_run = other.m_run;
        m_size = other.m_size;
        return *this;
    }
    // The size is cleared first, so Grow keeps the current array when it has room and copies none
    // of the old pointers into a new one.
    m_size = 0;
    m_run = nullptr;
    Grow(other.m_size);
    std::memcpy(m_list, other.m_list, sizeof(CStepFixture*) * size_t(other.m_size));
    m_size = other.m_size;
    return *this;
}

CStepRecords& CStepRecords::operator=(const List& records)
{
    DropIndex();
    FreeList();
    m_run = nullptr;
    m_size = 0;
    // Rebuilt by appends, so records that lie side by side become a run again.
    for (CStepFixture* record : records)
        append(record);
    return *this;
}

CStepRecords& CStepRecords::operator=(std::initializer_list<CStepFixture*> records)
{
    return *this = List(records);
}

void CStepRecords::Swap(CStepRecords& other) noexcept
{
    std::swap(m_run, other.m_run);
    std::swap(m_list, other.m_list);
    std::swap(m_size, other.m_size);
    std::swap(m_capacity, other.m_capacity);
    m_index.swap(other.m_index);
    std::swap(m_indexed, other.m_indexed);
    NoteStepEdit();
}

void CStepRecords::FreeList()
{
    // Leaves m_run and m_size to the caller.
    delete[] m_list;
    m_list = nullptr;
    m_capacity = 0;
}

void CStepRecords::Grow(int n)
{
    if (m_list && n <= m_capacity)
        return;
    // A full list would double its block: a step of ten thousand records
    // (a pixel show) would hold thousands of empty places for good. It grows
    // by an eighth instead, still a bounded number of moves per record.
    const int capacity = qMax(n, m_size + m_size / 8 + kMinGrowth);
    // For example, with 80 records and the array full, n = 81 gives max(81, 80 + 10 + 8) = 98
    // places.
    auto* list = new CStepFixture*[size_t(capacity)];
    // at() still reads the run while m_list is null, so this same copy turns a run into a list.
    for (int i = 0; i < m_size; ++i)
        list[i] = at(i);
    delete[] m_list;
    m_list = list;
    m_capacity = capacity;
    m_run = nullptr;
}

void CStepRecords::MakeList()
{
    if (!m_list)
        Grow(m_size);
}

void CStepRecords::reserve(int n)
{
    // A run is left alone, since reserving would make it a list.
    if (m_list)
        Grow(n);
}

void CStepRecords::DeleteAll()
{
    if (m_size > 0) {
        NoteStepEdit();
        // Destroyed in place, then their places given back in one visit.
        for (int i = 0; i < m_size; ++i)
            if (CStepFixture* record = at(i))
                record->~CStepFixture();
        // A run never holds a null, because append keeps a run only for non-null records, while a
        // list may hold nulls, which ReturnRecords skips.
        if (m_list)
            StepMemory::ReturnRecords(m_list, size_t(m_size));
        else
            StepMemory::ReturnRun(m_run, size_t(m_size));
    }
    clear();
}

CStepFixture* CStepRecords::Find(const CFixture* fixture) const
{
    // Short steps are walked: an index would cost more than it saves.
    constexpr int kWalked = 16;
    // The walk is used only while no index exists; once one is built, it serves short steps too.
    if (m_size <= kWalked && !m_indexed) {
        for (int i = 0; i < m_size; ++i) {
            CStepFixture* record = at(i);
            if (record->m_fixture == fixture)
                return record;
        }
        return nullptr;
    }
    if (!m_indexed) {
        m_index.clear();
        m_index.reserve(m_size);
        // Backwards, so the first of two records of one fixture stays listed.
        for (int i = m_size - 1; i >= 0; --i)
            m_index.insert(at(i)->m_fixture, i);
        m_indexed = true;
    }
    const int i = m_index.value(fixture, -1);
    // The position is checked against the size and the record's current fixture.
    if (i >= 0 && i < m_size && at(i)->m_fixture == fixture)
        return at(i);
    if (i < 0)
        return nullptr;
    // A record was re-pointed at another fixture behind the index's back.
    DropIndex();
    // With the index dropped, this call walks a short step or builds a fresh index, whose entries
    // then match.
    return Find(fixture);
}

int CStepRecords::indexOf(const CStepFixture* record, int from) const
{
    for (int i = qMax(from, 0); i < m_size; ++i)
        if (at(i) == record)
            return i;
    return -1;
}

CStepRecords::List CStepRecords::mid(int pos, int length) const
{
    pos = qBound(0, pos, m_size);
    // A negative length reaches the end; for example, size 10 with mid(8, 5) gives 2 records.
    const int n = length < 0 ? m_size - pos : qMin(length, m_size - pos);
    List list;
    list.reserve(n);
    for (int i = pos; i < pos + n; ++i)
        list.append(at(i));
    return list;
}

void CStepRecords::append(CStepFixture* record)
{
    NoteStepEdit();
    if (!m_list) {
        // The next place after the run keeps it a run.
        if (record && (m_size == 0 || record == Placed(m_run, m_size))) {
            if (m_size == 0)
                m_run = record;
            ++m_size;
            // Only a fixture's first record is indexed, which matches Find.
            if (m_indexed && !m_index.contains(record->m_fixture))
                m_index.insert(record->m_fixture, m_size - 1);
            return;
        }
        MakeList();
    }
    if (m_size == m_capacity)
        Grow(m_size + 1);
    m_list[m_size++] = record;
    if (m_indexed && record && !m_index.contains(record->m_fixture))
        m_index.insert(record->m_fixture, m_size - 1);
}

void CStepRecords::Adopt(CStepFixture* record)
{
    // If append throws, the record it owned is deleted here before the exception goes on.
    try {
        append(record);
    } catch (...) {
        delete record;
        throw;
    }
}

void CStepRecords::ReserveAppends(int n)
{
    MakeList();
    Grow(m_size + n);
    // The list comes first, so AppendReserved never grows a run; dropping the index spares it from
    // updating one.
    DropIndex();
}

void CStepRecords::AppendReserved(CStepFixture* record) noexcept
{
    Q_ASSERT(m_list && m_size < m_capacity && !m_indexed);
    NoteStepEdit();
    m_list[m_size++] = record;
}

void CStepRecords::DeleteFrom(int n) noexcept
{
    if (n < 0 || n >= m_size)
        return;
    NoteStepEdit();
    // Each record is deleted through its own operator delete, last to first.
    for (int i = m_size - 1; i >= n; --i)
        delete at(i);
    m_size = n;
    if (m_size == 0 && !m_list)
        m_run = nullptr;
    // Clearing frees the index and takes nothing.
    m_index.clear();
    m_indexed = false;
}

void CStepRecords::insert(int i, CStepFixture* record)
{
    // An index at or past the end appends, which may keep a run; a negative index becomes 0.
    if (i >= m_size) {
        append(record);
        return;
    }
    i = qMax(i, 0);
    MakeList();
    if (m_size == m_capacity)
        Grow(m_size + 1);
    std::memmove(m_list + i + 1, m_list + i, sizeof(CStepFixture*) * size_t(m_size - i));
    m_list[i] = record;
    ++m_size;
    DropIndex();
}

void CStepRecords::removeAt(int i)
{
    Q_ASSERT(i >= 0 && i < m_size);
    if (i == m_size - 1) {
        // The last record goes: a run stays a run, an index stays true.
        NoteStepEdit();
        const CStepFixture* record = at(i);
        --m_size;
        if (m_size == 0)
            m_run = nullptr;
        if (m_indexed && record && m_index.value(record->m_fixture, -1) == i)
            m_index.remove(record->m_fixture);
        return;
    }
    // Dropping the first record of a run only moves the run's start one record on; positions
    // shift, so the index goes.
    if (!m_list && i == 0) {
        m_run = Placed(m_run, 1);
        --m_size;
        DropIndex();
        return;
    }
    MakeList();
    std::memmove(m_list + i, m_list + i + 1, sizeof(CStepFixture*) * size_t(m_size - i - 1));
    --m_size;
    DropIndex();
}

CStepFixture* CStepRecords::takeAt(int i)
{
    CStepFixture* record = at(i);
    removeAt(i);
    return record;
}

bool CStepRecords::removeOne(const CStepFixture* record)
{
    const int i = indexOf(record);
    if (i < 0)
        return false;
    removeAt(i);
    return true;
}

void CStepRecords::move(int from, int to)
{
    Q_ASSERT(from >= 0 && from < m_size && to >= 0 && to < m_size);
    if (from == to)
        return;
    MakeList();
    CStepFixture* record = m_list[from];
    // For example, moving from 1 to 3 in [a, b, c, d] gives [a, c, d, b].
    if (from < to)
        std::memmove(m_list + from, m_list + from + 1, sizeof(CStepFixture*) * size_t(to - from));
    else
        std::memmove(m_list + to + 1, m_list + to, sizeof(CStepFixture*) * size_t(from - to));
    m_list[to] = record;
    DropIndex();
}

void CStepRecords::swapItemsAt(int i, int j)
{
    MakeList();
    std::swap(m_list[i], m_list[j]);
    DropIndex();
}

void CStepRecords::clear()
{
    FreeList();
    m_run = nullptr;
    m_size = 0;
    DropIndex();
}

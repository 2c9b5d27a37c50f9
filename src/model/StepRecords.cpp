#include "StepRecords.h"

#include "StepFixture.h"

namespace {

constexpr int kMinGrowth = 8;   // places added at least when a list grows

} // namespace

CStepFixture* CStepRecords::Find(const CFixture* fixture) const
{
    // Short steps are walked: an index would cost more than it saves.
    constexpr int kWalked = 16;
    if (m_list.size() <= kWalked && !m_indexed) {
        for (CStepFixture* record : m_list)
            if (record->m_fixture == fixture)
                return record;
        return nullptr;
    }
    if (!m_indexed) {
        m_index.clear();
        m_index.reserve(m_list.size());
        // Backwards, so the first of two records of one fixture stays listed.
        for (int i = m_list.size() - 1; i >= 0; --i)
            m_index.insert(m_list.at(i)->m_fixture, i);
        m_indexed = true;
    }
    const int at = m_index.value(fixture, -1);
    if (at >= 0 && at < m_list.size() && m_list.at(at)->m_fixture == fixture)
        return m_list.at(at);
    if (at < 0)
        return nullptr;
    // A record was re-pointed at another fixture behind the index's back.
    DropIndex();
    return Find(fixture);
}

void CStepRecords::append(CStepFixture* record)
{
    NoteStepEdit();
    // A full list would double its block: a step of ten thousand records
    // (a pixel show) would hold thousands of empty places for good. It grows
    // by an eighth instead, still a bounded number of moves per record.
    if (m_list.size() >= m_room) {
        m_room = m_list.size() + m_list.size() / 8 + kMinGrowth;
        m_list.reserve(m_room);
    }
    m_list.append(record);
    if (m_indexed && record && !m_index.contains(record->m_fixture))
        m_index.insert(record->m_fixture, m_list.size() - 1);
}

void CStepRecords::insert(int i, CStepFixture* record)
{
    if (i >= m_list.size()) {
        append(record);
        return;
    }
    m_list.insert(i, record);
    DropIndex();
}

void CStepRecords::removeAt(int i)
{
    if (i == m_list.size() - 1 && m_indexed) {
        NoteStepEdit();
        const CFixture* fixture = m_list.at(i)->m_fixture;
        m_list.removeAt(i);
        if (m_index.value(fixture, -1) == i)
            m_index.remove(fixture);
        return;
    }
    m_list.removeAt(i);
    DropIndex();
}

CStepFixture* CStepRecords::takeAt(int i)
{
    CStepFixture* record = m_list.at(i);
    removeAt(i);
    return record;
}

bool CStepRecords::removeOne(const CStepFixture* record)
{
    const int at = indexOf(record);
    if (at < 0)
        return false;
    removeAt(at);
    return true;
}

void CStepRecords::move(int from, int to)
{
    m_list.move(from, to);
    DropIndex();
}

void CStepRecords::swapItemsAt(int i, int j)
{
    m_list.swapItemsAt(i, j);
    DropIndex();
}

void CStepRecords::clear()
{
    m_list.clear();
    DropIndex();
}

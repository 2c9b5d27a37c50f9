#include "StepMemory.h"

#include "MemoryGrowth.h"
#include "StepFixture.h"

#include <QtGlobal>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>

// GCC names the address sanitizer by a macro, clang by a feature.
#if defined(__SANITIZE_ADDRESS__)
#define ORVANE_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ORVANE_ASAN 1
#endif
#endif

#if defined(ORVANE_ASAN)
#include <sanitizer/asan_interface.h>
#elif defined(__unix__)
#include <sys/mman.h>
#elif defined(_WIN32)
#include <malloc.h>
#endif

namespace StepMemory {
namespace {

// Under the address sanitizer the blocks come from its heap, so the leak
// check sees into them, and a free place is poisoned, so a record used after
// its delete is still caught.
#if defined(ORVANE_ASAN)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif

void Poison(void* place, size_t size)
{
#if defined(ORVANE_ASAN)
    ASAN_POISON_MEMORY_REGION(place, size);
#else
    Q_UNUSED(place)
    Q_UNUSED(size)
#endif
}

void Unpoison(void* place, size_t size)
{
#if defined(ORVANE_ASAN)
    ASAN_UNPOISON_MEMORY_REGION(place, size);
#else
    Q_UNUSED(place)
    Q_UNUSED(size)
#endif
}

// Records live in blocks aligned to their size, so a record's block is found
// from its address. A block hands out its places in address order, so the
// records of a step read from a file lie side by side; it chains the places
// given back and counts its records. An empty block is kept while the spare
// blocks are fewer than those in use, so the next show as big as this one
// finds its memory ready; past that it goes back to the system.
constexpr size_t kBlockBytes = size_t(2) << 20;
constexpr size_t kHeader = 64;
constexpr size_t kPlace = sizeof(CStepFixture);
constexpr size_t kPlaces = (kBlockBytes - kHeader) / kPlace;
constexpr size_t kMinSpare = 1;   // so one record made and dropped over and over maps nothing
static_assert(kPlace >= sizeof(char*), "a free place holds the next one's address");

struct Block
{
    char* free = nullptr;     // places given back, chained through their first bytes
    char* fresh = nullptr;    // first place never handed out
    char* end = nullptr;      // past the last whole place
    size_t live = 0;          // records in the block
    Block* prev = nullptr;    // in the list of blocks with room, or the spare list
    Block* next = nullptr;
    bool listed = false;      // in the list of blocks with room

    char* First() { return reinterpret_cast<char*>(this) + kHeader; }
    bool HasRoom() const { return free || fresh + kPlace <= end; }
    size_t FreshPlaces() const { return size_t(end - fresh) / kPlace; }
};
static_assert(sizeof(Block) <= kHeader, "the header fits before the first place");

void* MapBlock()
{
#if defined(__unix__) && !defined(ORVANE_ASAN)
    // Twice the size mapped, then cut to the aligned middle.
    const size_t span = 2 * kBlockBytes;
    void* raw = mmap(nullptr, span, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (raw == MAP_FAILED)
        throw std::bad_alloc();
    const uintptr_t start = reinterpret_cast<uintptr_t>(raw);
    const uintptr_t aligned = (start + kBlockBytes - 1) & ~uintptr_t(kBlockBytes - 1);
    if (aligned > start)
        munmap(raw, aligned - start);
    if (start + span > aligned + kBlockBytes)
        munmap(reinterpret_cast<void*>(aligned + kBlockBytes), start + span - aligned - kBlockBytes);
#if defined(MADV_HUGEPAGE)
    madvise(reinterpret_cast<void*>(aligned), kBlockBytes, MADV_HUGEPAGE);   // fewer faults and TLB entries
#endif
    return reinterpret_cast<void*>(aligned);
#elif defined(_WIN32)
    void* block = _aligned_malloc(kBlockBytes, kBlockBytes);
    if (!block)
        throw std::bad_alloc();
    return block;
#else
    void* block = std::aligned_alloc(kBlockBytes, kBlockBytes);
    if (!block)
        throw std::bad_alloc();
    return block;
#endif
}

void UnmapBlock(void* block)
{
#if defined(__unix__) && !defined(ORVANE_ASAN)
    munmap(block, kBlockBytes);
#elif defined(_WIN32)
    _aligned_free(block);
#else
    std::free(block);
#endif
}

class Pool
{
public:
    void* Take()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return TakeOne();
    }

    void* TakeRun(size_t count)
    {
        if (count == 0 || count > kPlaces)
            return nullptr;
        std::lock_guard<std::mutex> lock(m_mutex);
        // A show read fills its own block; otherwise the block first in
        // line, unless its fresh places are too few.
        Block* block = m_reading ? m_readBlock : m_room;
        if (!block || block->FreshPlaces() < count) {
            block = NewBlock();
            if (m_reading)
                m_readBlock = block;
        }
        char* first = block->fresh;
        block->fresh += count * kPlace;
        block->live += count;
        Unpoison(first, count * kPlace);
        if (!block->HasRoom())
            Unlist(block);
        return first;
    }

    void Return(char* place)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        ReturnOne(place);
    }

    void Return(CStepFixture* const* records, size_t count)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        for (size_t i = 0; i < count; ++i)
            if (records[i])
                ReturnOne(reinterpret_cast<char*>(records[i]));
    }

    void ReturnRun(char* first, size_t count)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        for (size_t i = 0; i < count; ++i)
            ReturnOne(first + i * kPlace);
    }

    void BeginShowRead()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_reading++ == 0)
            m_readBlock = nullptr;
    }

    void EndShowRead()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (--m_reading == 0)
            m_readBlock = nullptr;
    }

    void ReleaseSpare()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        while (m_spare && m_counts.spareBlocks > std::max(m_counts.blocksInUse, kMinSpare)) {
            Block* block = m_spare;
            m_spare = block->next;
            --m_counts.spareBlocks;
            Release(block);
        }
    }

    Counts GetCounts()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_counts;
    }

private:
    static Block* BlockOf(char* place)
    {
        return reinterpret_cast<Block*>(reinterpret_cast<uintptr_t>(place) & ~uintptr_t(kBlockBytes - 1));
    }

    void* TakeOne()
    {
        Block* block;
        if (m_reading) {
            block = m_readBlock;
            if (!block || !block->HasRoom())
                block = m_readBlock = NewBlock();
        } else {
            block = m_room;
            if (!block)
                block = NewBlock();
        }
        char* place;
        if (block->free) {
            place = block->free;
            Unpoison(place, kPlace);
            std::memcpy(&block->free, place, sizeof block->free);
        } else {
            place = block->fresh;
            block->fresh += kPlace;
            Unpoison(place, kPlace);
        }
        ++block->live;
        if (!block->HasRoom())
            Unlist(block);
        return place;
    }

    void ReturnOne(char* place)
    {
        Block* block = BlockOf(place);
        std::memcpy(place, &block->free, sizeof block->free);
        block->free = place;
        Poison(place, kPlace);
        if (--block->live > 0) {
            if (!block->listed)
                List(block);
            return;
        }
        if (block->listed)
            Unlist(block);
        if (m_readBlock == block)
            m_readBlock = nullptr;
        --m_counts.blocksInUse;
        if (m_counts.spareBlocks < std::max(m_counts.blocksInUse, kMinSpare)) {
            Poison(block->First(), kBlockBytes - kHeader);
            block->prev = nullptr;
            block->next = m_spare;
            m_spare = block;
            ++m_counts.spareBlocks;
            return;
        }
        Release(block);
    }

    Block* NewBlock()
    {
        Block* block = m_spare;
        if (block) {
            m_spare = block->next;
            --m_counts.spareBlocks;
        } else {
            block = new (MapBlock()) Block;
            ++m_counts.mapped;
        }
        Reset(block);
        List(block);
        ++m_counts.blocksInUse;
        return block;
    }

    void Release(Block* block)
    {
        block->~Block();
        if (kSanitized)
            Unpoison(block->First(), kBlockBytes - kHeader);
        UnmapBlock(block);
        ++m_counts.released;
    }

    static void Reset(Block* block)
    {
        block->free = nullptr;
        block->fresh = block->First();
        block->end = block->First() + kPlaces * kPlace;
        block->live = 0;
        if (kSanitized)
            Poison(block->First(), kBlockBytes - kHeader);
    }

    void List(Block* block)
    {
        block->prev = nullptr;
        block->next = m_room;
        if (m_room)
            m_room->prev = block;
        m_room = block;
        block->listed = true;
    }

    void Unlist(Block* block)
    {
        if (block->prev)
            block->prev->next = block->next;
        else
            m_room = block->next;
        if (block->next)
            block->next->prev = block->prev;
        block->prev = block->next = nullptr;
        block->listed = false;
    }

    std::mutex m_mutex;
    Block* m_room = nullptr;        // blocks with a free place, the one to take from first
    Block* m_spare = nullptr;       // empty blocks kept, chained through next
    int m_reading = 0;              // show reads under way
    Block* m_readBlock = nullptr;   // the block a show read fills
    Counts m_counts;
};

Pool& ThePool()
{
    static Pool* pool = new Pool;   // outlives every static show
    return *pool;
}

} // namespace

void* TakeRecord()
{
    MemoryGrowth::Grow();
    return ThePool().Take();
}

void ReturnRecord(void* place)
{
    if (place)
        ThePool().Return(static_cast<char*>(place));
}

void ReturnRecords(CStepFixture* const* records, size_t count)
{
    if (count > 0)
        ThePool().Return(records, count);
}

void* TakeRun(size_t count)
{
    MemoryGrowth::Grow();
    return ThePool().TakeRun(count);
}

void ReturnRun(void* first, size_t count)
{
    if (first && count > 0)
        ThePool().ReturnRun(static_cast<char*>(first), count);
}

CShowRead::CShowRead()
{
    ThePool().BeginShowRead();
}

CShowRead::~CShowRead()
{
    ThePool().EndShowRead();
}

void ReleaseSpare()
{
    ThePool().ReleaseSpare();
}

Counts GetCounts()
{
    return ThePool().GetCounts();
}

} // namespace StepMemory

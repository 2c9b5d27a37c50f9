#include "StepFixture.h"

#include "Fixture.h"
#include "Profile.h"
#include "Project.h"
#include "Scene.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>
#include <vector>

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

namespace {

// Under the address sanitizer the blocks come from its heap, so the leak
// check sees into them, and a free place is poisoned, so a record used after
// its delete is still caught.
#if defined(ORVANE_ASAN)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif

void Poison(void* place)
{
#if defined(ORVANE_ASAN)
    ASAN_POISON_MEMORY_REGION(place, sizeof(CStepFixture));
#else
    Q_UNUSED(place)
#endif
}

void Unpoison(void* place)
{
#if defined(ORVANE_ASAN)
    ASAN_UNPOISON_MEMORY_REGION(place, sizeof(CStepFixture));
#else
    Q_UNUSED(place)
#endif
}

// Records live in blocks aligned to their size, so a record's block is found
// from its address. A block hands out its places in address order, so the
// records of a step read from a file lie side by side; each block chains the
// places given back to it and counts its records, and a block left empty
// goes back to the system at once (the one the next record would take kept).
constexpr size_t kBlockBytes = size_t(2) << 20;
constexpr size_t kPlace = sizeof(CStepFixture);
static_assert(kPlace >= sizeof(char*), "a free place holds the next one's address");

struct Block
{
    char* free = nullptr;     // places given back, chained through their first bytes
    char* fresh = nullptr;    // first place never handed out
    char* end = nullptr;      // past the last whole place
    size_t live = 0;          // records in the block
    Block* prev = nullptr;    // in the pool's list of blocks with room
    Block* next = nullptr;
    bool listed = false;

    char* First() { return reinterpret_cast<char*>(this) + kHeader; }
    bool HasRoom() const { return free || fresh + kPlace <= end; }
    static constexpr size_t kHeader = 64;
};
static_assert(sizeof(Block) <= Block::kHeader, "the header fits before the first place");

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

class RecordPool
{
public:
    void Take(void** places, size_t count)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        for (size_t i = 0; i < count; ++i)
            places[i] = TakeOne();
    }

    void Return(void* const* places, size_t count)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        for (size_t i = 0; i < count; ++i)
            if (places[i])
                ReturnOne(static_cast<char*>(places[i]));
    }

private:
    static Block* BlockOf(char* place)
    {
        return reinterpret_cast<Block*>(reinterpret_cast<uintptr_t>(place) & ~uintptr_t(kBlockBytes - 1));
    }

    void* TakeOne()
    {
        Block* block = m_room;
        if (!block) {
            block = new (MapBlock()) Block;
            Reset(block);
            List(block);
        }
        char* place;
        if (block->free) {
            place = block->free;
            Unpoison(place);
            std::memcpy(&block->free, place, sizeof block->free);
        } else {
            place = block->fresh;
            block->fresh += kPlace;
            Unpoison(place);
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
        Poison(place);
        if (--block->live > 0) {
            if (!block->listed)
                List(block);
            return;
        }
        if (block->listed)
            Unlist(block);
        if (m_room) {
            block->~Block();
            if (kSanitized)
                for (char* p = block->First(); p + kPlace <= reinterpret_cast<char*>(block) + kBlockBytes; p += kPlace)
                    Unpoison(p);
            UnmapBlock(block);
            return;
        }
        // The last block with room stays, its places in address order again.
        Reset(block);
        List(block);
    }

    static void Reset(Block* block)
    {
        block->free = nullptr;
        block->fresh = block->First();
        block->end = block->First() + (kBlockBytes - Block::kHeader) / kPlace * kPlace;
        block->live = 0;
        if (kSanitized)
            for (char* place = block->fresh; place < block->end; place += kPlace)
                Poison(place);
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
    Block* m_room = nullptr;   // blocks with a free place, the one to take from first
};

RecordPool& Pool()
{
    static RecordPool* pool = new RecordPool;   // outlives every static show
    return *pool;
}

} // namespace

void* CStepFixture::operator new(std::size_t size)
{
    if (size != sizeof(CStepFixture))
        return ::operator new(size);
    void* place = nullptr;
    Pool().Take(&place, 1);
    return place;
}

void CStepFixture::operator delete(void* record, std::size_t size)
{
    if (!record)
        return;
    if (size != sizeof(CStepFixture)) {
        ::operator delete(record);
        return;
    }
    Pool().Return(&record, 1);
}

void CStepFixture::TakePlaces(void** places, int count)
{
    if (count > 0)
        Pool().Take(places, size_t(count));
}

void CStepFixture::ReturnPlaces(void* const* places, int count)
{
    if (count > 0)
        Pool().Return(places, size_t(count));
}

void CStepFixture::DeleteAll(const QList<CStepFixture*>& records)
{
    // Destroyed in place, then their places given back in one visit.
    std::vector<void*> places;
    places.reserve(size_t(records.size()));
    for (CStepFixture* record : records) {
        if (!record)
            continue;
        record->~CStepFixture();
        places.push_back(record);
    }
    ReturnPlaces(places.data(), int(places.size()));
}

template <>
quint32 CSlotRef<CScene>::SlotOf(const CScene* scene)
{
    return scene ? scene->m_slot : 0;
}

template <>
quint32 CSlotRef<CFixture>::SlotOf(const CFixture* fixture)
{
    return fixture ? fixture->m_slot : 0;
}

CStepFixture::CStepFixture(CFixture* fixture, CScene* owner, bool capture, bool fromInput)
    : m_channelCount(quint16(fixture && fixture->m_profile
                                 ? qBound(0, fixture->m_profile->GetChannelCount(), int(CStepLevels::kMaxSize))
                                 : 1)),
      m_levels(m_channelCount, '\0'),
      m_owner(owner),
      m_fixture(fixture)
{
    if (capture)
        CaptureLevels(fromInput);
}

CStepFixture::CStepFixture(const CStepFixture& source, CScene* owner)
    : m_channelCount(source.m_channelCount),
      m_levels(source.m_levels),
      m_owner(owner),
      m_fixture(source.m_fixture)
{
}

bool CStepFixture::IsOwnerProgram() const
{
    const CScene* owner = m_owner;
    return owner && owner->IsProgram();
}

bool CStepFixture::IsMasked(int channel) const
{
    const CScene* owner = m_owner;
    const CFixture* fixture = m_fixture;
    return owner && fixture && owner->IsActivated(fixture->m_universe, fixture->m_address + channel);
}

bool CStepFixture::CaptureLevels(bool fromInput)
{
    const CFixture* fixture = m_fixture;
    if (!g_project || !fixture)
        return false;
    const int universe = fixture->m_universe;
    const UniverseBuffers& source = fromInput ? g_project->m_dmxInputLevels : g_project->m_computedLevels;
    if (universe < 0 || universe >= int(source.size()))
        return false;
    // Channels past the end of the universe are never output; they keep their level.
    for (int i = 0; i < m_levels.size(); ++i) {
        const int channel = fixture->m_address + i;
        if (channel >= 0 && channel < kUniverseSize)
            m_levels[i] = char(source[universe][channel]);
    }
    if (!IsOwnerProgram())
        return false;
    bool activated = false;
    const CProfile* profile = Profile();
    for (int i = 0; i < m_levels.size(); ++i) {
        if (m_levels.at(i) == 0 || IsMasked(i))
            continue;
        if (profile && !fixture->IsChannelActive(profile->GetChannel(i))) {
            m_levels[i] = char(0);   // belongs only to unselected beams
            continue;
        }
        ActivateChannel(i);
        activated = true;
    }
    return activated;
}

void CStepFixture::SetChannel(int channel, int value)
{
    if (channel < 0 || channel >= m_levels.size())
        return;
    m_levels[channel] = char(quint8(value));
    if (IsOwnerProgram() && !IsMasked(channel))
        ActivateChannel(channel);
}

void CStepFixture::ActivateChannel(int channel)
{
    CScene* owner = m_owner;
    const CFixture* fixture = m_fixture;
    if (!owner || !fixture)
        return;
    const int universe = fixture->m_universe;
    const int address = fixture->m_address;
    owner->SetActivated(universe, address + channel, true);
    const CProfile* profile = Profile();
    const CChannel* c = profile ? profile->GetChannel(channel) : nullptr;
    if (!c)
        return;
    if (c->m_partner16)
        owner->SetActivated(universe, address + c->m_partner16->m_number, true);
    if (c->IsColorChannel()) {
        int partners[3];
        profile->GetColorPartners(c, partners[0], partners[1], partners[2]);
        for (int partner : partners)
            if (partner >= 0)
                owner->SetActivated(universe, address + partner, true);
    }
}

void CStepFixture::SetColor(int group, int r, int g, int b, int w, bool shared)
{
    const CProfile* profile = Profile();
    if (!profile)
        return;
    const CColorGroups& groups = profile->GetColorGroups(shared);
    if (group < 0 || group >= groups.Count())
        return;
    if (profile->m_subtractive) {
        r = 255 - r;
        g = 255 - g;
        b = 255 - b;
    }
    const CChannel* channels[3] = {groups.m_red[group], groups.m_green[group], groups.m_blue[group]};
    const int values[3] = {r, g, b};
    for (int i = 0; i < 3; ++i)
        if (channels[i])
            SetChannel(channels[i]->m_number, values[i]);
    if (profile->m_hasWhite && group < groups.m_white.size() && groups.m_white[group])
        SetChannel(groups.m_white[group]->m_number, w);
}

void CStepFixture::SetPanTilt(int pair, int pan, int tilt, int finePan, int fineTilt, bool shared)
{
    const CProfile* profile = Profile();
    if (!profile)
        return;
    const CPanTiltPairs& pairs = profile->GetPanTiltPairs(shared);
    if (pair < 0 || pair >= pairs.Count())
        return;
    if (pairs.m_pan[pair])
        SetChannel(pairs.m_pan[pair]->m_number, pan);
    if (pairs.m_tilt[pair])
        SetChannel(pairs.m_tilt[pair]->m_number, tilt);
    if (!profile->m_panTilt16Bit)
        return;
    if (pairs.m_finePan[pair])
        SetChannel(pairs.m_finePan[pair]->m_number, finePan);
    if (pairs.m_fineTilt[pair])
        SetChannel(pairs.m_fineTilt[pair]->m_number, fineTilt);
}

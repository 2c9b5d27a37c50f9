#include "MemoryRoom.h"

#include <QGuiApplication>
#include <QScreen>

#include <algorithm>
#include <atomic>
#include <new>

#include <malloc.h>
#include <sys/mman.h>

namespace MemoryRoom {

namespace {

// Room as the system counts it under an address-space or commit limit: a
// private writable mapping, never touched, so it costs no page.
class CSystemSpace : public CAddressSpace
{
public:
    void* Take(size_t bytes) override
    {
        void* block = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        return block == MAP_FAILED ? nullptr : block;
    }
    void Give(void* block, size_t bytes) override { ::munmap(block, bytes); }
};

CSystemSpace g_system;
std::atomic<CAddressSpace*> g_space{&g_system};
std::atomic<void*> g_reserve{nullptr};
std::atomic<size_t> g_reserveBytes{0};
std::atomic<void*> g_word{nullptr};      // the word's room, kBoxRoom bytes
int g_wordDepth = 0;                     // boxes open on the word's room (the event loop's thread)
std::atomic<bool> g_low{false};          // given back, not yet taken again
std::atomic<bool> g_noticeDue{false};    // the user has not heard of this shortage
std::atomic<bool> g_retrying{false};     // allocations that fail give the reserve back

CAddressSpace& Space()
{
    return *g_space.load();
}

bool TakeWord()
{
    if (g_word.load())
        return true;
    void* block = Space().Take(kBoxRoom);
    if (!block)
        return false;
    void* expected = nullptr;
    if (!g_word.compare_exchange_strong(expected, block))
        Space().Give(block, kBoxRoom);
    return true;
}

bool GiveBackWord()
{
    void* block = g_word.exchange(nullptr);
    if (!block)
        return false;
    Space().Give(block, kBoxRoom);
    return true;
}

// Taken again only where the reserve has room beside the action and beside
// any window it stands for, so that memory that hovers about the limit does
// not have the reserve taken and given back, and the user told, at every
// action.
void TakeAgain(size_t bytes)
{
    if (!g_low.load())
        return;
    // The word first: without it a refusal could not be told.
    if (g_wordDepth == 0 && !TakeWord())
        return;
    const size_t reserve = g_reserveBytes.load();
    if (!Probe(reserve + std::max(bytes, reserve)))
        return;
    void* block = Space().Take(reserve);
    if (!block)
        return;
    void* expected = nullptr;
    if (!g_reserve.compare_exchange_strong(expected, block)) {
        Space().Give(block, reserve);
        return;
    }
    g_noticeDue = false;
    g_low = false;
}

// What an allocation that found no memory may have before it fails.
bool GiveBackForAllocation()
{
    if (IsReserveHeld()) {
        GiveBackReserve();
        return true;
    }
    return GiveBackWord();
}

void OnNoMemory()
{
    // Nothing left to give: operator new throws.
    if (!GiveBackForAllocation())
        throw std::bad_alloc();
}

} // namespace

void SetAddressSpace(CAddressSpace* space)
{
    // Given back where it was taken: a block of one space is never given to another.
    if (void* reserve = g_reserve.exchange(nullptr))
        Space().Give(reserve, g_reserveBytes.load());
    GiveBackWord();
    g_reserveBytes = 0;
    g_wordDepth = 0;
    g_low = false;
    g_noticeDue = false;
    g_space = space ? space : &g_system;
}

bool Probe(size_t bytes)
{
    if (bytes == 0)
        return true;
    void* block = Space().Take(bytes);
    if (!block)
        return false;
    Space().Give(block, bytes);
    return true;
}

bool TakeReserve(size_t bytes)
{
    if (!TakeWord())
        return false;
    void* block = bytes > 0 ? Space().Take(bytes) : nullptr;
    if (!block) {
        GiveBackWord();
        return false;
    }
    if (void* old = g_reserve.exchange(block))
        Space().Give(old, g_reserveBytes.load());
    g_reserveBytes = bytes;
    g_low = false;
    g_noticeDue = false;
    return true;
}

void GiveBackReserve()
{
    void* block = g_reserve.exchange(nullptr);
    if (!block)
        return;
    Space().Give(block, g_reserveBytes.load());
    g_noticeDue = true;
    g_low = true;
}

bool IsLow()
{
    return g_low.load(std::memory_order_relaxed);
}

bool IsReserveHeld()
{
    return g_reserve.load() != nullptr;
}

bool IsWordRoomHeld()
{
    return g_word.load() != nullptr;
}

bool For(size_t bytes)
{
    TakeAgain(bytes);
    if (IsLow())
        return Probe(bytes + (IsWordRoomHeld() ? 0 : kBoxRoom));
    if (Probe(bytes))
        return true;
    GiveBackReserve();
    return false;
}

bool ToGrow(size_t bytes)
{
    return For(bytes) && !IsLow();
}

bool TakeLowNotice()
{
    return g_noticeDue.exchange(false);
}

bool IsLowNoticeDue()
{
    return g_noticeDue.load(std::memory_order_relaxed);
}

CWord::CWord(Use use)
{
    if (g_wordDepth++ == 0 && IsWordRoomHeld() && (use == Use::kSave || !Probe(kBoxRoom)))
        GiveBackWord();
}

CWord::~CWord()
{
    if (--g_wordDepth > 0 || IsWordRoomHeld() || g_reserveBytes.load() == 0)
        return;
    if (TakeWord())
        return;
    // The box's memory stayed in the heap, where the word cannot have it.
    ::malloc_trim(0);
    TakeWord();
}

void RetryAllocations()
{
    g_retrying = true;
    std::set_new_handler(OnNoMemory);
}

size_t ScreenPictureBytes()
{
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return 0;
    size_t largest = 0;
    for (const QScreen* screen : QGuiApplication::screens()) {
        const QSize pixels = screen->size() * screen->devicePixelRatio();
        largest = std::max(largest, size_t(4) * size_t(pixels.width()) * size_t(pixels.height()));
    }
    return largest;
}

} // namespace MemoryRoom

// A sanitizer brings an allocator of its own, which this would hide.
#if defined(__SANITIZE_ADDRESS__)
#define ORVANE_SANITIZED_ALLOCATOR 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ORVANE_SANITIZED_ALLOCATOR 1
#endif
#endif

#ifndef ORVANE_SANITIZED_ALLOCATOR
// The C allocator, which the toolkit and the libraries below it call, put in
// front of the system's: what finds no memory gives the reserve back and is
// tried once more. Nothing here allocates or takes a lock, since it runs
// inside whoever allocated; the user is told from the event loop.
extern "C" {
void* __libc_malloc(size_t size);
void* __libc_calloc(size_t count, size_t size);
void* __libc_realloc(void* block, size_t size);

namespace {

bool GaveBack()
{
    return MemoryRoom::g_retrying.load(std::memory_order_relaxed) && MemoryRoom::GiveBackForAllocation();
}

} // namespace

void* malloc(size_t size)
{
    void* block = __libc_malloc(size);
    if (!block && size > 0 && GaveBack())
        block = __libc_malloc(size);
    return block;
}

void* calloc(size_t count, size_t size)
{
    void* block = __libc_calloc(count, size);
    if (!block && count > 0 && size > 0 && GaveBack())
        block = __libc_calloc(count, size);
    return block;
}

void* realloc(void* old, size_t size)
{
    void* block = __libc_realloc(old, size);
    if (!block && size > 0 && GaveBack())
        block = __libc_realloc(old, size);
    return block;
}
}
#endif

#include "MemoryRoom.h"

#include <QGuiApplication>
#include <QScreen>

#include <atomic>
#include <new>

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
std::atomic<bool> g_low{false};          // given back, not yet taken again
std::atomic<bool> g_noticeDue{false};    // the user has not heard of this shortage
std::atomic<Listener> g_listener{nullptr};

CAddressSpace& Space()
{
    return *g_space.load();
}

// Taken again only where the reserve and the action both have room, so
// that a reserve given back is not taken and given back at every click.
void TakeAgain(size_t bytes)
{
    const size_t reserve = g_reserveBytes.load();
    if (!g_low.load() || !Probe(reserve + bytes))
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

void OnNoMemory()
{
    // Nothing left to give: operator new throws.
    if (!g_reserve.load())
        throw std::bad_alloc();
    GiveBackReserve();
}

} // namespace

void SetAddressSpace(CAddressSpace* space)
{
    // A block of the other space is never given to this one.
    g_reserve = nullptr;
    g_reserveBytes = 0;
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
    void* block = bytes > 0 ? Space().Take(bytes) : nullptr;
    if (!block)
        return false;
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
    if (const Listener listener = g_listener.load())
        listener();
}

bool IsLow()
{
    return g_low.load(std::memory_order_relaxed);
}

bool IsReserveHeld()
{
    return g_reserve.load() != nullptr;
}

bool For(size_t bytes)
{
    TakeAgain(bytes);
    if (IsLow())
        return Probe(bytes + kBoxRoom);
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

void SetLowListener(Listener listener)
{
    g_listener = listener;
}

void InstallNewHandler()
{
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

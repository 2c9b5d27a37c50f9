// Numbers for live objects, so that a step record names its fixture and its
// owning item in four bytes each where pointers take eight: a pixel show
// holds hundreds of thousands of records. The objects take a slot when made
// and give it back when destroyed (CFixture, CScene).
#pragma once

#include <QtGlobal>

#include <atomic>
#include <mutex>
#include <vector>

template <typename T>
class CSlotTable
{
public:
    // The live object at the slot; null for slot 0 (never given) or an object gone.
    static T* At(quint32 slot)
    {
        if (slot >= kChunks * kChunkSize)
            return nullptr;
        const std::atomic<T*>* chunk = s_chunks[slot >> kChunkBits].load(std::memory_order_acquire);
        return chunk ? chunk[slot & (kChunkSize - 1)].load(std::memory_order_acquire) : nullptr;
    }

    // A slot for the object; 0 once the table is full (it then reads as none).
    static quint32 Take(T* object)
    {
        Book& book = Books();
        std::lock_guard<std::mutex> lock(book.mutex);
        quint32 slot = 0;
        if (!book.free.empty()) {
            slot = book.free.back();
            book.free.pop_back();
        } else if (book.next < kChunks * kChunkSize) {
            slot = book.next++;
            auto& chunk = s_chunks[slot >> kChunkBits];
            if (!chunk.load(std::memory_order_relaxed))
                chunk.store(new std::atomic<T*>[kChunkSize](), std::memory_order_release);
        } else {
            return 0;
        }
        Entry(slot).store(object, std::memory_order_release);
        return slot;
    }

    static void Give(quint32 slot)
    {
        if (!slot)
            return;
        Book& book = Books();
        std::lock_guard<std::mutex> lock(book.mutex);
        Entry(slot).store(nullptr, std::memory_order_release);
        book.free.push_back(slot);
    }

private:
    static constexpr quint32 kChunkBits = 12;
    static constexpr quint32 kChunkSize = 1u << kChunkBits;
    static constexpr quint32 kChunks = 4096;   // room for 16 million objects at once

    struct Book
    {
        std::mutex mutex;
        std::vector<quint32> free;
        quint32 next = 1;   // 0 names no object
    };

    static Book& Books()
    {
        static Book* book = new Book;   // outlives every static show
        return *book;
    }

    static std::atomic<T*>& Entry(quint32 slot)
    {
        return s_chunks[slot >> kChunkBits].load(std::memory_order_relaxed)[slot & (kChunkSize - 1)];
    }

    // Chunks never move once made, so a lookup (the tick's) takes no lock
    // while an object is made on another thread. Zero before any code runs.
    static inline std::atomic<std::atomic<T*>*> s_chunks[kChunks] = {};
};

// A pointer held as the object's slot. Reads and assigns like the pointer;
// T has a `const quint32 m_slot` from CSlotTable<T>::Take.
template <typename T>
class CSlotRef
{
public:
    CSlotRef() = default;
    CSlotRef(T* object) : m_slot(SlotOf(object)) {}
    CSlotRef& operator=(T* object)
    {
        m_slot = SlotOf(object);
        return *this;
    }
    operator T*() const { return CSlotTable<T>::At(m_slot); }
    T* operator->() const { return CSlotTable<T>::At(m_slot); }

private:
    static quint32 SlotOf(const T* object);   // defined where T is complete
    quint32 m_slot = 0;
};

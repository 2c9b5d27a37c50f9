// Memory as a test sets it: so many bytes of room, which what the program
// holds (its reserve) uses up and what it gives back frees, in place of the
// system's address space. Installed for its lifetime; the reserve the program
// held in it is forgotten with it.
#pragma once

#include "MemoryRoom.h"

class CRoomBudget : public MemoryRoom::CAddressSpace
{
public:
    explicit CRoomBudget(size_t room) : m_room(room) { MemoryRoom::SetAddressSpace(this); }
    ~CRoomBudget() override { MemoryRoom::SetAddressSpace(nullptr); }
    CRoomBudget(const CRoomBudget&) = delete;
    CRoomBudget& operator=(const CRoomBudget&) = delete;

    // What is free now, whatever the program holds.
    size_t Room() const { return m_room; }
    void SetRoom(size_t room) { m_room = room; }

    void* Take(size_t bytes) override
    {
        if (bytes > m_room)
            return nullptr;
        m_room -= bytes;
        return &m_room;   // never touched
    }
    void Give(void*, size_t bytes) override { m_room += bytes; }

private:
    size_t m_room;
};

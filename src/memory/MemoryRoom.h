// Room in memory for what the toolkit does next. The toolkit cannot meet a
// failed allocation and go on: it is built without exception handling, so an
// exception leaves its statics and widgets half-made behind it, and much of it
// follows a null pointer instead of throwing. So the program asks first:
// before it hands a user's input on, opens a window, prints, previews or
// grows the show. A spare reserve of address space, taken at the start, is
// given back the moment room runs short, so that what follows a refusal (its
// box, the repaints, the menus, the dialogs' teardown, a save) finds room; it
// is taken again once memory allows it twice over. Beside it a box's worth,
// the word's room, is held apart for telling the user: while the reserve is
// out, a refusal is still said, even with no room at all. main takes the
// reserve; the windows ask.
#pragma once

#include <cstddef>

namespace MemoryRoom {

constexpr size_t kMB = size_t(1) << 20;

// Where room is found: the system's address space, unless a test lends one.
class CAddressSpace
{
public:
    virtual ~CAddressSpace() = default;
    // A block of bytes, held and never touched; null when there is no room.
    virtual void* Take(size_t bytes) = 0;
    virtual void Give(void* block, size_t bytes) = 0;
};
// The space asked from now on; null: the system's. What the program held of
// the old one (the reserve, the word's room) goes back to it first (tests).
void SetAddressSpace(CAddressSpace* space);

// True when bytes could be had now; nothing is kept.
bool Probe(size_t bytes);

// A box's worth: the box's window and its picture, and a thread's stack for
// what the toolkit starts around it. The word's room is one.
constexpr size_t kBoxRoom = 12 * kMB;

// Takes the reserve of bytes and the word's room beside it: false when
// there is no room for both.
bool TakeReserve(size_t bytes);
// Room ran short: the reserve's room is free for what follows. Safe from any
// thread and from inside operator new.
void GiveBackReserve();
// The reserve has been given back and not taken again: memory is low.
bool IsLow();
bool IsReserveHeld();
bool IsWordRoomHeld();

// Room for an action whose windows take about bytes, with room kept in hand
// for what follows it: the reserve, or, while it is out, a box's worth (the
// word's room, or as much beside the action where that is out too). Short of
// room, the reserve is given back and the action is to be refused before
// anything of it is built.
bool For(size_t bytes);
// As For, for an action that grows the show: refused as well while the
// reserve is out and cannot be taken again.
bool ToGrow(size_t bytes);

// True to the first who asks after the reserve was given back: the user is
// told once per shortage that memory is low.
bool TakeLowNotice();
// The same without taking it: whichever thread gave the reserve back (inside
// an allocation, with who knows what held), the program looks from its event
// loop.
bool IsLowNoticeDue();

// From now on an allocation that finds no memory (operator new, and malloc
// and its kin in a program built without a sanitizer, which has its own)
// gives the reserve back, or with the reserve out the word's room, and is
// tried once more before it fails: the toolkit's own work, a repaint or a
// reply from the display, then finds that room instead of a null pointer,
// which would end the program; a word can wait.
void RetryAllocations();

// Around a box that tells the user of a shortage: where the box has no room
// of its own, the word's room is given back for it, and taken again once
// the box is gone (the heap's free top given back to the system first, where
// the box's memory stayed in it). Boxes inside boxes take it again at the
// outermost end only. A save has it whatever room there is: saving is what
// the room is kept for, and a save that fails frees its own memory for the
// box that tells it.
class CWord
{
public:
    enum class Use
    {
        kBox,
        kSave,
    };
    explicit CWord(Use use = Use::kBox);
    ~CWord();
    CWord(const CWord&) = delete;
    CWord& operator=(const CWord&) = delete;
};

// One picture of the largest screen, as the windows draw and hand it to the
// display; 0 before the toolkit knows its screens.
size_t ScreenPictureBytes();

} // namespace MemoryRoom

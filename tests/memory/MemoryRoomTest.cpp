// The room asked before the toolkit works, and the spare reserve: given back
// the moment an action finds no room, so that what follows has the reserve's;
// the show kept from growing while it is out; the user told once per
// shortage; taken again once the reserve and the action both fit. Room is a
// budget of the test's, but for the reserve held in the system's own address
// space.
#include "MemoryGrowth.h"
#include "MemoryRoom.h"
#include "RoomBudget.h"

#include <QFile>

#include <gtest/gtest.h>

#include <new>

namespace {

using MemoryRoom::kMB;

constexpr size_t kReserve = 64 * kMB;
constexpr size_t kWord = MemoryRoom::kBoxRoom;

class MemoryRoomTest : public ::testing::Test
{
};

// The process's address space in use, as an address-space limit counts it.
size_t AddressSpace()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmSize:"))
            return size_t(line.mid(7).trimmed().split(' ').value(0).toULongLong()) * 1024;
    return 0;
}

} // namespace

TEST_F(MemoryRoomTest, AShortageGivesTheReserveBackKeepsTheShowFromGrowingAndIsToldOnce)
{
    CRoomBudget budget(kReserve + kWord + 10 * kMB);
    ASSERT_TRUE(MemoryRoom::TakeReserve(kReserve));
    EXPECT_EQ(budget.Room(), 10 * kMB);
    EXPECT_TRUE(MemoryRoom::For(10 * kMB));
    EXPECT_TRUE(MemoryRoom::ToGrow(10 * kMB));
    EXPECT_FALSE(MemoryRoom::TakeLowNotice());

    // Refused, and the reserve's room is free for what follows; the word's
    // room stays held apart.
    budget.SetRoom(0);
    EXPECT_FALSE(MemoryRoom::For(kMB));
    EXPECT_TRUE(MemoryRoom::IsLow());
    EXPECT_FALSE(MemoryRoom::IsReserveHeld());
    EXPECT_TRUE(MemoryRoom::IsWordRoomHeld());
    EXPECT_EQ(budget.Room(), kReserve);
    EXPECT_TRUE(MemoryRoom::IsLowNoticeDue());

    // Windows still open on the reserve's room, the box's worth held apart;
    // the show does not grow; the user hears of it once.
    EXPECT_TRUE(MemoryRoom::For(kReserve));
    EXPECT_FALSE(MemoryRoom::For(kReserve + 1));
    EXPECT_FALSE(MemoryRoom::ToGrow(kMB));
    EXPECT_THROW(MemoryGrowth::Begin(kMB), std::bad_alloc);
    EXPECT_EQ(budget.Room(), kReserve);
    EXPECT_TRUE(MemoryRoom::TakeLowNotice());
    EXPECT_FALSE(MemoryRoom::TakeLowNotice());
    EXPECT_FALSE(MemoryRoom::IsLowNoticeDue());

    // Memory back: the next action takes the reserve again, and the next
    // shortage is told again.
    budget.SetRoom(kReserve + 100 * kMB);
    EXPECT_NO_THROW(MemoryGrowth::Begin(10 * kMB));
    EXPECT_TRUE(MemoryRoom::IsReserveHeld());
    EXPECT_FALSE(MemoryRoom::IsLow());
    EXPECT_EQ(budget.Room(), 100 * kMB);
    EXPECT_FALSE(MemoryRoom::For(101 * kMB));
    EXPECT_TRUE(MemoryRoom::TakeLowNotice());
}

// Taken again only where the reserve has room beside the action and beside
// any window it stands for, so a shortage that stays does not take and give
// the reserve, and tell the user, at every click.
TEST_F(MemoryRoomTest, TheReserveIsTakenAgainOnlyWhereItFitsTwiceOrBesideALargerAction)
{
    struct Case
    {
        const char* what;
        size_t room;    // free once the reserve was given back
        size_t asked;
        bool taken;
    };
    for (const Case& c : {Case{"the reserve's room alone", kReserve, kMB, false},
                          Case{"room for the reserve and the action only", kReserve + 8 * kMB, 8 * kMB, false},
                          Case{"twice the reserve, short by a byte", 2 * kReserve - 1, 8 * kMB, false},
                          Case{"twice the reserve", 2 * kReserve, 8 * kMB, true},
                          Case{"a larger action, twice the reserve", 2 * kReserve, kReserve + kMB, false},
                          Case{"a larger action beside the reserve", 2 * kReserve + kMB, kReserve + kMB, true}}) {
        SCOPED_TRACE(c.what);
        CRoomBudget budget(kReserve + kWord);
        ASSERT_TRUE(MemoryRoom::TakeReserve(kReserve));
        ASSERT_FALSE(MemoryRoom::For(kMB));
        budget.SetRoom(c.room);
        MemoryRoom::For(c.asked);
        EXPECT_EQ(MemoryRoom::IsReserveHeld(), c.taken);
        EXPECT_EQ(MemoryRoom::IsLow(), !c.taken);
    }
}

// Without a reserve (none taken, or none to take) an action short of room is
// refused all the same, and nothing is said to be low.
TEST_F(MemoryRoomTest, WithoutAReserveAShortActionIsRefusedAndNothingIsLow)
{
    CRoomBudget budget(10 * kMB);
    EXPECT_FALSE(MemoryRoom::TakeReserve(kReserve));
    EXPECT_TRUE(MemoryRoom::For(10 * kMB));
    EXPECT_FALSE(MemoryRoom::For(11 * kMB));
    EXPECT_TRUE(MemoryRoom::ToGrow(kMB));
    EXPECT_FALSE(MemoryRoom::IsLow());
    EXPECT_FALSE(MemoryRoom::TakeLowNotice());
}

// An operator new that finds no memory gives the reserve back and is tried
// again; with the reserve out, the word's room, since a null pointer would
// end the program; with nothing left to give it throws, as it would have.
// (The C allocator's retry is left out of a sanitized build: the measuring
// tool meets it under a real limit.)
TEST_F(MemoryRoomTest, ANewThatFindsNoMemoryGivesTheReserveBackThenTheWordsRoomThenThrows)
{
    CRoomBudget budget(kReserve + kWord);
    ASSERT_TRUE(MemoryRoom::TakeReserve(kReserve));
    const std::new_handler before = std::get_new_handler();
    MemoryRoom::RetryAllocations();
    const std::new_handler handler = std::get_new_handler();
    std::set_new_handler(before);
    ASSERT_NE(handler, nullptr);

    handler();
    EXPECT_TRUE(MemoryRoom::IsLow());
    EXPECT_TRUE(MemoryRoom::IsWordRoomHeld());
    EXPECT_EQ(budget.Room(), kReserve);
    EXPECT_TRUE(MemoryRoom::TakeLowNotice());
    handler();
    EXPECT_FALSE(MemoryRoom::IsWordRoomHeld());
    EXPECT_EQ(budget.Room(), kReserve + kWord);
    EXPECT_THROW(handler(), std::bad_alloc);
    EXPECT_FALSE(MemoryRoom::IsLowNoticeDue());
}

// The word's room is for telling: a box that has room of its own leaves it
// held; one that has none is shown on it, and it is taken again once the
// box is gone (at the outermost of boxes inside boxes). Gone for good, it is
// taken again before the reserve, so the next refusal can be told. A save
// has it in any case.
TEST_F(MemoryRoomTest, TheWordsRoomIsGivenToABoxWithoutRoomOfItsOwnOrASaveAndTakenAgainFirst)
{
    struct Case
    {
        const char* what;
        size_t room;   // free beside the word once the reserve is out
        bool givenToTheBox;
    };
    for (const Case& c : {Case{"no room at all", 0, true}, Case{"room for a box short by a byte", kWord - 1, true},
                          Case{"room for a box", kWord, false}}) {
        SCOPED_TRACE(c.what);
        CRoomBudget budget(kReserve + kWord);
        ASSERT_TRUE(MemoryRoom::TakeReserve(kReserve));
        MemoryRoom::GiveBackReserve();
        budget.SetRoom(c.room);
        {
            const MemoryRoom::CWord box;
            EXPECT_EQ(MemoryRoom::IsWordRoomHeld(), !c.givenToTheBox);
            {
                const MemoryRoom::CWord inner;
            }
            EXPECT_EQ(MemoryRoom::IsWordRoomHeld(), !c.givenToTheBox);
            EXPECT_EQ(budget.Room(), c.room + (c.givenToTheBox ? kWord : 0));
        }
        EXPECT_TRUE(MemoryRoom::IsWordRoomHeld());
        EXPECT_EQ(budget.Room(), c.room);
    }

    // The box kept what it took: the word waits for room, and is taken
    // before the reserve, which needs twice its room besides.
    CRoomBudget budget(kReserve + kWord);
    ASSERT_TRUE(MemoryRoom::TakeReserve(kReserve));
    MemoryRoom::GiveBackReserve();
    budget.SetRoom(0);
    {
        const MemoryRoom::CWord box;
        budget.SetRoom(0);
    }
    EXPECT_FALSE(MemoryRoom::IsWordRoomHeld());
    EXPECT_FALSE(MemoryRoom::For(kMB)) << "no room for the action and a box";
    budget.SetRoom(kWord + kMB);
    EXPECT_TRUE(MemoryRoom::For(kMB));
    EXPECT_TRUE(MemoryRoom::IsWordRoomHeld());
    EXPECT_FALSE(MemoryRoom::IsReserveHeld());

    // A save has it whatever room there is, and gives it back after.
    budget.SetRoom(100 * kMB);
    {
        const MemoryRoom::CWord save(MemoryRoom::CWord::Use::kSave);
        EXPECT_FALSE(MemoryRoom::IsWordRoomHeld());
        EXPECT_EQ(budget.Room(), 100 * kMB + kWord);
    }
    EXPECT_TRUE(MemoryRoom::IsWordRoomHeld());
    EXPECT_EQ(budget.Room(), 100 * kMB);
}

// The reserve is address space the system counts as taken, so an
// address-space limit meets it; given back, it is free again.
TEST_F(MemoryRoomTest, TheSystemsReserveHoldsAddressSpaceUntilGivenBack)
{
    MemoryRoom::SetAddressSpace(nullptr);
    const size_t before = AddressSpace();
    ASSERT_GT(before, 0u);
    ASSERT_TRUE(MemoryRoom::TakeReserve(256 * kMB));
    EXPECT_GE(AddressSpace(), before + 256 * kMB + kWord);
    MemoryRoom::GiveBackReserve();
    EXPECT_LT(AddressSpace(), before + 256 * kMB);
    EXPECT_TRUE(MemoryRoom::Probe(kMB));
    EXPECT_FALSE(MemoryRoom::Probe(size_t(1) << 62));
    MemoryRoom::SetAddressSpace(nullptr);
}

// The memory of step records. A show holds them by the million, made and
// dropped a whole show at a time (an open, a new show): they live in large
// blocks, and the blocks a replaced show leaves empty are kept for the next
// show as big as the one in use rather than handed back and faulted in again,
// so reopening a show touches no fresh page and gives nothing back to the
// system. A step read from a file takes its records as one run of adjacent
// places, which its record list (CStepRecords) names by the first alone.
// Records (CStepFixture), record lists and the show reader call it; tests
// read its counts.
#pragma once

#include <cstddef>

class CStepFixture;

namespace StepMemory {

// A place for one record, next to the one before when fresh.
void* TakeRecord();
// A place back, unused or of a record already destroyed; null is skipped.
void ReturnRecord(void* place);
// The places of records already destroyed, in one visit; nulls are skipped.
void ReturnRecords(CStepFixture* const* records, size_t count);

// The first of count adjacent places, sizeof(CStepFixture) apart; null when
// no block holds that many.
void* TakeRun(size_t count);
// Places back from first on, of records already destroyed.
void ReturnRun(void* first, size_t count);

// While one lives, records come only from blocks of their own (spare or
// new), not from holes in the blocks of the show in use: a show read from a
// file then empties whole blocks when it goes. The reader holds one.
class CShowRead
{
public:
    CShowRead();
    ~CShowRead();
    CShowRead(const CShowRead&) = delete;
    CShowRead& operator=(const CShowRead&) = delete;
};

// Gives back the spare blocks beyond as many as are in use: a document
// emptied (a new show, the show replaced) keeps room for one as big as the
// show that remains.
void ReleaseSpare();

struct Counts
{
    size_t blocksInUse = 0;   // holding at least one record
    size_t spareBlocks = 0;   // empty, kept for the next show
    size_t mapped = 0;        // blocks ever taken from the system
    size_t released = 0;      // blocks ever given back
};
Counts GetCounts();

} // namespace StepMemory

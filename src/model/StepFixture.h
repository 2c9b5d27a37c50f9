// The levels one step holds for one fixture (or one free channel): one byte
// per channel of the fixture's profile. In a program every write activates the
// channel in the owning item's masks, so the program outputs it. Steps own
// their records; the rendering, the editors and the project file read them.
#pragma once

#include "Fixture.h"
#include "SlotTable.h"
#include "StepLevels.h"

#include <QList>

#include <cstddef>

class CProfile;
class CScene;

// Defined beside the records, where both kinds are complete.
template <>
quint32 CSlotRef<CScene>::SlotOf(const CScene* scene);
template <>
quint32 CSlotRef<CFixture>::SlotOf(const CFixture* fixture);

class CStepFixture
{
public:
    // Levels sized to the fixture's channel count (1 for a free channel),
    // captured from the current levels when asked, else all 0.
    CStepFixture(CFixture* fixture, CScene* owner, bool capture, bool fromInput);
    CStepFixture(const CStepFixture& source, CScene* owner);
    // A record read from a file: count levels, one per channel of the
    // fixture (1 for a free channel), as the reader has checked.
    CStepFixture(CFixture* fixture, CScene* owner, const char* levels, int count);
    CStepFixture(const CStepFixture&) = delete;
    CStepFixture& operator=(const CStepFixture&) = delete;

    // Copies the fixture's channels from the computed (or DMX input) levels.
    // True when the capture activated a channel of a program.
    bool CaptureLevels(bool fromInput);
    // Sets one level; in a program the channel is activated on first write.
    void SetChannel(int channel, int value);
    // Marks the channel (with its fine partner and colour partners) as
    // output by the owning program.
    void ActivateChannel(int channel);
    // Colour group `group` of the per-beam (shared = false) or shared set;
    // subtractive profiles receive 255 - value, white is never inverted.
    void SetColor(int group, int r, int g, int b, int w, bool shared);
    void SetPanTilt(int pair, int pan, int tilt, int finePan, int fineTilt, bool shared);

    // Records come by the million (a pixel wall, a show being read): they
    // are carved from shared blocks, side by side, with no per-record heap
    // header, and the blocks a replaced show leaves empty serve the next
    // (StepMemory.h). A record made in a place taken there
    // (`::new (place) CStepFixture(...)`) is deleted as any other.
    static void* operator new(std::size_t size);
    static void operator delete(void* record, std::size_t size);

    // The fixture's profile; null for a free channel.
    CProfile* Profile() const
    {
        const CFixture* fixture = m_fixture;
        return fixture ? fixture->m_profile : nullptr;
    }

    // Laid out to take 20 bytes, no padding: the levels' two size bytes pair
    // with the channel count; the owner and the fixture are slot numbers.
    quint16 m_channelCount = 1;          // the profile's channel count when made
    CStepLevels m_levels;                // m_channelCount bytes, channel order
    CSlotRef<CScene> m_owner;            // the item whose masks the record activates
    CSlotRef<CFixture> m_fixture;        // not owned

private:
    bool IsOwnerProgram() const;
    bool IsMasked(int channel) const;    // the owner's mask byte is set
};

static_assert(sizeof(CStepFixture) == 20, "a step record grew");

// The levels one step holds for one fixture (or one free channel): one byte
// per channel of the fixture's profile. In a program every write activates the
// channel in the owning item's masks, so the program outputs it. Steps own
// their records; the rendering, the editors and the project file read them.
#pragma once

#include "Fixture.h"
#include "StepLevels.h"

#include <atomic>
#include <cstddef>

class CFixture;
class CProfile;
class CScene;

// Live items by slot, kept by Scene.cpp: chunks that never move once made,
// so the tick reads an owner without a lock while an item is made elsewhere.
namespace SceneSlotTable {
constexpr quint32 kChunkBits = 12;
constexpr quint32 kChunkSize = 1u << kChunkBits;
constexpr quint32 kChunks = 4096;   // room for 16 million items at once
extern std::atomic<std::atomic<CScene*>*> g_chunks[kChunks];
} // namespace SceneSlotTable

// The live item at the slot; null for slot 0 (never given) or an item gone.
inline CScene* SceneAtSlot(quint32 slot)
{
    using namespace SceneSlotTable;
    if (slot >= kChunks * kChunkSize)
        return nullptr;
    const std::atomic<CScene*>* chunk = g_chunks[slot >> kChunkBits].load(std::memory_order_acquire);
    return chunk ? chunk[slot & (kChunkSize - 1)].load(std::memory_order_acquire) : nullptr;
}

// A record's owner held as the item's slot: four bytes where a pointer takes
// eight, in a record of which a pixel show holds hundreds of thousands. Reads
// and assigns like the pointer it stands for.
class CSceneRef
{
public:
    CSceneRef() = default;
    CSceneRef(CScene* scene) : m_slot(SlotOf(scene)) {}
    CSceneRef& operator=(CScene* scene)
    {
        m_slot = SlotOf(scene);
        return *this;
    }
    operator CScene*() const { return SceneAtSlot(m_slot); }
    CScene* operator->() const { return SceneAtSlot(m_slot); }

private:
    static quint32 SlotOf(const CScene* scene);
    quint32 m_slot = 0;
};

class CStepFixture
{
public:
    // Levels sized to the fixture's channel count (1 for a free channel),
    // captured from the current levels when asked, else all 0.
    CStepFixture(CFixture* fixture, CScene* owner, bool capture, bool fromInput);
    CStepFixture(const CStepFixture& source, CScene* owner);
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

    // Records come by the hundred thousand (a pixel wall, a show being read):
    // they are carved from shared blocks, side by side, with no per-record
    // heap header.
    static void* operator new(std::size_t size);
    static void operator delete(void* record, std::size_t size);

    // The fixture's profile; null for a free channel.
    CProfile* Profile() const { return m_fixture ? m_fixture->m_profile : nullptr; }

    // Laid out to take 24 bytes, no padding: the levels' two size bytes pair
    // with the channel count, the owner's four with nothing.
    quint16 m_channelCount = 1;          // the profile's channel count when made
    CStepLevels m_levels;                // m_channelCount bytes, channel order
    CSceneRef m_owner;                   // the item whose masks the record activates
    CFixture* m_fixture = nullptr;       // not owned

private:
    bool IsOwnerProgram() const;
    bool IsMasked(int channel) const;    // the owner's mask byte is set
};

static_assert(sizeof(void*) != 8 || sizeof(CStepFixture) == 24, "a step record grew");

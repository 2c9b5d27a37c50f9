/*
 * Holds the whole show in CProject: the patch of fixtures and the profiles they use, scenes and
 * programs, groups, matrices and the per-universe DMX level buffers. InitUniverses sizes every
 * per-universe array together and must come before free-channel records are made; Clear first
 * drops the selections, clipboards and playing entries that point at owned records, then deletes
 * those records. Matrices are created, placed and destroyed only through the matrix hooks. The
 * scene helpers here serve both the scene list and the program list.
 */
#include "Project.h"

#include "Fixture.h"
#include "KeyNames.h"
#include "MatrixHooks.h"
#include "PlayingScene.h"
#include "Profile.h"
#include "Scene.h"
#include "Step.h"
#include "StepLevels.h"
#include "StepMemory.h"

CProject* g_project = nullptr;

namespace {

// Colours of the scene numbers in the stand-alone views, in palette order.
const QColor& PaletteEntry(int index)
{
    static const QColor kPalette[7] = {
        QColor(138, 168, 228), QColor(186, 166, 225), QColor(240, 158, 159), QColor(216, 171, 192),
        QColor(154, 191, 180), QColor(189, 205, 159), QColor(247, 182, 131),
    };
    // index must be 0 to 6; both callers reduce theirs modulo 7 and send negatives to 0.
    return kPalette[index];
}

QString MakeCopyName(const QList<CScene*>& items, const QString& name)
{
    auto used = [&](const QString& candidate) {
        for (const CScene* item : items)
            if (item->m_name == candidate)
                return true;
        return false;
    };
    // A free name is kept as is; otherwise the first free "name_copy_N" from N = 1 is used, so
    // with "Intro" and "Intro_copy_1" taken the result is "Intro_copy_2".
    if (!used(name))
        return name;
    int n = 1;
    QString candidate = QStringLiteral("%1_copy_%2").arg(name).arg(n);
    while (used(candidate))
        candidate = QStringLiteral("%1_copy_%2").arg(name).arg(++n);
    return candidate;
}

void AssignPosition(const QList<CScene*>& items, int i)
{
    if (i < 0 || i >= items.size())
        return;
    CScene* item = items[i];
    // Gives item i the smallest position no other item holds: with the others at 0, 1 and 3 it
    // gets 2.
    item->m_position = 0;
    for (int j = 0; j < items.size(); ++j) {
        if (j != i && items[j]->m_position == item->m_position) {
            ++item->m_position;
            j = -1;   // search again from the first item
        }
    }
}

int CountLive(const QList<CScene*>& items)
{
    int count = 0;
    for (const CScene* item : items)
        if (item->m_live && item->CanPlay())
            ++count;
    return count;
}

// How another trigger's value range meets the edited one. A range is cut back
// to the edited range's bound only where the two overlap; a disjoint range is
// another trigger and stays as it is.
enum class Trim {
    Disjoint,   // left alone
    Trimmed,    // min or max moved to the edited range's bound
    Inside,     // wholly inside the edited range: the caller resets it
};

Trim TrimRange(quint8& min, quint8& max, quint8 editedMin, quint8 editedMax)
{
    // With an edited range of 50 to 100: 101 to 200 is disjoint, 30 to 70 becomes 30 to 50, 80 to
    // 150 becomes 100 to 150, and 60 to 90 is inside. A range that spans it, such as 10 to 200,
    // takes the first branch and becomes 10 to 50.
    if (max < editedMin || min > editedMax)
        return Trim::Disjoint;
    if (min < editedMin) {
        max = editedMin;
        return Trim::Trimmed;
    }
    if (max > editedMax) {
        min = editedMax;
        return Trim::Trimmed;
    }
    return Trim::Inside;
}

void DestroyMatrix(CMatrix* matrix)
{
    // With no hooks registered this does nothing.
    if (const MatrixHooks* hooks = GetMatrixHooks())
        hooks->destroy(matrix);
}

} // namespace

CProject::CProject() = default;

CProject::~CProject()
{
    // Clear deletes the free-channel records but keeps the per-universe arrays; FreeUniverses then
    // empties those too.
    Clear();
    FreeUniverses();
}

void CProject::InitUniverses(int count)
{
    NoteStepEdit();   // may change how steps render
    // The document's records refer to the free-channel records about to go.
    if (!m_computedLevels.empty())
        Clear();
    FreeUniverses();
    // Clamped to at least 1 and at most kMaxUniverses, so a count of 0 gives one universe.
    m_universeCount = qBound(1, count, kMaxUniverses);
    const size_t universes = size_t(m_universeCount);
    const UniverseBuffer zero{};
    // Every per-universe array gets the same length; IsValidChannel checks universes against
    // m_computedLevels alone, so they have to stay in step.
    m_activeUniverses.assign(universes, 0);
    m_computedLevels.assign(universes, zero);
    m_outputLevels.assign(universes, zero);
    m_crossfadeLevels.assign(universes, zero);
    m_dmxInputLevels.assign(universes, zero);
    std::array<CFixture*, kUniverseSize> none{};
    m_freeChannelTable.assign(universes, none);
}

void CProject::FreeUniverses()
{
    // The table owns the free-channel records; m_freeChannels lists the same pointers, so it is
    // cleared without deleting.
    for (auto& table : m_freeChannelTable)
        for (CFixture*& record : table) {
            delete record;
            record = nullptr;
        }
    m_freeChannels.clear();
    m_freeChannelTable.clear();
    m_activeUniverses.clear();
    m_computedLevels.clear();
    m_outputLevels.clear();
    m_crossfadeLevels.clear();
    m_dmxInputLevels.clear();
}

void CProject::Clear()
{
    NoteStepEdit();   // may change how steps render
    m_selectedFixtures.clear();
    m_selectedMatrices.clear();
    m_currentItem = nullptr;
    m_defaultStartScene = nullptr;
    m_defaultStartSceneIndex = -1;
    m_recordingScene = nullptr;
    delete m_itemClipboard;
    m_itemClipboard = nullptr;
    ClearStepClipboard();

    // Playing entries and queued stops point at the items deleted below.
    delete m_playingEntry;
    m_playingEntry = nullptr;
    qDeleteAll(m_liveEntries);
    m_liveEntries.clear();
    m_stopRequests.clear();
    m_stopRequested = 0;

    // Nulled before the patch and profiles below are deleted.
    m_presets.m_firstFixture = nullptr;
    m_presets.m_firstProfile = nullptr;
    qDeleteAll(m_groups);
    m_groups.clear();
    qDeleteAll(m_scenes);
    m_scenes.clear();
    qDeleteAll(m_programs);
    m_programs.clear();
    for (CMatrix* matrix : qAsConst(m_matrices))
        DestroyMatrix(matrix);
    m_matrices.clear();
    m_invertedFixtures.clear();
    m_inversion = 0;
    // Fixtures go before the profiles they use.
    qDeleteAll(m_patch);
    m_patch.clear();
    m_profilesAdded.clear();
    qDeleteAll(m_profiles);
    m_profiles.clear();
    // Free-channel records are deleted but the tables keep their size, so the universes stay
    // initialised after Clear.
    for (auto& table : m_freeChannelTable)
        for (CFixture*& record : table) {
            delete record;
            record = nullptr;
        }
    m_freeChannels.clear();
    m_dmxConfig.clear();
    m_remoteChannels.clear();
    m_dmxMode = 0;
    m_dmxModeChosen = false;
    // Only active universes have their computed levels zeroed; the active flags themselves stay
    // set.
    for (size_t u = 0; u < m_activeUniverses.size(); ++u)
        if (m_activeUniverses[u])
            m_computedLevels[u].fill(0);
    // Room is kept for a show as big as the one left, no more.
    StepMemory::ReleaseSpare();
}

void CProject::ClearStepClipboard()
{
    qDeleteAll(m_stepClipboard);
    m_stepClipboard.clear();
}

bool CProject::IsValidChannel(int universe, int channel) const
{
    // A universe is valid only below the count InitUniverses set; channels run from 0 to
    // kUniverseSize - 1.
    return universe >= 0 && universe < int(m_computedLevels.size()) && channel >= 0 && channel < kUniverseSize;
}

CFixture* CProject::AddFixture(int address, int universe, int id, int matrixIndex, const QString& name,
                               CProfile* profile, bool invertPan, bool invertTilt, CPlanItem* item)
{
    NoteStepEdit();   // may change how steps render
    auto* fixture = new CFixture(address, universe, id, matrixIndex, name, profile, invertPan, invertTilt, item);
    m_patch.append(fixture);
    // Any inverted fixture sets m_inversion to 1; only Clear sets it back.
    if (invertPan || invertTilt) {
        m_invertedFixtures.append(fixture);
        m_inversion = 1;
    }
    return fixture;
}

CFixture* CProject::GetFreeChannel(int universe, int channel)
{
    if (!IsValidChannel(universe, channel))
        return nullptr;
    // A reference into the table, so the record created below is stored in place; each channel
    // gets at most one record, and creating one marks its universe active.
    CFixture*& record = m_freeChannelTable[universe][channel];
    if (!record) {
        record = new CFixture(channel, universe);
        m_freeChannels.append(record);
        m_activeUniverses[universe] = 1;
    }
    return record;
}

CFixture* CProject::FindFixtureAt(int universe, int channel) const
{
    // The first fixture in patch order whose span covers the channel wins: one at address 10 with
    // 6 channels covers 10 to 15.
    for (CFixture* fixture : m_patch)
        if (fixture->m_universe == universe && fixture->m_address <= channel
            && channel < fixture->m_address + fixture->GetChannelCount())
            return fixture;
    return nullptr;
}

CFixture* CProject::FindFixture(int id) const
{
    for (CFixture* fixture : m_patch)
        if (fixture->m_id == id)
            return fixture;
    return nullptr;
}

int CProject::GetUsedChannelCount(int universe) const
{
    int used = 0;
    // One past the highest channel any fixture in the universe uses, 0 if none.
    for (const CFixture* fixture : m_patch)
        if (fixture->m_universe == universe)
            used = qMax(used, fixture->m_address + fixture->GetChannelCount());
    return used;
}

int CProject::GetUsedUniverseCount() const
{
    int used = 0;
    // Highest active universe plus one, never below kDefaultUniverseCount: flags 0, 1, 0 give 2
    // unless the default is larger.
    for (size_t u = 0; u < m_activeUniverses.size(); ++u)
        if (m_activeUniverses[u])
            used = int(u) + 1;
    return qMax(used, kDefaultUniverseCount);
}

CMatrix* CProject::FindMatrix(int number) const
{
    const MatrixHooks* hooks = GetMatrixHooks();
    if (!hooks)
        return nullptr;
    for (CMatrix* matrix : m_matrices)
        if (hooks->number(matrix) == number)
            return matrix;
    return nullptr;
}

CMatrix* CProject::AddMatrix(CProfile* profile, int number, int columns, int rows, CPlanItem* item)
{
    const MatrixHooks* hooks = GetMatrixHooks();
    // Without hooks no matrix is made and nothing is added.
    if (!hooks)
        return nullptr;
    CMatrix* matrix = hooks->create(profile, number, columns, rows, item);
    m_matrices.append(matrix);
    return matrix;
}

bool CProject::HasWhite() const
{
    for (const CFixture* fixture : m_patch)
        if (fixture->m_profile && fixture->m_profile->m_hasWhite)
            return true;
    return false;
}

void CProject::SetGroup(const QString& keyText)
{
    if (m_selectedFixtures.isEmpty())
        return;
    // A key text without a key code sets no group.
    const int code = FindKeyCode(keyText);
    if (code < 0)
        return;
    CGroup* group = nullptr;
    for (CGroup* existing : qAsConst(m_groups))
        if (existing->m_keyText == keyText) {
            group = existing;
            break;
        }
    if (!group) {
        group = new CGroup;
        group->m_shortcutCode = code;
        group->m_keyText = keyText;
        int at = 0;
        // Keeps m_groups sorted by key text: the new group goes before the first one with a
        // greater key.
        while (at < m_groups.size() && !(m_groups[at]->m_keyText > keyText))
            ++at;
        m_groups.insert(at, group);
    }
    // The group's fixtures are replaced and m_beamSelections rebuilt in step with them, entry i
    // for fixture i.
    group->m_fixtures = m_selectedFixtures;
    group->m_beamSelections.clear();
    for (const CFixture* fixture : qAsConst(m_selectedFixtures))
        group->m_beamSelections.append(fixture->m_selectedBeams);
}

bool CProject::SelectionMatches(const QList<CFixture*>& fixtures, const QList<QList<bool>>& beams) const
{
    if (m_selectedFixtures.isEmpty())
        return false;
    // Every group fixture has to be selected with the same beams, but extra selected fixtures do
    // not stop a match, and an empty fixture list matches any non-empty selection.
    for (int i = 0; i < fixtures.size(); ++i) {
        if (!m_selectedFixtures.contains(fixtures[i]))
            return false;
        // A group stored with fewer beam lists than fixtures cannot match.
        if (i >= beams.size() || fixtures[i]->m_selectedBeams != beams[i])
            return false;
    }
    return true;
}

CScene* CProject::NewScene(int index, const QString& name)
{
    // The unique_ptr frees the scene if the insert throws; once the list holds it, release hands
    // ownership to the list. The index is clamped: -1 inserts first, a large one appends.
    auto scene = std::make_unique<CScene>(name, kSceneKind);
    m_scenes.insert(qBound(0, index, int(m_scenes.size())), scene.get());
    m_currentItem = scene.get();
    return scene.release();
}

CScene* CProject::NewProgram(int index, const QString& name)
{
    auto program = std::make_unique<CScene>(name, kProgramKind);
    m_programs.insert(qBound(0, index, int(m_programs.size())), program.get());
    m_currentItem = program.get();
    return program.release();
}

void CProject::InsertScene(int index, CScene* item)
{
    if (!item)
        return;
    // A program moved into the scene list becomes a scene first; InsertProgram does the reverse.
    if (item->IsProgram())
        item->MakeScene();
    // Current only once in the list: an insert short of memory leaves both as they were.
    m_scenes.insert(qBound(0, index, int(m_scenes.size())), item);
    m_currentItem = item;
}

void CProject::InsertProgram(int index, CScene* item)
{
    if (!item)
        return;
    if (!item->IsProgram())
        item->MakeProgram();
    m_programs.insert(qBound(0, index, int(m_programs.size())), item);
    m_currentItem = item;
}

QString CProject::MakeSceneCopyName(const QString& name) const
{
    return MakeCopyName(m_scenes, name);
}

QString CProject::MakeProgramCopyName(const QString& name) const
{
    return MakeCopyName(m_programs, name);
}

void CProject::AssignScenePosition(int i)
{
    AssignPosition(m_scenes, i);
}

void CProject::AssignProgramPosition(int i)
{
    AssignPosition(m_programs, i);
}

int CProject::CountLiveScenes() const
{
    return CountLive(m_scenes);
}

int CProject::CountLivePrograms() const
{
    return CountLive(m_programs);
}

int CProject::CountMemoryScenes() const
{
    // Memory scenes are those flagged m_memory with at least one step; GetMemoryScene and
    // GetMemorySceneNumber use the same test, GetNoMemoryScene the opposite flag.
    int count = 0;
    for (const CScene* scene : m_scenes)
        if (scene->m_memory && !scene->m_steps.isEmpty())
            ++count;
    return count;
}

CScene* CProject::GetMemoryScene(int n) const
{
    if (n < 0)
        return nullptr;
    for (CScene* scene : m_scenes)
        if (scene->m_memory && !scene->m_steps.isEmpty() && n-- == 0)
            return scene;
    return nullptr;
}

CScene* CProject::GetNoMemoryScene(int n) const
{
    if (n < 0)
        return nullptr;
    for (CScene* scene : m_scenes)
        if (!scene->m_memory && !scene->m_steps.isEmpty() && n-- == 0)
            return scene;
    return nullptr;
}

int CProject::GetMemorySceneNumber(const CScene* scene) const
{
    // The number is 1-based, so in that list C is number 2; 0 means the scene is no memory scene.
    if (!scene || !scene->m_memory || scene->m_steps.isEmpty())
        return 0;
    int number = 0;
    for (const CScene* item : m_scenes) {
        if (item->m_memory && !item->m_steps.isEmpty())
            ++number;
        if (item == scene)
            return number;
    }
    return 0;
}

void CProject::ClearDuplicateTriggers(const CScene* scene, QList<int>& changed)
{
    if (!scene)
        return;
    const CTrigger& edited = scene->m_trigger;
    // Only the scene list is searched. An index can be appended more than once when both its key
    // and its MIDI or DMX part clash.
    for (int i = 0; i < m_scenes.size(); ++i) {
        CScene* other = m_scenes[i];
        if (other == scene)
            continue;
        CTrigger& trigger = other->m_trigger;
        if (trigger.m_keyCode >= 0 && trigger.m_keyCode == edited.m_keyCode) {
            trigger.ClearKey();
            changed.append(i);
        }
        // A collision trims a scale (kind 2) range, else resets the other's part.
        const auto collide = [&](auto& part, const auto& editedPart, auto clear) {
            // Only a kind-2 part is trimmed; any other kind counts as inside and is cleared, and a
            // disjoint scale range leaves the other scene unchanged and unlisted.
            const Trim trim = part.m_kind == 2
                                  ? TrimRange(part.m_min, part.m_max, editedPart.m_min, editedPart.m_max)
                                  : Trim::Inside;
            if (trim == Trim::Inside)
                (trigger.*clear)();
            if (trim != Trim::Disjoint)
                changed.append(i);
        };
        const MidiTrigger& midi = trigger.m_midi;
        // A MIDI or DMX part clashes only when it is set (kind 1 or more) and matches in kind,
        // channel and number or universe.
        if (midi.m_kind >= 1 && midi.m_kind == edited.m_midi.m_kind && midi.m_channel == edited.m_midi.m_channel
            && midi.m_number == edited.m_midi.m_number)
            collide(trigger.m_midi, edited.m_midi, &CTrigger::ClearMidi);
        const DmxTrigger& dmx = trigger.m_dmx;
        if (dmx.m_kind >= 1 && dmx.m_kind == edited.m_dmx.m_kind && dmx.m_universe == edited.m_dmx.m_universe
            && dmx.m_channel == edited.m_dmx.m_channel)
            collide(trigger.m_dmx, edited.m_dmx, &CTrigger::ClearDmx);
    }
}

QString CProject::MakeUntitledName() const
{
    auto used = [&](const QString& candidate) {
        for (const CProfile* profile : m_profiles)
            if (profile->m_libraryPath == candidate)
                return true;
        return false;
    };
    int n = 1;
    // Smallest n whose "UntitledN.dvp" is no loaded profile's library path: with Untitled1 and
    // Untitled3 taken it gives Untitled2.
    while (used(QStringLiteral("Untitled%1.dvp").arg(n)))
        ++n;
    return QStringLiteral("Untitled%1.dvp").arg(n);
}

void CProject::SyncViewParams()
{
    // Positions are refreshed only when the host reads the view parameters.
    if (!m_host || !m_host->ReadViewParams(m_view))
        return;
    const MatrixHooks* hooks = GetMatrixHooks();
    for (CFixture* fixture : qAsConst(m_patch)) {
        if (fixture->m_matrixIndex >= 0) {
            // FindMatrix returns null without hooks, so hooks is set wherever cellPos is called;
            // fixtures in a matrix take their cell position, the others their plan item's top-left
            // corner.
            if (const CMatrix* matrix = FindMatrix(fixture->m_matrixIndex))
                fixture->m_position = hooks->cellPos(matrix, fixture);
        } else {
            fixture->m_position = fixture->ItemTopLeft();
        }
    }
    if (hooks)
        for (CMatrix* matrix : qAsConst(m_matrices))
            hooks->setPosition(matrix, hooks->itemPos(matrix));
}

QColor CProject::GetSceneNumberColor(int number)
{
    // Negative numbers take entry 0; number 9 takes entry 2.
    return PaletteEntry(number < 0 ? 0 : number % 7);
}

QColor CProject::GetSceneColor(const CScene* scene) const
{
    // A scene not in the list takes entry 0, like the first scene; the eighth scene wraps back to
    // it.
    const int index = m_scenes.indexOf(const_cast<CScene*>(scene));
    return PaletteEntry(index < 0 ? 0 : index % 7);
}

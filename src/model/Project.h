// The show document: patch, scenes and programs, groups, matrices, clipboards,
// 2D view parameters and, per universe, the level buffers that playback fills
// and the output stage sends. One instance per process, held by the main
// window and reached by every other part through g_project.
#pragma once

#include "OpenReport.h"
#include "PresetsState.h"
#include "ProjectHost.h"
#include "Universe.h"

#include <QColor>
#include <QList>
#include <QString>
#include <array>
#include <memory>
#include <vector>

class CChannel;
class CFixture;
class CMatrix;
class CPlanItem;
class CPlayingScene;
class CProfile;
class CProjectXmlFile;
class CScene;
class CStep;
class CStepFixture;

constexpr int kDefaultUniverseCount = 4;   // universes before InitUniverses, and always counted as used

// A set of patched fixtures with their beam selections, recalled by a
// shortcut key of the key-name table.
class CGroup
{
public:
    int m_shortcutCode = -1;             // key code, -1 before it is set
    QString m_keyText;
    QList<CFixture*> m_fixtures;         // not owned
    QList<QList<bool>> m_beamSelections; // a copy of each fixture's selected beams, same order
};

// The block every rendering call receives whole.
struct CRenderParams
{
    int m_liveSpeed = 50;                // 0..100, 50 normal speed
    int m_liveLevel = 50;                // 0..100, 50 levels unchanged
    quint8 m_liveMode = 0;               // the multi-scene live board plays
    quint8 m_beamOn = 0;
    quint8 m_blackOut = 0;
    quint8 m_colorOverride = 0;          // the live colour replaces colour channels
    quint8 m_red = 0;
    quint8 m_green = 0;
    quint8 m_blue = 0;
    quint8 m_white = 0;
};

// One interface's saved port set-up ("OVDmxConfig").
struct CDmxConfig
{
    int m_portAMode = 0;                 // 0 off, 1 input, 2 output
    int m_portBMode = 0;
    int m_universeA = -1;                // -1 none
    int m_universeB = -1;
    int m_saUniverseA = -1;              // stand-alone universes, -1 without memory
    int m_saUniverseB = -1;
};

// A level forced by the remote-control server.
struct CRemoteChannel
{
    int m_universe = 0;
    int m_channel = 0;
    int m_level = 0;
};

class CProject
{
public:
    CProject();
    ~CProject();
    CProject(const CProject&) = delete;
    CProject& operator=(const CProject&) = delete;

    // Allocates the per-universe buffers; the count is held to 1..64 first.
    // Meant to run once at start; a later call clears the document first.
    void InitUniverses(int count);
    // Empties the document (patch, scenes, programs, groups, clipboards...).
    // Playing entries go too, since they point at the deleted items; the
    // running flag, render parameters and 2D view parameters stay.
    void Clear();
    void ClearStepClipboard();
    void SetHost(CProjectHost* host) { m_host = host; }
    CProjectHost* GetHost() const { return m_host; }

    // True when (universe, channel) lies inside the allocated buffers.
    bool IsValidChannel(int universe, int channel) const;

    // Patch.
    CFixture* AddFixture(int address, int universe, int id, int matrixIndex, const QString& name,
                         CProfile* profile, bool invertPan, bool invertTilt, CPlanItem* item);
    // Null for a channel outside the buffers.
    CFixture* GetFreeChannel(int universe, int channel);
    CFixture* FindFixtureAt(int universe, int channel) const;
    CFixture* FindFixture(int id) const;
    int GetUsedChannelCount(int universe) const;
    int GetUsedUniverseCount() const;
    CMatrix* FindMatrix(int number) const;
    // Null when no matrix code is installed.
    CMatrix* AddMatrix(CProfile* profile, int number, int columns, int rows, CPlanItem* item);
    bool HasWhite() const;

    // Groups.
    void SetGroup(const QString& keyText);
    bool SelectionMatches(const QList<CFixture*>& fixtures, const QList<QList<bool>>& beams) const;

    // Scenes and programs.
    CScene* NewScene(int index, const QString& name);
    CScene* NewProgram(int index, const QString& name);
    void InsertScene(int index, CScene* item);
    void InsertProgram(int index, CScene* item);
    QString MakeSceneCopyName(const QString& name) const;
    QString MakeProgramCopyName(const QString& name) const;
    void AssignScenePosition(int i);
    void AssignProgramPosition(int i);
    int CountLiveScenes() const;
    int CountLivePrograms() const;
    int CountMemoryScenes() const;
    CScene* GetMemoryScene(int n) const;
    CScene* GetNoMemoryScene(int n) const;
    int GetMemorySceneNumber(const CScene* scene) const;
    void ClearDuplicateTriggers(const CScene* scene, QList<int>& changed);
    QString MakeUntitledName() const;
    void SyncViewParams();
    // Palette entry number mod 7; the first entry for a negative number.
    static QColor GetSceneNumberColor(int number);
    QColor GetSceneColor(const CScene* scene) const;

    // Project files (ProjectFile.cpp). Open reads the whole file aside and
    // takes it only when it loaded; a file that fails leaves the show and its
    // playback as they were and tells the user why. True when the show was replaced.
    bool Open(const QString& path);
    // What the last Open left out of the show it loaded; empty after a
    // refused file or a clean one.
    const COpenReport& OpenReport() const { return m_openReport; }
    // False when the file could not be written (the old file is then kept,
    // no temporary left), with the reason in *error; *notice: what the file
    // replaced could not keep (WriteFileWhole). *noMemory: it was memory
    // that ran short, the show then as it was.
    bool Save(const QString& path, QString* error = nullptr, QString* notice = nullptr, bool* noMemory = nullptr);
    void New();
    // Reads the sections of an opened file into this document, which must be
    // empty; false when the patch was refused or the file is inconsistent,
    // with the reason in *error. Records it cannot place are skipped and
    // noted in the open report.
    bool LoadSections(CProjectXmlFile& xml, QString* error = nullptr);

    // Playback engine. Time is the elapsed milliseconds the main window hands
    // to Tick; the engine has no clock of its own.
    void Tick(int elapsed);
    bool Play(bool program, bool live);
    bool RequestStop(CScene* scene, bool stopAllLive);
    void SwitchToScene(CScene* from, bool program, bool live);
    void JumpToTarget(CScene* from, bool program, bool live);
    void PlayNextScene(CScene* from, bool programs, bool live);
    void PlayPreviousScene(CScene* from, bool programs, bool live);
    void ProcessStopRequests();
    // True when nothing plays any more.
    bool StopScene(CScene* scene);
    void RebaseFades();
    void RenderCurrentStep(bool clear);
    void ClearActiveUniverses();
    int ScaleBySpeed(int ms) const;
    void StepSingle(CPlayingScene* entry, int elapsed);
    void StepLive(CPlayingScene* entry, int elapsed, bool isLive);
    void ShowCurrentStep();

    // Universe rendering: a step's records into per-universe buffers (the
    // computed levels, the crossfade target or a caller's own), writing the
    // owners' snap masks on the way.
    void RenderFixtures(const CStep* step, UniverseBuffers& dest, const CRenderParams& params) const;
    // With written, each byte the record writes is set to 0xFF there too.
    void RenderFixture(const CStepFixture* record, UniverseBuffers& dest, const CRenderParams& params,
                       UniverseBuffers* written = nullptr) const;
    // Live level 0..100 applied to a colour (hue kept) or to one level.
    static void ScaleColorLevel(quint8& r, quint8& g, quint8& b, int level);
    static quint8 ScaleLevel(quint8 value, int level);

    // Crossfade and output stage.
    void Crossfade(CPlayingScene* entry, const CStep* step, float ratio);
    // The step as the entry rendered it, rendered again only when something
    // it reads has changed: the live parameters, an edit of any step record
    // (g_stepEdits), the patch, the item's masks, another rendering of the
    // item's records. Its levels over zeros (the entry's m_rendered.written
    // says which bytes it wrote); null when it cannot be kept (records of
    // other items).
    const UniverseBuffers* RenderedTarget(CPlayingScene* entry, const CStep* step);
    // A scene's step under plain rendering, into the entry's kept rendering
    // through its record plan; true, unfinished, at a record of another item.
    bool RenderByPlan(CPlayingScene* entry, const CStep* step);
    // A plain rendering of the step kept from an earlier pass, into the
    // entry's rendering with the snap bytes it clears; false when none is kept.
    bool TakeKeptStep(CPlayingScene* entry, const CStep* step);
    void KeepStep(CPlayingScene* entry, const CStep* step, quint64 snapWrites);
    // Off: every tick renders its step afresh (the reference the kept
    // rendering must equal, byte for byte).
    bool m_keepRenderedSteps = true;
    void ApplyBeamOn();
    void OutputUniverses();
    void SetRemoteChannel(int universe, int channel, quint8 level, bool on);
    void UpdateActiveUniverses(bool rebuild);

    // Level edits of the selected fixtures while a show is edited
    // (SelectionEdit.cpp): written into the computed levels and, with a current
    // item and editing not blocked, into its selected steps. The locks refuse them.
    void SetDmxLevel(int universe, int channel, int level);
    void SetFixtureChannel(CFixture* fixture, const CChannel* channel, int level);
    void SetSelectionColor(int red, int green, int blue, int white, bool shared);
    void SetDimmerLevel(int level, bool shared);
    void SetSelectionPanTilt(int pan, int finePan, int tilt, int fineTilt, bool shared);
    void PreviewSelectionPanTilt(int pan, int finePan, int tilt, int fineTilt);
    void ApplySelPreset(const CChannel* channel, int value);
    // Program channel activation of the current item.
    void DeactivateChannel(int universe, int channel);
    void DeactivateFixtureChannels(CFixture* fixture, int position, bool onlyActive);
    void DeactivateSelectionChannel(int position);
    void SetColorChannelsMode(int component, bool on, bool shared);
    void SetPanTiltChannelsMode(int component, bool on, bool shared);
    void RenderDefaultLevels(bool white, bool centre, bool dimmers);
    void LockFixturesWnd();
    void UnlockFixturesWnd();
    void UpdatePresetCapabilities();
    void ReadSelectionPresetValues();

    // Structure changes (Maintenance.cpp): every reference to what goes, goes with it.
    void DeleteFixtures(const QList<CFixture*>& fixtures, bool withMatrices);
    void UpdateScenesForFixtures(const QList<CFixture*>& fixtures);
    // Parallel lists, one entry per moved fixture; nothing without new addresses.
    void UpdateProgramsForPatch(const QList<int>& oldUniverses, const QList<int>& oldAddresses,
                                const QList<int>& newUniverses, const QList<int>& newAddresses,
                                const QList<int>& channelCounts);
    // False for an index outside the list; *changed is set when another
    // scene lost its jump to the removed one.
    bool RemoveScene(int index, bool* changed, bool deleteScene);
    bool RemoveProgram(int index, bool deleteProgram);
    // Deletes the scene in the recorded-scene slot and empties the slot. A
    // preview of it is stopped at once, not queued, and it stops being the
    // current item first, so no tick meets it after it is gone.
    void DiscardRecordedScene();
    void DeleteMatrix(CMatrix* matrix);
    void DeleteGroup(const QString& keyText);
    void ResetScenePositions();
    void ResetProgramPositions();
    // True also for an empty selection.
    bool AllSelectedInMatrix() const;

    CScene* m_currentItem = nullptr;             // not owned
    CPlayingScene* m_playingEntry = nullptr;     // main playing entry, owned by the player
    QList<CPlayingScene*> m_liveEntries;         // owned by the player
    quint8 m_stopRequested = 0;
    quint8 m_stopAllLive = 0;
    QList<CScene*> m_stopRequests;               // not owned; null means all
    quint8 m_inversion = 0;                      // m_invertedFixtures is not empty
    QList<CFixture*> m_invertedFixtures;         // not owned
    quint8 m_running = 0;
    quint8 m_paused = 0;
    quint8 m_renderGuard = 0;
    quint8 m_colorLock = 0;
    quint8 m_dimmerLock = 0;
    quint8 m_panTiltLock = 0;
    quint8 m_editingBlocked = 0;
    quint8 m_fixturesWndLock = 0;
    CRenderParams m_render;
    int m_universeCount = kDefaultUniverseCount;
    int m_defaultStartSceneIndex = -1;
    CScene* m_defaultStartScene = nullptr;       // not owned
    CScene* m_recordingScene = nullptr;          // not owned
    CScene* m_itemClipboard = nullptr;           // owned
    QList<CStep*> m_stepClipboard;               // owned
    std::vector<quint8> m_activeUniverses;       // 1 = holds fixtures or used free channels
    UniverseBuffers m_computedLevels;
    UniverseBuffers m_outputLevels;
    UniverseBuffers m_crossfadeLevels;           // target of a running crossfade
    UniverseBuffers m_dmxInputLevels;
    std::vector<std::array<CFixture*, kUniverseSize>> m_freeChannelTable;   // owned records
    CPresetsState m_presets;
    QList<CScene*> m_scenes;                     // owned, kind 0
    QList<CScene*> m_programs;                   // owned, kind 1
    QList<CFixture*> m_patch;                    // owned
    QList<CFixture*> m_freeChannels;             // creation order; the table owns them
    QList<CMatrix*> m_matrices;                  // owned
    QList<CFixture*> m_selectedFixtures;         // not owned, selection order
    QList<CMatrix*> m_selectedMatrices;          // not owned
    QList<CProfile*> m_profiles;                 // owned
    QList<CProfile*> m_profilesAdded;            // not owned
    QList<CGroup*> m_groups;                     // owned, sorted by key text
    QList<CDmxConfig> m_dmxConfig;
    int m_dmxMode = 0;                           // 0 interfaces, 1 Art-Net, 2 both
    bool m_dmxModeChosen = false;                // the show holds a routing choice ("Device" included)
    QList<CRemoteChannel> m_remoteChannels;
    CViewParams m_view;
    quint8 m_remoteBusy = 0;                     // a remote command is editing m_remoteChannels
    quint8 m_remoteGuard = 0;                    // the output stage is applying m_remoteChannels

private:
    // Project files (ProjectFile.cpp).
    void StopPlayback();
    void TakeDocument(CProject& other);

    void FreeUniverses();
    CProjectHost* m_host = nullptr;              // not owned
    COpenReport m_openReport;

    // Playback helpers.
    void RenderStepFade(CPlayingScene* entry, CStep* step);
    CPlayingScene* StartEntry(CScene* scene);
    CPlayingScene* FindLiveEntry(const CScene* scene) const;
    void FreeEntry(CPlayingScene* entry);
    void DropLiveEntry(CPlayingScene* entry);
    void FreeRetiredEntries();
    bool HasLiveEntries() const;
    void ShowPlayTime(int ms);
    bool IsProgramsSide() const;
    // Selection editing and maintenance helpers.
    bool CanStoreInSteps() const { return m_currentItem && !m_editingBlocked; }
    void ZeroChannel(int universe, int channel);
    void SetChannelMode(const CFixture* fixture, const CChannel* channel, bool on);
    void NotifyModified();
    void NotifyColors();
    void ForgetItem(CScene* item);
    // Entries dropped while the tick steps them wait here until it ends.
    quint8 m_stepping = 0;
    CPlayingScene* m_steppedEntry = nullptr;     // the live entry the tick is stepping
    QList<CPlayingScene*> m_retiredEntries;      // owned
};

// The document of this process; set by its owner (the main window, tests).
extern CProject* g_project;

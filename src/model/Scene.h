// A scene or a program of the show: a named sequence of steps with its fade,
// loops, jump, live-board button, triggers and stand-alone schedule. Scenes
// (kind 0) output every channel of their steps; programs (kind 1) only the
// channels set in their per-universe activation masks. The document owns them;
// the editors, the playback engine, the live board and the files use them.
#pragma once

#include "Trigger.h"
#include "Universe.h"

#include <QDate>
#include <QList>
#include <QPixmap>
#include <QString>
#include <QTime>
#include <QVector>

class CFixture;
class CStep;
class QPainter;
class QRect;

// The stand-alone trigger and schedule of a scene, written into interface
// memory by the stand-alone programming.
struct CSaTrigger
{
    int m_button = -1;                   // interface button, -1 none
    int m_contact = -1;                  // contact input, -1 none
    quint8 m_remoteKey = 0;
    quint8 m_inChannel = 0;              // DMX input channel
    quint8 m_inLevel = 0;                // DMX input level
    quint8 m_repeat = 0;                 // repeat every m_repeatTime
    quint8 m_scheduleEnabled = 0;
    quint8 m_dateRange = 0;              // play between the two dates
    quint8 m_days[7] = {};               // Sunday .. Saturday
    // Times of day in ms since midnight (QTime::msecsSinceStartOfDay), -1 none.
    int m_startTime = -1;                // compared with the end when both dates are equal
    int m_endTime = -1;
    int m_repeatTime = -1;               // the period, as a time of day
    QDate m_fromDate;
    QDate m_toDate;
};

// One fixture moved by a patch change, for CScene::MoveActivation.
struct CActivationMove
{
    int oldUniverse;
    int oldAddress;
    int newUniverse;
    int newAddress;
    int channelCount;
};

// The channel lists asked about by CScene::IsChannelInactive: the first
// active group of the fixture picks the channel, the item's mask decides.
enum class ChannelRole {
    Red, Green, Blue, White,                           // per-beam colour group
    SharedRed, SharedGreen, SharedBlue, SharedWhite,   // shared colour group
    Pan, Tilt,                                         // per-beam pan/tilt pair
    SharedPan, SharedTilt,                             // shared pan/tilt pair
    Dimmer, SharedDimmer,                              // dimmers
};

enum : quint8 {
    kSceneKind = 0,      // outputs every channel of its steps
    kProgramKind = 1,    // outputs only its activated channels
};

class CScene
{
public:
    CScene(const QString& name, quint8 kind);
    // Copy for Copy, Paste and Merge: steps, masks and settings, but no
    // trigger, position, schedule, selection or play state.
    CScene(const CScene& source, const QString& name);
    ~CScene();
    CScene(const CScene&) = delete;
    CScene& operator=(const CScene&) = delete;

    void MakeScene();
    void MakeProgram();
    QString GetName() const { return m_name; }
    bool IsProgram() const { return m_kind == kProgramKind; }

    // Durations and texts.
    void UpdateDuration();
    int GetStepStartTime(int i) const;
    int GetCurrentStepEnd() const;
    QTime GetDurationTime() const;
    QString GetDurationText() const;
    QString GetFadeText() const;
    QString GetFadeTimeText() const;
    QString GetLoopText() const;
    QString GetJumpText() const;
    bool CanPlay() const;
    bool HasTrigger() const;
    bool IsScheduled() const;

    // Steps.
    void SelectStep(int i);
    void ClearStepSelection();
    void InsertStep(int index, const CStep* source);
    void DeleteSelectedSteps(QList<int>& removed, bool deleteSteps);
    CStep* GetPreviousStep() const;
    void ResetPlayPosition();
    void PreparePlay(bool fromStart);
    void AdvanceStep();
    void UpdateStepTime();

    // Program channels.
    void AddFixtureToAllSteps(CFixture* fixture);
    void UnifyStepFixtures(const CStep* a, const CStep* b);
    void MoveActivation(const QVector<CActivationMove>& moves);
    void ReplaceFixturesByChannels(const QList<CFixture*>& removed);
    void AbsorbFreeChannels(const QList<CFixture*>& patched);
    bool IsChannelInactive(const CFixture* fixture, ChannelRole role) const;
    // The mask byte at (universe, channel); false outside the masks.
    bool IsActivated(int universe, int channel) const;
    // Sets the mask byte; refused outside the masks.
    void SetActivated(int universe, int channel, bool on);
    // Every channel of every universe off.
    void ClearActivation();

    // Lays this scene's steps and other's on one time line and replaces this
    // scene's steps by the merge (SceneMerge.cpp). Nothing happens when either
    // has no steps; other is left as it is.
    void MergeScenes(const CScene* other);

    // Live-board button. Returns what the picture reader had to say about
    // the file (refused or scaled down), for the user; empty when nothing.
    QString LoadButtonPicture();
    void DrawButton(QPainter& painter, const QRect& rect, int size, bool selected) const;

    int m_passDuration = 0;              // ms: h0 + sum of (f + h) of the further steps
    int m_passDurationWithFade = 0;      // ms: pass duration + f0
    int m_stepIndex = 0;                 // play state
    int m_stepEnd = 0;                   // play state, ms within the pass
    CStep* m_currentStep = nullptr;      // not owned
    int m_universeCount = 0;             // entries of the two mask arrays
    int m_sceneFade = 0;                 // ms
    int m_listIndex = -1;                // index in the scenes list, set before saving
    quint16 m_passesPlayed = 0;          // play state
    quint16 m_loopCount = 0;             // 0 loops for ever
    quint8 m_kind = kSceneKind;
    quint8 m_live = 1;
    quint8 m_defaultButtonPicture = 1;
    quint8 m_builtInPicture = 1;         // not saved: own picture unused or missing
    quint8 m_playSound = 0;
    quint8 m_releaseProgram = 1;
    int m_shownPassTime = 0;             // play state, multiple of 40 ms
    int m_passTime = 0;                  // play state
    int m_stepStart = 0;                 // play state
    int m_stepTime = 0;                  // play state
    int m_sceneFadeTime = 0;             // play state
    QString m_name;
    QString m_buttonPicturePath;
    QString m_soundPath;
    int m_position = -1;                 // live-board slot, -1 none
    QPixmap m_buttonPicture;
    QPixmap m_highlightedPicture;        // washed with orange while playing
    CTrigger m_trigger;
    quint8 m_autoJump = 0;
    int m_jumpIndex = -1;
    CScene* m_jumpTarget = nullptr;      // not owned
    quint8 m_memory = 0;                 // written into stand-alone memory
    CSaTrigger m_schedule;
    QList<CStep*> m_steps;               // owned, play order
    QList<CStep*> m_selectedSteps;       // not owned
    UniverseBuffers m_activationMasks;   // programs: 1 = the channel is output
    UniverseBuffers m_snapMasks;         // 1 = the crossfade jumps to the target level
    quint64 m_snapWrites = 0;            // records of this item rendered (their snap bytes written)
    // This item's number in CSlotTable<CScene>, by which step records name their owner.
    const quint32 m_slot;
};

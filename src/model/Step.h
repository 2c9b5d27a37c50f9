// One step of a scene or program: a fade time, a hold time and, per fixture it
// touches, the levels of that fixture. Owned by its item's step list or by the
// document's step clipboard; written by the editors, the recording and the
// effects generator, played by the playback engine.
#pragma once

#include "StepRecords.h"

#include <QList>

#include <climits>

class CChannel;
class CFixture;
class CMatrix;
class CScene;
class CStepFixture;

constexpr int kDefaultStepHold = 1000;   // ms, hold of a new empty step
// The play clock counts a pass in int milliseconds. One fade or hold is at
// most kMaxTimeMs (about six days); a pass is counted up to kMaxPassMs and
// ends there, so no sum of times the clock makes can overflow.
constexpr int kMaxTimeMs = INT_MAX / 4;
constexpr int kMaxPassMs = INT_MAX / 2;

class CStep
{
public:
    // Recording: one record per patched fixture of the universe, and per used
    // free channel, capturing the DMX input levels (BuildFixtures).
    CStep(CScene* owner, int fade, int hold, int universe);
    // One captured record per selected fixture, or with a matrix per member
    // fixture that has a selected beam.
    CStep(CScene* owner, int fade, int hold, CMatrix* matrix);
    // Fade 0, hold 1000 ms; with the flag, one captured record per selected fixture.
    CStep(CScene* owner, bool withSelection);
    CStep(CScene* owner, const CStep& source);
    ~CStep();
    CStep(const CStep&) = delete;
    CStep& operator=(const CStep&) = delete;

    CStepFixture* FindFixture(const CFixture* fixture) const;
    // Appends a record that captures the computed levels; when that activated
    // channels of a program, every step of the owner gets the fixture too.
    CStepFixture* AddFixture(CFixture* fixture, CScene* owner);
    // Appends a copy of every record of other whose fixture this step lacks.
    void AddMissingFixtures(const CStep& other, CScene* owner);
    void BuildFixtures(CScene* owner, int universe);

    // Writers for the selected fixtures: a fixture with a record gets the
    // values; one without gets a new captured record (values not written).
    void SetPresetOnSelection(CScene* owner, const CChannel* channel, int value);
    void SetColorOnSelection(CScene* owner, quint8 r, quint8 g, quint8 b, quint8 w, bool shared);
    void SetDimmerOnSelection(CScene* owner, quint8 level, bool shared);
    void SetPanTiltOnSelection(CScene* owner, quint8 pan, quint8 tilt, quint8 finePan, quint8 fineTilt, bool shared);
    // Records capture the computed levels again (new record when missing).
    void CaptureSelection(CScene* owner);
    void CaptureFixture(CScene* owner, CFixture* fixture);

    int m_fade = 0;                          // ms
    int m_hold = 0;                          // ms, stored as the wait time
    CStepRecords m_fixtures;                 // owned, at most one per fixture

private:
    void AddSelection(CScene* owner);
    CStepFixture* RecordForWrite(CScene* owner, CFixture* fixture);
};

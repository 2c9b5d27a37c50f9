/*
 * Holds one scene or program, which owns its steps and per-universe activation masks that limit
 * which channels a program renders. It also keeps snap masks that the renderer fills and a
 * CSlotTable slot taken on construction and given back on destruction. Durations come from step
 * fades and holds, where the first pass leaves out the first step's fade; UpdateDuration caches
 * them for the text and play methods. Play moves by PreparePlay or ResetPlayPosition, then
 * AdvanceStep and UpdateStepTime as the pass time grows. Patch changes reach it through
 * MoveActivation, ReplaceFixturesByChannels and AbsorbFreeChannels.
 */
#include "Scene.h"

#include "Fixture.h"
#include "Profile.h"
#include "Project.h"
#include "Step.h"
#include "StepFixture.h"
#include "StepsEdit.h"
#include "TextList.h"
#include "UserPicture.h"

#include <QBitmap>
#include <QFileInfo>
#include <QPainter>

#include <memory>

namespace {

// The largest live-board button (the big size).
constexpr int kMaxButtonWidth = 208;
constexpr int kMaxButtonHeight = 108;


int ProjectUniverseCount()
{
    return g_project ? g_project->m_universeCount : kDefaultUniverseCount;
}

UniverseBuffers ZeroBuffers(int count)
{
    UniverseBuffer zero{};
    // qMax keeps a negative count from turning into a huge size_t.
    return UniverseBuffers(size_t(qMax(0, count)), zero);
}

// A millisecond count as days, hours, minutes, seconds and milliseconds.
struct SplitTime
{
    // Whole hours, not reduced by days; GetDurationText splits out the days itself.
    qint64 hours;
    int minutes;
    int seconds;
    int milliseconds;
};

SplitTime SplitMilliseconds(qint64 t)
{
    // 3725123 ms gives 62 total minutes, 5 seconds and 123 ms, that is 1 h 2 m 5 s 123.
    const qint64 totalMinutes = t / 60000;
    const qint64 seconds = (t - totalMinutes * 60000) / 1000;
    const qint64 ms = t - (seconds + totalMinutes * 60) * 1000;
    return {totalMinutes / 60, int(totalMinutes % 60), int(seconds), int(ms)};
}

// The nine built-in button images, by size (small, normal, big) and state
// (selected, program, scene). Missing images stay null and draw nothing.
const QPixmap& BuiltInButton(int size, int state)
{
    static const char* const kPaths[3][3] = {
        {":/Orvane/Images/Live/SmallSelButton.png", ":/Orvane/Images/Live/SmallProgramButton.png",
         ":/Orvane/Images/Live/SmallSceneButton.png"},
        {":/Orvane/Images/Live/SelButton.png", ":/Orvane/Images/Live/ProgramButton.png",
         ":/Orvane/Images/Live/SceneButton.png"},
        {":/Orvane/Images/Live/BigSelButton.png", ":/Orvane/Images/Live/BigProgramButton.png",
         ":/Orvane/Images/Live/BigSceneButton.png"},
    };
    // Loaded once, on the first call, and kept from then on; size and state must each be 0..2.
    static QPixmap images[3][3];
    static bool loaded = false;
    if (!loaded) {
        for (int s = 0; s < 3; ++s)
            for (int k = 0; k < 3; ++k)
                images[s][k].load(QString::fromLatin1(kPaths[s][k]));
        loaded = true;
    }
    return images[size][state];
}

} // namespace

// The masks are sized from m_universeCount, which works only because it is declared before them,
// as members initialise in declaration order.
CScene::CScene(const QString& name, quint8 kind)
    : m_universeCount(ProjectUniverseCount()),
      m_kind(kind),
      m_name(name),
      m_activationMasks(ZeroBuffers(m_universeCount)),
      m_snapMasks(ZeroBuffers(m_universeCount)),
      m_slot(CSlotTable<CScene>::Take(this))
{
}

// The copy gets the given name, its own slot and the current universe count. Its trigger,
// schedule, selection, play position and snap masks start from their defaults, not the source's.
CScene::CScene(const CScene& source, const QString& name)
    : m_passDuration(source.m_passDuration),
      m_passDurationWithFade(source.m_passDurationWithFade),
      m_universeCount(ProjectUniverseCount()),
      m_sceneFade(source.m_sceneFade),
      m_loopCount(source.m_loopCount),
      m_kind(source.m_kind),
      m_live(source.m_live),
      m_defaultButtonPicture(source.m_defaultButtonPicture),
      m_builtInPicture(source.m_builtInPicture),
      m_playSound(source.m_playSound),
      m_releaseProgram(source.m_releaseProgram),
      m_name(name),
      m_buttonPicturePath(source.m_buttonPicturePath),
      m_soundPath(source.m_soundPath),
      m_buttonPicture(source.m_buttonPicture),
      m_highlightedPicture(source.m_highlightedPicture),
      m_autoJump(source.m_autoJump),
      m_jumpIndex(source.m_jumpIndex),
      m_jumpTarget(source.m_jumpTarget),
      m_memory(source.m_memory),
      m_activationMasks(ZeroBuffers(m_universeCount)),
      m_snapMasks(ZeroBuffers(m_universeCount)),
      m_slot(CSlotTable<CScene>::Take(this))
{
    // The source may have been made with another universe count.
    const size_t shared = qMin(m_activationMasks.size(), source.m_activationMasks.size());
    for (size_t u = 0; u < shared; ++u)
        m_activationMasks[u] = source.m_activationMasks[u];
    // A copy that finds no memory for all its steps is no copy: the steps
    // made so far go with the slot, since no destructor runs for it.
    try {
        m_steps.reserve(source.m_steps.size());
        for (const CStep* step : source.m_steps) {
            // The unique_ptr deletes a step whose append throws; release runs only once the list
            // owns it.
            auto copy = std::make_unique<CStep>(this, *step);
            m_steps.append(copy.get());
            copy.release();
        }
    } catch (...) {
        qDeleteAll(m_steps);
        CSlotTable<CScene>::Give(m_slot);
        throw;
    }
}

CScene::~CScene()
{
    qDeleteAll(m_steps);
    CSlotTable<CScene>::Give(m_slot);
}

void CScene::MakeScene()
{
    m_kind = kSceneKind;
    // Clearing here means a later MakeProgram starts from the channels its steps light, not from
    // older activation.
    ClearActivation();
}

void CScene::ClearActivation()
{
    for (UniverseBuffer& mask : m_activationMasks)
        mask.fill(0);
}

void CScene::MakeProgram()
{
    // Jumps are cleared, and each channel with a non-zero level in any step becomes activated. A
    // fixture at universe 0, address 10 with levels (0, 255, 0) activates channel 11. Channels
    // already activated stay so.
    m_kind = kProgramKind;
    m_autoJump = 0;
    m_jumpIndex = -1;
    m_jumpTarget = nullptr;
    for (const CStep* step : m_steps)
        for (const CStepFixture* record : step->m_fixtures) {
            if (!record->m_fixture)
                continue;
            for (int i = 0; i < record->m_levels.size(); ++i)
                if (record->m_levels[i] != 0)
                    SetActivated(record->m_fixture->m_universe, record->m_fixture->m_address + i, true);
        }
}

namespace {

// a + b for pass times, stopping at the end of what the play clock counts.
int PassSum(qint64 a, qint64 b)
{
    // Each partial sum is bounded, so a long show stops at kMaxPassMs instead of overflowing the
    // int result.
    return int(qBound<qint64>(0, a + b, kMaxPassMs));
}

} // namespace

void CScene::UpdateDuration()
{
    // With steps (fade 1000, hold 2000) and (500, 3000), the pass is 2000 + 500 + 3000 = 5500 ms,
    // or 6500 ms with the first fade; an empty scene has both at 0.
    m_passDuration = 0;
    m_passDurationWithFade = 0;
    if (m_steps.isEmpty())
        return;
    int pass = PassSum(0, m_steps[0]->m_hold);
    for (int k = 1; k < m_steps.size(); ++k)
        pass = PassSum(pass, qint64(m_steps[k]->m_fade) + m_steps[k]->m_hold);
    m_passDuration = pass;
    m_passDurationWithFade = PassSum(pass, m_steps[0]->m_fade);
}

// Start of step i within a pass, measured like m_passDuration. In the example scene step 1 starts
// at 2000, and i equal to the step count gives 5500. A larger i is clamped; i below 1 gives 0.
int CScene::GetStepStartTime(int i) const
{
    i = qMin(i, int(m_steps.size()));
    if (i < 1)
        return 0;
    int start = PassSum(0, m_steps[0]->m_hold);
    for (int k = 1; k < i; ++k)
        start = PassSum(start, qint64(m_steps[k]->m_fade) + m_steps[k]->m_hold);
    return start;
}

// Unlike GetStepStartTime, this counts the first step's fade: for step 1 of the example it returns
// 1000 + 2000 + 500 = 3500. For the first step, or a current step not in the list, it is that
// step's own fade.
int CScene::GetCurrentStepEnd() const
{
    if (!m_currentStep)
        return 0;
    const int index = m_steps.indexOf(m_currentStep);
    if (index <= 0)
        return m_currentStep->m_fade;
    int end = 0;
    for (int k = 0; k < index; ++k)
        end = PassSum(end, qint64(m_steps[k]->m_fade) + m_steps[k]->m_hold);
    return PassSum(end, m_currentStep->m_fade);
}

namespace {

// Play time of all passes: the first without its first fade, the others with it.
qint64 PlayTime(const CScene& scene)
{
    // Loop counts 0 and 1 both give one pass; with 3 loops the example plays 5500 + 2 × 6500 =
    // 18500 ms.
    qint64 total = scene.m_passDuration;
    if (scene.m_loopCount >= 2)
        total += qint64(scene.m_loopCount - 1) * scene.m_passDurationWithFade;
    return total;
}

} // namespace

// The scene fade is added on top; a total of 24 hours or more makes the QTime invalid.
QTime CScene::GetDurationTime() const
{
    const SplitTime t = SplitMilliseconds(m_sceneFade + PlayTime(*this));
    return QTime(int(t.hours), t.minutes, t.seconds, t.milliseconds);
}

// Leaves the scene fade out, so 18500 ms reads "00m 18s 500"; from one day on, days take the place
// of the milliseconds.
QString CScene::GetDurationText() const
{
    const SplitTime t = SplitMilliseconds(PlayTime(*this));
    if (t.hours < 1)
        return QString::asprintf("%.2dm %.2ds %.3d", t.minutes, t.seconds, t.milliseconds);
    if (t.hours < 24)
        return QString::asprintf("%.2dh %.2dm %.2ds %.3d", int(t.hours), t.minutes, t.seconds,
                                 t.milliseconds);
    return QString::asprintf("%.2dd %.2dh %.2dm %.2ds", int(t.hours / 24), int(t.hours % 24),
                             t.minutes, t.seconds);
}

namespace {

// An invalid time (an hour or more, or negative) formats as an empty text.
QTime FadeTime(int t)
{
    // 65250 ms gives 1 min 5 s 250 ms.
    return QTime(0, t / 60000, (t % 60000) / 1000, t % 1000);
}

} // namespace

QString CScene::GetFadeText() const
{
    return FadeTime(m_sceneFade).toString(QStringLiteral("mm'm' ss's' zzz"));
}

QString CScene::GetFadeTimeText() const
{
    return FadeTime(m_sceneFade).toString(QStringLiteral("mm':'ss':'zzz"));
}

QString CScene::GetLoopText() const
{
    // A loop count of 0 has its own text; any other count is followed by text 1.
    if (m_loopCount == 0)
        return GetText(186);
    return QStringLiteral("%1 %2").arg(m_loopCount).arg(GetText(1));
}

QString CScene::GetJumpText() const
{
    // Auto-jump wins over a jump target; when there is neither, the text is empty.
    if (m_autoJump)
        return GetText(2);
    if (m_jumpTarget)
        return m_jumpTarget->m_name;
    return QString();
}

bool CScene::CanPlay() const
{
    // The first pass can be empty yet later passes not. One step with fade 1000 and hold 0 has
    // m_passDuration 0 and m_passDurationWithFade 1000, so it plays unless the loop count is 1.
    return m_passDuration > 0 || (m_passDurationWithFade >= 1 && m_loopCount != 1);
}

bool CScene::HasTrigger() const
{
    // Any one source is enough: a key code of 0 or more, or a MIDI or DMX trigger kind above 0.
    return m_trigger.m_keyCode >= 0 || m_trigger.m_midi.m_kind > 0 || m_trigger.m_dmx.m_kind > 0;
}

bool CScene::IsScheduled() const
{
    // A scene not in memory, without steps or not enabled is never scheduled; without a date range
    // it always is.
    if (!m_memory || m_steps.isEmpty() || !m_schedule.m_scheduleEnabled)
        return false;
    if (!m_schedule.m_dateRange)
        return true;
    // Within a range the dates must not be reversed, and a one-day range also needs its start time
    // before its end time.
    if (m_schedule.m_fromDate > m_schedule.m_toDate)
        return false;
    if (m_schedule.m_fromDate != m_schedule.m_toDate)
        return true;
    return m_schedule.m_startTime < m_schedule.m_endTime;
}

void CScene::SelectStep(int i)
{
    // An index outside the steps clears the current step but keeps the earlier selection; a valid
    // index is appended even if it is already listed.
    m_currentStep = (i >= 0 && i < m_steps.size()) ? m_steps[i] : nullptr;
    if (m_currentStep)
        m_selectedSteps.append(m_currentStep);
}

void CScene::ClearStepSelection()
{
    m_selectedSteps.clear();
    m_currentStep = nullptr;
}

void CScene::InsertStep(int index, const CStep* source)
{
    // InsertCopy works inside a CStepsEdit, and Keep is reached only if InsertCopy returns.
    CStepsEdit edit(*this);
    edit.InsertCopy(index, source);
    edit.Keep();
}

void CScene::DeleteSelectedSteps(QList<int>& removed, bool deleteSteps)
{
    // Positions are taken before any step leaves, so they are the rows the
    // caller shows, whatever order the steps were selected in.
    const QList<CStep*> before = m_steps;
    // Indexes are inserted in order, so a sorted removed list stays sorted: selecting D, then B
    // among A, B, C, D yields 1, 3. A step listed twice is handled once, because removeOne fails
    // the second time.
    for (CStep* step : qAsConst(m_selectedSteps)) {
        const int index = before.indexOf(step);
        if (index < 0 || !m_steps.removeOne(step))
            continue;
        if (step == m_currentStep)
            m_currentStep = nullptr;
        // Without deleteSteps the steps only leave the list and are no longer this scene's to
        // delete.
        if (deleteSteps)
            delete step;
        int at = 0;
        while (at < removed.size() && removed[at] <= index)
            ++at;
        removed.insert(at, index);
    }
    m_selectedSteps.clear();
}

CStep* CScene::GetPreviousStep() const
{
    const int index = m_steps.indexOf(m_currentStep);
    if (index < 0)
        return nullptr;
    // Wraps around, so the step before the first is the last; a current step not in the list gives
    // null.
    return index == 0 ? m_steps.last() : m_steps[index - 1];
}

void CScene::ResetPlayPosition()
{
    if (m_steps.isEmpty())
        return;
    m_shownPassTime = 0;
    m_passTime = 0;
    m_stepStart = 0;
    m_stepTime = 0;
    m_stepIndex = 0;
    m_currentStep = m_steps.first();
    m_stepEnd = m_currentStep->m_fade + m_currentStep->m_hold;
}

void CScene::PreparePlay(bool fromStart)
{
    if (m_steps.isEmpty())
        return;
    int index = fromStart ? -1 : m_steps.indexOf(m_currentStep);
    if (index < 0) {
        // No current step, or one of another item: start with the first.
        index = 0;
        m_currentStep = m_steps.first();
    }
    m_stepIndex = index;
    if (fromStart) {
        // From the start, the pass clock begins after the first fade. From a later step it begins
        // at that step's fade end, for example 3500 for step 1 of the example scene, with
        // m_stepEnd 6500.
        m_shownPassTime = m_currentStep->m_fade;
        m_stepEnd = m_currentStep->m_fade + m_currentStep->m_hold;
    } else {
        m_shownPassTime = GetCurrentStepEnd();
        m_stepEnd = m_shownPassTime + m_currentStep->m_hold;
    }
    m_stepTime = m_currentStep->m_fade;
    m_passTime = m_shownPassTime;
    m_stepStart = 0;
    m_sceneFadeTime = 0;
    m_passesPlayed = 0;
}

void CScene::AdvanceStep()
{
    if (m_steps.isEmpty())
        return;
    // Several steps can be passed in one call when the pass time has jumped, and the last step is
    // never passed. After PreparePlay(true), step 0 of the example ends at 3000. A pass time of
    // 3500 then moves to step 1, with start 3000, end 6500 and step time 500.
    while (m_stepEnd < m_passTime && m_stepIndex < m_steps.size() - 1) {
        ++m_stepIndex;
        m_stepStart = m_stepEnd;
        m_stepEnd = PassSum(m_stepEnd, qint64(m_steps[m_stepIndex]->m_hold) + m_steps[m_stepIndex]->m_fade);
    }
    m_stepIndex = qBound(0, m_stepIndex, int(m_steps.size()) - 1);
    m_currentStep = m_steps[m_stepIndex];
    m_stepTime = m_passTime - m_stepStart;
}

void CScene::UpdateStepTime()
{
    m_stepTime = m_passTime - m_stepStart;
    // The shown time moves in 40 ms steps: 1234 shows as 1200.
    m_shownPassTime = m_passTime - (m_passTime % 40);
}

void CScene::AddFixtureToAllSteps(CFixture* fixture)
{
    // Only programs keep every fixture in every step; a step that already has the fixture keeps
    // its record.
    if (!IsProgram() || !fixture)
        return;
    for (CStep* step : qAsConst(m_steps))
        if (!step->FindFixture(fixture))
            step->m_fixtures.Adopt(new CStepFixture(fixture, this, false, false));
}

void CScene::UnifyStepFixtures(const CStep* a, const CStep* b)
{
    if (!IsProgram() || !a || !b)
        return;
    // Indexes, not iterators: the steps' lists grow meanwhile.
    for (int i = 0; i < a->m_fixtures.size(); ++i)
        AddFixtureToAllSteps(a->m_fixtures[i]->m_fixture);
    for (int i = 0; i < b->m_fixtures.size(); ++i)
        AddFixtureToAllSteps(b->m_fixtures[i]->m_fixture);
}

void CScene::MoveActivation(const QVector<CActivationMove>& moves)
{
    if (!IsProgram())
        return;
    // Both loops read a snapshot, so moves may swap or overlap. If X moves from 1 to 5 and Y from
    // 5 to 1, every old position is cleared first and each new one is copied from the snapshot, so
    // neither move erases the other.
    const UniverseBuffers before = m_activationMasks;
    auto inside = [&](int universe, int channel) {
        return universe >= 0 && universe < int(before.size()) && channel >= 0 && channel < kUniverseSize;
    };
    for (const CActivationMove& move : moves)
        for (int k = 0; k < move.channelCount; ++k)
            if (inside(move.oldUniverse, move.oldAddress + k))
                m_activationMasks[move.oldUniverse][move.oldAddress + k] = 0;
    // A channel whose old or new position lies outside the masks is dropped.
    for (const CActivationMove& move : moves)
        for (int k = 0; k < move.channelCount; ++k)
            if (inside(move.oldUniverse, move.oldAddress + k) && inside(move.newUniverse, move.newAddress + k))
                m_activationMasks[move.newUniverse][move.newAddress + k] =
                    before[move.oldUniverse][move.oldAddress + k];
}

void CScene::ReplaceFixturesByChannels(const QList<CFixture*>& removed)
{
    if (!g_project)
        return;
    for (CStep* step : qAsConst(m_steps)) {
        for (CFixture* fixture : removed) {
            // Each removed fixture's record is split into single-channel records at its former
            // position, one per channel that has a free channel; a channel without one loses its
            // level.
            const int j = step->m_fixtures.indexOf(step->FindFixture(fixture));
            if (j < 0)
                continue;
            CStepFixture* old = step->m_fixtures.takeAt(j);
            int at = j;
            for (int k = 0; k < old->m_levels.size(); ++k) {
                CFixture* channel = g_project->GetFreeChannel(fixture->m_universe, fixture->m_address + k);
                if (!channel)
                    continue;
                // Keep one record per fixture: a free channel the step already holds takes the level.
                if (CStepFixture* existing = step->FindFixture(channel)) {
                    existing->m_levels[0] = old->m_levels[k];
                    continue;
                }
                auto* record = new CStepFixture(channel, this, false, false);
                record->m_levels[0] = old->m_levels[k];
                // at keeps the new records in channel order where the old record stood.
                step->m_fixtures.insert(at++, record);
            }
            delete old;
        }
    }
}

void CScene::AbsorbFreeChannels(const QList<CFixture*>& patched)
{
    for (CStep* step : qAsConst(m_steps)) {
        for (CFixture* fixture : patched) {
            if (!fixture || !fixture->m_profile)
                continue;
            const int first = fixture->m_address;
            const int end = first + fixture->GetChannelCount();
            CStepFixture* target = step->FindFixture(fixture);
            // Backwards, so removeAt leaves the unvisited indexes valid; a record appended here
            // lands past them.
            for (int i = step->m_fixtures.size() - 1; i >= 0; --i) {
                CStepFixture* record = step->m_fixtures.at(i);
                const CFixture* channel = record->m_fixture;
                // Only free channels (id -1) in the same universe and within [address, address +
                // channel count) are absorbed.
                if (!channel || channel->m_id != -1 || channel->m_universe != fixture->m_universe
                    || channel->m_address < first || channel->m_address >= end)
                    continue;
                step->m_fixtures.removeAt(i);
                if (!target) {
                    target = new CStepFixture(fixture, this, false, false);
                    step->m_fixtures.append(target);
                }
                // A fixture at address 10 takes a free channel at 12 as its level 2.
                const int offset = channel->m_address - first;
                if (offset < target->m_levels.size() && !record->m_levels.isEmpty())
                    target->m_levels[offset] = record->m_levels[0];
                delete record;
            }
        }
    }
}

bool CScene::IsChannelInactive(const CFixture* fixture, ChannelRole role) const
{
    if (!fixture || !fixture->m_profile)
        return false;
    const CProfile* profile = fixture->m_profile;
    const QList<CChannel*>* list = nullptr;
    int index = 0;
    switch (role) {
    case ChannelRole::Red:
    case ChannelRole::Green:
    case ChannelRole::Blue:
    case ChannelRole::White:
    case ChannelRole::SharedRed:
    case ChannelRole::SharedGreen:
    case ChannelRole::SharedBlue:
    case ChannelRole::SharedWhite: {
        // Relies on the shared roles following all the plain ones, and on each colour role set
        // being ordered red, green, blue, white, so the difference selects the list.
        const bool shared = role >= ChannelRole::SharedRed;
        const CColorGroups& groups = profile->GetColorGroups(shared);
        const int component = int(role) - int(shared ? ChannelRole::SharedRed : ChannelRole::Red);
        const QList<CChannel*>* lists[4] = {&groups.m_red, &groups.m_green, &groups.m_blue, &groups.m_white};
        list = lists[component];
        index = fixture->FirstActiveColorGroup(shared);
        break;
    }
    case ChannelRole::Pan:
    case ChannelRole::Tilt:
    case ChannelRole::SharedPan:
    case ChannelRole::SharedTilt: {
        const bool shared = role == ChannelRole::SharedPan || role == ChannelRole::SharedTilt;
        const CPanTiltPairs& pairs = profile->GetPanTiltPairs(shared);
        list = (role == ChannelRole::Pan || role == ChannelRole::SharedPan) ? &pairs.m_pan : &pairs.m_tilt;
        index = fixture->FirstActivePanTiltGroup(shared);
        break;
    }
    case ChannelRole::Dimmer:
    case ChannelRole::SharedDimmer: {
        const bool shared = role == ChannelRole::SharedDimmer;
        list = &profile->GetDimmers(shared).m_channels;
        index = fixture->FirstActiveDimmer(shared);
        break;
    }
    }
    // A group without that channel (no white) has nothing to activate.
    if (!list || index < 0 || index >= list->size() || !list->at(index))
        return false;
    // True means the role's channel exists in the fixture's first active group but the program
    // does not render it.
    return !IsActivated(fixture->m_universe, fixture->m_address + list->at(index)->m_number);
}

bool CScene::IsActivated(int universe, int channel) const
{
    if (universe < 0 || universe >= int(m_activationMasks.size()) || channel < 0 || channel >= kUniverseSize)
        return false;
    return m_activationMasks[universe][channel] != 0;
}

void CScene::SetActivated(int universe, int channel, bool on)
{
    if (universe < 0 || universe >= int(m_activationMasks.size()) || channel < 0 || channel >= kUniverseSize)
        return;
    m_activationMasks[universe][channel] = on ? 1 : 0;
}

QString CScene::LoadButtonPicture()
{
    QString note;
    // A default picture or a missing file falls back to the built-in image; the note from reading
    // is returned either way.
    if (!m_defaultButtonPicture && QFileInfo::exists(m_buttonPicturePath)) {
        const UserPicture picture = ReadUserPicture(m_buttonPicturePath);
        note = picture.note;
        // A button is drawn at most this large: more would only cost memory per scene.
        const QSize most(2 * kMaxButtonWidth, 2 * kMaxButtonHeight);
        // The limit is 416 by 216, so a 1000 by 400 image shrinks to 416 by 166.
        m_buttonPicture = QPixmap::fromImage(
            picture.image.width() > most.width() || picture.image.height() > most.height()
                ? picture.image.scaled(most, Qt::KeepAspectRatio, Qt::SmoothTransformation)
                : picture.image);
        // Only a picture that decodes replaces the built-in one.
        if (!m_buttonPicture.isNull()) {
            m_highlightedPicture = QPixmap(m_buttonPicture.size());
            m_highlightedPicture.fill(Qt::transparent);
            QPainter painter(&m_highlightedPicture);
            painter.drawPixmap(0, 0, m_buttonPicture);
            // The highlighted copy is the picture under a half-opaque wash of that colour; copying
            // the mask keeps the transparent parts transparent.
            painter.setOpacity(0.5);
            painter.fillRect(QRect(0, 0, m_buttonPicture.width(), m_buttonPicture.height()),
                             QColor(255, 190, 80));
            painter.end();
            m_highlightedPicture.setMask(m_buttonPicture.mask());
            m_builtInPicture = 0;
            return note;
        }
    }
    m_builtInPicture = 1;
    return note;
}

void CScene::DrawButton(QPainter& painter, const QRect& rect, int size, bool selected) const
{
    if (m_builtInPicture) {
        // Size 1 is small and 2 is big; any other size uses the normal row. Selection wins over
        // kind.
        const int row = size == 1 ? 0 : size == 2 ? 2 : 1;
        const int state = selected ? 0 : IsProgram() ? 1 : 2;
        const QPixmap& image = BuiltInButton(row, state);
        // Built-in images are drawn at their own size at the top left, while a loaded picture is
        // stretched to fill rect.
        if (!image.isNull())
            painter.drawPixmap(rect.topLeft(), image);
        return;
    }
    painter.drawPixmap(rect, selected ? m_highlightedPicture : m_buttonPicture);
}

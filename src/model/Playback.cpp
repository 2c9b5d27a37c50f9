/*
 * Plays scenes and programs into m_computedLevels one clock tick at a time. Tick first carries out
 * queued stop requests. It then steps either the editors' single entry or, in live mode, the
 * playing entry and each live entry. Each entry renders its step or cross-fade, advances its
 * times, and moves on to the next step, the next pass, a jump or a stop request. Play and
 * SwitchToScene create entries through StartEntry, and stops go through RequestStop to
 * ProcessStopRequests on the next tick. While m_stepping is set, freed entries are only marked
 * retired, and FreeRetiredEntries collects them after the walk.
 */
#include "Project.h"

#include "PlayingScene.h"
#include "Scene.h"
#include "Step.h"

#include <algorithm>

namespace {

constexpr int kLookAheadMs = 40;   // fades look one quantum ahead; the play clock counts in it

// The share of a fade that is done, clamped to 0..1; a fade of 0 or less counts as finished.
// Example: elapsed 50 with fade 200 gives 0.25, and elapsed 300 gives 1.
float FadeRatio(int elapsed, int fade)
{
    if (fade <= 0)
        return 1.0f;
    const float r = float(elapsed) / float(fade);
    if (!(r > 0.0f))
        return 0.0f;
    return r < 1.0f ? r : 1.0f;
}

// Cuts toward zero to the 40 ms grid: 95 becomes 80, and 39 becomes 0.
int RoundDownToQuantum(int ms)
{
    return ms - ms % kLookAheadMs;
}

// Counts a finished pass of a looping scene; true when it has played all its
// passes (or its passes take no time) and must end. A loop count of 0 never ends.
bool FinishPass(CScene& scene)
{
    if (scene.m_loopCount == 0)
        return false;
    ++scene.m_passesPlayed;
    scene.m_passTime = 0;
    scene.m_shownPassTime = 0;
    // A pass that takes no time also ends the scene, whatever its nonzero loop count.
    return scene.m_passesPlayed >= scene.m_loopCount || scene.m_passDurationWithFade == 0;
}

// Any activated channel shared by the two items, in a universe both masks reach.
bool SharesActivatedChannel(const CScene& a, const CScene& b, int universes)
{
    // Only universes below both mask counts and the project's count are compared; a channel is
    // shared when both masks are set there.
    const int count = std::min({universes, int(a.m_activationMasks.size()), int(b.m_activationMasks.size())});
    for (int u = 0; u < count; ++u) {
        const UniverseBuffer& x = a.m_activationMasks[size_t(u)];
        const UniverseBuffer& y = b.m_activationMasks[size_t(u)];
        for (int c = 0; c < kUniverseSize; ++c)
            if (x[size_t(c)] && y[size_t(c)])
                return true;
    }
    return false;
}

} // namespace

// Speed 50 leaves times unchanged. Above 50 a fixed amount is added, up to 360 ms at speed 100, so
// 40 becomes 400. Below 50 times shrink to (5 + s*95/50) percent: speed 0 gives 5%, and speed 25
// gives 52%, so 40 becomes 20 after integer division.
int CProject::ScaleBySpeed(int ms) const
{
    const int s = m_render.m_liveSpeed;
    if (s == 50)
        return ms;
    if (s > 50)
        return ms + (s - 50) * 360 / 50;
    return (5 + s * 95 / 50) * ms / 100;
}

void CProject::ClearActiveUniverses()
{
    const size_t universes = qMin(m_activeUniverses.size(), m_computedLevels.size());
    for (size_t u = 0; u < universes; ++u)
        if (m_activeUniverses[u])
            m_computedLevels[u].fill(0);
}

void CProject::ShowPlayTime(int ms)
{
    if (m_host)
        m_host->ShowPlayTime(ms);
}

bool CProject::IsProgramsSide() const
{
    return m_host && m_host->IsProgramsSide();
}

void CProject::ShowCurrentStep()
{
    if (m_host && m_host->IsPlayStepsOn())
        m_host->SelectCurrentStep(m_host->IsProgramsSide());
}

void CProject::Tick(int elapsed)
{
    // Stop requests run before the running and pause checks, so a stop queued while paused still
    // takes effect.
    if (m_stopRequested)
        ProcessStopRequests();
    if (!m_running || m_paused)
        return;
    ClearActiveUniverses();
    // Jumps and switches made while an entry is stepped retire entries
    // instead of freeing them, and append new ones past the walk.
    m_stepping = 1;
    if (!m_render.m_liveMode) {
        StepSingle(m_playingEntry, elapsed);
    } else {
        StepLive(m_playingEntry, elapsed, false);
        // The count is taken once, so entries appended during the walk wait for the next tick.
        const int count = m_liveEntries.size();
        for (int i = 0; i < count; ++i) {
            CPlayingScene* entry = m_liveEntries[i];
            if (entry->m_retired)
                continue;
            m_steppedEntry = entry;
            StepLive(entry, elapsed, true);
        }
        m_steppedEntry = nullptr;
        if (m_render.m_beamOn)
            ApplyBeamOn();
    }
    m_stepping = 0;
    FreeRetiredEntries();
}

void CProject::RenderStepFade(CPlayingScene* entry, CStep* step)
{
    const CScene* scene = entry->m_scene;
    // Once the step time reaches the step's fade, the step is held; before that it still fades
    // from the entry's taken levels.
    if (scene->m_stepTime >= step->m_fade) {
        // Held: the rendering's bytes over what the entries before left.
        const UniverseBuffers* rendered = RenderedTarget(entry, step);
        if (!rendered) {
            RenderFixtures(step, m_computedLevels, m_render);
            return;
        }
        const UniverseBuffers& written = entry->m_rendered.written;
        // For each universe, WriteOver combines the stored rendering with the entry's written
        // bytes into the computed levels.
        for (size_t u = 0; u < m_computedLevels.size(); ++u)
            WriteOver((*rendered)[u].data(), written[u].data(), m_computedLevels[u].data());
    } else {
        // The ratio looks one speed-scaled quantum ahead: at speed 50, a step time of 60 with fade
        // 200 gives (40 + 60) / 200 = 0.5.
        Crossfade(entry, step, FadeRatio(ScaleBySpeed(kLookAheadMs) + scene->m_stepTime, step->m_fade));
    }
}

void CProject::StepSingle(CPlayingScene* entry, int elapsed)
{
    if (!entry || !entry->m_scene || !entry->m_scene->m_currentStep)
        return;
    CScene* scene = entry->m_scene;
    CStep* step = scene->m_currentStep;

    // In the scene fade, the editors' play uses an unscaled 40 ms look-ahead and the raw elapsed
    // time, with no live speed. Example: fade 1000 at fade time 0 gives a ratio of 0.04.
    if (scene->m_sceneFade > 0 && scene->m_sceneFadeTime < scene->m_sceneFade) {
        Crossfade(entry, step, FadeRatio(scene->m_sceneFadeTime + kLookAheadMs, scene->m_sceneFade));
        scene->m_sceneFadeTime += elapsed;
        if (scene->m_sceneFadeTime >= scene->m_sceneFade)
            entry->TakeLevels(m_computedLevels);
        ShowPlayTime(RoundDownToQuantum(scene->m_sceneFadeTime));
        return;
    }

    RenderStepFade(entry, step);
    scene->m_passTime += elapsed;
    scene->UpdateStepTime();

    // Inside a pass the step holds until fade plus hold have passed: fade 500 with hold 1000
    // advances at step time 1500. The levels are taken first, as the start of the next step's
    // fade.
    if (scene->m_shownPassTime < scene->m_passDurationWithFade) {
        if (scene->m_stepTime < step->m_fade + step->m_hold) {
            ShowPlayTime(scene->m_shownPassTime);
            return;
        }
        entry->TakeLevels(m_computedLevels);
        scene->AdvanceStep();
    } else {
        entry->TakeLevels(m_computedLevels);
        if (FinishPass(*scene)) {
            const bool programs = IsProgramsSide();
            if (scene->m_autoJump)
                PlayNextScene(scene, programs, false);
            else if (scene->m_jumpTarget)
                JumpToTarget(scene, programs, false);
            else
                RequestStop(nullptr, false);
            ShowPlayTime(scene->m_shownPassTime);
            return;
        }
        scene->ResetPlayPosition();
    }
    ShowCurrentStep();
    ShowPlayTime(scene->m_shownPassTime);
}

void CProject::StepLive(CPlayingScene* entry, int elapsed, bool isLive)
{
    // Steps as StepSingle does, but every time advances by the speed-scaled elapsed time, no play
    // time is shown, and the pass end is checked before the step end.
    if (!entry || !entry->m_scene || !entry->m_scene->m_currentStep)
        return;
    CScene* scene = entry->m_scene;
    CStep* step = scene->m_currentStep;

    if (scene->m_sceneFade > 0 && scene->m_sceneFadeTime < scene->m_sceneFade) {
        Crossfade(entry, step,
                  FadeRatio(ScaleBySpeed(kLookAheadMs) + scene->m_sceneFadeTime, scene->m_sceneFade));
        scene->m_sceneFadeTime += ScaleBySpeed(elapsed);
        if (scene->m_sceneFadeTime >= scene->m_sceneFade)
            entry->TakeLevels(m_computedLevels);
        return;
    }

    RenderStepFade(entry, step);
    scene->m_passTime += ScaleBySpeed(elapsed);
    scene->UpdateStepTime();

    if (scene->m_shownPassTime >= scene->m_passDurationWithFade) {
        entry->TakeLevels(m_computedLevels);
        // Here only this scene is asked to stop. isLive becomes the program flag of the jump, so
        // entries from the live list switch within that list.
        if (FinishPass(*scene)) {
            if (scene->m_autoJump)
                PlayNextScene(scene, isLive, true);
            else if (!scene->m_jumpTarget)
                RequestStop(scene, false);
            else
                JumpToTarget(scene, isLive, true);
            return;
        }
        scene->ResetPlayPosition();
    } else if (scene->m_stepTime >= step->m_fade + step->m_hold) {
        entry->TakeLevels(m_computedLevels);
        scene->AdvanceStep();
    }
}

// The scene is prepared for live play, and the entry takes the levels currently computed, so its
// first fade starts from what is showing. The caller stores the entry.
CPlayingScene* CProject::StartEntry(CScene* scene)
{
    auto* entry = new CPlayingScene(scene);
    scene->PreparePlay(true);
    entry->TakeLevels(m_computedLevels);
    return entry;
}

// Null is ignored. Outside a tick the entry is deleted at once; inside one it is marked retired
// and kept until FreeRetiredEntries, so the pointers Tick walks stay valid.
void CProject::FreeEntry(CPlayingScene* entry)
{
    if (!entry)
        return;
    if (!m_stepping) {
        delete entry;
        return;
    }
    entry->m_retired = true;
    m_retiredEntries.append(entry);
}

void CProject::DropLiveEntry(CPlayingScene* entry)
{
    if (!m_stepping)
        m_liveEntries.removeOne(entry);
    FreeEntry(entry);
}

void CProject::FreeRetiredEntries()
{
    if (m_retiredEntries.isEmpty())
        return;
    for (CPlayingScene* entry : qAsConst(m_retiredEntries)) {
        m_liveEntries.removeOne(entry);
        delete entry;
    }
    m_retiredEntries.clear();
}

CPlayingScene* CProject::FindLiveEntry(const CScene* scene) const
{
    // The entry being stepped asked for its own replacement.
    if (m_steppedEntry && !m_steppedEntry->m_retired && m_steppedEntry->m_scene == scene)
        return m_steppedEntry;
    for (CPlayingScene* entry : m_liveEntries)
        if (!entry->m_retired && entry->m_scene == scene)
            return entry;
    return nullptr;
}

bool CProject::HasLiveEntries() const
{
    for (const CPlayingScene* entry : m_liveEntries)
        if (!entry->m_retired)
            return true;
    return false;
}

bool CProject::Play(bool program, bool live)
{
    CScene* item = m_currentItem;
    if (!item || !item->CanPlay())
        return false;
    if (!live) {
        FreeEntry(m_playingEntry);
        m_playingEntry = new CPlayingScene(item);
        item->PreparePlay(false);
        RenderFixtures(item->m_currentStep, m_computedLevels, m_render);
        // The scene cross-fade then starts from the step itself and shows nothing.
        m_playingEntry->TakeLevels(m_computedLevels);
        if (m_host)
            m_host->OnPlayStarted(program, item->m_shownPassTime);
    } else if (!program) {
        FreeEntry(m_playingEntry);
        m_playingEntry = StartEntry(item);
    } else {
        // These stops are only queued and run on the next tick, after the new entry is appended.
        // FindLiveEntry then meets a restarted program's older entry first, because the new entry
        // is last in the list.
        if (item->m_releaseProgram) {
            // One request per overlapping entry: queuing one per shared
            // universe would stop a restarted program's new entry as well.
            for (const CPlayingScene* entry : qAsConst(m_liveEntries))
                if (!entry->m_retired && entry->m_scene
                    && SharesActivatedChannel(*entry->m_scene, *item, m_universeCount))
                    RequestStop(entry->m_scene, true);
        }
        m_liveEntries.append(StartEntry(item));
    }
    m_renderGuard = 1;
    m_running = 1;
    return true;
}

bool CProject::RequestStop(CScene* scene, bool stopAllLive)
{
    // Requests build up until the next tick, and the stop-all flag of the latest request applies
    // to all of them. A null scene stops the editors' play, and with that flag set it also stops
    // every live entry.
    m_stopRequests.append(scene);
    m_stopAllLive = stopAllLive ? 1 : 0;
    m_stopRequested = 1;
    return stopAllLive;
}

void CProject::SwitchToScene(CScene* from, bool program, bool live)
{
    // The caller has already set m_currentItem to the target. If the target cannot play, or live
    // play meets an item not marked live, the current item goes back to from and a stop is queued:
    // of from alone in live play, and of everything otherwise.
    CScene* item = m_currentItem;
    if (!item || !item->CanPlay() || (live && !item->m_live)) {
        m_currentItem = from;
        RequestStop(live ? from : nullptr, live);
        return;
    }
    if (live && program) {
        if (CPlayingScene* old = FindLiveEntry(from))
            DropLiveEntry(old);
        m_liveEntries.append(StartEntry(item));
        if (m_host)
            m_host->OnLivePlayStarted(true, from, item);
        return;
    }
    FreeEntry(m_playingEntry);
    m_playingEntry = StartEntry(item);
    if (!m_host)
        return;
    m_host->OnLivePlayStarted(false, from, item);
    if (live)
        return;
    if (m_host->IsProgramsSide())
        m_host->SelectCurrentProgram();
    else
        m_host->SelectCurrentScene();
}

void CProject::JumpToTarget(CScene* from, bool program, bool live)
{
    if (!from || !from->m_jumpTarget)
        return;
    m_currentItem = from->m_jumpTarget;
    SwitchToScene(from, program, live);
}

namespace {

// The item `step` places away from `from` in the list, wrapping; with live
// set, the first such item the live board may play (`result` unchanged when
// none may). False when `from` is not in the list.
bool FindNeighbour(const QList<CScene*>& items, const CScene* from, int step, bool live, CScene*& result)
{
    const int at = items.indexOf(const_cast<CScene*>(from));
    const int n = items.size();
    if (at < 0 || n == 0)
        return false;
    if (!live) {
        // Wraps both ways: at 0 with step -1 in five items, ((-1 % 5) + 5) % 5 = 4.
        result = items[((at + step) % n + n) % n];
        return true;
    }
    // k runs up to n, so the last candidate is from itself; with no other playable live item, from
    // is picked again if it may play.
    for (int k = 1; k <= n; ++k) {
        CScene* candidate = items[((at + step * k) % n + n) % n];
        if (candidate->m_live && candidate->CanPlay()) {
            result = candidate;
            break;
        }
    }
    return true;
}

} // namespace

void CProject::PlayNextScene(CScene* from, bool programs, bool live)
{
    // When a live search finds nothing, next stays the current item, and that item is switched to.
    CScene* next = m_currentItem;
    if (!FindNeighbour(programs ? m_programs : m_scenes, from, 1, live, next))
        return;
    m_currentItem = next;
    SwitchToScene(from, programs, live);
}

void CProject::PlayPreviousScene(CScene* from, bool programs, bool live)
{
    CScene* previous = m_currentItem;
    if (!FindNeighbour(programs ? m_programs : m_scenes, from, -1, live, previous))
        return;
    m_currentItem = previous;
    SwitchToScene(from, programs, live);
}

void CProject::ProcessStopRequests()
{
    // Requests run in order until one leaves nothing playing, and the rest are dropped. The flags
    // are reset only afterwards, so StopScene still sees the stop-all flag.
    for (int i = 0; i < m_stopRequests.size(); ++i)
        if (StopScene(m_stopRequests[i]))
            break;
    m_stopRequests.clear();
    m_stopRequested = 0;
    m_stopAllLive = 0;
}

bool CProject::StopScene(CScene* scene)
{
    // Null stops the editors' play; the live entries go as well only with the stop-all flag.
    // During a tick the list is left for FreeRetiredEntries to empty.
    if (!scene) {
        m_running = 0;
        m_renderGuard = 0;
        FreeEntry(m_playingEntry);
        m_playingEntry = nullptr;
        // The computed levels keep the last look.
        if (!m_stopAllLive) {
            if (m_host)
                m_host->OnPlayStopped();
            return true;
        }
        for (CPlayingScene* entry : qAsConst(m_liveEntries))
            if (!entry->m_retired)
                FreeEntry(entry);
        if (!m_stepping)
            m_liveEntries.clear();
        return true;
    }
    // The scene stops as the playing entry if it is that entry, and otherwise as its first
    // unretired live entry; the host is told which one.
    if (m_playingEntry && m_playingEntry->m_scene == scene) {
        FreeEntry(m_playingEntry);
        m_playingEntry = nullptr;
        if (m_host)
            m_host->OnLivePlayStopped(false, scene);
    } else if (CPlayingScene* entry = FindLiveEntry(scene)) {
        DropLiveEntry(entry);
        if (m_host)
            m_host->OnLivePlayStopped(true, scene);
    }
    if (m_playingEntry || HasLiveEntries())
        return false;
    m_running = 0;
    m_renderGuard = 0;
    ClearActiveUniverses();
    return true;
}

void CProject::RebaseFades()
{
    // An entry still fading from a step that has a previous step gets that previous step rendered
    // afresh as its fade start. Held entries and first steps are left alone. This overwrites the
    // computed levels along the way.
    auto rebase = [this](CPlayingScene* entry) {
        const CScene* scene = entry ? entry->m_scene : nullptr;
        if (!scene || !scene->m_currentStep || scene->m_stepTime >= scene->m_currentStep->m_fade)
            return;
        const CStep* previous = scene->GetPreviousStep();
        if (!previous)
            return;
        RenderFixtures(previous, m_computedLevels, m_render);
        entry->TakeLevels(m_computedLevels);
    };
    rebase(m_playingEntry);
    for (CPlayingScene* entry : qAsConst(m_liveEntries))
        if (!entry->m_retired)
            rebase(entry);
}

void CProject::RenderCurrentStep(bool clear)
{
    if (m_renderGuard)
        return;
    m_renderGuard = 1;
    // With clear set and editing not blocked, the current item's step is drawn over the cleared
    // active universes; the host refreshes in either case.
    if (clear && !m_editingBlocked) {
        ClearActiveUniverses();
        if (m_currentItem)
            RenderFixtures(m_currentItem->m_currentStep, m_computedLevels, m_render);
    }
    if (m_host)
        m_host->RefreshFixtureLevels();
    m_renderGuard = 0;
}

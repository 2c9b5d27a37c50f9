#include "Project.h"

#include "Fixture.h"
#include "MatrixHooks.h"
#include "PlayingScene.h"
#include "Scene.h"
#include "Step.h"
#include "StepFixture.h"
#include "StepLevels.h"

#include <algorithm>

void CProject::DeleteFixtures(const QList<CFixture*>& fixtures, bool withMatrices)
{
    NoteStepEdit();   // may change how steps render
    // Only patched fixtures, each once: anything else would be freed twice or never owned.
    QList<CFixture*> removed;
    for (CFixture* fixture : fixtures)
        if (fixture && m_patch.contains(fixture) && !removed.contains(fixture))
            removed.append(fixture);
    if (removed.isEmpty())
        return;

    for (CScene* scene : qAsConst(m_scenes))
        scene->ReplaceFixturesByChannels(removed);
    for (CScene* program : qAsConst(m_programs))
        program->ReplaceFixturesByChannels(removed);
    // Items and steps outside the lists still render and paste their records.
    if (m_itemClipboard)
        m_itemClipboard->ReplaceFixturesByChannels(removed);
    if (m_recordingScene && !m_scenes.contains(m_recordingScene))
        m_recordingScene->ReplaceFixturesByChannels(removed);
    // The step clipboard belongs to no item: a scratch item lends it its
    // replacement, and the records it makes own nothing until pasted.
    CScene scratch(QString(), kSceneKind);
    scratch.m_steps.swap(m_stepClipboard);
    scratch.ReplaceFixturesByChannels(removed);
    for (CStep* step : qAsConst(scratch.m_steps))
        for (CStepFixture* record : qAsConst(step->m_fixtures))
            if (record->m_owner == &scratch)
                record->m_owner = nullptr;
    scratch.m_steps.swap(m_stepClipboard);

    const MatrixHooks* hooks = GetMatrixHooks();
    for (CFixture* fixture : qAsConst(removed)) {
        if (m_invertedFixtures.removeAll(fixture) > 0)
            m_inversion = m_invertedFixtures.isEmpty() ? 0 : 1;

        // The fixture leaves its matrix whatever the flag: a member list must
        // never name a deleted fixture. Only the flag lets an emptied matrix go.
        if (hooks && hooks->removeMember) {
            for (int i = 0; i < m_matrices.size(); ++i) {
                CMatrix* matrix = m_matrices[i];
                if (!hooks->removeMember(matrix, fixture))
                    continue;
                if (withMatrices && hooks->number(matrix) == fixture->m_matrixIndex && hooks->describe
                    && hooks->describe(matrix).m_memberCount == 0)
                    DeleteMatrix(matrix);
                break;
            }
        }

        for (int g = m_groups.size() - 1; g >= 0; --g) {
            CGroup* group = m_groups[g];
            const int at = group->m_fixtures.indexOf(fixture);
            if (at < 0)
                continue;
            group->m_fixtures.removeAt(at);
            if (at < group->m_beamSelections.size())
                group->m_beamSelections.removeAt(at);
            // As the project reader does with a group whose fixtures are all gone.
            if (group->m_fixtures.isEmpty())
                delete m_groups.takeAt(g);
        }

        m_selectedFixtures.removeAll(fixture);
        if (m_presets.m_firstFixture == fixture) {
            m_presets.m_firstFixture = nullptr;
            m_presets.m_firstProfile = nullptr;
        }
        m_patch.removeOne(fixture);
        delete fixture;
    }
}

void CProject::UpdateScenesForFixtures(const QList<CFixture*>& fixtures)
{
    NoteStepEdit();   // may change how steps render
    if (fixtures.isEmpty())
        return;
    for (CScene* scene : qAsConst(m_scenes))
        scene->AbsorbFreeChannels(fixtures);
    for (CScene* program : qAsConst(m_programs))
        program->AbsorbFreeChannels(fixtures);
}

void CProject::UpdateProgramsForPatch(const QList<int>& oldUniverses, const QList<int>& oldAddresses,
                                      const QList<int>& newUniverses, const QList<int>& newAddresses,
                                      const QList<int>& channelCounts)
{
    NoteStepEdit();   // may change how steps render
    if (newAddresses.isEmpty())
        return;
    const int n = std::min({oldUniverses.size(), oldAddresses.size(), newUniverses.size(), newAddresses.size(),
                            channelCounts.size()});
    QVector<CActivationMove> moves;
    moves.reserve(n);
    for (int i = 0; i < n; ++i)
        moves.append({oldUniverses[i], oldAddresses[i], newUniverses[i], newAddresses[i], channelCounts[i]});
    for (CScene* program : qAsConst(m_programs))
        program->MoveActivation(moves);
}

// An item leaving its list: nothing that plays, waits or points may keep it,
// whether it is destroyed now or later from a clipboard.
void CProject::ForgetItem(CScene* item)
{
    NoteStepEdit();   // may change how steps render
    if (m_stopRequests.removeAll(item) > 0 && m_stopRequests.isEmpty()) {
        m_stopRequested = 0;
        m_stopAllLive = 0;
    }
    if (m_playingEntry && m_playingEntry->m_scene == item) {
        if (m_render.m_liveMode) {
            StopScene(item);
        } else {
            // The editors' play: stopping it is stopping everything they play.
            const quint8 all = m_stopAllLive;
            m_stopAllLive = 0;
            StopScene(nullptr);
            m_stopAllLive = all;
        }
    }
    while (FindLiveEntry(item))
        StopScene(item);
    if (m_currentItem == item)
        m_currentItem = nullptr;
    if (m_defaultStartScene == item)
        m_defaultStartScene = nullptr;
    if (m_recordingScene == item)
        m_recordingScene = nullptr;
}

bool CProject::RemoveScene(int index, bool* changed, bool deleteScene)
{
    if (index < 0 || index >= m_scenes.size())
        return false;
    CScene* scene = m_scenes[index];
    for (CScene* other : qAsConst(m_scenes)) {
        if (other == scene || other->m_jumpTarget != scene)
            continue;
        other->m_jumpTarget = nullptr;
        other->m_jumpIndex = -1;
        other->m_autoJump = 0;
        if (changed)
            *changed = true;
    }
    // A paste of the clipboard copy would jump to a scene that is gone.
    if (deleteScene && m_itemClipboard && m_itemClipboard->m_jumpTarget == scene) {
        m_itemClipboard->m_jumpTarget = nullptr;
        m_itemClipboard->m_jumpIndex = -1;
        m_itemClipboard->m_autoJump = 0;
    }
    ForgetItem(scene);
    m_scenes.removeAt(index);
    if (deleteScene)
        delete scene;
    return true;
}

void CProject::DiscardRecordedScene()
{
    CScene* scene = m_recordingScene;
    if (!scene)
        return;
    ForgetItem(scene);
    m_recordingScene = nullptr;
    delete scene;
}

bool CProject::RemoveProgram(int index, bool deleteProgram)
{
    if (index < 0 || index >= m_programs.size())
        return false;
    // Stopped while still listed, so the live board can still find its button.
    CScene* program = m_programs[index];
    ForgetItem(program);
    m_programs.removeAt(index);
    if (deleteProgram)
        delete program;
    return true;
}

void CProject::DeleteMatrix(CMatrix* matrix)
{
    NoteStepEdit();   // may change how steps render
    const int at = m_matrices.indexOf(matrix);
    if (!matrix || at < 0)
        return;
    m_matrices.removeAt(at);
    m_selectedMatrices.removeAll(matrix);
    if (const MatrixHooks* hooks = GetMatrixHooks())
        hooks->destroy(matrix);
}

void CProject::DeleteGroup(const QString& keyText)
{
    for (int i = 0; i < m_groups.size(); ++i)
        if (m_groups[i]->m_keyText == keyText) {
            delete m_groups.takeAt(i);
            return;
        }
}

void CProject::ResetScenePositions()
{
    for (CScene* scene : qAsConst(m_scenes))
        scene->m_position = -1;
}

void CProject::ResetProgramPositions()
{
    for (CScene* program : qAsConst(m_programs))
        program->m_position = -1;
}

bool CProject::AllSelectedInMatrix() const
{
    for (const CFixture* fixture : m_selectedFixtures)
        if (fixture->m_matrixIndex < 0)
            return false;
    return true;
}

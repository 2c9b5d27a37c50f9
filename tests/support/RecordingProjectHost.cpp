/*
 * Implements every host callback by appending one text line to m_calls, so tests compare call
 * sequences as strings. ShowPlayTime is the exception: its times go to m_playTimes. ReadViewParams
 * is the only call that answers with what the test set up.
 */
#include "RecordingProjectHost.h"

#include "Scene.h"

namespace {

QString NameOf(const CScene* scene)
{
    // A dash stands in for no scene, so the line keeps its shape; for example, "OnLivePlayStarted
    // scene ->B" when nothing was playing before.
    return scene ? scene->m_name : QStringLiteral("-");
}

} // namespace

bool RecordingProjectHost::ReadViewParams(CViewParams& params) const
{
    // Recorded before the check, so tests see the query whether or not a view exists. m_calls is
    // mutable because this method is const.
    m_calls << QStringLiteral("ReadViewParams");
    if (!m_hasView)
        return false;
    params = m_viewParams;
    return true;
}

void RecordingProjectHost::ShowPlayTime(int ms)
{
    m_playTimes << ms;
}

void RecordingProjectHost::OnPlayStarted(bool program, int ms)
{
    // For example, OnPlayStarted(true, 1500) records "OnPlayStarted program 1500".
    m_calls << QStringLiteral("OnPlayStarted %1 %2").arg(program ? "program" : "scene").arg(ms);
}

void RecordingProjectHost::OnPlayStopped()
{
    m_calls << QStringLiteral("OnPlayStopped");
}

void RecordingProjectHost::SelectCurrentScene()
{
    m_calls << QStringLiteral("SelectCurrentScene");
}

void RecordingProjectHost::SelectCurrentProgram()
{
    m_calls << QStringLiteral("SelectCurrentProgram");
}

void RecordingProjectHost::SelectCurrentStep(bool programs)
{
    m_calls << QStringLiteral("SelectCurrentStep %1").arg(programs ? "programs" : "scenes");
}

void RecordingProjectHost::OnLivePlayStarted(bool program, CScene* from, CScene* to)
{
    m_calls << QStringLiteral("OnLivePlayStarted %1 %2>%3")
                   .arg(program ? "program" : "scene", NameOf(from), NameOf(to));
}

void RecordingProjectHost::OnLivePlayStopped(bool program, CScene* scene)
{
    m_calls << QStringLiteral("OnLivePlayStopped %1 %2").arg(program ? "program" : "scene", NameOf(scene));
}

void RecordingProjectHost::TellNoMemory(const QString& title)
{
    m_calls << QStringLiteral("TellNoMemory %1").arg(title);
}

void RecordingProjectHost::RefreshFixtureLevels()
{
    m_calls << QStringLiteral("RefreshFixtureLevels");
}

// A project host for tests: it records every call the document makes into the
// main window, its editors and the live board, and answers with what the test
// set up (a 2D view or none, the play-steps option, the programs side).
#pragma once

#include "ProjectHost.h"

#include <QStringList>

class RecordingProjectHost : public CProjectHost
{
public:
    bool ReadViewParams(CViewParams& params) const override;

    void ShowPlayTime(int ms) override;
    void OnPlayStarted(bool program, int ms) override;
    void OnPlayStopped() override;
    void SelectCurrentScene() override;
    void SelectCurrentProgram() override;
    void SelectCurrentStep(bool programs) override;
    void OnLivePlayStarted(bool program, CScene* from, CScene* to) override;
    void OnLivePlayStopped(bool program, CScene* scene) override;
    void RefreshFixtureLevels() override;
    bool IsPlayStepsOn() const override { return m_playSteps; }
    bool IsProgramsSide() const override { return m_programsSide; }
    void ShowSplashMessage(const QString& text) override { m_splashTexts.append(text); }
    void TellNoMemory(const QString& title) override;

    // The calls other than ShowPlayTime, whose values go to m_playTimes.
    QStringList Calls() const { return m_calls; }

    bool m_hasView = false;              // the fixtures window has a 2D view
    CViewParams m_viewParams;            // what that view reports
    bool m_playSteps = false;            // settings: follow the playing step
    bool m_programsSide = false;         // the programs tab is current
    mutable QStringList m_calls;         // one entry per call: name and arguments
    QList<int> m_playTimes;              // every time shown in the play clock
    QStringList m_splashTexts;           // every splash text, in order
};

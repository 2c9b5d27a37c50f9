// Pictures of the steps and programs windows and of the time, merge and
// trigger dialogs, for a developer to look at: written only when
// ORVANE_SCENES_SHOTS names a folder (run on a real display, e.g. xvfb-run
// with QT_QPA_PLATFORM=xcb).
#include "EditorsFixture.h"

#include "Channel.h"
#include "MergeScenesDlg.h"
#include "Profile.h"
#include "SceneKeyDlg.h"
#include "SelPresetWnd.h"
#include "TimeStepDlg.h"
#include "Trigger.h"
#include "TriggerDlg.h"

#include <QDir>

namespace {

// Saves pictures of the editors from EditorsFixture into the folder named by the environment
// variable.
class EditorShots : public EditorsFixture
{
protected:
    // The 100 ms wait lets the shown widget lay out and paint before it is grabbed; a failed save
    // fails the test, naming the file.
    void Save(QWidget* widget, const QString& name)
    {
        widget->show();
        QTest::qWait(100);
        EXPECT_TRUE(widget->grab().save(QDir(m_folder).filePath(name), "PNG")) << name.toStdString();
    }
    // Read once per fixture; when it is empty the test is skipped and nothing is written.
    QString m_folder = qEnvironmentVariable("ORVANE_SCENES_SHOTS");
};

TEST_F(EditorShots, WritesPictures)
{
    if (m_folder.isEmpty())
        GTEST_SKIP() << "ORVANE_SCENES_SHOTS is not set";
    SceneWithSteps(QStringLiteral("Opening"), {{0, 2000}, {1000, 3000}, {500, 1500}});
    CScene* verse = SceneWithSteps(QStringLiteral("Verse warm"),
                                   {{0, 4000}, {2000, 2000}, {1000, 1000}, {0, 500}, {3000, 6000}});
    // A click on row 1 and a Ctrl-click on row 2 select two steps, so the picture shows a
    // selection of several rows.
    ClickCell(sceneSteps->Table(), 1, 0);
    QTest::mouseClick(sceneSteps->Table()->viewport(), Qt::LeftButton, Qt::ControlModifier,
                      CellCentre(sceneSteps->Table(), 2, 0));
    Save(sceneSteps.get(), QStringLiteral("steps.png"));

    // Each program gets two steps, and the first step sets channel 0 of the fixture to 200.
    for (const char* name : {"Walk-in loop", "Strobe chase"}) {
        CScene* program = harness.AddProgram(QString::fromLatin1(name), 0, 0);
        harness.Set(harness.AddStep(program, 0, 1000), fixture, 0, 200);
        harness.AddStep(program, 500, 500);
    }
    // Lists the programs and selects the second one, "Strobe chase".
    programs->Fill(1);
    Save(programs.get(), QStringLiteral("programs.png"));
    Save(programSteps.get(), QStringLiteral("program-steps.png"));

    CTimeStepDlg time(verse->m_steps[1], nullptr);
    Save(&time, QStringLiteral("time-dialog.png"));
    CMergeScenesDlg merge(nullptr, &show.project);
    Save(&merge, QStringLiteral("merge-dialog.png"));
    CTrigger trigger;
    trigger.ParseShortCut(QStringLiteral("F5"));
    CTriggerDlg triggers(&trigger, nullptr);
    triggers.SetMidiTrigger(3, 2, 5, 0);
    Save(&triggers, QStringLiteral("trigger-dialog.png"));
    // Gives the verse a key, so the key dialog opens with a trigger already set.
    verse->m_trigger.ParseShortCut(QStringLiteral("V"));
    CSceneKeyDlg key(verse, show.project, nullptr);
    Save(&key, QStringLiteral("key-dialog.png"));
    // Gives the dimmer's channel 1 a longer name for the preset entry window to show.
    CChannel* channel = dimmer->GetChannel(1);
    channel->m_name = QStringLiteral("Pan/tilt speed");
    CSelPresetWnd entry(channel, dimmer, false, nullptr);
    Save(&entry, QStringLiteral("preset-entry.png"));
}

} // namespace

// The recording dialog driven as a user would: what it shows from the stored
// configuration, the exclusive stop limits, what Record, Play, OK and Cancel
// do to the recorded scene and to the main window's recording, and the
// scenes window's Record button that opens it.
#include "RecordDmxDlg.h"

#include "AppSettings.h"
#include "PlaybackHarness.h"
#include "Project.h"
#include "Scene.h"
#include "ScenesTableWnd.h"
#include "ScenesTestSupport.h"
#include "ScenesWnd.h"
#include "ScenePictures.h"
#include "Step.h"
#include "WholeTexts.h"
#include "TextList.h"
#include "TimeWidget.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QToolBar>
#include <gtest/gtest.h>

#include <memory>

namespace {

// The main window's side: a recording that runs until stopped, and the
// scenes window's OnPlayStopped when it ends.
class FakeRecordHost : public CRecordHost
{
public:
    // Registers itself as the record host for the dialog and the scenes window to call. Its
    // destructor unregisters it, so nothing reaches it after the fixture is gone.
    FakeRecordHost() { SetRecordHost(this); }
    ~FakeRecordHost() override { SetRecordHost(nullptr); }

    // A start while already recording is ignored, so m_starts counts real starts only.
    void StartDmxRecording() override
    {
        if (m_recording)
            return;
        m_recording = true;
        ++m_starts;
    }
    // A stop when idle does nothing. Otherwise, like the main window, it passes the stop to the
    // scenes window when one is set, which is how a dialog opened from there hears it.
    void StopDmxRecording() override
    {
        if (!m_recording)
            return;
        m_recording = false;
        if (m_scenesWnd)
            m_scenesWnd->OnPlayStopped();
    }
    bool IsDmxRecording() const override { return m_recording; }
    bool IsDmxInputAvailable() const override { return m_input; }
    // Keeps the latest dialog (nullptr once one closes) and logs every call.
    void SetRecordDlg(CRecordDmxDlg* dialog) override
    {
        m_dialog = dialog;
        m_dialogs << dialog;
    }
    void EnableFixturesEdit(bool on) override { m_fixturesEdit << on; }
    void SetModified() override { ++m_modified; }

    bool m_recording = false;
    // Input is on by default, so Record is usable unless a case turns it off.
    bool m_input = true;
    int m_starts = 0;
    int m_modified = 0;
    CRecordDmxDlg* m_dialog = nullptr;
    QList<CRecordDmxDlg*> m_dialogs;    // every call, in order
    QList<bool> m_fixturesEdit;         // every call, in order
    // Set only by the scenes-window tests; elsewhere StopDmxRecording reaches no window.
    CScenesWnd* m_scenesWnd = nullptr;
};

// QIcon has no equality operator, so both icons are compared as 32 by 32 images.
bool SameIcon(const QIcon& icon, const QString& file)
{
    return icon.pixmap(32, 32).toImage() == SceneIcon(file).pixmap(32, 32).toImage();
}

class RecordDmxDlgTest : public ::testing::Test
{
protected:
    // Patches one fixture and updates the active universes before any dialog opens; RecordSteps
    // sets levels on that fixture.
    RecordDmxDlgTest() : harness(show)
    {
        fixture = show.Patch(show.AddProfile({7}), 0, 0, 1);
        show.project.UpdateActiveUniverses(true);
    }

    // A top-level dialog owned by the returned pointer and shown, so clicks and size checks act on
    // a visible window wired to this project, settings and fake host.
    std::unique_ptr<CRecordDmxDlg> Open()
    {
        auto dialog = std::make_unique<CRecordDmxDlg>(nullptr, &show.project, &settings, &host);
        dialog->show();
        return dialog;
    }
    void Click(CRecordDmxDlg& dialog, QAction* action)
    {
        // Fails with the action's text when it is disabled, rather than clicking a disabled button
        // to no effect.
        ASSERT_TRUE(action->isEnabled()) << action->text().toStdString();
        QTest::mouseClick(dialog.ToolBar()->widgetForAction(action), Qt::LeftButton);
    }
    void Button(CRecordDmxDlg& dialog, QDialogButtonBox::StandardButton which)
    {
        QTest::mouseClick(dialog.findChild<QDialogButtonBox*>()->button(which), Qt::LeftButton);
    }
    // What the main window's tick would have recorded meanwhile.
    void RecordSteps(int count)
    {
        // Fills the scene in the project's recording slot, so Record must have been clicked first.
        // Step i lasts 1000 and sets 10 * (i + 1) on the fixture at 0, giving 10, 20 and 30 for
        // three steps.
        CScene* scene = show.project.m_recordingScene;
        ASSERT_NE(scene, nullptr);
        for (int i = 0; i < count; ++i)
            harness.Set(harness.AddStep(scene, 0, 1000), fixture, 0, 10 * (i + 1));
    }

    // Declaration order matters: show is built before harness, which takes it, and host is
    // destroyed first, unregistering before the show goes.
    TestShow show;
    PlaybackHarness harness;
    CFixture* fixture = nullptr;
    AppSettings settings;
    FakeRecordHost host;
};

} // namespace

TEST_F(RecordDmxDlgTest, ShowsTheStoredConfiguration)
{
    // A stored configuration and the dialog state it must produce; expectedIndex is the index in
    // the period list.
    struct Case
    {
        const char* what;
        int period;
        bool fade, onChange, afterTime, afterSteps;
        int expectedIndex;
        bool lengthChecked, stepsChecked;
    };
    // Periods in the list select their entry (1000 is index 4, 60000 is index 9), while 123 and 40
    // both give index 0. With both stop limits stored, only the step limit shows checked.
    for (const Case& c : {Case{"1 s, hold, no limit", 1000, false, false, false, false, 4, false, false},
                          {"1 mn, fade, on change, length", 60000, true, true, true, false, 9, true, false},
                          {"a period of none of them", 123, true, false, false, true, 0, false, true},
                          {"both limits: the step count wins", 40, true, false, true, true, 0, false, true}}) {
        settings.m_recordPeriod = c.period;
        settings.m_recordIntoFade = c.fade;
        settings.m_recordOnChange = c.onChange;
        settings.m_recordStopAfterTime = c.afterTime;
        // The stop values are the same in every case, so the spin texts below stay fixed while the
        // boxes change.
        settings.m_recordStopTime = 30;
        settings.m_recordStopAfterSteps = c.afterSteps;
        settings.m_recordStopSteps = 250;
        auto dialog = Open();
        EXPECT_EQ(dialog->PeriodCombo()->currentIndex(), c.expectedIndex) << c.what;
        EXPECT_EQ(dialog->FadeRadio()->isChecked(), c.fade) << c.what;
        EXPECT_EQ(dialog->HoldRadio()->isChecked(), !c.fade) << c.what;
        EXPECT_EQ(dialog->OnChangeCheck()->isChecked(), c.onChange) << c.what;
        EXPECT_EQ(dialog->LengthCheck()->isChecked(), c.lengthChecked) << c.what;
        EXPECT_EQ(dialog->LengthSpin()->isEnabled(), c.lengthChecked) << c.what;
        EXPECT_EQ(dialog->StepsCheck()->isChecked(), c.stepsChecked) << c.what;
        EXPECT_EQ(dialog->StepsSpin()->isEnabled(), c.stepsChecked) << c.what;
        EXPECT_EQ(dialog->LengthSpin()->text(), QStringLiteral("30 s")) << c.what;
        EXPECT_EQ(dialog->StepsSpin()->text(), QStringLiteral("250 Steps")) << c.what;
    }

    // Fixed size with no close button or system menu, so the dialog ends through its buttons or
    // Esc.
    auto dialog = Open();
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("DMX Recording"));
    EXPECT_GE(dialog->width(), 300) << "the fixed size, wider where the texts need it";
    EXPECT_GE(dialog->height(), 240);
    EXPECT_EQ(dialog->minimumSize(), dialog->maximumSize());
    EXPECT_FALSE(dialog->windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(dialog->windowFlags() & Qt::WindowSystemMenuHint);
    QStringList periods;
    for (int i = 0; i < dialog->PeriodCombo()->count(); ++i)
        periods << dialog->PeriodCombo()->itemText(i);
    EXPECT_EQ(periods, QStringList({"40 ms", "100 ms", "200 ms", "500 ms", "1 s", "2 s", "5 s", "10 s", "20 s",
                                    "1 mn"}));
    EXPECT_FALSE(dialog->PlayAction()->isEnabled()) << "nothing recorded yet";
    EXPECT_TRUE(dialog->RecordAction()->isEnabled());
    EXPECT_EQ(dialog->FadeRadio()->text(), QStringLiteral("Fade time"));
    EXPECT_EQ(dialog->HoldRadio()->text(), QStringLiteral("Hold time"));
    // Wider than 300 px with most fonts: the dialog grows to show it whole.
    EXPECT_EQ(dialog->OnChangeCheck()->text(), QStringLiteral("Start recording automatically when DMX levels change"));
    EXPECT_LE(dialog->OnChangeCheck()->sizeHint().width(), dialog->OnChangeCheck()->width());
    EXPECT_EQ(dialog->LengthCheck()->text(), QStringLiteral("Stop recording after :"));
    EXPECT_EQ(dialog->StepsCheck()->text(), QStringLiteral("Stop recording after :"));
    // Limits wrap past their ends in steps of 10.
    dialog->LengthSpin()->setValue(600);
    dialog->LengthSpin()->stepUp();
    EXPECT_EQ(dialog->LengthSpin()->value(), 0);
    dialog->StepsSpin()->setValue(0);
    dialog->StepsSpin()->stepDown();
    EXPECT_EQ(dialog->StepsSpin()->value(), 1000);
    dialog->StepsSpin()->stepDown();
    EXPECT_EQ(dialog->StepsSpin()->value(), 990);
    EXPECT_EQ(CRecordDmxDlg::PeriodOfIndex(10), 40) << "an index past the list reads 40 ms";
    EXPECT_EQ(CRecordDmxDlg::PeriodOfIndex(-1), 40);
}

// In each language every label, option, box and button is whole: the two
// "Generate steps with" options and both "Stop recording after" boxes.
TEST_F(RecordDmxDlgTest, EveryTextIsWholeInEachLanguage)
{
    // When the variable names a folder, a picture per language is saved there as
    // record-<name>.png.
    const QString shots = qEnvironmentVariable("ORVANE_LANGUAGE_SHOTS");
    for (const wholetexts::Language& language : wholetexts::JudgedLanguages()) {
        SetLanguage(language.index);
        auto dialog = Open();
        // Lets layout and pending events settle before the texts are measured.
        QApplication::processEvents();
        // An empty join means no text was cut in this language.
        EXPECT_EQ(wholetexts::Joined(wholetexts::CutTexts(dialog.get())), "") << language.name;
        if (!shots.isEmpty())
            dialog->grab().save(QStringLiteral("%1/record-%2.png").arg(shots, language.name));
    }
    // Back to language 0 for the tests that follow.
    SetLanguage(0);
}

// Checking the step limit clears the length limit, and unchecking it leaves neither on: the two
// exclude each other but may both be off.
TEST_F(RecordDmxDlgTest, StopLimitsExcludeEachOther)
{
    auto dialog = Open();
    QTest::mouseClick(dialog->LengthCheck(), Qt::LeftButton);
    EXPECT_TRUE(dialog->LengthCheck()->isChecked());
    EXPECT_TRUE(dialog->LengthSpin()->isEnabled());
    QTest::mouseClick(dialog->StepsCheck(), Qt::LeftButton);
    EXPECT_TRUE(dialog->StepsCheck()->isChecked());
    EXPECT_TRUE(dialog->StepsSpin()->isEnabled());
    EXPECT_FALSE(dialog->LengthCheck()->isChecked());
    EXPECT_FALSE(dialog->LengthSpin()->isEnabled());
    QTest::mouseClick(dialog->StepsCheck(), Qt::LeftButton);
    EXPECT_FALSE(dialog->StepsCheck()->isChecked());
    EXPECT_FALSE(dialog->StepsSpin()->isEnabled());
    EXPECT_FALSE(dialog->LengthSpin()->isEnabled());
}

TEST_F(RecordDmxDlgTest, RecordSavesTheChoiceStartsAndStopsAndASecondRecordAppends)
{
    auto dialog = Open();
    // With no scenes window, the host's stop goes nowhere and the test calls EndPreview itself.
    host.m_scenesWnd = nullptr;
    // Index 4 is 1 s, saved below as 1000.
    dialog->PeriodCombo()->setCurrentIndex(4);
    // On its mark: an option takes clicks on its mark and text only.
    QTest::mouseClick(dialog->HoldRadio(), Qt::LeftButton, {}, QPoint(6, dialog->HoldRadio()->height() / 2));
    // Turns the step limit on, which keeps the length limit off.
    QTest::mouseClick(dialog->StepsCheck(), Qt::LeftButton);
    dialog->StepsSpin()->setValue(10);
    // Record saves the choices into the settings, starts the host's recording and puts a new scene
    // in the project's recording slot.
    Click(*dialog, dialog->RecordAction());

    EXPECT_EQ(settings.m_recordPeriod, 1000);
    EXPECT_FALSE(settings.m_recordIntoFade);
    EXPECT_TRUE(settings.m_recordStopAfterSteps);
    EXPECT_EQ(settings.m_recordStopSteps, 10);
    EXPECT_FALSE(settings.m_recordStopAfterTime);
    ASSERT_NE(show.project.m_recordingScene, nullptr);
    CScene* recorded = show.project.m_recordingScene;
    EXPECT_EQ(recorded->m_name, QStringLiteral("DMX Record"));
    EXPECT_EQ(recorded->m_kind, kSceneKind);
    EXPECT_FALSE(show.project.m_scenes.contains(recorded)) << "the slot is not the list";
    EXPECT_TRUE(host.m_recording);
    EXPECT_FALSE(dialog->RecordAction()->isEnabled());
    EXPECT_TRUE(dialog->PlayAction()->isEnabled());
    // While recording, Play turns into Stop.
    EXPECT_TRUE(SameIcon(dialog->PlayAction()->icon(), QStringLiteral("Stop.png")));

    // The tick's clock and steps; then the user stops it.
    dialog->SetElapsed(3250);
    // 3250 ms shows as 00:03:25, that is three seconds and 25 hundredths.
    EXPECT_EQ(CTimeWidget::Text(dialog->TimeDisplay()->Time()), QStringLiteral("00:03:25"));
    RecordSteps(2);
    // Play-as-Stop stops the host's recording; the dialog's own state waits for EndPreview.
    Click(*dialog, dialog->PlayAction());
    EXPECT_FALSE(host.m_recording);
    dialog->EndPreview();   // as the scenes window passes the main window's stop on
    EXPECT_TRUE(dialog->RecordAction()->isEnabled());
    EXPECT_TRUE(SameIcon(dialog->PlayAction()->icon(), QStringLiteral("Play.png")));
    EXPECT_EQ(dialog->TimeDisplay()->Time(), 0);
    // Two steps of 1000 ms give a pass of 2000.
    EXPECT_EQ(recorded->m_passDuration, 2000);

    // A second Record starts the host again but keeps the scene, so its one new step makes 3.
    Click(*dialog, dialog->RecordAction());
    EXPECT_EQ(host.m_starts, 2);
    EXPECT_EQ(show.project.m_recordingScene, recorded) << "the second recording goes into the same scene";
    RecordSteps(1);
    Click(*dialog, dialog->PlayAction());
    dialog->EndPreview();
    EXPECT_EQ(recorded->m_steps.size(), 3);
}

TEST_F(RecordDmxDlgTest, PlayPreviewsTheRecordedSceneAndStopsIt)
{
    // Records two steps and stops, as a limit would, to give Play something to preview.
    auto dialog = Open();
    Click(*dialog, dialog->RecordAction());
    RecordSteps(2);
    host.StopDmxRecording();
    dialog->EndPreview();

    // Play runs the recorded scene as the project's current item and turns fixture editing off
    // once.
    Click(*dialog, dialog->PlayAction());
    EXPECT_TRUE(show.project.m_running);
    EXPECT_EQ(show.project.m_currentItem, show.project.m_recordingScene);
    EXPECT_EQ(host.m_fixturesEdit, QList<bool>({false}));
    EXPECT_FALSE(dialog->RecordAction()->isEnabled());
    EXPECT_TRUE(SameIcon(dialog->PlayAction()->icon(), QStringLiteral("Stop.png")));
    // The first step's level 10 reaches the computed output.
    harness.Run(2, 25);
    EXPECT_EQ(show.project.m_computedLevels[0][0], 10) << "the first recorded step shows";

    // The second click requests a stop; the next tick ends the run and turns fixture editing back
    // on.
    Click(*dialog, dialog->PlayAction());
    EXPECT_TRUE(show.project.m_stopRequested);
    harness.Run(1, 25);
    EXPECT_FALSE(show.project.m_running);
    EXPECT_EQ(host.m_fixturesEdit, QList<bool>({false, true}));
    EXPECT_TRUE(dialog->RecordAction()->isEnabled());
    EXPECT_TRUE(SameIcon(dialog->PlayAction()->icon(), QStringLiteral("Play.png")));
}

TEST_F(RecordDmxDlgTest, OkAddsTheRecordedSceneLastAndCancelDiscardsIt)
{
    harness.AddScene(QStringLiteral("Scene 1"));
    // One show serves all the cases, so the scene count carries on. It starts at 1, is 2 after the
    // first OK and 3 after the second, which stops the recording first. It stays 3 from then on,
    // since OK without a recording and both Cancels add nothing.
    struct Case
    {
        const char* what;
        bool record;
        QDialogButtonBox::StandardButton button;
        bool stillRecording;   // the button is pressed while the recording runs
        int scenesAfter;
    };
    for (const Case& c : {Case{"OK after a recording", true, QDialogButtonBox::Ok, false, 2},
                          {"OK while recording stops it first", true, QDialogButtonBox::Ok, true, 3},
                          {"OK without a recording adds nothing", false, QDialogButtonBox::Ok, false, 3},
                          {"Cancel", true, QDialogButtonBox::Cancel, false, 3},
                          {"Cancel while recording", true, QDialogButtonBox::Cancel, true, 3}}) {
        auto dialog = Open();
        // Every OK marks the project modified, even with nothing recorded; Cancel does not.
        const int modified = host.m_modified;
        const bool ok = c.button == QDialogButtonBox::Ok;
        if (c.record) {
            Click(*dialog, dialog->RecordAction());
            RecordSteps(1);
            if (!c.stillRecording)
                host.StopDmxRecording();
        }
        // Read before the button, which empties the recording slot.
        CScene* recorded = show.project.m_recordingScene;
        Button(*dialog, c.button);
        EXPECT_FALSE(host.m_recording) << c.what;
        EXPECT_EQ(show.project.m_recordingScene, nullptr) << c.what;
        EXPECT_EQ(show.project.m_scenes.size(), c.scenesAfter) << c.what;
        EXPECT_EQ(dialog->result(), ok ? QDialog::Accepted : QDialog::Rejected) << c.what;
        EXPECT_EQ(host.m_modified, modified + (ok ? 1 : 0)) << c.what;
        // Inserted hands back the scene OK added, and nullptr when nothing was added.
        if (ok && recorded) {
            EXPECT_EQ(show.project.m_scenes.last(), recorded) << c.what;
            EXPECT_EQ(show.project.m_currentItem, recorded) << c.what;
            EXPECT_EQ(dialog->Inserted(), recorded) << c.what;
        } else {
            EXPECT_EQ(dialog->Inserted(), nullptr) << c.what;
        }
    }

    // Esc is Cancel: the recording stops and its scene goes.
    auto dialog = Open();
    Click(*dialog, dialog->RecordAction());
    // Esc while recording: the recording stops, its scene goes, and the count stays 3.
    QTest::keyClick(dialog.get(), Qt::Key_Escape);
    EXPECT_FALSE(host.m_recording);
    EXPECT_EQ(show.project.m_recordingScene, nullptr);
    EXPECT_EQ(show.project.m_scenes.size(), 3);
}

// ------------------------------------------------------------ the scenes window's Record

class RecordFromScenesWndTest : public RecordDmxDlgTest
{
protected:
    RecordFromScenesWndTest()
    {
        // The global settings point at the fixture's for as long as the window lives; the
        // destructor clears them after the window goes.
        g_settings = &settings;
        wnd = std::make_unique<CScenesWnd>(nullptr, &show.project);
        // The host forwards its stops to this window, as the main window does.
        host.m_scenesWnd = wnd.get();
        wnd->show();
    }
    ~RecordFromScenesWndTest() override
    {
        // Undone in reverse order: unlink the host, destroy the window, then clear the global.
        host.m_scenesWnd = nullptr;
        wnd.reset();
        g_settings = nullptr;
    }
    QAction* RecordAct() const
    {
        // Found by its text; nullptr when the toolbar has no Record action.
        for (QAction* action : wnd->ToolBar()->actions())
            if (action->text() == QStringLiteral("Record"))
                return action;
        return nullptr;
    }

    // m_onExec runs in place of a modal exec and m_execs counts the calls.
    TestEditShell shell;
    std::unique_ptr<CScenesWnd> wnd;
};

TEST_F(RecordFromScenesWndTest, RecordNeedsDmxInputAndFreeEditing)
{
    struct Case
    {
        const char* what;
        bool input;
        bool blocked;
        bool enabled;
    };
    // Record is enabled with a DMX input and editing not blocked; each later case turns one of
    // them off.
    for (const Case& c : {Case{"input", true, false, true},
                          {"no input port", false, false, false},
                          {"editing blocked", true, true, false}}) {
        host.m_input = c.input;
        show.project.m_editingBlocked = c.blocked ? 1 : 0;
        wnd->UpdateActions();
        EXPECT_EQ(RecordAct()->isEnabled(), c.enabled) << c.what;
    }
    show.project.m_editingBlocked = 0;
    // Without a host, Record is off; the fake host is put back for the rest of the test and for
    // its destructor.
    SetRecordHost(nullptr);
    wnd->UpdateActions();
    EXPECT_FALSE(RecordAct()->isEnabled()) << "no main window, nothing to record with";
    SetRecordHost(&host);
}

TEST_F(RecordFromScenesWndTest, RecordedSceneBecomesTheLastSelectedRowOnOk)
{
    harness.AddScene(QStringLiteral("Scene 1"));
    wnd->Fill(0);
    wnd->UpdateActions();
    // Runs in place of the dialog's exec: it records three steps, lets the host stop as a limit
    // would, then presses OK.
    shell.m_onExec = [&](QDialog* d) {
        auto* dialog = static_cast<CRecordDmxDlg*>(d);
        EXPECT_EQ(host.m_dialog, dialog) << "the elapsed time goes to the open dialog";
        QTest::mouseClick(dialog->ToolBar()->widgetForAction(dialog->RecordAction()), Qt::LeftButton);
        RecordSteps(3);
        // A limit ends it: the main window tells the scenes window.
        host.StopDmxRecording();
        EXPECT_TRUE(dialog->RecordAction()->isEnabled()) << "the dialog is back to its recorded state";
        QTest::mouseClick(dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok), Qt::LeftButton);
        return dialog->result();
    };
    QTest::mouseClick(wnd->ToolBar()->widgetForAction(RecordAct()), Qt::LeftButton);
    EXPECT_EQ(shell.m_execs, 1);
    EXPECT_EQ(host.m_dialog, nullptr);
    EXPECT_EQ(wnd->Table()->rowCount(), 2);
    EXPECT_EQ(wnd->Table()->item(1, CScenesWnd::kColName)->text(), QStringLiteral("DMX Record"));
    EXPECT_EQ(wnd->Table()->item(1, CScenesWnd::kColDuration)->text(), show.project.m_scenes[1]->GetDurationText());
    // Three steps of 1000 ms give 3000; the new scene is row 1 and selected.
    EXPECT_EQ(show.project.m_scenes[1]->m_passDuration, 3000);
    EXPECT_EQ(wnd->Table()->currentRow(), 1);

    // Cancel leaves the list as it was; no dialog opens while one records.
    shell.m_onExec = [&](QDialog* d) {
        auto* dialog = static_cast<CRecordDmxDlg*>(d);
        QTest::mouseClick(dialog->ToolBar()->widgetForAction(dialog->RecordAction()), Qt::LeftButton);
        QTest::mouseClick(dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Cancel), Qt::LeftButton);
        return dialog->result();
    };
    // Cancel after a recording leaves two scenes.
    wnd->RecScene();
    EXPECT_EQ(wnd->Table()->rowCount(), 2);
    EXPECT_EQ(show.project.m_scenes.size(), 2);
    // Marked as recording directly: RecScene must not open another dialog, so the exec count stays
    // 2.
    host.m_recording = true;
    wnd->RecScene();
    EXPECT_EQ(shell.m_execs, 2);
}

// A picture of the dialog while it records, for a developer to look at:
// written only when ORVANE_SCENES_SHOTS names a folder (run on a real
// display, e.g. xvfb-run with QT_QPA_PLATFORM=xcb).
TEST_F(RecordDmxDlgTest, WritesAPicture)
{
    const QString folder = qEnvironmentVariable("ORVANE_SCENES_SHOTS");
    if (folder.isEmpty())
        GTEST_SKIP() << "ORVANE_SCENES_SHOTS is not set";
    // A 1 s period with the step limit on, so the picture shows those choices.
    settings.m_recordPeriod = 1000;
    settings.m_recordStopAfterSteps = true;
    auto dialog = Open();
    Click(*dialog, dialog->RecordAction());
    dialog->SetElapsed(12340);
    // Gives the dialog time to paint the elapsed time before it is grabbed.
    QTest::qWait(100);
    EXPECT_TRUE(dialog->grab().save(QDir(folder).filePath(QStringLiteral("record-dialog.png")), "PNG"));
    // Cancel stops the recording and discards its scene.
    Button(*dialog, QDialogButtonBox::Cancel);
}

// DMX recording end to end: the scenes window's Record opens the recording
// dialog, the main window's tick samples the simulated interface's input
// port into the recorded scene, and OK adds it to the show.
#include "OutputTestSupport.h"

#include "EditShell.h"
#include "RecordDmxDlg.h"
#include "ScenesTableWnd.h"
#include "ScenesWnd.h"
#include "SimulatedFtdi.h"
#include "Step.h"
#include "StepFixture.h"
#include "TimeWidget.h"
#include "UsbDevice.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>
#include <QToolBar>

using namespace output_test;

namespace {

// Plays the user inside the dialog's modal run.
class DialogShell : public CEditShell
{
public:
    // Registers itself as the edit shell, so dialogs go through Exec below while the fixture
    // lives; the destructor takes the registration back.
    DialogShell() { SetEditShell(this); }
    ~DialogShell() override { SetEditShell(nullptr); }
    // Runs m_user in place of a modal loop and returns its value as the dialog's result; the
    // static_cast needs every dialog shown during these tests to be a CRecordDmxDlg.
    int Exec(QDialog* dialog) override { return m_user(static_cast<CRecordDmxDlg*>(dialog)); }

    // Set by each test before it clicks Record; it acts as the user and returns QDialog::Accepted
    // or Rejected.
    std::function<int(CRecordDmxDlg*)> m_user;
};

class RecordDmxTest : public WindowTest
{
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        ASSERT_TRUE(WriteDimmerShow(Path("show.dv2"), 0));
        ASSERT_TRUE(Start(Path("show.dv2")));
        m_scope = std::make_unique<CSimulatedFtdi::Scope>(m_ftdi);
        m_ftdi.AddInterface("In", "In");
        CDeviceManager& devices = m_window->Devices();
        // Passing the current list size as the index appends the device after any already
        // connected.
        CUsbDevice* record = devices.ConnectUsbDevice(devices.UsbDeviceListSize(), 0, 0x9321);
        ASSERT_NE(record, nullptr);
        record->m_portAMode = kPortInput;
        record->m_universeA = 1;
        m_window->UpdateDmxInputFlag();
        m_window->SetOutputEnabled(true);
        m_scenes = m_window->findChild<CScenesWnd*>();
        ASSERT_NE(m_scenes, nullptr);
        m_scenes->UpdateActions();
        // A known starting input, so that setting the first channel to 99 later counts as a
        // change.
        SetInput(11, 22);
    }
    void SetInput(quint8 first, quint8 second)
    {
        // Simulator 0 is the interface added in SetUp; m_input[0] is its first port, channels 1
        // and 2.
        m_ftdi.Simulator(0).m_input[0][0] = first;
        m_ftdi.Simulator(0).m_input[0][1] = second;
    }
    // A failed ASSERT here returns only from this helper, so the test body goes on.
    static void Click(CRecordDmxDlg* dialog, QAction* action)
    {
        ASSERT_TRUE(action->isEnabled()) << action->text().toStdString();
        QTest::mouseClick(dialog->ToolBar()->widgetForAction(action), Qt::LeftButton);
    }
    // The recorded steps as (fade, hold, level of the first dimmer).
    static QList<QList<int>> Steps(const CScene* scene)
    {
        QList<QList<int>> steps;
        for (const CStep* step : scene->m_steps)
            steps << QList<int>{step->m_fade, step->m_hold,
                                step->m_fixtures.isEmpty() || step->m_fixtures[0]->m_levels.isEmpty()
                                    ? -1
                                    : int(quint8(step->m_fixtures[0]->m_levels.at(0)))};
        return steps;
    }
    QAction* RecordAct() const
    {
        for (QAction* action : m_scenes->ToolBar()->actions())
            if (action->text() == QStringLiteral("Record"))
                return action;
        // No toolbar action has the text "Record".
        return nullptr;
    }
    int PlayClock() const { return m_window->findChild<CTimeWidget*>(QStringLiteral("playClock"))->Time(); }

    // Declared before m_scope, which is destroyed first because members are destroyed in reverse
    // order.
    CSimulatedFtdi m_ftdi{&m_clock};
    std::unique_ptr<CSimulatedFtdi::Scope> m_scope;
    CScenesWnd* m_scenes = nullptr;
    DialogShell m_shell;
};

} // namespace

TEST_F(RecordDmxTest, RecordsTheInputIntoANewSceneThatOkAdds)
{
    ASSERT_TRUE(RecordAct()->isEnabled()) << "an input port is set";
    const int scenesBefore = m_window->Project().m_scenes.size();
    // Clears the flag so the later IsModified check proves that adding the scene set it.
    m_window->SetModified(false);
    m_shell.m_user = [&](CRecordDmxDlg* dialog) {
        // 1 s, hold time, from the first change on.
        dialog->PeriodCombo()->setCurrentIndex(4);
        QTest::mouseClick(dialog->HoldRadio(), Qt::LeftButton);
        QTest::mouseClick(dialog->OnChangeCheck(), Qt::LeftButton);
        Click(dialog, dialog->RecordAction());
        EXPECT_TRUE(m_window->IsDmxRecording());
        CScene* recorded = m_window->Project().m_recordingScene;
        EXPECT_NE(recorded, nullptr);
        if (!recorded)
            return int(QDialog::Rejected);
        // Ten 40 ms ticks with unchanged input: on-change recording has not started yet.
        Ticks(10, 40);
        EXPECT_TRUE(recorded->m_steps.isEmpty()) << "the input has not changed";
        EXPECT_EQ(dialog->TimeDisplay()->Time(), 0) << "the clock waits for it";

        // One change, then 5 s of the same input: one step that holds on.
        SetInput(99, 22);
        m_window->RunTick(40);
        // The first sample after the change makes one step whose hold is the 1 s period.
        EXPECT_EQ(Steps(recorded), (QList<QList<int>>{{0, 1000, 99}}));
        Ticks(125, 40);
        // 125 ticks × 40 ms = 5000 ms of unchanged input add to the same step's hold: 1000 + 5000
        // = 6000.
        EXPECT_EQ(Steps(recorded), (QList<QList<int>>{{0, 6000, 99}}));
        EXPECT_EQ(dialog->TimeDisplay()->Time(), 5000) << "the elapsed time shows in the dialog";
        EXPECT_EQ(PlayClock(), 0) << "not in the tool bar";

        // Stop; Record again appends to the same scene.
        Click(dialog, dialog->PlayAction());
        EXPECT_FALSE(m_window->IsDmxRecording());
        EXPECT_TRUE(dialog->RecordAction()->isEnabled()) << "the main window's stop reached the dialog";
        EXPECT_EQ(dialog->TimeDisplay()->Time(), 0);
        Click(dialog, dialog->RecordAction());
        EXPECT_EQ(m_window->Project().m_recordingScene, recorded);
        SetInput(50, 22);
        m_window->RunTick(40);
        EXPECT_EQ(Steps(recorded), (QList<QList<int>>{{0, 6000, 99}, {0, 1000, 50}}));
        Click(dialog, dialog->PlayAction());

        // 40 ms, a new level every tick, at most 10 steps: it stops by itself.
        dialog->PeriodCombo()->setCurrentIndex(0);
        QTest::mouseClick(dialog->StepsCheck(), Qt::LeftButton);
        dialog->StepsSpin()->setValue(10);
        Click(dialog, dialog->RecordAction());
        int ticks = 0;
        // Each tick raises the level, so each 40 ms sample is a new step; the 50-tick bound ends
        // the loop if recording never stops.
        for (quint8 level = 100; m_window->IsDmxRecording() && ticks < 50; ++level, ++ticks) {
            SetInput(level, 22);
            m_window->RunTick(40);
        }
        // Two steps from before plus 8 new ones reach the limit of 10.
        EXPECT_EQ(ticks, 8) << "two steps were there already";
        EXPECT_EQ(recorded->m_steps.size(), 10);
        EXPECT_TRUE(dialog->RecordAction()->isEnabled());

        QTest::mouseClick(dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok), Qt::LeftButton);
        return dialog->result();
    };
    // Exec runs the lambda inside this click, so the dialog has closed when the click returns.
    QTest::mouseClick(m_scenes->ToolBar()->widgetForAction(RecordAct()), Qt::LeftButton);

    CProject& project = m_window->Project();
    EXPECT_EQ(project.m_recordingScene, nullptr);
    ASSERT_EQ(project.m_scenes.size(), scenesBefore + 1);
    EXPECT_EQ(project.m_scenes.last()->m_name, QStringLiteral("DMX Record"));
    EXPECT_EQ(m_scenes->Table()->rowCount(), scenesBefore + 1);
    // The new scene's row, at index scenesBefore, is selected.
    EXPECT_EQ(m_scenes->Table()->currentRow(), scenesBefore);
    EXPECT_TRUE(m_window->IsModified());
    EXPECT_EQ(m_window->Settings().m_recordPeriod, 40) << "the last choice is kept";
    EXPECT_TRUE(m_window->Settings().m_recordStopAfterSteps);

    // Without the dialog the elapsed time goes to the tool bar again.
    m_window->Settings().m_recordStopAfterSteps = false;
    m_window->Settings().m_recordOnChange = false;
    project.m_recordingScene = project.m_scenes.last();
    m_window->StartDmxRecording();
    Ticks(3, 40);
    EXPECT_EQ(PlayClock(), 120);
    m_window->StopDmxRecording();
    project.m_recordingScene = nullptr;
}

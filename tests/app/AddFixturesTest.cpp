// The main road of patching: from a new show the plan window's add-fixtures
// command opens the dialog without blocking, a starter profile is picked from
// the library beside the program, three fixtures are patched, Ok writes them
// into the show, and a scene that sets them reaches the output universes.
#include "OutputTestSupport.h"

#include "AddFixturesDlg.h"
#include "ControlSeams.h"
#include "Fixture.h"
#include "FixturesWnd.h"
#include "PatchTab.h"
#include "ProfilesList.h"
#include "StarterProfiles.h"
#include "Step.h"
#include "StepFixture.h"
#include "TextList.h"

#include <QAction>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTest>

using namespace output_test;

namespace {

// No box or file dialog may appear on this road.
class CountingSeams : public CControlSeams
{
public:
    int Exec(QDialog*) override
    {
        ++dialogs;
        return QDialog::Rejected;
    }
    int dialogs = 0;
};

class AddFixturesTest : public WindowTest
{
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        SetControlSeams(m_seams);
    }
    void TearDown() override
    {
        SetControlSeams(nullptr);
        WindowTest::TearDown();
    }

    CAddFixturesDlg* OpenFromPlan(Orvane* window)
    {
        auto* plan = window->findChild<CFixturesWnd*>();
        EXPECT_NE(plan, nullptr);
        auto* add = plan ? plan->findChild<QAction*>(QStringLiteral("addFixturesAction")) : nullptr;
        EXPECT_NE(add, nullptr);
        if (add)
            add->trigger();
        return window->findChild<CAddFixturesDlg*>();
    }

    static void Click(CAddFixturesDlg* dialog, int text)
    {
        for (QAbstractButton* button : dialog->GetButtons()->buttons())
            if (button->text() == GetText(text))
                QTest::mouseClick(button, Qt::LeftButton);
    }

    std::shared_ptr<CountingSeams> m_seams = std::make_shared<CountingSeams>();
};

} // namespace

TEST_F(AddFixturesTest, StarterProfilePatchedFromThePlanPlaysToTheOutputs)
{
    // What the build installs beside the program.
    ASSERT_TRUE(WriteStarterLibrary(Path(QStringLiteral("Profiles"))));
    Orvane* window = Start();
    CProject& project = window->Project();
    ASSERT_TRUE(project.m_patch.isEmpty());

    CAddFixturesDlg* dialog = OpenFromPlan(window);
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_FALSE(dialog->isModal()) << "the plan window stays usable";
    EXPECT_EQ(OpenFromPlan(window), dialog) << "a second command opens no second dialog";

    CPatchTab* tab = dialog->GetPatchTab();
    QComboBox* makers = tab->GetManufacturerCombo();
    makers->setCurrentIndex(makers->findText(QStringLiteral("Generic")));
    CProfilesList* library = tab->GetLibraryList();
    const QList<QListWidgetItem*> rgb = library->findItems(QStringLiteral("RGB"), Qt::MatchExactly);
    ASSERT_EQ(rgb.size(), 1);
    library->setCurrentItem(rgb.first());
    tab->GetCountSpin()->setValue(3);
    ASSERT_TRUE(tab->GetPatchButton()->isEnabled());
    QTest::mouseClick(tab->GetPatchButton(), Qt::LeftButton);
    EXPECT_TRUE(project.m_patch.isEmpty()) << "the dialog works on a copy";

    QSignalSpy accepted(dialog, &QDialog::accepted);
    Click(dialog, 258);
    ASSERT_EQ(accepted.count(), 1);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(window->findChild<CAddFixturesDlg*>(), nullptr);
    EXPECT_EQ(m_seams->dialogs, 0);

    ASSERT_EQ(project.m_patch.size(), 3);
    QStringList patched;
    for (const CFixture* fixture : qAsConst(project.m_patch))
        patched << QStringLiteral("%1@%2/%3").arg(fixture->m_name).arg(fixture->m_universe).arg(fixture->m_address);
    EXPECT_EQ(patched, QStringList({"RGB.1@0/0", "RGB.2@0/3", "RGB.3@0/6"}));
    EXPECT_TRUE(window->IsModified());
    EXPECT_TRUE(project.m_profiles.contains(project.m_patch[0]->m_profile));

    // A scene that sets each fixture's three colours plays to the outputs.
    CScene* scene = project.NewScene(0, QStringLiteral("Colours"));
    auto* step = new CStep(scene, false);
    step->m_fade = 0;
    step->m_hold = 1000;
    scene->m_steps.append(step);
    for (int f = 0; f < 3; ++f) {
        auto* record = new CStepFixture(project.m_patch[f], scene, false, false);
        for (int c = 0; c < 3; ++c)
            record->SetChannel(c, 10 * (3 * f + c + 1));
        step->m_fixtures.append(record);
    }
    scene->UpdateDuration();
    project.m_currentItem = scene;
    ASSERT_TRUE(project.Play(false, false));
    Ticks(3, 40);
    QList<int> levels;
    for (int channel = 0; channel < 10; ++channel)
        levels << project.m_outputLevels[0][size_t(channel)];
    EXPECT_EQ(levels, QList<int>({10, 20, 30, 40, 50, 60, 70, 80, 90, 0}));
}

TEST_F(AddFixturesTest, CancelAndTheCloseButtonLeaveTheShowAndEndTheDialog)
{
    ASSERT_TRUE(WriteStarterLibrary(Path(QStringLiteral("Profiles"))));
    Orvane* window = Start();
    for (const bool byCloseButton : {false, true}) {
        CAddFixturesDlg* dialog = OpenFromPlan(window);
        ASSERT_NE(dialog, nullptr);
        CPatchTab* tab = dialog->GetPatchTab();
        QComboBox* makers = tab->GetManufacturerCombo();
        makers->setCurrentIndex(makers->findText(QStringLiteral("Generic")));
        tab->GetLibraryList()->setCurrentItem(
            tab->GetLibraryList()->findItems(QStringLiteral("Dimmer"), Qt::MatchExactly).first());
        QTest::mouseClick(tab->GetPatchButton(), Qt::LeftButton);
        if (byCloseButton)
            dialog->close();
        else
            Click(dialog, 259);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(window->findChild<CAddFixturesDlg*>(), nullptr) << byCloseButton;
        EXPECT_TRUE(window->Project().m_patch.isEmpty()) << byCloseButton;
        EXPECT_TRUE(window->Project().m_profilesAdded.isEmpty()) << byCloseButton;
    }
}

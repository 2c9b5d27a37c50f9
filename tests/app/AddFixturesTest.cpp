// The main road of patching: from a new show the plan window's add-fixtures
// command opens the dialog without blocking, a starter profile is picked from
// the library beside the program, three fixtures are patched, Ok writes them
// into the show, and a scene that sets them reaches the output universes.
// Then what Ok carries into a show that has fixtures, and the id dialog that
// the plan's Assign IDs opens.
#include "OutputTestSupport.h"

#include "AddFixturesDlg.h"
#include "AssignIdsDlg.h"
#include "AssignIdsWnd.h"
#include "ControlSeams.h"
#include "Fixture.h"
#include "FixturesWnd.h"
#include "PatchTab.h"
#include "ProfilesList.h"
#include "StarterProfiles.h"
#include "Step.h"
#include "StepFixture.h"
#include "TextList.h"
#include "FixturesView.h"
#include "Matrix.h"
#include "PatchEntry.h"
#include "PlaybackHarness.h"
#include "TestShow.h"

#include <QAction>
#include <QComboBox>
#include <QDrag>
#include <QDropEvent>
#include <QMimeData>
#include <QDir>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTest>

using namespace output_test;

namespace {

// No box or file dialog may appear on the patching road; the id dialog is
// driven by the test that opens it.
class CountingSeams : public CControlSeams
{
public:
    int Exec(QDialog* dialog) override
    {
        ++dialogs;
        return onExec ? onExec(dialog) : int(QDialog::Rejected);
    }
    Qt::DropAction ExecDrag(QDrag* drag, Qt::DropActions) override
    {
        return onDrag ? onDrag(drag) : Qt::IgnoreAction;
    }
    int dialogs = 0;
    std::function<int(QDialog*)> onExec;
    std::function<Qt::DropAction(QDrag*)> onDrag;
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

// Three RGB fixtures on channels 1, 4 and 7 and a 2 x 2 matrix of dimmers
// (ids 11 to 14, channels 101 to 104); scene "Colours" sets the fixtures.
bool WritePatchShow(const QString& path, bool withMatrix)
{
    TestShow show;
    PlaybackHarness play(show);
    CProfile* rgb = show.AddProfile({ChannelType::Red, ChannelType::Green, ChannelType::Blue}, 0,
                                    QStringLiteral("Test/Rgb.dvp"));
    QList<CFixture*> fixtures;
    for (int i = 0; i < 3; ++i)
        fixtures << show.Patch(rgb, 0, i * 3, i + 1);
    fixtures[1]->m_name = QStringLiteral("Rgb.2");
    CScene* scene = play.AddScene(QStringLiteral("Colours"));
    CStep* step = play.AddStep(scene, 0, 1000);
    for (int i = 0; i < 3; ++i)
        play.Set(step, fixtures[i], 0, 50 * (i + 1));
    if (withMatrix) {
        TestChannel level(ChannelType::Dimmer);
        level.dimmerStart = 0;
        CProfile* dimmer = show.AddProfile({level}, 0, QStringLiteral("Test/Dimmer.dvp"));
        CMatrix* matrix = show.project.AddMatrix(dimmer, 1, 2, 2, nullptr);
        if (!matrix)
            return false;
        for (int i = 0; i < 4; ++i) {
            CFixture* member = show.project.AddFixture(100 + i, 0, 11 + i, 1, QStringLiteral("Dim.%1").arg(11 + i),
                                                       dimmer, false, false, nullptr);
            matrix->AddMember(member, QRect(20 * (i % 2), 20 * (i / 2), 20, 20));
        }
        matrix->SortCells();
    }
    return show.project.Save(path);
}

// Spot.3 on channels 1-3, Spot.7 on 4-6, Wash.5 on 7-9.
bool WriteIdShow(const QString& path)
{
    TestShow show;
    CProfile* rgb = show.AddProfile({ChannelType::Red, ChannelType::Green, ChannelType::Blue}, 0,
                                    QStringLiteral("Test/Rgb.dvp"));
    const QList<QPair<QString, int>> fixtures = {{"Spot.3", 3}, {"Spot.7", 7}, {"Wash.5", 5}};
    for (int i = 0; i < fixtures.size(); ++i) {
        CFixture* fixture = show.Patch(rgb, 0, 3 * i, fixtures[i].second);
        fixture->m_name = fixtures[i].first;
        fixture->m_position = QPoint(40 * i, 0);
    }
    return show.project.Save(path);
}

CPatchEntry* EntryNamed(CPatchTab* tab, const QString& name)
{
    for (const auto& entry : tab->GetEntries())
        if (entry->m_name == name)
            return entry.get();
    return nullptr;
}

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
    const QString shots = qEnvironmentVariable("ORVANE_SCREENSHOT_DIR");
    if (!shots.isEmpty()) {
        window->resize(1200, 760);
        window->show();
        QTest::qWait(50);
        window->findChild<CFixturesWnd*>()->grab().save(QDir(shots).filePath(QStringLiteral("PlanAfterAdd.png")));
    }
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

TEST_F(AddFixturesTest, OkMovesInvertsAndRemovesWhileRemoveOnThePlanWaits)
{
    ASSERT_TRUE(WritePatchShow(Path(QStringLiteral("patch.dv2")), false));
    Orvane* window = Start(Path(QStringLiteral("patch.dv2")));
    CProject& project = window->Project();
    ASSERT_EQ(project.m_patch.size(), 3);
    CFixture* first = project.m_patch[0];
    CFixture* moved = project.m_patch[1];
    auto* plan = window->findChild<CFixturesWnd*>();
    plan->GetView()->SelectAll();
    auto* remove = plan->findChild<QAction*>(QStringLiteral("removeAction"));
    ASSERT_TRUE(remove->isEnabled());

    CAddFixturesDlg* dialog = OpenFromPlan(window);
    ASSERT_NE(dialog, nullptr);
    auto* assign = plan->findChild<QAction*>(QStringLiteral("assignIdsAction"));
    EXPECT_FALSE(remove->isEnabled()) << "the dialog holds copies of these fixtures";
    EXPECT_FALSE(assign->isEnabled());
    plan->GetView()->SelectAll();
    EXPECT_FALSE(remove->isEnabled());
    EXPECT_FALSE(assign->isEnabled());
    plan->DelFixtures();
    EXPECT_EQ(project.m_patch.size(), 3) << "Remove is refused while the dialog is open";

    CPatchTab* tab = dialog->GetPatchTab();
    EntryNamed(tab, first->m_name)->m_invertPan = true;
    EntryNamed(tab, QStringLiteral("Rgb.2"))->SetStartAddress(99);
    tab->SelectEntry(tab->GetEntries()[2].get(), false, false, true);
    tab->GetRemoveAction()->trigger();
    Click(dialog, 258);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(plan->GetPatchDialog(), nullptr);

    ASSERT_EQ(project.m_patch.size(), 2);
    EXPECT_EQ(project.m_invertedFixtures, QList<CFixture*>({first}));
    EXPECT_EQ(project.m_inversion, 1);
    EXPECT_EQ(plan->GetView()->FixtureItemCount(), 2) << "the removed fixture left the plan";
    EXPECT_TRUE(window->IsModified());

    // The scene's levels follow the moved fixture to its new channel, and the
    // tick runs again once the dialog is gone.
    project.m_currentItem = project.m_scenes.first();
    ASSERT_TRUE(project.Play(false, false));
    Ticks(3, 40);
    EXPECT_EQ(project.m_outputLevels[0][99], 100);
    EXPECT_EQ(project.m_outputLevels[0][3], 0);
    project.StopScene(project.m_scenes.first());
    Ticks(1, 40);

    // Both flags off again: the fixture leaves the list and the flag follows it.
    dialog = OpenFromPlan(window);
    ASSERT_NE(dialog, nullptr);
    EntryNamed(dialog->GetPatchTab(), first->m_name)->m_invertPan = false;
    Click(dialog, 258);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(project.m_invertedFixtures.isEmpty());
    EXPECT_EQ(project.m_inversion, 0);
    EXPECT_EQ(moved->m_address, 99);
}

TEST_F(AddFixturesTest, RemovingMatrixMembersDropsTheirCellsAndTheLastOneTheMatrix)
{
    ASSERT_TRUE(WritePatchShow(Path(QStringLiteral("matrix.dv2")), true));
    Orvane* window = Start(Path(QStringLiteral("matrix.dv2")));
    CProject& project = window->Project();
    ASSERT_EQ(project.m_matrices.size(), 1);
    CMatrix* matrix = project.m_matrices.first();
    ASSERT_EQ(matrix->GetFixtureCount(), 4);
    std::vector<QRect> cells = matrix->m_cells;
    cells.erase(cells.begin() + 1);

    CAddFixturesDlg* dialog = OpenFromPlan(window);
    ASSERT_NE(dialog, nullptr);
    CPatchTab* tab = dialog->GetPatchTab();
    tab->SelectEntry(EntryNamed(tab, QStringLiteral("Dim.12")), false, false, true);
    tab->GetRemoveAction()->trigger();
    Click(dialog, 258);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(project.m_matrices.size(), 1);
    QStringList members;
    for (const CFixture* member : matrix->m_members)
        members << member->m_name;
    EXPECT_EQ(members, QStringList({"Dim.11", "Dim.13", "Dim.14"}));
    EXPECT_EQ(matrix->m_cells, cells) << "the cells stay with their members";
    EXPECT_EQ(project.m_patch.size(), 6);

    dialog = OpenFromPlan(window);
    ASSERT_NE(dialog, nullptr);
    tab = dialog->GetPatchTab();
    for (const QString& name : {QStringLiteral("Dim.11"), QStringLiteral("Dim.13"), QStringLiteral("Dim.14")})
        tab->SelectEntry(EntryNamed(tab, name), true, false, false);
    tab->GetRemoveAction()->trigger();
    Click(dialog, 258);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(project.m_matrices.isEmpty());
    EXPECT_EQ(project.m_patch.size(), 3);
    EXPECT_EQ(window->findChild<CFixturesWnd*>()->GetView()->MatrixItemCount(), 0);
}

TEST_F(AddFixturesTest, AssignIdsSwapRenamesBothFixturesAndTheTestLightOutlivesTheTick)
{
    ASSERT_TRUE(WriteIdShow(Path(QStringLiteral("ids.dv2"))));
    Orvane* window = Start(Path(QStringLiteral("ids.dv2")));
    CProject& project = window->Project();
    ASSERT_EQ(project.m_patch.size(), 3);
    project.m_computedLevels[0][20] = 99;
    Ticks(1, 25);
    const auto lit = [&project] {
        QList<int> channels;
        for (int c = 0; c < 32; ++c)
            if (project.m_outputLevels[0][size_t(c)])
                channels << c;
        return channels;
    };
    ASSERT_EQ(lit(), QList<int>({20}));

    auto* plan = window->findChild<CFixturesWnd*>();
    plan->GetView()->SelectAll();
    auto* assign = plan->findChild<QAction*>(QStringLiteral("assignIdsAction"));
    ASSERT_TRUE(assign->isEnabled());

    QList<int> opened;
    QList<int> duringRun;
    QList<int> afterRun;
    m_seams->onExec = [&](QDialog* box) {
        auto* dialog = qobject_cast<CAssignIdsDlg*>(box);
        if (!dialog)
            return int(QDialog::Rejected);
        for (int k = 0; k < dialog->GetCount(); ++k)
            opened << dialog->GetId(k);
        // The card of id 7 onto the card of id 3.
        CAssignIdsWnd* grid = dialog->GetGrid();
        m_seams->onDrag = [&](QDrag* drag) {
            const QPoint at = grid->CellRect(0).center();
            QDragEnterEvent enter(at, Qt::MoveAction, drag->mimeData(), Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(grid, &enter);
            QDragMoveEvent move(at, Qt::MoveAction, drag->mimeData(), Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(grid, &move);
            QDropEvent drop(at, Qt::MoveAction, drag->mimeData(), Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(grid, &drop);
            return drop.isAccepted() ? drop.dropAction() : Qt::IgnoreAction;
        };
        QTest::mousePress(grid, Qt::LeftButton, Qt::NoModifier, grid->CellRect(2).center());
        // The run lights the card of slot 1 (Wash.5); the main tick goes on meanwhile.
        dialog->Play();
        dialog->OnTimer();
        const QString shots = qEnvironmentVariable("ORVANE_SCREENSHOT_DIR");
        if (!shots.isEmpty())
            dialog->grab().save(QDir(shots).filePath(QStringLiteral("AssignIdsFromPlan.png")));
        Ticks(3, 25);
        duringRun = lit();
        dialog->Play();
        afterRun = lit();
        return int(QDialog::Accepted);
    };
    assign->trigger();
    EXPECT_EQ(opened, QList<int>({3, 5, 7}));
    EXPECT_EQ(duringRun, QList<int>({6, 7, 8})) << "the test light survives the output stage";
    EXPECT_EQ(afterRun, QList<int>({20})) << "stopping gives the outputs back";

    QStringList names;
    for (const CFixture* fixture : qAsConst(project.m_patch))
        names << QStringLiteral("%1 #%2").arg(fixture->m_name).arg(fixture->m_id);
    EXPECT_EQ(names, QStringList({"Spot.7 #7", "Spot.3 #3", "Wash.5 #5"}));
    EXPECT_TRUE(window->IsModified());

    project.m_computedLevels[0][21] = 98;
    Ticks(1, 25);
    EXPECT_EQ(lit(), QList<int>({20, 21})) << "the tick runs again once the dialog is closed";
}

TEST_F(AddFixturesTest, ANewMatrixLandsWholeOnAFreePlaceOfThePlan)
{
    ASSERT_TRUE(WriteStarterLibrary(Path(QStringLiteral("Profiles"))));
    ASSERT_TRUE(WriteIdShow(Path(QStringLiteral("ids.dv2"))));
    Orvane* window = Start(Path(QStringLiteral("ids.dv2")));
    CProject& project = window->Project();
    CAddFixturesDlg* dialog = OpenFromPlan(window);
    ASSERT_NE(dialog, nullptr);
    CPatchTab* tab = dialog->GetPatchTab();
    QComboBox* makers = tab->GetManufacturerCombo();
    makers->setCurrentIndex(makers->findText(QStringLiteral("Generic")));
    tab->GetLibraryList()->setCurrentItem(
        tab->GetLibraryList()->findItems(QStringLiteral("Dimmer"), Qt::MatchExactly).first());
    m_seams->onExec = [](QDialog* box) {
        const QList<QSpinBox*> spins = box->findChildren<QSpinBox*>();
        if (spins.size() < 2)
            return int(QDialog::Rejected);
        spins[0]->setValue(3);
        spins[1]->setValue(2);
        return int(QDialog::Accepted);
    };
    QTest::mouseClick(tab->GetMatrixButton(), Qt::LeftButton);
    m_seams->onExec = nullptr;
    ASSERT_EQ(tab->GetMatrices().size(), 1u);
    Click(dialog, 258);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    ASSERT_EQ(project.m_matrices.size(), 1);
    CMatrix* matrix = project.m_matrices.first();
    EXPECT_EQ(matrix->GetFixtureCount(), 6);
    auto* plan = window->findChild<CFixturesWnd*>();
    ASSERT_EQ(plan->GetView()->MatrixItemCount(), 1);
    const QRect placed = matrix->ItemRect();
    EXPECT_TRUE(placed.isValid());
    for (const CFixture* fixture : qAsConst(project.m_patch))
        if (fixture->m_matrixIndex < 0)
            EXPECT_FALSE(fixture->ItemRect().intersects(placed))
                << fixture->m_name.toStdString() << " is covered by the new matrix";
}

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
#include "MatrixDlg.h"
#include "MatrixWnd.h"
#include "ProfileTab.h"
#include "AddFixturesSteps.h"
#include "ProfileChannelsWnd.h"
#include "Profile.h"
#include "PatchWnd.h"
#include "ChannelsList.h"
#include "PatchEntry.h"
#include "PlaybackHarness.h"
#include "TestShow.h"

#include <QAction>
#include <QComboBox>
#include <QDrag>
#include <QDropEvent>
#include <QMimeData>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTabBar>
#include <QMap>
#include <QMessageBox>
#include <QToolBar>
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
    // Counts every dialog that reaches the seam, including refused ones. With no handler installed
    // it answers Rejected, so an unexpected box or file dialog is closed at once and still shows
    // up in the count that the first test checks for zero.
    int Exec(QDialog* dialog) override
    {
        ++dialogs;
        return onExec ? onExec(dialog) : int(QDialog::Rejected);
    }
    // Drags started by the dialogs end up here. With no handler the drag is ignored, so nothing
    // moves. The Assign IDs test installs a handler that replays the drop synchronously, so the
    // drag finishes before the press that started it returns.
    Qt::DropAction ExecDrag(QDrag* drag, Qt::DropActions) override
    {
        return onDrag ? onDrag(drag) : Qt::IgnoreAction;
    }
    // Only ever incremented. Each TEST_F builds a fresh fixture, and with it fresh seams, so the
    // count covers one test.
    int dialogs = 0;
    // Tests swap this in and out in the middle of a test. One handler may keep the previous one
    // and fall back to it for dialogs it does not handle itself.
    std::function<int(QDialog*)> onExec;
    std::function<Qt::DropAction(QDrag*)> onDrag;
};

// Installs the counting seams around each window test, so every modal exec and drag the
// application starts goes through the handlers above instead of blocking.
class AddFixturesTest : public WindowTest
{
protected:
    // The base set-up runs first, then the seams are installed, before any test body calls Start
    // and opens a window.
    void SetUp() override
    {
        WindowTest::SetUp();
        SetControlSeams(m_seams);
    }
    // The seams are detached before the base tear-down because the handlers capture test locals by
    // reference. Those locals are dead once the body ends, so nothing run during tear-down may
    // call them.
    void TearDown() override
    {
        SetControlSeams(nullptr);
        WindowTest::TearDown();
    }

    // Triggers the plan tool bar's action named addAction, then looks the dialog up as a child of
    // the window. It returns null when the plan, the action or the dialog is absent. EXPECT is
    // used here rather than ASSERT because gtest's ASSERT only works in functions that return
    // void.
    CAddFixturesDlg* OpenFromPlan(Orvane* window)
    {
        auto* plan = window->findChild<CFixturesWnd*>();
        EXPECT_NE(plan, nullptr);
        // The tool bar's Add: the plan's menu has no entry for it.
        auto* add = plan ? plan->findChild<QAction*>(QStringLiteral("addAction")) : nullptr;
        EXPECT_NE(add, nullptr);
        if (add)
            add->trigger();
        return window->findChild<CAddFixturesDlg*>();
    }

    // Clicks every button of the dialog's button box whose text equals GetText(text). If no button
    // matches, nothing is clicked and only the caller's later checks notice. The first test shows
    // that 258 makes the dialog emit accepted.
    static void Click(CAddFixturesDlg* dialog, int text)
    {
        for (QAbstractButton* button : dialog->GetButtons()->buttons())
            if (button->text() == GetText(text))
                QTest::mouseClick(button, Qt::LeftButton);
    }

    // Handed to SetControlSeams in SetUp and taken back in TearDown. The shared pointer keeps the
    // seams alive for the whole test.
    std::shared_ptr<CountingSeams> m_seams = std::make_shared<CountingSeams>();
};

// Three RGB fixtures on channels 1, 4 and 7 and a 2 x 2 matrix of dimmers
// (ids 11 to 14, channels 101 to 104); scene "Colours" sets the fixtures.
bool WritePatchShow(const QString& path, bool withMatrix)
{
    // The show is built in memory through the harness and written to path. The caller then opens
    // it in a real window.
    TestShow show;
    PlaybackHarness play(show);
    CProfile* rgb = show.AddProfile({ChannelType::Red, ChannelType::Green, ChannelType::Blue}, 0,
                                    QStringLiteral("Test/Rgb.dvp"));
    QList<CFixture*> fixtures;
    // Universe 0, 0-based addresses 0, 3 and 6 (channels 1, 4, 7), ids 1 to 3. The other two
    // fixtures keep the names Patch gives them, which a later test reads as F1 and F3.
    for (int i = 0; i < 3; ++i)
        fixtures << show.Patch(rgb, 0, i * 3, i + 1);
    // A fixed name lets the tests find this fixture's entry with EntryNamed.
    fixtures[1]->m_name = QStringLiteral("Rgb.2");
    CScene* scene = play.AddScene(QStringLiteral("Colours"));
    CStep* step = play.AddStep(scene, 0, 1000);
    for (int i = 0; i < 3; ++i)
        play.Set(step, fixtures[i], 0, 50 * (i + 1));
    if (withMatrix) {
        TestChannel level(ChannelType::Dimmer);
        level.dimmerStart = 0;
        // A one-channel dimmer profile for the matrix members, kept under its own file name beside
        // the RGB one.
        CProfile* dimmer = show.AddProfile({level}, 0, QStringLiteral("Test/Dimmer.dvp"));
        CMatrix* matrix = show.project.AddMatrix(dimmer, 1, 2, 2, nullptr);
        // Without the matrix there is nothing for the members to join, so the show is not saved
        // and the caller's ASSERT fails.
        if (!matrix)
            return false;
        for (int i = 0; i < 4; ++i) {
            // Addresses 100 to 103 and ids 11 to 14, named Dim.11 to Dim.14, matching the header
            // comment.
            CFixture* member = show.project.AddFixture(100 + i, 0, 11 + i, 1, QStringLiteral("Dim.%1").arg(11 + i),
                                                       dimmer, false, false, nullptr);
            // Cells are laid 20 by 20 in a 2 x 2 square. Member i goes to (20*(i%2), 20*(i/2)),
            // for example i = 3 gives (20, 20), which CellPlace reports as (1, 1).
            matrix->AddMember(member, QRect(20 * (i % 2), 20 * (i / 2), 20, 20));
        }
        matrix->SortCells();
    }
    // False when saving fails, which the callers assert on.
    return show.project.Save(path);
}

// Spot.3 on channels 1-3, Spot.7 on 4-6, Wash.5 on 7-9.
bool WriteIdShow(const QString& path)
{
    // Ids are deliberately out of patch order (3, 7, 5), so the id dialog's sorting and swapping
    // can be seen.
    TestShow show;
    CProfile* rgb = show.AddProfile({ChannelType::Red, ChannelType::Green, ChannelType::Blue}, 0,
                                    QStringLiteral("Test/Rgb.dvp"));
    const QList<QPair<QString, int>> fixtures = {{"Spot.3", 3}, {"Spot.7", 7}, {"Wash.5", 5}};
    for (int i = 0; i < fixtures.size(); ++i) {
        CFixture* fixture = show.Patch(rgb, 0, 3 * i, fixtures[i].second);
        fixture->m_name = fixtures[i].first;
        // The fixtures stand 40 apart in one row. The new-matrix test checks that they stay
        // uncovered.
        fixture->m_position = QPoint(40 * i, 0);
    }
    return show.project.Save(path);
}

// Returns the first entry of the tab with that name, or null. The where helper turns null into
// "gone".
CPatchEntry* EntryNamed(CPatchTab* tab, const QString& name)
{
    for (const auto& entry : tab->GetEntries())
        if (entry->m_name == name)
            return entry.get();
    return nullptr;
}

// One fixture as the patch invariant sees it.
struct Placed
{
    // The name is only used to word the fault text.
    QString name;
    int universe = 0;
    // Zero-based, like m_first and m_address. The fault texts add 1 to show channels as users
    // count them.
    int first = 0;      // 0-based
    // The number of channels the fixture holds from first on.
    int count = 0;
};

// What breaks a patch: a fixture on a universe the show lacks, past channel
// 512, or on a channel another fixture holds, as one text; empty for a
// sound patch.
std::string PatchFaults(const QList<Placed>& placed, int universes)
{
    // Faults are collected in the order they are met, one per broken rule and one per shared
    // channel.
    QStringList faults;
    // Maps each (universe, channel) to the first fixture that claimed it. A later fixture on the
    // same channel becomes a fault and never replaces the holder.
    QMap<QPair<int, int>, QString> holders;
    for (const Placed& p : placed) {
        // Universe indices must lie in 0 to universes - 1. The text shows them 1-based.
        if (p.universe < 0 || p.universe >= universes)
            faults << QStringLiteral("%1 on universe %2").arg(p.name).arg(p.universe + 1);
        // Example: first 510 with count 3 reaches 513 and is reported as "X at 511-513". First 509
        // with count 3 ends exactly at 512 and passes.
        if (p.first < 0 || p.first + p.count > kUniverseSize)
            faults << QStringLiteral("%1 at %2-%3").arg(p.name).arg(p.first + 1).arg(p.first + p.count);
        // Channels are claimed even when the fixture is out of range. Two fixtures overlapping on
        // two channels give two share faults.
        for (int c = p.first; c < p.first + p.count; ++c) {
            const auto key = qMakePair(p.universe, c);
            if (holders.contains(key))
                faults << QStringLiteral("%1 and %2 share %3/%4").arg(holders[key], p.name).arg(p.universe + 1).arg(c + 1);
            else
                holders.insert(key, p.name);
        }
    }
    // Faults are joined with "; ". A sound patch yields an empty string, which the tests compare
    // with "".
    return faults.join(QStringLiteral("; ")).toStdString();
}

// Reads the dialog's working copy, before Ok writes anything into the show.
std::string PatchFaults(const CPatchTab* tab, int universes)
{
    QList<Placed> placed;
    for (const auto& e : tab->GetEntries())
        placed << Placed{e->m_name, e->m_universe, e->m_first, e->m_last - e->m_first + 1};
    return PatchFaults(placed, universes);
}

// Reads the show itself, using the project's own universe count as the limit.
std::string PatchFaults(const CProject& project)
{
    QList<Placed> placed;
    for (const CFixture* f : project.m_patch)
        placed << Placed{f->m_name, f->m_universe, f->m_address, f->GetChannelCount()};
    return PatchFaults(placed, project.m_universeCount);
}

// The fixture whose cell of the matrix sits at (column, row), by its plan place.
QPoint CellPlace(const CMatrix* matrix, const CFixture* member)
{
    // m_cells runs in parallel with m_members, so the member's index also picks its cell
    // rectangle.
    const auto at = std::find(matrix->m_members.begin(), matrix->m_members.end(), member);
    const QRect cell = matrix->m_cells[size_t(at - matrix->m_members.begin())];
    // The cell's origin divided by its size gives the column and row. A 20 x 20 cell at (40, 20)
    // gives (2, 1).
    return QPoint(cell.x() / cell.width(), cell.y() / cell.height());
}

// Matches on the visible text and returns the first hit, or null when there is none.
QAction* ActionNamed(QWidget* parent, const QString& text)
{
    for (QAction* action : parent->findChildren<QAction*>())
        if (action->text() == text)
            return action;
    return nullptr;
}

// The starter library's maker shown in the patch tab; name, when given, picked.
CProfilesList* PickStarter(CPatchTab* tab, const QString& name = QString())
{
    QComboBox* makers = tab->GetManufacturerCombo();
    makers->setCurrentIndex(makers->findText(QStringLiteral("Generic")));
    CProfilesList* library = tab->GetLibraryList();
    // With an empty name only the maker is chosen. Callers then pick rows themselves, as the
    // every-profile test does.
    if (!name.isEmpty())
        library->setCurrentItem(library->findItems(name, Qt::MatchExactly).value(0));
    return library;
}

// The matrix dialog as the user lays it out: X and Y, then a pattern button
// when one is named; accepted. Any other dialog is refused.
int LayOutMatrix(QDialog* box, int columns, int rows, const QString& pattern = QString())
{
    // The matrix dialog is recognised by its type. Any other dialog that reaches this helper is
    // refused.
    auto* matrix = qobject_cast<CMatrixDlg*>(box);
    if (!matrix)
        return int(QDialog::Rejected);
    // The first two spin boxes found are taken as X and Y. Columns of 0 leave the dialog's own
    // size, which Edit matrix relies on to keep the matrix's size and change only its order.
    const QList<QSpinBox*> spins = matrix->findChildren<QSpinBox*>();
    if (columns > 0 && spins.size() >= 2) {
        spins[0]->setValue(columns);
        spins[1]->setValue(rows);
    }
    if (!pattern.isEmpty())
        ActionNamed(matrix, pattern)->trigger();
    // Accepted whatever was set. The caller checks the layout the dialog produced.
    return int(QDialog::Accepted);
}

} // namespace

TEST_F(AddFixturesTest, StarterProfilePatchedFromThePlanPlaysToTheOutputs)
{
    // What the build installs beside the program.
    ASSERT_TRUE(WriteStarterLibrary(Path(QStringLiteral("Profiles"))));
    // Without a path the window opens a new, empty show.
    Orvane* window = Start();
    CProject& project = window->Project();
    ASSERT_TRUE(project.m_patch.isEmpty());

    CAddFixturesDlg* dialog = OpenFromPlan(window);
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_FALSE(dialog->isModal()) << "the plan window stays usable";
    // A second trigger while the dialog is open finds the same dialog again.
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
    // The patch went into the dialog's copy. The show stays empty until the dialog is accepted.
    EXPECT_TRUE(project.m_patch.isEmpty()) << "the dialog works on a copy";

    QSignalSpy accepted(dialog, &QDialog::accepted);
    // The button that makes the dialog emit accepted, counted by the spy below.
    Click(dialog, 258);
    ASSERT_EQ(accepted.count(), 1);
    // Runs pending deleteLater calls, so the closed dialog is really gone before findChild looks
    // for it.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(window->findChild<CAddFixturesDlg*>(), nullptr);
    // Patching and accepting never went through a modal dialog.
    EXPECT_EQ(m_seams->dialogs, 0);

    ASSERT_EQ(project.m_patch.size(), 3);
    // Screenshots are taken only when the variable names a directory. Otherwise the test skips
    // this block.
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
    // Packed from the first channel, three channels apart, each RGB profile being three channels
    // wide.
    EXPECT_EQ(patched, QStringList({"RGB.1@0/0", "RGB.2@0/3", "RGB.3@0/6"}));
    EXPECT_TRUE(window->IsModified());
    // The patched fixtures point at a profile that the show itself now holds.
    EXPECT_TRUE(project.m_profiles.contains(project.m_patch[0]->m_profile));

    // A scene that sets each fixture's three colours plays to the outputs.
    CScene* scene = project.NewScene(0, QStringLiteral("Colours"));
    auto* step = new CStep(scene, false);
    // A zero fade puts the levels out after the first tick, with the hold keeping them there.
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
    // Play plays the project's current item, so the new scene is made current first.
    project.m_currentItem = scene;
    ASSERT_TRUE(project.Play(false, false));
    Ticks(3, 40);
    QList<int> levels;
    for (int channel = 0; channel < 10; ++channel)
        levels << project.m_outputLevels[0][size_t(channel)];
    // Channel 9 is patched to nothing and stays 0. This shows that only the three fixtures'
    // channels were driven.
    EXPECT_EQ(levels, QList<int>({10, 20, 30, 40, 50, 60, 70, 80, 90, 0}));
}

TEST_F(AddFixturesTest, CancelAndTheCloseButtonLeaveTheShowAndEndTheDialog)
{
    ASSERT_TRUE(WriteStarterLibrary(Path(QStringLiteral("Profiles"))));
    Orvane* window = Start();
    // Both ways of leaving must discard the patch and delete the dialog: the button first, then
    // the window's close.
    for (const bool byCloseButton : {false, true}) {
        CAddFixturesDlg* dialog = OpenFromPlan(window);
        ASSERT_NE(dialog, nullptr);
        CPatchTab* tab = dialog->GetPatchTab();
        QComboBox* makers = tab->GetManufacturerCombo();
        makers->setCurrentIndex(makers->findText(QStringLiteral("Generic")));
        tab->GetLibraryList()->setCurrentItem(
            tab->GetLibraryList()->findItems(QStringLiteral("Dimmer"), Qt::MatchExactly).first());
        // One dimmer is patched into the copy, so there is something to throw away.
        QTest::mouseClick(tab->GetPatchButton(), Qt::LeftButton);
        if (byCloseButton)
            dialog->close();
        else
            Click(dialog, 259);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(window->findChild<CAddFixturesDlg*>(), nullptr) << byCloseButton;
        EXPECT_TRUE(window->Project().m_patch.isEmpty()) << byCloseButton;
        // The starter profile is not added to the show either.
        EXPECT_TRUE(window->Project().m_profilesAdded.isEmpty()) << byCloseButton;
    }
}

TEST_F(AddFixturesTest, OkMovesInvertsAndRemovesWhileRemoveOnThePlanWaits)
{
    ASSERT_TRUE(WritePatchShow(Path(QStringLiteral("patch.dv2")), false));
    Orvane* window = Start(Path(QStringLiteral("patch.dv2")));
    CProject& project = window->Project();
    ASSERT_EQ(project.m_patch.size(), 3);
    // Raw pointers are kept to prove that Ok keeps these fixture objects rather than replacing
    // them.
    CFixture* first = project.m_patch[0];
    CFixture* moved = project.m_patch[1];
    auto* plan = window->findChild<CFixturesWnd*>();
    // With every fixture selected, Remove is enabled before the dialog opens.
    plan->GetView()->SelectAll();
    auto* remove = plan->findChild<QAction*>(QStringLiteral("removeAction"));
    ASSERT_TRUE(remove->isEnabled());

    CAddFixturesDlg* dialog = OpenFromPlan(window);
    ASSERT_NE(dialog, nullptr);
    auto* assign = plan->findChild<QAction*>(QStringLiteral("assignIdsAction"));
    // Opening the dialog disables Remove and Assign IDs. Selecting again does not bring them back.
    EXPECT_FALSE(remove->isEnabled()) << "the dialog holds copies of these fixtures";
    EXPECT_FALSE(assign->isEnabled());
    plan->GetView()->SelectAll();
    EXPECT_FALSE(remove->isEnabled());
    EXPECT_FALSE(assign->isEnabled());
    // Calling the remove path directly is refused too, not just its action.
    plan->DelFixtures();
    EXPECT_EQ(project.m_patch.size(), 3) << "Remove is refused while the dialog is open";

    CPatchTab* tab = dialog->GetPatchTab();
    // Only the dialog's entry copy changes here. The show sees the flag once Ok is clicked.
    EntryNamed(tab, first->m_name)->m_invertPan = true;
    // Zero-based address 99, that is channel 100. The scene's level of 100 for Rgb.2 should follow
    // it there.
    EntryNamed(tab, QStringLiteral("Rgb.2"))->SetStartAddress(99);
    // Picks the third entry, F3, for the remove action.
    tab->SelectEntry(tab->GetEntries()[2].get(), false, false, true);
    tab->GetRemoveAction()->trigger();
    Click(dialog, 258);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(plan->GetPatchDialog(), nullptr);

    ASSERT_EQ(project.m_patch.size(), 2);
    // Only the flagged fixture is listed, and the project's inversion count matches that one
    // entry.
    EXPECT_EQ(project.m_invertedFixtures, QList<CFixture*>({first}));
    EXPECT_EQ(project.m_inversion, 1);
    EXPECT_EQ(plan->GetView()->FixtureItemCount(), 2) << "the removed fixture left the plan";
    EXPECT_TRUE(window->IsModified());

    // The scene's levels follow the moved fixture to its new channel, and the
    // tick runs again once the dialog is gone.
    project.m_currentItem = project.m_scenes.first();
    ASSERT_TRUE(project.Play(false, false));
    Ticks(3, 40);
    // Rgb.2's level of 100 now comes out at index 99. Its old first channel, index 3, stays dark.
    EXPECT_EQ(project.m_outputLevels[0][99], 100);
    EXPECT_EQ(project.m_outputLevels[0][3], 0);
    // The scene is stopped and ticked once before the dialog is opened again.
    project.StopScene(project.m_scenes.first());
    Ticks(1, 40);

    // Both flags off again: the fixture leaves the list and the flag follows it.
    dialog = OpenFromPlan(window);
    ASSERT_NE(dialog, nullptr);
    // Clearing the flag on the only inverted fixture must empty the list and bring the count back
    // to 0.
    EntryNamed(dialog->GetPatchTab(), first->m_name)->m_invertPan = false;
    Click(dialog, 258);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(project.m_invertedFixtures.isEmpty());
    EXPECT_EQ(project.m_inversion, 0);
    // The second Ok did not touch the move made by the first.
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
    // The expected cells are the originals without index 1, which belonged to Dim.12, the second
    // member added.
    std::vector<QRect> cells = matrix->m_cells;
    cells.erase(cells.begin() + 1);

    CAddFixturesDlg* dialog = OpenFromPlan(window);
    ASSERT_NE(dialog, nullptr);
    CPatchTab* tab = dialog->GetPatchTab();
    // Only Dim.12 is selected and removed.
    tab->SelectEntry(EntryNamed(tab, QStringLiteral("Dim.12")), false, false, true);
    tab->GetRemoveAction()->trigger();
    Click(dialog, 258);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(project.m_matrices.size(), 1);
    QStringList members;
    for (const CFixture* member : matrix->m_members)
        members << member->m_name;
    EXPECT_EQ(members, QStringList({"Dim.11", "Dim.13", "Dim.14"}));
    // The remaining members keep their own cell rectangles rather than being laid out again.
    EXPECT_EQ(matrix->m_cells, cells) << "the cells stay with their members";
    // Three RGB fixtures plus the three dimmers still in the matrix.
    EXPECT_EQ(project.m_patch.size(), 6);

    dialog = OpenFromPlan(window);
    ASSERT_NE(dialog, nullptr);
    tab = dialog->GetPatchTab();
    // The three remaining members are selected together, so one remove takes the whole matrix.
    for (const QString& name : {QStringLiteral("Dim.11"), QStringLiteral("Dim.13"), QStringLiteral("Dim.14")})
        tab->SelectEntry(EntryNamed(tab, name), true, false, false);
    tab->GetRemoveAction()->trigger();
    Click(dialog, 258);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Removing the last members removes the matrix too, from the show and from the plan.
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
    // A computed level on channel 20 lights that output after one tick. lit then lists the nonzero
    // outputs among the first 32 channels.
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
    // The Assign IDs dialog is driven entirely inside its exec: read, drag, run, stop, accept.
    m_seams->onExec = [&](QDialog* box) {
        auto* dialog = qobject_cast<CAssignIdsDlg*>(box);
        if (!dialog)
            return int(QDialog::Rejected);
        // The dialog lists ids 3, 5, 7, sorted, although the patch order is 3, 7, 5.
        for (int k = 0; k < dialog->GetCount(); ++k)
            opened << dialog->GetId(k);
        // The card of id 7 onto the card of id 3.
        CAssignIdsWnd* grid = dialog->GetGrid();
        // The drag is replayed as enter, move and drop, all at slot 0's centre. The drop action is
        // returned only if the grid accepted the drop.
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
        // Pressing on slot 2 (id 7) starts the drag, which reaches onDrag through the seam and
        // drops it on slot 0 before the call returns.
        QTest::mousePress(grid, Qt::LeftButton, Qt::NoModifier, grid->CellRect(2).center());
        // The run lights the card of slot 1 (Wash.5); the main tick goes on meanwhile.
        dialog->Play();
        // One timer step is called directly, so the run has lit its card without waiting for a
        // real timer.
        dialog->OnTimer();
        const QString shots = qEnvironmentVariable("ORVANE_SCREENSHOT_DIR");
        if (!shots.isEmpty())
            dialog->grab().save(QDir(shots).filePath(QStringLiteral("AssignIdsFromPlan.png")));
        Ticks(3, 25);
        // The run's light wins over the computed level of channel 20 across several main ticks.
        duringRun = lit();
        // A second Play stops the run.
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
    // The swap exchanged names and ids between the first two patched fixtures. Patch order and
    // positions stay as written.
    EXPECT_EQ(names, QStringList({"Spot.7 #7", "Spot.3 #3", "Wash.5 #5"}));
    EXPECT_TRUE(window->IsModified());

    // A new computed level set after the dialog shows that the tick processes levels again.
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
    // The matrix dialog is answered with 3 columns and 2 rows, so six dimmers.
    m_seams->onExec = [](QDialog* box) {
        const QList<QSpinBox*> spins = box->findChildren<QSpinBox*>();
        if (spins.size() < 2)
            return int(QDialog::Rejected);
        spins[0]->setValue(3);
        spins[1]->setValue(2);
        return int(QDialog::Accepted);
    };
    QTest::mouseClick(tab->GetMatrixButton(), Qt::LeftButton);
    // Later dialogs are refused again.
    m_seams->onExec = nullptr;
    // The matrix exists in the dialog only until Ok.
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
        if (fixture->m_matrixIndex < 0) {
            EXPECT_FALSE(fixture->ItemRect().intersects(placed))
                << fixture->m_name.toStdString() << " is covered by the new matrix";
        }
}

TEST_F(AddFixturesTest, AMatrixOfAProfileTheProcessNeverSawGivesEveryCellItsOwnChannels)
{
    ASSERT_TRUE(WriteStarterLibrary(Path(QStringLiteral("Profiles"))));
    // A profile file from another library, for Open.
    ASSERT_TRUE(WriteStarterLibrary(Path(QStringLiteral("Elsewhere/Profiles"))));
    const QString opened = Path(QStringLiteral("Elsewhere/Profiles/Generic/RGB Dimmer.dvp"));
    const QString saved = Path(QStringLiteral("matrix.dv2"));
    // The expected channel counts: RGB is 3 and RGB Dimmer is 4. The built profile is 5: the
    // dimmer, the three-channel RGB group and a shutter.
    struct Case { const char* what; int channels; };
    for (const Case& c : {Case{"starter library", 3}, Case{"opened file", 4}, Case{"built in the Profile tab", 5}}) {
        SCOPED_TRACE(c.what);
        const QString what = QString::fromLatin1(c.what);
        // Any previous window is deleted so each case starts on a new show. On the first pass the
        // pointer is empty.
        delete m_window.data();
        QFile::remove(saved);   // else the last show opens again
        Orvane* window = Start();
        ASSERT_TRUE(window->Project().m_patch.isEmpty());
        CAddFixturesDlg* dialog = OpenFromPlan(window);
        ASSERT_NE(dialog, nullptr);
        CPatchTab* tab = dialog->GetPatchTab();
        QStringList boxes;
        // Message boxes are recorded and answered with Discard. The file dialog is given the
        // profile file to open. Any other dialog is refused.
        m_seams->onExec = [&](QDialog* box) {
            if (auto* message = qobject_cast<QMessageBox*>(box)) {
                boxes << message->text();
                return int(QMessageBox::Discard);   // the profile is not kept as a file
            }
            if (auto* files = qobject_cast<QFileDialog*>(box)) {
                files->selectFile(opened);
                return int(QDialog::Accepted);
            }
            return int(QDialog::Rejected);
        };
        if (what == QLatin1String("starter library")) {
            PickStarter(tab, QStringLiteral("RGB"));
        } else if (what == QLatin1String("opened file")) {
            dialog->GetOpenAction()->trigger();
        } else {
            // Dimmer, the RGB group (three channels) and a shutter.
            MakeProfileInTab(dialog, {ChannelType::Dimmer, ChannelType::Red, ChannelType::Shutter},
                             QStringLiteral("Bar"));
            // Back to the Patch tab, where the built profile is the one to patch.
            dialog->GetTabs()->setCurrentIndex(0);
        }
        ASSERT_NE(tab->GetProfileToPatch(), nullptr);
        ASSERT_EQ(tab->GetProfileToPatch()->GetChannelCount(), c.channels);

        // Universe #2, first channel 5, a 4 x 3 matrix ordered H5.
        tab->GetUniverseCombo()->setCurrentIndex(1);
        QComboBox* first = tab->GetFirstChannelCombo();
        first->setCurrentIndex(first->findText(QStringLiteral("5")));
        ASSERT_TRUE(tab->GetMatrixButton()->isEnabled());
        QStringList shown;
        // The earlier handler is kept, so message boxes and the file dialog are still answered
        // while the matrix dialog is in use.
        auto files = m_seams->onExec;
        m_seams->onExec = [&](QDialog* box) {
            auto* matrix = qobject_cast<CMatrixDlg*>(box);
            if (!matrix)
                return files(box);
            LayOutMatrix(matrix, 4, 3, QStringLiteral("H5"));
            CMatrixWnd* grid = matrix->GetMatrixWnd();
            // Each slot's number and its 1-based address, as the grid shows them.
            for (int slot = 0; slot < grid->GetSlotCount(); ++slot)
                shown << QStringLiteral("#%1@%2").arg(grid->GetNumber(slot)).arg(grid->GetAddress(slot) + 1);
            const QString shots = qEnvironmentVariable("ORVANE_SCREENSHOT_DIR");
            if (!shots.isEmpty()) {
                matrix->show();
                QTest::qWait(50);
                matrix->grab().save(QDir(shots).filePath(QStringLiteral("MatrixDialog %1.png").arg(what)));
            }
            return int(QDialog::Accepted);
        };
        QTest::mouseClick(tab->GetMatrixButton(), Qt::LeftButton);
        // What the grid showed: H5 snakes the numbers, each on its own address.
        const int n = c.channels;
        QStringList expected;
        for (int slot = 0; slot < 12; ++slot) {
            const int row = slot / 4;
            // H5 reverses odd rows. For example slot 5 is row 1, so k = 4 + 3 - 1 = 6, shown as
            // "#7" at 5 + 6n, which is 23 when n = 3.
            const int k = row * 4 + (row % 2 == 0 ? slot % 4 : 3 - slot % 4);
            expected << QStringLiteral("#%1@%2").arg(k + 1).arg(5 + k * n);
        }
        EXPECT_EQ(shown.join(QLatin1Char(' ')).toStdString(), expected.join(QLatin1Char(' ')).toStdString());
        ASSERT_EQ(tab->GetMatrices().size(), 1u);
        // The tab's copy must already be sound before Ok.
        EXPECT_EQ(PatchFaults(tab, window->Project().m_universeCount), "") << "after the matrix";
        Click(dialog, 258);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        m_seams->onExec = nullptr;
        // If the dialog is still open, the recorded box texts explain why.
        ASSERT_EQ(window->findChild<CAddFixturesDlg*>(), nullptr) << boxes.join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(PatchFaults(window->Project()), "") << "after Ok";
        ASSERT_TRUE(window->SaveProject(saved));

        delete m_window.data();
        // The saved show is reopened, so the checks below read only what the file kept.
        window = Start(saved);
        const CProject& project = window->Project();
        ASSERT_EQ(project.m_matrices.size(), 1);
        const CMatrix* matrix = project.m_matrices.first();
        ASSERT_EQ(matrix->GetFixtureCount(), 12);
        std::vector<CFixture*> members = matrix->m_members;
        // Members are sorted by id, so index k is the k-th consecutive block of channels.
        std::sort(members.begin(), members.end(), [](const CFixture* a, const CFixture* b) { return a->m_id < b->m_id; });
        for (int k = 0; k < 12; ++k) {
            const CFixture* member = members[size_t(k)];
            SCOPED_TRACE(member->m_name.toStdString());
            EXPECT_EQ(member->GetChannelCount(), n);
            EXPECT_EQ(member->m_universe, 1);
            // Zero-based 4 is channel 5. For example k = 2 with n = 4 starts at 12, that is
            // channel 13.
            EXPECT_EQ(member->m_address, 4 + k * n) << "consecutive channels in id order";
            const int row = k / 4;
            // The same snake as the grid. k = 5 is row 1 and column 3 - 1 = 2, so (2, 1).
            EXPECT_EQ(CellPlace(matrix, member), QPoint(row % 2 == 0 ? k % 4 : 3 - k % 4, row)) << "H5's order";
        }
        EXPECT_EQ(PatchFaults(project), "") << "reopened";
    }
}

TEST_F(AddFixturesTest, NoRoadThroughTheDialogLeavesFixturesSharingChannels)
{
    // Universe 1: F1 0-2, Rgb.2 3-5, F3 6-8 (RGB) and the dimmer matrix Dim.11
    // to Dim.14 on 100-103.
    ASSERT_TRUE(WriteStarterLibrary(Path(QStringLiteral("Profiles"))));
    ASSERT_TRUE(WritePatchShow(Path(QStringLiteral("show.dv2")), true));
    Orvane* window = Start(Path(QStringLiteral("show.dv2")));
    const int universes = window->Project().m_universeCount;
    CAddFixturesDlg* dialog = OpenFromPlan(window);
    ASSERT_NE(dialog, nullptr);
    CPatchTab* tab = dialog->GetPatchTab();
    QStringList boxes;
    std::function<int(QDialog*)> inMatrix;
    // Every message box is recorded and confirmed. The test ends by requiring that none appeared.
    m_seams->onExec = [&](QDialog* box) {
        if (auto* message = qobject_cast<QMessageBox*>(box)) {
            boxes << message->text();
            return int(QMessageBox::Ok);
        }
        return inMatrix ? inMatrix(box) : int(QDialog::Rejected);
    };
    auto entry = [&](const QString& name) { return EntryNamed(tab, name); };
    auto grid = [&](int universe) {
        tab->GetUniverseTabs()->setCurrentIndex(universe);
        return tab->GetUniverseWnd(universe);
    };
    auto moveMouse = [](CPatchWnd* wnd, const QPoint& pos) {
        QMouseEvent move(QEvent::MouseMove, pos, wnd->mapToGlobal(pos), Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QApplication::sendEvent(wnd, &move);
    };
    // Presses on a fixture's first cell and lets go over another channel.
    auto drag = [&](const QString& name, int channel) {
        const CPatchEntry* e = entry(name);
        CPatchWnd* wnd = grid(e->m_universe);
        tab->ClearSelection();
        QTest::mousePress(wnd, Qt::LeftButton, Qt::NoModifier, wnd->CellRect(e->m_first).center());
        // The move is sent by hand with the left button in its buttons state, so the grid sees the
        // press still held.
        moveMouse(wnd, wnd->CellRect(channel).center());
        QTest::mouseRelease(wnd, Qt::LeftButton, Qt::NoModifier, wnd->CellRect(channel).center());
    };
    auto where = [&](const QString& name) {
        const CPatchEntry* e = entry(name);
        // Shown as universe/channel, both 1-based, or "gone" when no entry has that name.
        return (e ? QStringLiteral("%1/%2").arg(e->m_universe + 1).arg(e->m_first + 1) : QStringLiteral("gone"))
            .toStdString();
    };
    auto sound = [&](const char* path) { EXPECT_EQ(PatchFaults(tab, universes), "") << "after " << path; };

    // Patch: one dimmer at the first free channel, 10.
    PickStarter(tab, QStringLiteral("Dimmer"));
    tab->GetUniverseCombo()->setCurrentIndex(0);
    tab->GetFirstChannelCombo()->setCurrentIndex(0);
    tab->GetCountSpin()->setValue(1);
    QTest::mouseClick(tab->GetPatchButton(), Qt::LeftButton);
    // F1, Rgb.2 and F3 hold 0 to 8, so the first free channel is index 9, shown as 1/10.
    ASSERT_EQ(where(QStringLiteral("Dimmer.4")), "1/10");
    sound("patch");

    // Drag onto the matrix: refused; then onto free channels.
    drag(QStringLiteral("Rgb.2"), 100);
    EXPECT_EQ(where(QStringLiteral("Rgb.2")), "1/4");
    sound("a refused drag");
    drag(QStringLiteral("Rgb.2"), 200);
    EXPECT_EQ(where(QStringLiteral("Rgb.2")), "1/201");
    sound("drag");

    // Across the tabs: Rgb.2 over the tab of universe #2.
    {
        CPatchWnd* first = grid(0);
        QTabWidget* tabs = tab->GetUniverseTabs();
        // The centre of the tab for universe #2, mapped into the first grid's coordinates, where
        // the move is sent.
        const QPoint overTab = first->mapFrom(tabs, tabs->tabBar()->tabRect(1).center() + tabs->tabBar()->pos());
        tab->ClearSelection();
        QTest::mousePress(first, Qt::LeftButton, Qt::NoModifier, first->CellRect(200).center());
        moveMouse(first, overTab);
        CPatchWnd* second = tab->GetUniverseWnd(1);
        // The release goes to the second universe's grid, shown after hovering its tab. Rgb.2
        // keeps its channel, 201.
        QTest::mouseRelease(second, Qt::LeftButton, Qt::NoModifier, second->CellRect(200).center());
    }
    EXPECT_EQ(where(QStringLiteral("Rgb.2")), "2/201");
    sound("a move across the tabs");

    // Dim.14 moves away on its own and the dimmer takes its channel; Edit
    // matrix and H1 lay the members out anew around the dimmer, never over it.
    drag(QStringLiteral("Dim.14"), 300);
    // Index 103 was freed by Dim.14's move to 300, so the dimmer may take it (1/104).
    drag(QStringLiteral("Dimmer.4"), 103);
    ASSERT_EQ(where(QStringLiteral("Dimmer.4")), "1/104");
    sound("moves of a member and a fixture");
    tab->SelectEntry(entry(QStringLiteral("Dim.11")), false, false, true);
    // Zero sizes keep the matrix's 2 x 2. Only the H1 order is applied.
    inMatrix = [](QDialog* box) { return LayOutMatrix(box, 0, 0, QStringLiteral("H1")); };
    tab->GetEditMatrixAction()->trigger();
    std::vector<std::string> members;
    for (const auto& e : tab->GetEntries())
        if (e->IsInMatrix())
            members.push_back(where(e->m_name));
    // The members skip 104, which the dimmer holds, and pack around it: 101, 102, 103, 105.
    EXPECT_EQ(members, std::vector<std::string>({"1/101", "1/102", "1/103", "1/105"}));
    sound("edit matrix");

    // Paste: a copy of F1 after the last fixture of universe #2.
    grid(0);
    tab->SelectEntry(entry(QStringLiteral("F1")), false, false, true);
    tab->GetCopyAction()->trigger();
    grid(1);
    tab->GetPasteAction()->trigger();
    // Universe #2 holds Rgb.2 on 201 to 203, so the copy goes right after, at 2/204.
    EXPECT_EQ(where(QStringLiteral("F1.9")), "2/204");
    sound("paste");

    // Remove F3 (7-9), then a new 2 x 2 RGB matrix from channel 7: the freed
    // channels and those the dimmer left serve again.
    grid(0);
    tab->SelectEntry(entry(QStringLiteral("F3")), false, false, true);
    tab->GetRemoveAction()->trigger();
    PickStarter(tab, QStringLiteral("RGB"));
    tab->GetUniverseCombo()->setCurrentIndex(0);
    tab->GetFirstChannelCombo()->setCurrentIndex(tab->GetFirstChannelCombo()->findText(QStringLiteral("7")));
    inMatrix = [](QDialog* box) { return LayOutMatrix(box, 2, 2); };
    QTest::mouseClick(tab->GetMatrixButton(), Qt::LeftButton);
    ASSERT_EQ(tab->GetMatrices().size(), 2u);
    std::vector<std::string> cells;
    for (const CPatchEntry* e : tab->GetMatrices().back()->m_members)
        cells.push_back(where(e->m_name));
    // Three channels per cell: 7 reuses F3's channels, 10 the ones the dimmer left, then 13 and
    // 16.
    EXPECT_EQ(cells, std::vector<std::string>({"1/7", "1/10", "1/13", "1/16"}));
    sound("remove then matrix");
    EXPECT_EQ(boxes.join(QLatin1Char('|')).toStdString(), "");

    Click(dialog, 258);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(window->findChild<CAddFixturesDlg*>(), nullptr);
    EXPECT_EQ(PatchFaults(window->Project()), "") << "after Ok";
    ASSERT_TRUE(window->SaveProject(Path(QStringLiteral("edited.dv2"))));
    delete m_window.data();
    window = Start(Path(QStringLiteral("edited.dv2")));
    // 7 fixtures in the file, plus the dimmer and the pasted copy, minus F3, plus four cells,
    // gives 12.
    EXPECT_EQ(window->Project().m_patch.size(), 12);
    EXPECT_EQ(PatchFaults(window->Project()), "") << "reopened";
}

TEST_F(AddFixturesTest, AMatrixOfEachStarterProfileLightsEveryCellOnItsOwnAtTheNode)
{
    // A local receiver listening on universes 0 and 1, which the program is pointed at below.
    ArtNode node(QStringLiteral("127.0.0.2"), 0, {0, 1});
    ASSERT_TRUE(node.IsBound());
    AimArtNetAt(node);
    ASSERT_TRUE(WriteStarterLibrary(Path(QStringLiteral("Profiles"))));
    Orvane* window = Start();
    window->StartArtNet(false);
    // Output only starts once the node has answered, so the test waits for that before patching.
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->IsArtNetEnabled(); }, kEventWaitMs)) << "the node never answered";
    CProject& project = window->Project();

    CAddFixturesDlg* dialog = OpenFromPlan(window);
    ASSERT_NE(dialog, nullptr);
    CPatchTab* tab = dialog->GetPatchTab();
    CProfilesList* library = PickStarter(tab);
    // The maker only; each row of the library is picked in turn below.
    ASSERT_GE(library->count(), 9);
    m_seams->onExec = [](QDialog* box) { return LayOutMatrix(box, 2, 2); };
    QStringList made;
    for (int row = 0; row < library->count(); ++row) {
        library->setCurrentRow(row);
        made << library->item(row)->text();
        tab->GetUniverseCombo()->setCurrentIndex(0);
        // Index 0 of the first-channel combo is the first free channel, as the dimmer patch above
        // showed. Each matrix lands after the previous ones.
        tab->GetFirstChannelCombo()->setCurrentIndex(0);
        QTest::mouseClick(tab->GetMatrixButton(), Qt::LeftButton);
        // Each row must add exactly one 2 x 2 matrix. A failure names the profile.
        ASSERT_EQ(int(tab->GetMatrices().size()), row + 1) << made.last().toStdString();
    }
    m_seams->onExec = nullptr;
    EXPECT_EQ(PatchFaults(tab, project.m_universeCount), "");
    Click(dialog, 258);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(project.m_matrices.size(), made.size());
    EXPECT_EQ(PatchFaults(project), "");

    // One step: every channel of the k-th cell at level 10 + 5k.
    CScene* scene = project.NewScene(0, QStringLiteral("Cells"));
    auto* step = new CStep(scene, false);
    step->m_fade = 0;
    step->m_hold = 1000;
    scene->m_steps.append(step);
    QList<QPair<CFixture*, int>> cells;
    for (const CMatrix* matrix : qAsConst(project.m_matrices))
        for (CFixture* member : matrix->m_members) {
            // The k-th cell over all matrices gets 10 + 5k on every channel. For example, the
            // fourth cell (k = 3) gets 25.
            const int level = 10 + 5 * cells.size();
            auto* record = new CStepFixture(member, scene, false, false);
            for (int c = 0; c < member->GetChannelCount(); ++c)
                record->SetChannel(c, level);
            step->m_fixtures.append(record);
            cells << qMakePair(member, level);
        }
    ASSERT_EQ(cells.size(), 4 * made.size());
    scene->UpdateDuration();
    project.m_currentItem = scene;
    ASSERT_TRUE(project.Play(false, false));
    // Packets from before the scene are dropped, so only packets this scene caused are checked.
    node.received.clear();
    for (int tick = 0; tick < 3; ++tick) {
        window->RunTick(40);
        node.Drain();
    }
    std::map<int, std::array<quint8, 512>> last;
    // Only the last packet per universe is kept, after the scene's levels have settled.
    for (const ArtDmx& packet : node.received)
        last[packet.universe] = packet.levels;
    for (const auto& cell : qAsConst(cells)) {
        const CFixture* f = cell.first;
        ASSERT_TRUE(last.count(f->m_universe)) << "no packet for universe " << f->m_universe;
        QList<int> levels;
        QList<int> expected;
        for (int c = 0; c < f->GetChannelCount(); ++c) {
            // Every channel of the cell must carry the cell's own level. An overlap with another
            // cell would show a different level.
            levels << last[f->m_universe][size_t(f->m_address + c)];
            expected << cell.second;
        }
        EXPECT_EQ(levels, expected) << f->m_name.toStdString();
    }
}

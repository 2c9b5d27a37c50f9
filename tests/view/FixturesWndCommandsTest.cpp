// The fixtures window's commands as a user gives them: tool bar actions act
// on the plan and the show, F1 to F12 store and recall beam selections, and
// the options dialog's values reach the plan.
#include "ViewTestSupport.h"

#include "ControlSeams.h"
#include "FixtureItem.h"
#include "FixturesView.h"
#include "FixturesWnd.h"
#include "GroupShortCutDlg.h"
#include "KeyNames.h"
#include "Project.h"
#include "ViewOptionsDlg.h"
#include "WholeTexts.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QMap>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QToolBar>

#include <gtest/gtest.h>

#include <functional>

using namespace view_test;

namespace {

// Modal dialogs run the test's answer instead of waiting for a user; menus
// are read, entry by entry ("-" for a separator), and closed unpicked.
class AnswerSeams : public CControlSeams
{
public:
    // The test's answer to a modal dialog: when set, Exec hands it the dialog and returns whatever
    // it returns; left empty, every dialog counts as rejected without being shown.
    std::function<int(QDialog*)> answer;
    // Entries of the last menu shown, in order, refilled on each ExecMenu; disabled entries carry
    // " (off)", so a test can tell shown from usable.
    QStringList menu;
    int Exec(QDialog* dialog) override { return answer ? answer(dialog) : QDialog::Rejected; }
    // Returning nullptr means no entry was picked, so the plan acts as if the menu closed
    // unpicked.
    QAction* ExecMenu(QMenu* shown, const QPoint& at) override
    {
        menu.clear();
        for (QAction* a : shown->actions())
            menu << (a->isSeparator() ? QStringLiteral("-") : a->text() + (a->isEnabled() ? "" : " (off)"));
        // As a picture too when ORVANE_PLAN_SHOT names a folder.
        const QString folder = qEnvironmentVariable("ORVANE_PLAN_SHOT");
        // Only with the environment variable set is the menu really popped up, grabbed to
        // plan-menu.png once exposed, and closed again; otherwise it is only read.
        if (!folder.isEmpty()) {
            shown->popup(at);
            if (QTest::qWaitForWindowExposed(shown))
                shown->grab().save(QDir(folder).filePath(QStringLiteral("plan-menu.png")));
            shown->close();
        }
        return nullptr;
    }
};

struct Plan
{
    // Each id gets an RGB fixture in universe 0, three channels after the previous one, named "PAR
    // 64.<id>", placed 40 units right of the previous one on the row at y = 20; the fixtures exist
    // before the window is built.
    explicit Plan(const QList<int>& ids)
    {
        InitKeyNames();
        CProfile* rgb = show.AddProfile({ChannelType::Red, ChannelType::Green, ChannelType::Blue});
        for (int i = 0; i < ids.size(); ++i) {
            CFixture* fixture = show.Patch(rgb, 0, i * 3, ids[i]);
            fixture->m_name = QStringLiteral("PAR 64.%1").arg(ids[i]);
            fixture->m_position = QPoint(20 + i * 40, 20);
            fixtures.append(fixture);
        }
        // The seams are installed before the window exists and, in the destructor, removed only
        // after it is gone, so dialogs and menus opened during the window's whole life go through
        // them.
        SetControlSeams(seams);
        wnd = std::make_unique<CFixturesWnd>(nullptr);
    }
    // The window is destroyed before the seams are cleared and before the members go, so it never
    // outlives the show it shows.
    ~Plan()
    {
        wnd.reset();
        SetControlSeams(nullptr);
    }
    // Actions are looked up by object name, so the test reaches the same action the tool bar and
    // menus hold.
    QAction* Act(const char* name) { return wnd->findChild<QAction*>(QString::fromLatin1(name)); }
    // Ids in the order the project keeps its selection; the first test shows this is id order, not
    // patch order.
    QList<int> SelectedIds() const
    {
        QList<int> ids;
        for (CFixture* f : show.project.m_selectedFixtures)
            ids.append(f->m_id);
        return ids;
    }
    // Runs the group dialog: press (or pick) a key, then OK.
    void StoreGroup(const std::function<void(CGroupShortCutDlg&)>& user)
    {
        // The answer holds user by reference, so it is only good while StoreGroup runs; each call
        // replaces the previous answer. OnOk settles the dialog's result, which is handed back as
        // Exec's return.
        seams->answer = [&](QDialog* d) {
            auto* dialog = static_cast<CGroupShortCutDlg*>(d);
            user(*dialog);
            dialog->OnOk();
            return dialog->result();
        };
        Act("groupAction")->trigger();
    }

    // Declared first so it is destroyed last, after the fixtures list and the seams.
    TestShow show;
    QList<CFixture*> fixtures;
    std::shared_ptr<AnswerSeams> seams = std::make_shared<AnswerSeams>();
    std::unique_ptr<CFixturesWnd> wnd;
};

} // namespace

TEST(FixturesWndCommandsTest, SelectionReachesTheShowInIdOrderAndEnablesTheCommands)
{
    // Patched as 5, 2, 9; select all then yields 2, 5, 9, which shows the selection is sorted by
    // id.
    Plan plan({5, 2, 9});
    EXPECT_FALSE(plan.Act("removeAction")->isEnabled());
    EXPECT_EQ(plan.wnd->GetToolBar()->actions().size(), 19 - 1 + 3);   // Draw full colors is in the menu only
    plan.Act("selectAllAction")->trigger();
    EXPECT_EQ(plan.SelectedIds(), QList<int>({2, 5, 9}));
    for (const char* name : {"removeAction", "defaultLevelsAction", "assignIdsAction", "posLineAction"})
        EXPECT_TRUE(plan.Act(name)->isEnabled()) << name;

    // Lock keeps the placements off whatever is selected.
    plan.Act("lockAction")->trigger();
    // Lock reaches the view and turns the placement commands off even with fixtures selected.
    EXPECT_TRUE(plan.wnd->GetView()->m_locked);
    EXPECT_FALSE(plan.Act("posLineAction")->isEnabled());
    plan.Act("lockAction")->trigger();
    EXPECT_TRUE(plan.Act("posLineAction")->isEnabled());

    // Playing keeps the patch as it is.
    plan.wnd->OnPlayStarted();
    EXPECT_FALSE(plan.Act("addAction")->isEnabled());
    EXPECT_FALSE(plan.Act("removeAction")->isEnabled());
    plan.wnd->OnPlayStopped();
    EXPECT_TRUE(plan.Act("addAction")->isEnabled());
    EXPECT_TRUE(plan.Act("removeAction")->isEnabled());

    // With everything selected, inverting leaves nothing, and remove turns off again.
    plan.Act("invertAction")->trigger();
    EXPECT_TRUE(plan.show.project.m_selectedFixtures.isEmpty());
    EXPECT_FALSE(plan.Act("removeAction")->isEnabled());
}

// A right click on a selected fixture opens the plan's menu: the selection
// commands and the drawing and placement toggles, all usable, and no road to
// the add-fixtures dialog, which the tool bar offers.
TEST(FixturesWndCommandsTest, TheContextMenuHoldsTheSelectionCommandsOnly)
{
    Plan plan({1, 2});
    CFixturesView* view = plan.wnd->GetView();
    plan.wnd->resize(800, 600);
    plan.wnd->show();
    const QRect symbol = view->FixtureItems()[1]->m_rect;
    // Scene units times zoom give the widget pixel of the second symbol's centre.
    const QPoint at(int(float(symbol.center().x()) * view->m_zoom), int(float(symbol.center().y()) * view->m_zoom));
    // A left click first, so the right click lands on a selected fixture, here the fixture with id
    // 2 alone.
    QTest::mouseClick(view, Qt::LeftButton, Qt::NoModifier, at);
    ASSERT_EQ(plan.SelectedIds(), QList<int>({2}));
    QTest::mouseClick(view, Qt::RightButton, Qt::NoModifier, at);
    // Entries joined with "|"; no entry carries " (off)", so every command in the menu is usable.
    EXPECT_EQ(plan.seams->menu.join(QLatin1Char('|')),
              QStringLiteral("Remove|Assign IDs|-|Draw profile's icons|Draw colors without effect's dimmer|-|"
                             "Set selected fixtures in line|Set selected fixtures in circle|"
                             "Set selected fixtures in matrix"));
}

// Pictures of the two dialogs, written only when ORVANE_PLAN_SHOT names a folder.
TEST(FixturesWndShot, WritesTheDialogs)
{
    const QString folder = qEnvironmentVariable("ORVANE_PLAN_SHOT");
    // Without the folder the test is skipped rather than passed silently.
    if (folder.isEmpty())
        GTEST_SKIP() << "ORVANE_PLAN_SHOT names no folder";
    Plan plan({1, 2});
    plan.Act("selectAllAction")->trigger();
    // Three stored groups, so the group dialog has buttons to show in its picture.
    for (const char* key : {"F1", "F4", "F10"})
        plan.show.project.SetGroup(QString::fromLatin1(key));
    CGroupShortCutDlg groups(plan.wnd.get());
    groups.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&groups));
    EXPECT_TRUE(groups.grab().save(QDir(folder).filePath(QStringLiteral("groups.png"))));
    CViewOptionsDlg options(plan.wnd->GetView(), plan.wnd.get());
    options.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&options));
    EXPECT_TRUE(options.grab().save(QDir(folder).filePath(QStringLiteral("options.png"))));
}

TEST(FixturesWndCommandsTest, RemoveDeletesTheSelectedFixturesAndTheirItems)
{
    Plan plan({1, 2, 3});
    // Selecting through the item and emitting selChanged by hand is what carries the selection
    // into the project.
    plan.wnd->GetView()->FixtureItems()[1]->SelectAll();
    emit plan.wnd->GetView()->selChanged();
    ASSERT_EQ(plan.SelectedIds(), QList<int>({2}));
    plan.Act("removeAction")->trigger();
    // Both the patch and the plan lose the fixture, and it can no longer be found by its id.
    EXPECT_EQ(plan.show.project.m_patch.size(), 2);
    EXPECT_EQ(plan.wnd->GetView()->FixtureItemCount(), 2);
    EXPECT_EQ(plan.show.project.FindFixture(2), nullptr);
    EXPECT_FALSE(plan.Act("removeAction")->isEnabled());
}

TEST(FixturesWndCommandsTest, ZoomWalksTheLadderAndStopsAtItsEnds)
{
    Plan plan({1});
    CFixturesView* view = plan.wnd->GetView();
    // From the starting zoom of 1 each step takes the next rung: 2, then 3, where zoom in turns
    // off.
    plan.Act("zoomInAction")->trigger();
    EXPECT_EQ(view->m_zoom, 2.0f);
    plan.Act("zoomInAction")->trigger();
    EXPECT_EQ(view->m_zoom, 3.0f);
    EXPECT_FALSE(plan.Act("zoomInAction")->isEnabled());
    // Zoom out walks back down the ladder past 1 to 0.1, where zoom out turns off and zoom in is
    // usable again.
    for (float expected : {2.0f, 1.0f, 0.5f, 0.25f, 0.1f}) {
        plan.Act("zoomOutAction")->trigger();
        EXPECT_EQ(view->m_zoom, expected);
    }
    EXPECT_FALSE(plan.Act("zoomOutAction")->isEnabled());
    EXPECT_TRUE(plan.Act("zoomInAction")->isEnabled());
}

TEST(FixturesWndCommandsTest, ANewIdReplacesOnlyATrailingNumber)
{
    const struct
    {
        const char* name;
        int id;
        const char* expected;
    } cases[] = {{"PAR 64.3", 7, "PAR 64.7"}, {"PAR 64", 7, "PAR 64.7"}, {"LED 2.5m", 7, "LED 2.5m"},
                 {"Wash.12", 3, "Wash.3"}};
    for (const auto& c : cases)
        EXPECT_EQ(CFixturesWnd::NameForId(QString::fromLatin1(c.name), c.id), QString::fromLatin1(c.expected))
            << c.name;

    // Through the command: only a changed id renames.
    Plan plan({3, 4});
    plan.fixtures[1]->m_name = QStringLiteral("LED 2.5m");
    plan.Act("selectAllAction")->trigger();
    // AskIds hands back a reference to a shared function, so the answer {7, 8} for the two
    // selected fixtures is swapped in and the saved one put back.
    auto saved = CFixturesWnd::AskIds();
    CFixturesWnd::AskIds() = [](const QList<CFixture*>&, QWidget*) { return QList<int>({7, 8}); };
    plan.Act("assignIdsAction")->trigger();
    CFixturesWnd::AskIds() = saved;
    EXPECT_EQ(plan.fixtures[0]->m_id, 7);
    EXPECT_EQ(plan.fixtures[0]->m_name, QStringLiteral("PAR 64.7"));
    EXPECT_EQ(plan.fixtures[1]->m_id, 8);
    EXPECT_EQ(plan.fixtures[1]->m_name, QStringLiteral("LED 2.5m"));
}

TEST(FixturesWndCommandsTest, FunctionKeysStoreAndRecallTheBeamSelection)
{
    Plan plan({1, 2, 3});
    CFixturesView* view = plan.wnd->GetView();
    EXPECT_FALSE(plan.wnd->GetGroupBar()->isVisibleTo(plan.wnd.get()));
    view->FixtureItems()[0]->SelectAll();
    view->FixtureItems()[2]->SelectAll();
    emit view->selChanged();
    // Fixtures 1 and 3 are selected, so F3 stores a group of two, and the group bar appears once a
    // group exists.
    plan.StoreGroup([](CGroupShortCutDlg& d) { QTest::keyClick(&d, Qt::Key_F3); });
    ASSERT_EQ(plan.show.project.m_groups.size(), 1);
    EXPECT_EQ(plan.show.project.m_groups[0]->m_fixtures.size(), 2);
    EXPECT_TRUE(plan.wnd->GetGroupBar()->isVisibleTo(plan.wnd.get()));

    // First press clears (the selection matches), the second selects again.
    EXPECT_TRUE(plan.wnd->HandleKey(Qt::Key_F3, false));
    EXPECT_TRUE(plan.show.project.m_selectedFixtures.isEmpty());
    // RecallGroup toggles: with nothing selected it selects the group's fixtures, and when the
    // selection matches the group it clears it.
    EXPECT_TRUE(plan.wnd->RecallGroup(Qt::Key_F3));
    EXPECT_EQ(plan.SelectedIds(), QList<int>({1, 3}));
    EXPECT_TRUE(plan.wnd->RecallGroup(Qt::Key_F3));
    EXPECT_TRUE(plan.show.project.m_selectedFixtures.isEmpty());
    // F4 holds no group, so the key is not taken.
    EXPECT_FALSE(plan.wnd->RecallGroup(Qt::Key_F4));

    // Deleting one of the group's fixtures takes it out of the group; the
    // recall reaches only the one left (ASan watches the freed one).
    view->FixtureItems()[2]->SelectAll();
    emit view->selChanged();
    plan.Act("removeAction")->trigger();
    ASSERT_EQ(plan.show.project.m_groups[0]->m_fixtures.size(), 1);
    EXPECT_TRUE(plan.wnd->RecallGroup(Qt::Key_F3));
    EXPECT_EQ(plan.SelectedIds(), QList<int>({1}));
}

TEST(FixturesWndCommandsTest, TheDialogListsGroupsByKeyTextAndKeepsAGroupWhenNothingIsStored)
{
    Plan plan({1});
    plan.Act("selectAllAction")->trigger();
    // Five groups hold fixture 1; inverting afterwards empties the selection before the dialog
    // opens.
    for (const char* key : {"F2", "F12", "F1", "F10", "F11"})
        plan.show.project.SetGroup(QString::fromLatin1(key));
    plan.Act("invertAction")->trigger();
    ASSERT_TRUE(plan.show.project.m_selectedFixtures.isEmpty());

    QStringList listed;
    plan.StoreGroup([&](CGroupShortCutDlg& d) {
        for (QPushButton* b : d.GetGroupButtons())
            listed.append(b->text());
        // 360 x 130 is where it starts; the five buttons need more here, and get it.
        EXPECT_GE(d.width(), 360);
        EXPECT_GE(d.height(), 130);
        d.show();
        EXPECT_EQ(wholetexts::CutTexts(&d).join(QLatin1Char('\n')).toStdString(), "");
        // The key of a group, with nothing selected: the group must stay.
        QTest::keyClick(&d, Qt::Key_F2);
        EXPECT_EQ(d.GetKeyList()->currentText(), QStringLiteral("F2"));
    });
    // Buttons are sorted by key text as strings, so F10 to F12 come before F2.
    EXPECT_EQ(listed, QStringList({"F1", "F10", "F11", "F12", "F2"}));
    // OK with a group's key and nothing selected leaves all five groups.
    EXPECT_EQ(plan.show.project.m_groups.size(), 5);

    // Clicked buttons remove their groups; a letter picks no key.
    plan.StoreGroup([](CGroupShortCutDlg& d) {
        // A click on the first button (F1) and a press on the last (F2) both remove their groups.
        QTest::mouseClick(d.GetGroupButtons()[0], Qt::LeftButton);
        emit d.GetGroupButtons()[4]->pressed();
        // A letter is not a storable key, so the key list has no current entry.
        QTest::keyClick(&d, Qt::Key_A);
        EXPECT_EQ(d.GetKeyList()->currentIndex(), -1);
    });
    QStringList left;
    for (CGroup* g : plan.show.project.m_groups)
        left.append(g->m_keyText);
    EXPECT_EQ(left, QStringList({"F10", "F11", "F12"}));
}

TEST(FixturesWndCommandsTest, OptionsReachThePlanAndTheSceneNeverShrinksBelowItsItems)
{
    Plan plan({1});
    CFixturesView* view = plan.wnd->GetView();
    view->FixtureItems()[0]->m_rect.moveTopLeft(QPoint(430, 20));   // right edge at 449
    view->SetSceneSize(600, 400);
    auto savedColor = CViewOptionsDlg::s_pickColor;
    CViewOptionsDlg::s_pickColor = [](const QColor&, QWidget*) { return QColor(10, 20, 30); };
    plan.seams->answer = [](QDialog* d) {
        auto* dialog = static_cast<CViewOptionsDlg*>(d);
        // With the item's right edge at 449 the width may go no lower than 460, so setValue(100)
        // is clamped to 460.
        EXPECT_EQ(dialog->m_width->minimum(), 460);
        dialog->m_width->setValue(100);
        EXPECT_EQ(dialog->m_width->value(), 460);
        dialog->m_height->setValue(700);
        dialog->m_grid->setChecked(true);
        dialog->m_magnetic->setChecked(true);
        // Unchecking the grid disables magnetic but keeps it checked, so the view still gets
        // magnetic on.
        dialog->m_grid->setChecked(false);
        EXPECT_FALSE(dialog->m_magnetic->isEnabled());
        dialog->OnColor();
        // The label shows the picked colour as hex: 10, 20, 30 is #0a141e.
        EXPECT_EQ(dialog->m_colorLabel->text(), QStringLiteral("#0a141e"));
        return int(QDialog::Accepted);
    };
    plan.Act("optionsAction")->trigger();
    CViewOptionsDlg::s_pickColor = savedColor;
    EXPECT_EQ(view->m_sceneRect.size(), QSize(460, 700));
    EXPECT_FALSE(view->m_gridShown);
    EXPECT_TRUE(view->m_magnetic);
    EXPECT_EQ(view->m_backColor, QColor(10, 20, 30));

    // Cancel changes nothing.
    plan.seams->answer = [](QDialog* d) {
        // Values changed before Cancel never reach the plan: the scene stays 460 by 700.
        static_cast<CViewOptionsDlg*>(d)->m_height->setValue(900);
        return int(QDialog::Rejected);
    };
    plan.Act("optionsAction")->trigger();
    EXPECT_EQ(view->m_sceneRect.size(), QSize(460, 700));
}

TEST(FixturesWndCommandsTest, NewFixturesLayOutInRowsAndTheSceneNeverShrinks)
{
    const struct
    {
        int count;
        QList<int> rows;
    } cases[] = {{5, {2, 2, 1}}, {8, {4, 4}}, {1, {1}}};
    for (const auto& c : cases) {
        Plan plan({});
        CFixturesView* view = plan.wnd->GetView();
        view->SetSceneSize(900, 700);
        CProfile* rgb = plan.show.AddProfile({ChannelType::Red, ChannelType::Green, ChannelType::Blue});
        QList<CFixture*> created;
        for (int i = 0; i < c.count; ++i)
            created.append(plan.show.Patch(rgb, 0, i * 3, i + 1));
        plan.wnd->PlaceNewFixtures(created);
        QMap<int, int> perRow;
        for (CFixture* f : created)
            ++perRow[f->GetItem()->m_rect.top()];
        EXPECT_EQ(perRow.values(), c.rows) << c.count;
        EXPECT_EQ(created.first()->GetItem()->m_rect.topLeft(), QPoint(10, 10));
        // A 900 by 700 scene already holds the block, so it keeps its size.
        EXPECT_EQ(view->m_sceneRect.size(), QSize(900, 700));
        // Items of a row touch; the next row starts one below.
        EXPECT_EQ(created.last()->m_position, created.last()->GetItem()->m_rect.topLeft());
    }

    // A scene too small for the new block grows to hold it.
    Plan plan({});
    // A 30 by 30 scene cannot hold four symbols 20 units wide; placement grows it to exactly the
    // items' extent.
    plan.wnd->GetView()->SetSceneSize(30, 30);
    CProfile* rgb = plan.show.AddProfile({ChannelType::Red, ChannelType::Green, ChannelType::Blue});
    QList<CFixture*> created;
    for (int i = 0; i < 4; ++i)
        created.append(plan.show.Patch(rgb, 0, i * 3, i + 1));
    plan.wnd->PlaceNewFixtures(created);
    const QRect extent = plan.wnd->GetView()->GetItemsExtent();
    EXPECT_EQ(plan.wnd->GetView()->m_sceneRect.size(), extent.size());
}

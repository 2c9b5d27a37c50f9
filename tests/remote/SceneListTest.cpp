/*
 * Drives the scene and program cell lists as a user would: each SceneListPage test fills a shown
 * CSceneList from a RemoteSettings with states built by Items, then clicks, right-clicks or grabs
 * pixels and checks cells, signals and drawing. Context menus and the text and colour prompts go
 * through replaceable seams that a test sets before its click, and TearDown resets them so no
 * replacement reaches the next test. A plain TEST checks that the window wrapping a program list
 * scrolls once twenty cells outgrow a 200-pixel page.
 */
#include "RemoteIcons.h"
#include "RemoteSeams.h"
#include "RemoteSettings.h"
#include "RemoteTestUtil.h"
#include "SceneList.h"
#include "SceneListWnd.h"

#include <QAction>
#include <QMenu>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using nimbra::CSceneList;
using nimbra::RemoteSettings;
using namespace remotetest;

namespace {

// Builds count states named "Item 1", "Item 2" and so on, with ids 1 to count, a third member of 7
// (read back as Entry(i).l) and only index playing marked on; the default -1 marks none, so
// Items(4, 2) gives ids 1 to 4 with id 3 on.
QList<RemoteItemState> Items(int count, int playing = -1)
{
    QList<RemoteItemState> items;
    for (int i = 0; i < count; ++i)
        items << RemoteItemState{QStringLiteral("Item %1").arg(i + 1), i + 1, 7, i == playing};
    return items;
}

class SceneListPage : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Cell widths follow the widget width, so both lists are shown at a known 400 x 300 before
        // any Fill.
        m_list.resize(400, 300);
        m_list.show();
        m_programs.resize(400, 300);
        m_programs.show();
    }
    // Seams set by ChooseInMenu or a test's askText and askColor would otherwise stay in force for
    // later tests.
    void TearDown() override { nimbra::ResetSeams(); }

    // Taken from the laid-out rectangle, so clicks follow the layout rather than fixed
    // coordinates.
    QPoint CellCentre(const CSceneList& list, int index) { return list.Entry(index).cell.center(); }
    std::vector<bool> OnFlags(const CSceneList& list)
    {
        std::vector<bool> flags;
        for (int i = 0; i < list.Count(); ++i)
            flags.push_back(list.Entry(i).on);
        return flags;
    }

    // The next context menu picks the action that `choose` finds.
    void ChooseInMenu(std::function<QAction*(QMenu&)> choose)
    {
        // Records every action's text, a separator as "-", so a test can compare the whole menu,
        // then triggers the chosen action; a null choice triggers nothing and stands for a menu
        // closed without a pick.
        nimbra::Seams().execMenu = [this, choose](QMenu& menu, const QPoint&) {
            m_menuTexts.clear();
            for (QAction* a : menu.actions())
                m_menuTexts << (a->isSeparator() ? QStringLiteral("-") : a->text());
            QAction* action = choose(menu);
            if (action)
                action->trigger();
            return action;
        };
    }

    RemoteSettings m_settings;
    // Two lists because the kinds switch differently: scenes one at a time, programs any number.
    CSceneList m_list{CSceneList::kSceneKind};
    CSceneList m_programs{CSceneList::kProgramKind};
    QStringList m_menuTexts;
};

TEST_F(SceneListPage, LaysCellsOutInTwoColumns)
{
    m_list.Fill(Items(3), m_settings);
    ASSERT_EQ(m_list.Count(), 3);
    // At width 400 each column is 199 pixels wide (0 to 198, then 199 to 397) and each row 53 high
    // (0 to 52, then 53 to 105), so the minimum height is the bottom of the second row.
    EXPECT_EQ(m_list.Entry(0).cell, QRect(QPoint(0, 0), QPoint(198, 52)));
    EXPECT_EQ(m_list.Entry(1).cell, QRect(QPoint(199, 0), QPoint(397, 52)));
    EXPECT_EQ(m_list.Entry(2).cell, QRect(QPoint(0, 53), QPoint(198, 105)));
    EXPECT_EQ(m_list.minimumHeight(), 105);

    // At width 600 the columns grow to 299 pixels, so the second starts at 299 without a new Fill.
    m_list.resize(600, 300);
    EXPECT_EQ(m_list.Entry(1).cell, QRect(QPoint(299, 0), QPoint(597, 52)));
    m_list.Fill({}, m_settings);
    EXPECT_EQ(m_list.minimumHeight(), 0);
}

TEST_F(SceneListPage, FillTakesStoredNamesIconsAndColoursAsTheSwitchesAllow)
{
    // A stored scene 2 gives name, built-in icon and colour; program 1 stores only a name, with an
    // empty icon and an invalid colour, which fall back to the program defaults.
    const QString jazz = nimbra::GroupIconPath(3, 4);
    m_settings.StoreSceneInfo(2, "Finale", jazz, QColor(200, 0, 0));
    m_settings.StoreProgramInfo(1, "Chase", QString(), QColor());
    m_list.Fill(Items(3), m_settings);
    m_programs.Fill(Items(2), m_settings);

    EXPECT_EQ(m_list.Entry(0).name, "Item 1");
    EXPECT_EQ(m_list.Entry(0).iconPath, ":/Nimbra/Images/SceneIcon.png");
    // An entry with nothing stored keeps its given name, the kind's default icon and grey 120.
    EXPECT_EQ(m_list.Entry(0).color, QColor(120, 120, 120));
    EXPECT_EQ(m_list.Entry(0).l, 7);
    EXPECT_FALSE(m_list.Entry(0).icon.isNull());
    EXPECT_EQ(m_list.Entry(1).name, "Finale");
    EXPECT_EQ(m_list.Entry(1).iconPath, ":/Nimbra/Images/Icons/Music/Jazz.png");
    EXPECT_FALSE(m_list.Entry(1).icon.isNull());
    EXPECT_EQ(m_list.Entry(1).color, QColor(200, 0, 0));
    EXPECT_EQ(m_programs.Entry(0).name, "Chase");
    EXPECT_EQ(m_programs.Entry(0).iconPath, ":/Nimbra/Images/ProgramIcon.png");
    EXPECT_EQ(m_programs.Entry(1).name, "Item 2");

    // With only the second switch set, the stored icon is still taken while the stored name and
    // colour are ignored for scene 2.
    m_settings.SceneParams = {{false, true, false}};
    m_list.Fill(Items(3), m_settings);
    EXPECT_EQ(m_list.Entry(1).name, "Item 2");
    EXPECT_EQ(m_list.Entry(1).iconPath, jazz);
    EXPECT_EQ(m_list.Entry(1).color, QColor(120, 120, 120));
}

TEST_F(SceneListPage, APressSwitchesOneSceneOrAnyProgram)
{
    // Id 3 starts on; pressing cell 0 turns id 1 on and id 3 off, yet stateChanged reports only
    // the pressed cell, as (1, true).
    m_list.Fill(Items(4, 2), m_settings);
    QSignalSpy pressed(&m_list, &CSceneList::mousePressed);
    QSignalSpy state(&m_list, &CSceneList::stateChanged);

    Click(&m_list, CellCentre(m_list, 0));
    EXPECT_EQ(OnFlags(m_list), (std::vector<bool>{true, false, false, false})) << "one scene at a time";
    ASSERT_EQ(state.size(), 1);
    EXPECT_EQ(state[0], (QList<QVariant>{1, true}));

    Click(&m_list, CellCentre(m_list, 0));
    EXPECT_EQ(OnFlags(m_list), (std::vector<bool>{false, false, false, false}));
    EXPECT_EQ(state[1], (QList<QVariant>{1, false}));

    Click(&m_list, QPoint(100, 200));   // below the last row
    // A press that hits no cell still emits mousePressed (three presses in all) but switches
    // nothing.
    EXPECT_EQ(pressed.size(), 3);
    EXPECT_EQ(state.size(), 2);

    m_programs.Fill(Items(3), m_settings);
    QSignalSpy programState(&m_programs, &CSceneList::stateChanged);
    Click(&m_programs, CellCentre(m_programs, 0));
    // Programs stay on together; the second report is the third cell's id with true.
    Click(&m_programs, CellCentre(m_programs, 2));
    EXPECT_EQ(OnFlags(m_programs), (std::vector<bool>{true, false, true}));
    EXPECT_EQ(programState[1], (QList<QVariant>{3, true}));
}

// UpdateEntry matches only on the id and applies the flag without emitting; scene exclusivity
// still holds, so switching id 3 on turns the playing id 1 off.
TEST_F(SceneListPage, ReceivedStatesSwitchCellsSilently)
{
    m_list.Fill(Items(3, 0), m_settings);
    QSignalSpy state(&m_list, &CSceneList::stateChanged);
    m_list.UpdateEntry({QString(), 3, 0, true});
    EXPECT_EQ(OnFlags(m_list), (std::vector<bool>{false, false, true}));
    m_list.UpdateEntry({QString(), 42, 0, false});
    EXPECT_EQ(OnFlags(m_list), (std::vector<bool>{false, false, true})) << "unknown id";
    m_list.UpdateEntry({QString(), 3, 0, false});
    EXPECT_EQ(OnFlags(m_list), (std::vector<bool>{false, false, false}));

    m_programs.Fill(Items(2, 0), m_settings);
    m_programs.UpdateEntry({QString(), 2, 0, true});
    // On the program list id 2 switches on beside the playing id 1.
    EXPECT_EQ(OnFlags(m_programs), (std::vector<bool>{true, true}));
    // The spy watches the scene list, which emitted nothing for any received state.
    EXPECT_EQ(state.size(), 0);
}

TEST_F(SceneListPage, PlayingCellsShowTheirFill)
{
    m_list.Fill(Items(2, 1), m_settings);
    m_programs.Fill(Items(2, 0), m_settings);
    const QImage scenes = Shot(&m_list);
    const QImage programs = Shot(&m_programs);
    // A point 100 pixels into the first cell; adding 199 lands on the same spot in the second
    // cell, which is the playing scene, while on the program list the first cell plays.
    const QPoint inside(m_list.Entry(0).cell.left() + 100, 4);
    EXPECT_EQ(scenes.pixelColor(inside + QPoint(199, 0)), QColor(100, 160, 255));
    EXPECT_NE(scenes.pixelColor(inside), QColor(100, 160, 255));
    EXPECT_EQ(programs.pixelColor(inside), QColor(0, 255, 0));
    // x 0 lies on the first cell's border.
    EXPECT_EQ(scenes.pixelColor(0, 20), QColor(180, 180, 180)) << "cell outline";
}

TEST_F(SceneListPage, TallIconsAreScaledIntoTheCell)
{
    // The pictures are written as plain magenta so the drawn icon can be found by colour; the
    // third path names a file never written.
    QTemporaryDir dir;
    auto icon = [&](const QString& name, int w, int h) {
        QImage image(w, h, QImage::Format_ARGB32);
        image.fill(QColor(255, 0, 255));
        const QString path = dir.filePath(name);
        image.save(path);
        return path;
    };
    m_settings.StoreSceneInfo(1, QString(), icon("tall.png", 32, 64), QColor());
    m_settings.StoreSceneInfo(2, QString(), icon("small.png", 20, 40), QColor());
    m_settings.StoreSceneInfo(3, QString(), dir.filePath("gone.png"), QColor());
    m_list.Fill(Items(3), m_settings);
    const QImage shot = Shot(&m_list);
    auto magenta = [&](int x, int y) { return shot.pixelColor(x, y) == QColor(255, 0, 255); };
    // 32 x 64 drawn 20 x 40 at (10, 6).
    EXPECT_TRUE(magenta(10, 6));
    // (29, 45) is the last pixel inside the scaled icon; x 30 and y 46 are just outside it.
    EXPECT_TRUE(magenta(29, 45));
    EXPECT_FALSE(magenta(30, 20));
    EXPECT_FALSE(magenta(15, 46));
    // 20 x 40 unscaled, centred: top (53 - 40) / 2 = 6, in the second cell.
    EXPECT_TRUE(magenta(199 + 10, 6));
    EXPECT_TRUE(magenta(199 + 29, 45));
    EXPECT_FALSE(magenta(199 + 30, 45));
    // A path that names no picture leaves the cell without an icon.
    EXPECT_TRUE(m_list.Entry(2).icon.isNull());
}

TEST_F(SceneListPage, ContextMenuRenamesColoursAndPicksIcons)
{
    m_list.Fill(Items(3), m_settings);
    QSignalSpy state(&m_list, &CSceneList::stateChanged);
    QSignalSpy names(&m_list, &CSceneList::nameChanged);
    QSignalSpy colors(&m_list, &CSceneList::colorChanged);
    QSignalSpy icons(&m_list, &CSceneList::iconChanged);

    QString asked;
    // Records the prompt's title, label and starting text, then answers "Intro" and confirms.
    nimbra::Seams().askText = [&](QWidget*, const QString& title, const QString& label, QString& text) {
        asked = title + "|" + label + "|" + text;
        text = "Intro";
        return true;
    };
    ChooseInMenu([](QMenu& menu) { return menu.actions().at(0); });
    Click(&m_list, CellCentre(m_list, 1), Qt::RightButton);
    // Rename and Color, a separator, then seven entries without text; index 4 sets the program
    // icon and index 9 opens the fifth icon group.
    EXPECT_EQ(m_menuTexts, (QStringList{"Rename", "Color", "-", "", "", "", "", "", "", ""}));
    EXPECT_EQ(asked, "Rename|Name :|Item 2");
    EXPECT_EQ(m_list.Entry(1).name, "Intro");
    ASSERT_EQ(names.size(), 1);
    // nameChanged carries the cell's id (2 for the second cell) and the new name.
    EXPECT_EQ(names[0], (QList<QVariant>{2, "Intro"}));
    EXPECT_EQ(state.size(), 0) << "a right press switches nothing";

    // Cancelled or emptied: nothing changes.
    for (bool confirm : {false, true}) {
        // First a cancelled prompt, then a confirmed one with emptied text; neither may rename.
        nimbra::Seams().askText = [confirm](QWidget*, const QString&, const QString&, QString& text) {
            text.clear();
            return confirm;
        };
        Click(&m_list, CellCentre(m_list, 1), Qt::RightButton);
    }
    EXPECT_EQ(m_list.Entry(1).name, "Intro");
    EXPECT_EQ(names.size(), 1);

    // An invalid colour from the prompt means no choice, so nothing is stored or emitted.
    nimbra::Seams().askColor = [](QWidget*, const QColor&) { return QColor(); };
    ChooseInMenu([](QMenu& menu) { return menu.actions().at(1); });
    Click(&m_list, CellCentre(m_list, 0), Qt::RightButton);
    EXPECT_EQ(colors.size(), 0);
    QColor preset;
    // The prompt starts from the cell's current colour, here the default grey.
    nimbra::Seams().askColor = [&](QWidget*, const QColor& initial) { preset = initial; return QColor(0, 128, 0); };
    Click(&m_list, CellCentre(m_list, 0), Qt::RightButton);
    EXPECT_EQ(preset, QColor(120, 120, 120));
    EXPECT_EQ(m_list.Entry(0).color, QColor(0, 128, 0));
    ASSERT_EQ(colors.size(), 1);
    // colorChanged carries the id of the first cell, 1.
    EXPECT_EQ(colors[0].at(0).toInt(), 1);

    // Fifth group's sub-menu, picture 5 ("Nuit"); then the program default.
    ChooseInMenu([](QMenu& menu) { return menu.actions().at(9)->menu()->actions().at(5); });
    Click(&m_list, CellCentre(m_list, 2), Qt::RightButton);
    EXPECT_EQ(m_list.Entry(2).iconPath, ":/Nimbra/Images/Icons/Periode/Nuit.png");
    EXPECT_FALSE(m_list.Entry(2).icon.isNull());
    ChooseInMenu([](QMenu& menu) { return menu.actions().at(4); });
    Click(&m_list, CellCentre(m_list, 2), Qt::RightButton);
    // One iconChanged per pick, each with the cell's id 3 and the new path.
    ASSERT_EQ(icons.size(), 2);
    EXPECT_EQ(icons[0], (QList<QVariant>{3, ":/Nimbra/Images/Icons/Periode/Nuit.png"}));
    EXPECT_EQ(icons[1], (QList<QVariant>{3, ":/Nimbra/Images/ProgramIcon.png"}));

    // Every picture the menu offers exists.
    ChooseInMenu([](QMenu&) { return nullptr; });
    Click(&m_list, CellCentre(m_list, 2), Qt::RightButton);
    for (int group = 0; group < nimbra::kIconGroupCount; ++group)
        for (int i = 0; i < nimbra::kIconGroups[group].count; ++i)
            EXPECT_FALSE(QImage(nimbra::GroupIconPath(group, i)).isNull()) << group << " " << i;
}

// The Fill replaces three cells with one while the menu is open, so the Rename chosen for cell 2
// has no cell to act on: no signal, and the remaining cell keeps its name.
TEST_F(SceneListPage, AFillDuringAMenuLeavesNothingToActOn)
{
    m_list.Fill(Items(3), m_settings);
    QSignalSpy names(&m_list, &CSceneList::nameChanged);
    nimbra::Seams().askText = [](QWidget*, const QString&, const QString&, QString& text) { text = "x"; return true; };
    ChooseInMenu([this](QMenu& menu) {
        m_list.Fill(Items(1), m_settings);   // a full state arrives while the menu is open
        return menu.actions().at(0);
    });
    Click(&m_list, CellCentre(m_list, 2), Qt::RightButton);
    EXPECT_EQ(names.size(), 0);
    EXPECT_EQ(m_list.Entry(0).name, "Item 1");
}

// Twenty program cells in two columns make ten 53-pixel rows, far taller than the 200-pixel page;
// processEvents lets the layout run before the scroll bar is checked.
TEST(SceneListWnd, ScrollsTheListWhenItOutgrowsThePage)
{
    nimbra::CSceneListWnd page(CSceneList::kProgramKind);
    page.resize(400, 200);
    page.show();
    RemoteSettings settings;
    page.List()->Fill(Items(20), settings);
    QApplication::processEvents();
    EXPECT_EQ(page.List()->Kind(), CSceneList::kProgramKind);
    EXPECT_GE(page.List()->height(), 10 * 53 - 1);
    EXPECT_TRUE(page.findChild<QScrollArea*>()->verticalScrollBar()->isVisible());
}

} // namespace

TEST_F(SceneListPage, AnIconFileIsReadOnlyAsLargeAsACellDrawsIt)
{
    QTemporaryDir dir;
    // Real pictures, so a reader that ignored the size would get an icon: the
    // size is read from the header first, and a picture too wide is refused.
    QImage huge(5000, 20, QImage::Format_ARGB32);
    huge.fill(Qt::red);
    ASSERT_TRUE(huge.save(dir.filePath("wide.png")));
    QImage tall(100, 4000, QImage::Format_ARGB32);
    tall.fill(Qt::red);
    ASSERT_TRUE(tall.save(dir.filePath("tall.png")));
    m_settings.StoreSceneInfo(1, QString(), dir.filePath("wide.png"), QColor());
    m_settings.StoreSceneInfo(2, QString(), dir.filePath("tall.png"), QColor());
    m_list.Fill(Items(2), m_settings);
    EXPECT_TRUE(m_list.Entry(0).icon.isNull()) << "wider than any icon file is read";
    // 100 x 4000 brought to the 40-pixel cell height gives 100 * 40 / 4000 = 1 pixel wide.
    EXPECT_EQ(m_list.Entry(1).icon.size(), QSize(1, 40)) << "kept at the height a cell draws";
}

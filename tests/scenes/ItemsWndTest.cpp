// The scenes and programs lists in each language, as a user who starts the
// program in that language meets them: every header and every value the
// language gives the cells whole, at the width the main window gives them;
// and the values the user's own edits put into the cells, whole after each.
#include "EditorsFixture.h"

#include "AppSettings.h"
#include "OVTimeEdit.h"
#include "ProgramsTableWnd.h"
#include "WholeTexts.h"
#include "TextList.h"

#include <QContextMenuEvent>
#include <QDir>
#include <QHeaderView>
#include <QMenu>
#include <QSpinBox>

#include <functional>

namespace {

class ItemsWndTest : public EditorsFixture
{
};

TEST_F(ItemsWndTest, HeadersAndLoopValuesAreWholeInEachLanguage)
{
    // Endless and the longest count, a jump to the next scene.
    harness.AddStep(harness.AddScene(QStringLiteral("Intro"), 0, 0), 0, 1000);
    CScene* chase = harness.AddScene(QStringLiteral("Chase"), 0, 255);
    chase->m_autoJump = 1;
    harness.AddStep(chase, 0, 1000);
    harness.AddStep(harness.AddProgram(QStringLiteral("Strobe"), 0, 0), 0, 1000);
    harness.AddStep(harness.AddProgram(QStringLiteral("Walk"), 0, 255), 0, 1000);

    const QString shots = qEnvironmentVariable("ORVANE_LANGUAGE_SHOTS");
    for (const wholetexts::Language& language : wholetexts::JudgedLanguages()) {
        SetLanguage(language.index);
        CScenesWnd scenesWnd(nullptr, &show.project);
        CProgramsWnd programsWnd(nullptr, &show.project);
        struct Case { CItemsWnd* wnd; const char* what; };
        for (const Case& c : {Case{&scenesWnd, "scenes"}, Case{&programsWnd, "programs"}}) {
            // The main window gives the list its least width.
            c.wnd->resize(c.wnd->minimumWidth(), 301);
            c.wnd->show();
            c.wnd->Fill(0);
            QApplication::processEvents();
            const std::string what = std::string(language.name) + ", " + c.what;
            EXPECT_EQ(wholetexts::Joined(wholetexts::CutTexts(c.wnd)), "") << what;
            EXPECT_EQ(wholetexts::Joined(wholetexts::ShownScrollBars(c.wnd, Qt::Horizontal)), "") << what;
            if (!shots.isEmpty())
                c.wnd->grab().save(QDir(shots).filePath(QStringLiteral("%1-%2.png").arg(c.what, language.name)));
        }
    }
    SetLanguage(0);
}

// The options dialog changes the language of the lists already open: columns
// too narrow for the new texts widen, the window with them.
TEST_F(ItemsWndTest, ALanguageChangeWidensWhatTheNewTextsNeed)
{
    harness.AddStep(harness.AddScene(QStringLiteral("Intro"), 0, 0), 0, 1000);
    scenes->resize(scenes->minimumWidth(), 301);
    scenes->Fill(0);
    const int englishWidth = scenes->minimumWidth();
    SetLanguage(4);   // Spanish: "Repetir siempre", "Tiempo de fundido"
    scenes->Retranslate();
    scenes->resize(scenes->minimumWidth(), 301);
    QApplication::processEvents();
    EXPECT_GT(scenes->minimumWidth(), englishWidth);
    EXPECT_EQ(wholetexts::Joined(wholetexts::CutTexts(scenes.get())), "");
    EXPECT_EQ(wholetexts::Joined(wholetexts::ShownScrollBars(scenes.get(), Qt::Horizontal)), "");
    SetLanguage(0);
}

// With the Live column hidden the Key column is the last one and stretches
// over the rest of a wide window; a trigger set there stays whole when the
// window narrows again, the table scrolling to it.
TEST_F(ItemsWndTest, TheLastColumnKeepsItsWidestTextWhenTheWindowNarrows)
{
    AppSettings settings;
    AppSettings* previous = g_settings;
    g_settings = &settings;
    harness.AddStep(harness.AddScene(QStringLiteral("Intro"), 0, 1), 0, 1000);
    scenes->Fill(0);
    QHeaderView* header = scenes->Table()->horizontalHeader();
    QContextMenuEvent click(QContextMenuEvent::Mouse, QPoint(10, 5), header->mapToGlobal(QPoint(10, 5)));
    QApplication::sendEvent(header->viewport(), &click);
    QMenu* menu = scenes->findChild<QMenu*>();
    ASSERT_TRUE(menu);
    menu->actions().value(CScenesWnd::kColLive)->trigger();
    menu->close();
    ASSERT_TRUE(scenes->Table()->isColumnHidden(CScenesWnd::kColLive));

    scenes->resize(1400, 300);
    QApplication::processEvents();
    shell.m_onExec = SetKeyMidiAndDmx;
    DoubleClickCell(scenes->Table(), 0, CScenesWnd::kColKey);
    ASSERT_TRUE(show.project.m_scenes[0]->m_trigger.GetText().startsWith(QStringLiteral("F5/N61/")));
    scenes->resize(scenes->minimumWidth(), 300);
    QApplication::processEvents();
    QApplication::processEvents();
    EXPECT_EQ(wholetexts::Joined(wholetexts::CutTexts(scenes.get())), "");
    g_settings = previous;
}

// The user's own values in one language: every step below changes what a
// cell shows, and the lists show it whole afterwards at the width the main
// window gives them, scrolling sideways where a name outgrows it.
class ItemsWndEditsTest : public EditorsFixture, public ::testing::WithParamInterface<int>
{
protected:
    void SetUp() override
    {
        const QString missing = wholetexts::MissingFont(wholetexts::kLanguages[GetParam()]);
        if (!missing.isEmpty())
            GTEST_SKIP() << missing.toStdString();
        SetLanguage(GetParam());
        for (CListPanel* panel : Panels())
            panel->Retranslate();
    }
    void TearDown() override { SetLanguage(0); }

    QList<CListPanel*> Panels() const { return {scenes.get(), sceneSteps.get(), programs.get(), programSteps.get()}; }

    std::string Cuts()
    {
        QStringList cuts;
        for (CListPanel* panel : Panels()) {
            panel->resize(panel->minimumWidth(), 300);
            // The view lays its columns out on a timer, then shows or hides
            // its scroll bar on a call posted from there.
            QApplication::processEvents();
            QApplication::processEvents();
            cuts << wholetexts::CutTexts(panel);
        }
        return wholetexts::Joined(cuts);
    }

    // The minutes of a step's hold, typed into its cell.
    void HoldMinutes(int row, const QString& minutes)
    {
        auto* edit = OpenEditor<COVTimeEdit>(sceneSteps->Table(), row, CStepsWnd::kColHold);
        ASSERT_TRUE(edit);
        QSpinBox* box = edit->findChildren<QSpinBox*>().value(0);
        ASSERT_TRUE(box);
        box->setFocus();
        box->selectAll();
        QTest::keyClicks(box, minutes);
        QTest::keyClick(box, Qt::Key_Return);
        QApplication::processEvents();
    }
};

TEST_P(ItemsWndEditsTest, ColumnsFollowTheirValuesThroughEveryEdit)
{
    const QString echo = QStringLiteral("Echo <&> \"1\"");
    CScene* intro = SceneWithSteps(QStringLiteral("Intro"), {{0, 1000}, {0, 1000}, {0, 1000}});
    SceneWithSteps(QStringLiteral("Chase"), {{0, 500}});
    for (const char* name : {"Walk", "Strobe"})
        harness.AddStep(harness.AddProgram(QLatin1String(name), 0, 1), 0, 1000);
    programs->Fill(0);
    scenes->Fill(0);
    ASSERT_EQ(Cuts(), "");
    CScenesTableWnd* sceneTable = scenes->Table();
    CProgramsTableWnd* programTable = programs->Table();
    shell.m_onExec = SetKeyMidiAndDmx;

    struct Step { const char* what; std::function<void()> edit; };
    const Step steps[] = {
        {"Chase jumps to Intro", [&] {
             ClickCell(sceneTable, 1, 0);
             if (auto* jumps = OpenEditor<QComboBox>(sceneTable, 1, CScenesWnd::kColJump))
                 PickInList(jumps, 2);
         }},
        {"Intro renamed, and Chase's jump with it", [&] {
             ClickCell(sceneTable, 0, 0);
             ASSERT_TRUE(TypeIntoCell(sceneTable, 0, CScenesWnd::kColName, echo));
         }},
        {"a key, a MIDI note and a DMX scale", [&] { DoubleClickCell(sceneTable, 0, CScenesWnd::kColKey); }},
        {"255 loops", [&] {
             if (auto* loops = OpenEditor<QComboBox>(sceneTable, 0, CScenesWnd::kColLoops))
                 PickInList(loops, 255);
         }},
        {"steps held past the hour while an effect editor holds the scene", [&] {
             scenes->LockForEffect(true);
             HoldMinutes(1, QStringLiteral("43"));
             HoldMinutes(2, QStringLiteral("43"));
             scenes->LockForEffect(false);
         }},
        {"a running total past 99 minutes", [&] {
             HoldMinutes(0, QStringLiteral("43"));
             EXPECT_EQ(Cell(sceneSteps->Table(), 2, CStepsWnd::kColTotal).toStdString(), "129m 00s 000");
         }},
        {"a copy pasted under a longer name", [&] {
             Press(scenes->ToolBar(), GetText(53));
             Press(scenes->ToolBar(), GetText(54));
         }},
        {"a new scene", [&] { Press(scenes->ToolBar(), GetText(38)); }},
        {"the copy removed", [&] {
             ClickCell(sceneTable, 2, 0);
             Press(scenes->ToolBar(), GetText(42));
         }},
        {"a program renamed and given triggers", [&] {
             ClickCell(programTable, 1, 0);
             ClickCell(programTable, 0, 0);
             ASSERT_TRUE(TypeIntoCell(programTable, 0, CProgramsWnd::kColName, echo));
             DoubleClickCell(programTable, 0, CProgramsWnd::kColKey);
         }},
    };
    for (const Step& step : steps) {
        step.edit();
        EXPECT_EQ(Cuts(), "") << step.what;
    }
    // The edits reached the show as the cells show them.
    ASSERT_EQ(show.project.m_scenes.size(), 3);
    const auto text = [](const QString& s) { return s.toStdString(); };
    EXPECT_EQ(text(intro->m_name), text(echo));
    EXPECT_EQ(text(Cell(sceneTable, 1, CScenesWnd::kColJump)), text(echo));
    EXPECT_EQ(text(Cell(sceneTable, 0, CScenesWnd::kColKey)), text(intro->m_trigger.GetText()));
    EXPECT_TRUE(intro->m_trigger.GetText().startsWith(QStringLiteral("F5/N61/")));
    EXPECT_EQ(intro->m_loopCount, 255);
    EXPECT_EQ(text(Cell(sceneTable, 0, CScenesWnd::kColDuration)), text(intro->GetDurationText()));
    EXPECT_EQ(text(Cell(sceneTable, 2, CScenesWnd::kColName)), text(QStringLiteral("%1 4").arg(GetText(27))));
    EXPECT_EQ(text(show.project.m_programs[0]->m_name), text(echo));
    EXPECT_EQ(text(Cell(programTable, 0, CProgramsWnd::kColKey)), text(show.project.m_programs[0]->m_trigger.GetText()));
}

INSTANTIATE_TEST_SUITE_P(Languages, ItemsWndEditsTest, ::testing::Values(0, 2, 11),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return std::string(wholetexts::kLanguages[info.param].name);
                         });

} // namespace

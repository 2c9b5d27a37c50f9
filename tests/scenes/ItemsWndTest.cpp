// The scenes and programs lists in each language, as a user who starts the
// program in that language meets them: every header and every value the
// language gives the cells whole, at the width the main window gives them.
#include "EditorsFixture.h"

#include "ProgramsTableWnd.h"
#include "WholeTexts.h"
#include "TextList.h"

#include <QDir>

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

} // namespace

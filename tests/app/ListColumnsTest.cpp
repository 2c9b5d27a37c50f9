// The scenes and programs lists of the main window as a user edits them, in
// English, German and Japanese: a show opened from a file the process has
// not read before, a scene and a program renamed in their cells and given a
// key, a MIDI note and a DMX scale in the key dialog, the scene 255 loops;
// each edit shows whole. Saved, the show reads the same and whole in a new
// main window, and opened over another show. ORVANE_LANGUAGE_SHOTS names a
// folder for a picture of the scenes side after the edits.
#include "OutputTestSupport.h"

#include "EditShell.h"
#include "FileBytes.h"
#include "ProgramsTableWnd.h"
#include "ProgramsWnd.h"
#include "ScenesTableWnd.h"
#include "ScenesWnd.h"
#include "StepsWnd.h"
#include "TableTexts.h"
#include "TextList.h"
#include "UserGestures.h"
#include "WholeTexts.h"

#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>

using namespace output_test;

namespace {

constexpr int kTextOpen = 6;
constexpr int kTextSave = 7;

class OpenDialogs : public QuietDialogs
{
public:
    QString GetOpenFileName(QWidget*, const QString&, const QString&, const QString&) override { return answer; }

    QString answer;
};

// The scene editors' one modal dialog here, the key dialog, filled in.
class KeyShell : public CEditShell
{
public:
    KeyShell() { SetEditShell(this); }
    ~KeyShell() override { SetEditShell(nullptr); }
    int Exec(QDialog* dialog) override { return SetKeyMidiAndDmx(dialog); }
};

class ListColumnsTest : public WindowTest, public ::testing::WithParamInterface<int>
{
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        const QString missing = wholetexts::MissingFont(wholetexts::kLanguages[GetParam()]);
        if (!missing.isEmpty())
            GTEST_SKIP() << missing.toStdString();
        m_openDialogs = std::make_shared<OpenDialogs>();
        m_environment.m_dialogs = m_openDialogs;
        WriteFileBytes(Path(QStringLiteral("OVP.ini")), QStringLiteral("Language=%1\r\n").arg(GetParam()).toLatin1());
    }
    void TearDown() override
    {
        WindowTest::TearDown();
        SetLanguage(0);
    }

    // Scene "Fade", then "Intro" of three steps and "Chase"; program "Walk".
    static bool WriteShow(const QString& path)
    {
        return WriteDimmerShow(path, Orvane::kRoutingInterfaces, {}, [](PlaybackHarness& play, const QList<CFixture*>& dimmers) {
            CScene* intro = play.AddScene(QStringLiteral("Intro"));
            for (int s = 0; s < 3; ++s)
                play.Set(play.AddStep(intro, 0, 1000), dimmers[1], 0, 10 * (s + 1));
            play.AddStep(play.AddScene(QStringLiteral("Chase")), 0, 500);
            play.Set(play.AddStep(play.AddProgram(QStringLiteral("Walk")), 0, 1000), dimmers[2], 0, 50);
        });
    }

    void StartOn(const QString& path)
    {
        Start(path);
        m_window->resize(1600, 1000);
        m_window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_window));
        ASSERT_EQ(GetLanguage(), GetParam());
    }

    CScenesTableWnd* Scenes() const { return m_window->findChild<CScenesWnd*>()->Table(); }
    CProgramsTableWnd* Programs() const { return m_window->findChild<CProgramsWnd*>()->Table(); }
    void ShowSide(int tab)
    {
        auto* tabs = m_window->findChild<QTabWidget*>(QStringLiteral("scenesTab"));
        ASSERT_NE(tabs, nullptr);
        QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, {}, tabs->tabBar()->tabRect(tab).center());
        ASSERT_EQ(tabs->currentIndex(), tab);
    }

    // What the lists and steps windows in front cut; hidden ones show nothing.
    std::string Cuts() const
    {
        // A view lays its columns out on a timer, then shows or hides its
        // scroll bar on a call posted from there.
        QApplication::processEvents();
        QApplication::processEvents();
        QStringList cuts;
        for (QWidget* panel : {static_cast<QWidget*>(m_window->findChild<CScenesWnd*>()),
                               static_cast<QWidget*>(m_window->findChild<CProgramsWnd*>())})
            cuts << wholetexts::CutTexts(panel);
        for (CStepsWnd* steps : m_window->findChildren<CStepsWnd*>())
            cuts << wholetexts::CutTexts(steps);
        return wholetexts::Joined(cuts);
    }

    std::shared_ptr<OpenDialogs> m_openDialogs;
};

} // namespace

TEST_P(ListColumnsTest, EditsShowWholeAndTheSavedShowReadsTheSame)
{
    const QString echo = QStringLiteral("Echo <&> \"1\"");
    const QString path = Path(QStringLiteral("Columns.dv2"));
    ASSERT_TRUE(WriteShow(path));
    KeyShell shell;
    StartOn(path);
    EXPECT_EQ(Cuts(), "") << "as opened";

    CScenesTableWnd* scenes = Scenes();
    ClickCell(scenes, 1, 0);
    ASSERT_TRUE(TypeIntoCell(scenes, 1, CScenesWnd::kColName, echo));
    EXPECT_EQ(Cuts(), "") << "a scene renamed";
    DoubleClickCell(scenes, 1, CScenesWnd::kColKey);
    EXPECT_EQ(Cuts(), "") << "its key, MIDI note and DMX scale";
    auto* loops = OpenEditor<QComboBox>(scenes, 1, CScenesWnd::kColLoops);
    ASSERT_NE(loops, nullptr);
    PickInList(loops, 255);
    EXPECT_EQ(Cuts(), "") << "its loops";

    ShowSide(1);
    CProgramsTableWnd* programs = Programs();
    ClickCell(programs, 0, 0);
    ASSERT_TRUE(TypeIntoCell(programs, 0, CProgramsWnd::kColName, echo));
    DoubleClickCell(programs, 0, CProgramsWnd::kColKey);
    EXPECT_EQ(Cuts(), "") << "a program renamed and given triggers";
    ShowSide(0);
    const QString shots = qEnvironmentVariable("ORVANE_LANGUAGE_SHOTS");
    if (!shots.isEmpty()) {
        // As the list opens, and scrolled to its right end.
        const QString name = QLatin1String(wholetexts::kLanguages[GetParam()].name);
        QWidget* side = m_window->findChild<CScenesWnd*>()->parentWidget();
        side->grab().save(QDir(shots).filePath(QStringLiteral("scenes-edited-%1.png").arg(name)));
        scenes->horizontalScrollBar()->setValue(scenes->horizontalScrollBar()->maximum());
        side->grab().save(QDir(shots).filePath(QStringLiteral("scenes-edited-%1-right.png").arg(name)));
        scenes->horizontalScrollBar()->setValue(0);
    }

    const CScene* intro = m_window->Project().m_scenes.value(1);
    ASSERT_NE(intro, nullptr);
    ASSERT_EQ(intro->m_name, echo);
    ASSERT_TRUE(intro->m_trigger.GetText().startsWith(QStringLiteral("F5/N61/")));
    ASSERT_EQ(intro->m_loopCount, 255);
    const QStringList scenesShown = TableRows(scenes);
    const QStringList programsShown = TableRows(programs);
    ASSERT_NE(Action(GetText(kTextSave)), nullptr);
    Action(GetText(kTextSave))->trigger();
    ASSERT_FALSE(m_window->IsModified());

    delete m_window.data();
    StartOn(path);
    EXPECT_EQ(TableRows(Scenes()), scenesShown) << "in a new main window";
    EXPECT_EQ(TableRows(Programs()), programsShown) << "in a new main window";
    EXPECT_EQ(Cuts(), "") << "in a new main window";

    // Over a show of short names, whose columns the edited show outgrows.
    delete m_window.data();
    const QString other = Path(QStringLiteral("Other.dv2"));
    ASSERT_TRUE(WriteDimmerShow(other, Orvane::kRoutingInterfaces));
    StartOn(other);
    m_openDialogs->answer = path;
    ASSERT_NE(Action(GetText(kTextOpen)), nullptr);
    Action(GetText(kTextOpen))->trigger();
    EXPECT_EQ(TableRows(Scenes()), scenesShown) << "opened over another show";
    EXPECT_EQ(TableRows(Programs()), programsShown) << "opened over another show";
    EXPECT_EQ(Cuts(), "") << "opened over another show";
}

INSTANTIATE_TEST_SUITE_P(Languages, ListColumnsTest, ::testing::Values(0, 2, 11),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return std::string(wholetexts::kLanguages[info.param].name);
                         });

// File > Open as the user does it, over a show whose scene or program the
// user had chosen: the windows show the new show, the chosen row carries over,
// and the panels show the item of the side in front, with its first step on
// the faders.
#include "OutputTestSupport.h"

#include "ChannelsWnd.h"
#include "DmxSliderCtrl.h"
#include "ProgramsTableWnd.h"
#include "ProgramsWnd.h"
#include "ScenesTableWnd.h"
#include "ScenesWnd.h"
#include "StepsTableWnd.h"
#include "StepsWnd.h"
#include "TextList.h"
#include "TimeBoxDelegate.h"

#include <QTabBar>
#include <QTabWidget>
#include <QTest>

using namespace output_test;

namespace {

class OpenDialogs : public QuietDialogs
{
public:
    QString GetOpenFileName(QWidget*, const QString&, const QString&, const QString&) override { return answer; }

    QString answer;
};

class OpenShowTest : public WindowTest
{
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        m_openDialogs = std::make_shared<OpenDialogs>();
        m_environment.m_dialogs = m_openDialogs;
    }

    // The show before: scenes Fade and Other, programs PA and PB.
    bool WriteShowBefore(const QString& path)
    {
        return WriteDimmerShow(path, Orvane::kRoutingInterfaces, {}, [](PlaybackHarness& play, const QList<CFixture*>& dimmers) {
            play.Set(play.AddStep(play.AddScene(QStringLiteral("Other")), 0, 500), dimmers[1], 0, 5);
            for (const char* name : {"PA", "PB"})
                play.Set(play.AddStep(play.AddProgram(QLatin1String(name)), 0, 500), dimmers[2], 0, 9);
        });
    }

    // The show opened: scenes Fade, Looks (three steps) and Chase; programs
    // P1 and P2 (two steps). Each step sets a level of its own.
    bool WriteShowAfter(const QString& path)
    {
        return WriteDimmerShow(path, Orvane::kRoutingInterfaces, {}, [](PlaybackHarness& play, const QList<CFixture*>& dimmers) {
            CScene* looks = play.AddScene(QStringLiteral("Looks"));
            for (int s = 0; s < 3; ++s)
                play.Set(play.AddStep(looks, 40 * (s + 1), 1000 * (s + 1)), dimmers[1], 0, 11 * (s + 1));
            play.AddStep(play.AddScene(QStringLiteral("Chase")), 0, 100);
            play.Set(play.AddStep(play.AddProgram(QStringLiteral("P1")), 0, 100), dimmers[2], 0, 66);
            CScene* p2 = play.AddProgram(QStringLiteral("P2"));
            play.Set(play.AddStep(p2, 200, 300), dimmers[2], 0, 77);
            play.Set(play.AddStep(p2, 400, 500), dimmers[2], 0, 88);
        });
    }

    CScenesTableWnd* SceneTable() const { return m_window->findChild<CScenesWnd*>()->Table(); }
    CProgramsTableWnd* ProgramTable() const { return m_window->findChild<CProgramsWnd*>()->Table(); }
    CStepsTableWnd* StepTable(bool program) const
    {
        for (CStepsWnd* steps : m_window->findChildren<CStepsWnd*>())
            if (steps->IsProgram() == program)
                return steps->Table();
        return nullptr;
    }

    void ShowTab(const char* name, int index)
    {
        auto* tabs = m_window->findChild<QTabWidget*>(QLatin1String(name));
        ASSERT_NE(tabs, nullptr);
        QTabBar* bar = tabs->tabBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(index).center());
        ASSERT_EQ(tabs->currentIndex(), index);
    }

    static void ClickRow(QTableWidget* table, int row)
    {
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {},
                          table->visualRect(table->model()->index(row, 0)).center());
        ASSERT_EQ(table->currentRow(), row);
    }

    static QStringList Column(const QTableWidget* table, int column)
    {
        QStringList texts;
        for (int row = 0; row < table->rowCount(); ++row)
            texts << (table->item(row, column) ? table->item(row, column)->text() : QString());
        return texts;
    }

    // Rows the user sees highlighted.
    static QList<int> SelectedRows(const QTableWidget* table)
    {
        QList<int> rows;
        for (const QModelIndex& index : table->selectionModel()->selectedRows())
            rows << index.row();
        return rows;
    }

    std::shared_ptr<OpenDialogs> m_openDialogs;
};

} // namespace

TEST_F(OpenShowTest, TheChosenRowCarriesOverAndThePanelsShowTheSideInFront)
{
    struct Case
    {
        const char* what;
        bool programsInFront;
        QString current;        // the item the panels show
        int fader;              // its first step's level on the universe's channel
        int channel;
    };
    ASSERT_TRUE(WriteShowBefore(Path("before.dv2")));
    ASSERT_TRUE(WriteShowAfter(Path("after.dv2")));
    for (const Case& c : {Case{"scenes in front", false, QStringLiteral("Looks"), 11, 1},
                          Case{"programs in front", true, QStringLiteral("P2"), 77, 2}}) {
        SCOPED_TRACE(c.what);
        Start(Path("before.dv2"));
        m_window->resize(1280, 800);
        m_window->show();
        // The user chose the second scene, and the second program on the
        // programs tab, then came back to the side the case puts in front.
        ClickRow(SceneTable(), 1);
        ShowTab("scenesTab", 1);
        ClickRow(ProgramTable(), 1);
        ShowTab("scenesTab", c.programsInFront ? 1 : 0);
        ShowTab("presetsTab", 1);   // the channel faders

        m_openDialogs->answer = Path("after.dv2");
        QAction* open = Action(GetText(6));   // "Open"
        ASSERT_NE(open, nullptr);
        open->trigger();
        QCoreApplication::processEvents();

        const CProject& project = m_window->Project();
        ASSERT_EQ(project.m_scenes.size(), 3);
        EXPECT_EQ(Column(SceneTable(), CScenesWnd::kColName), QStringList({"Fade", "Looks", "Chase"}));
        EXPECT_EQ(Column(ProgramTable(), 0), QStringList({"P1", "P2"}));
        EXPECT_EQ(SelectedRows(SceneTable()), QList<int>{1});
        EXPECT_EQ(SelectedRows(ProgramTable()), QList<int>{1});
        ASSERT_NE(project.m_currentItem, nullptr);
        EXPECT_EQ(project.m_currentItem->m_name.toStdString(), c.current.toStdString());

        // Each steps window shows the steps of its list's chosen row, the
        // first one chosen.
        CStepsTableWnd* sceneSteps = StepTable(false);
        EXPECT_EQ(Column(sceneSteps, CStepsWnd::kColFade),
                  QStringList({CellTimeText(40), CellTimeText(80), CellTimeText(120)}));
        EXPECT_EQ(Column(sceneSteps, CStepsWnd::kColHold),
                  QStringList({CellTimeText(1000), CellTimeText(2000), CellTimeText(3000)}));
        CStepsTableWnd* programSteps = StepTable(true);
        EXPECT_EQ(Column(programSteps, CStepsWnd::kColFade), QStringList({CellTimeText(200), CellTimeText(400)}));
        EXPECT_EQ(SelectedRows(c.programsInFront ? programSteps : sceneSteps), QList<int>{0});

        // The item in front has its first step on the faders.
        CDmxChannelsWnd* strip = m_window->findChild<CChannelsWnd*>()->Strip();
        EXPECT_EQ(strip->Fader(c.channel)->GetValue(), c.fader);
        EXPECT_EQ(int(project.m_computedLevels[0][size_t(c.channel)]), c.fader);

        delete m_window.data();
    }
}
